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
#include <QString>
#include <vector>

namespace korvana {

class Connection;

// One object of the derived tables as the template declares it.
struct DerivedObject {
    QString type; // "table", "index", "view" or "trigger"
    QString name;
    QString sql;  // the CREATE statement as stored in sqlite_master
};

// Every derived object, in the order it is created.
const std::vector<DerivedObject>& DerivedObjects();

// Makes the derived tables with their indexes, view and triggers when the file
// lacks any of them or holds one declared otherwise, and fills them from the
// stored rows: all in one transaction (a savepoint inside the caller's). When
// everything is there as declared it writes nothing and returns false; true
// when it made them. A failure throws DbError with nothing changed.
bool EnsureDerivedTables(Connection& c);

// Empties the derived tables and fills them again from the stored rows, in
// one transaction. Throws DbError with nothing changed.
void RebuildDerivedTables(Connection& c);

} // namespace korvana
