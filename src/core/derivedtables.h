#pragma once
// The tables a company file keeps itself from its documents' rows: ledger
// totals by day and by month (balances on a date without reading every line),
// item totals by day and by month (stock on a date and the rates that value
// it), voucher numbers (next numbers from one index range), the place of every
// ledger line in its ledger's statement (a statement's lines in order from
// one index) and the day book's head amounts by day and type (its totals
// from a few rows), with the triggers
// that keep them equal to the rows in the same transaction that writes them.
// A new company has them from the template; a file made before them gets the
// same objects, filled from its rows, when it is opened.
#include <QFlags>
#include <QString>
#include <QStringList>
#include <vector>

namespace korvana {

class Connection;

// The derived tables come in families, each a section of the template with
// the triggers, views and indexes that keep its tables: in the template's
// order.
enum class DerivedFamily : unsigned {
    LedgerTotals = 1u << 0,    // ledger totals by day and by month
    VoucherNumbers = 1u << 1,  // the next numbers' index
    ItemTotals = 1u << 2,      // item totals by day, month and year
    LedgerLineOrder = 1u << 3, // each ledger line's place in its statement
    DayBook = 1u << 4,         // the day book's head amounts and day totals
};
Q_DECLARE_FLAGS(DerivedFamilies, DerivedFamily)
Q_DECLARE_OPERATORS_FOR_FLAGS(DerivedFamilies)

inline constexpr DerivedFamilies kAllDerivedFamilies =
    DerivedFamilies(DerivedFamily::LedgerTotals) | DerivedFamily::VoucherNumbers | DerivedFamily::ItemTotals |
    DerivedFamily::LedgerLineOrder | DerivedFamily::DayBook;

// One object of the derived tables as the template declares it.
struct DerivedObject {
    QString type; // "table", "index", "view" or "trigger"
    QString name;
    QString sql;  // the CREATE statement as stored in sqlite_master
    DerivedFamily family;
};

// Every derived object, in the order it is created.
const std::vector<DerivedObject>& DerivedObjects();

// Makes again, and fills from the stored rows, each family of derived tables
// of which the file lacks an object or holds one declared otherwise, with
// every family whose objects name its own (their triggers keep each other's
// tables); the families found as declared are left as they are. Each table
// is filled by one set-wise statement before its indexes and the triggers
// that keep it exist, so no trigger runs for its rows and each index is
// built once. All in one transaction (a savepoint inside the caller's), run
// as long work (platform/longwork.h): on years of books it takes seconds,
// which a window tells, and a program killed meanwhile leaves the file as it
// was, to be made whole at its next opening. When everything is there as
// declared it writes nothing and returns false; true when it made any. A
// failure throws DbError with nothing changed.
bool EnsureDerivedTables(Connection& c);

// The statements that make every derived object of `families` and fill their
// tables, in order, on a file that holds none of them: what the opening runs
// then, for a benchmark to run on a bare handle.
QStringList DerivedTablesScript(DerivedFamilies families = kAllDerivedFamilies);

// Makes the derived objects of `families` (all of them unless told) again
// and fills their tables from the stored rows, as EnsureDerivedTables does.
// Throws DbError with nothing changed.
void RebuildDerivedTables(Connection& c, DerivedFamilies families = kAllDerivedFamilies);

} // namespace korvana
