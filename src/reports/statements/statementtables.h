#pragma once
// The seven work tables the financial statements are built into and read
// from: TEMP tables of the shared connection with the stored tables' columns
// (DataEnvironment::workTable), so nothing reaches the company file and all
// are gone when another company opens. Each row's rowid is its row number
// (RowNo, from 1): the rows' order is their rowid order.
//
// A statement is built by RefillStatement: the table starts empty, the
// builder's steps add rows set-based (INSERT ... SELECT through
// StatementRows, never a row at a time), and a failing step leaves the
// table empty again, so no half statement is listed or printed. A complete
// build is stamped (DataEnvironment::stampWorkTable): its window prints the
// rows only while the table still holds them.
//
// The two-sided statement row (ProfitLoss, BalanceSheet, TradingAccount,
// ReportCashBook): the debit side's heading entry in DGroup/DGAmount or its
// detail entry in DName/DAmount, the credit side's in CGroup/CGAmount or
// CName/CAmount, and in TradingAccount the quantities DQuantity/CQuantity.
// Row k holds the k-th entry of each side; the shorter side leaves its
// columns Null below its last entry.
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvana {

class Connection;
class Statement;
class WholeStockReading;

enum class StatementTable {
    TrialBalance,   // ReportTrialBalance: Group, Name, Debit, Credit, DebitInt, CreditInt
    ProfitLoss,     // ProfitLoss: the two-sided row
    BalanceSheet,   // BalanceSheet: the two-sided row (the vertical build: D columns only)
    TradingAccount, // TradingAccount: the two-sided row with DQuantity, CQuantity
    CapitalAccount, // CapitalAccount: Name, OpenBal, Addition, Withdraw, Balance
    CashBook,       // ReportCashBook: the two-sided row
    CashInHand,     // CashInHand: OpeningBal, Date, Debit, Credit, ClosingBal, ClBal
};

struct StatementTableTraits {
    StatementTable table;
    const char* command;   // its table command (tblProfitLoss, ...)
    const char* name;      // the stored table whose columns it has
    bool twoSided;         // the two-sided statement row
    bool quantities;       // DQuantity and CQuantity as well
};
const StatementTableTraits& TableTraits(StatementTable table);

// The work table's name, made (empty) when first asked for after the
// company opened. Throws DbError when no company is open.
QString StatementTableName(StatementTable table);

// The report a statement's build is stamped with: its work table's stored
// name (ProfitLoss, ReportTrialBalance, ...).
QString StatementReport(StatementTable table);

// What a builder writes with, inside RefillStatement. Every call is one
// INSERT ... SELECT; each SELECT gives the column `Seq` by which its rows are
// ordered, names its other columns as below, and binds its values (?1, ...).
class StatementRows {
public:
    StatementRows(Connection& c, StatementTable table, QString name);
    StatementTable table() const { return table_; }
    // The rows of a two-sided table: the entries of `debitSql` and of
    // `creditSql` (each giving any of "Group", GAmount, Name, Amount and, for
    // the trading account, Quantity, with Seq) numbered each in its Seq order
    // and paired by number, below the rows already there: row k holds the
    // k-th entry of each side. Returns the rows added.
    qint64 addTwoSided(const QString& debitSql, const QString& creditSql, const QVariantList& params = {});
    // Rows appended below the rows there in the order of `sql`'s Seq; its
    // other columns are named as the table's (DGroup, Name, ...). Returns the
    // rows added.
    qint64 append(const QString& sql, const QVariantList& params = {});
    // The INSERT that append(sql) runs, for a PeriodReading to run.
    QString appendSql(const QString& sql) const;
    // Rows appended below the rows there in the order `sql` gives them,
    // with no sort: for a recursive query, whose rows come out in the order
    // it makes them. `sql` names only the table's columns (no Seq).
    qint64 appendAsGiven(const QString& sql, const QVariantList& params = {});
    // The rows the table holds.
    qint64 count() const;

private:
    qint64 lastRow() const;
    QStringList columnsOf(const QString& sql) const;
    // The table columns `sql` gives (all but Seq), quoted, joined for an INSERT.
    QString tableColumnsOf(const QString& sql) const;

    Connection& c_;
    StatementTable table_;
    QString name_;
};

// What a statement's build reads of a period's kept totals, read as one
// long work (platform/longwork.h): on big books, read from the file at a
// first look, it takes longer than a window may stand still; one wait shows
// its window where several short ones after another would each stand the
// window still. Each part is prepared when given; read() steps them all,
// in the order given, on the thread the connection is lent to. Throws
// DbError, or WorkLeft when the user leaves the reading.
class PeriodReading {
public:
    explicit PeriodReading(Connection& c);
    ~PeriodReading();
    // An INSERT ... SELECT into a TEMP table, run to its end; `step` says
    // what it adds up while it runs.
    void fill(const QString& step, const QString& sql, const QVariantList& params = {});
    // The whole stock's figures on its day (valued after, by the caller).
    void stock(const QString& step, WholeStockReading& reading);
    void read(const QString& title);

private:
    struct Part {
        QString step;
        std::shared_ptr<Statement> fill;
        WholeStockReading* stock = nullptr;
    };
    Connection& c_;
    std::vector<Part> parts_;
};

// A build's outcome: done, with the stamp of its rows, or failed with the
// cause (the table then empty and unstamped).
struct StatementResult {
    bool ok = true;
    QString error;
    WorkTableBuild rows;
};

// Empties the work table, runs the builder's steps on it and stamps the rows
// as the statement of from..to (StatementReport). A
// failure of any step (a query, an amount beyond the money range, an
// exception of the steps) empties the table again and comes back with its
// cause; nothing is shown. Fails when no company is open. Left by the user
// (its long work: WorkLeft, thrown on), the table and its stamp are as they
// were before.
StatementResult RefillStatement(StatementTable table, const QDate& from, const QDate& to,
                                const std::function<void(StatementRows&)>& steps);

// The rows as a list shows them, in order: RowNo (hidden, the key), then the
// table's columns.
PagedQuerySpec StatementRowsSpec(StatementTable table);

// Two-sided tables: the sums of each side's heading amounts (DGAmount and
// CGAmount), exactly; detail amounts are not added. Zero for an empty table.
struct StatementSideTotals {
    Currency debit;
    Currency credit;
};
StatementSideTotals SideTotals(StatementTable table);

} // namespace korvana
