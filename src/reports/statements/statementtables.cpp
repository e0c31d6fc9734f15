/*
 * Builds the statements' work tables and reads them back. RefillStatement empties a table, hands
 * the builder a StatementRows bound to it, and stamps the result once the steps have succeeded.
 * StatementRows wraps the builder's SELECTs in INSERTs whose row numbers carry the order of the
 * statement, which StatementRowsSpec later exposes as the list's key. PeriodReading is the
 * separate tool for slow fills: inserts and stock readings are collected first and then run
 * together as one long work on the lent connection.
 */
#include "statementtables.h"

#include "platform/db/dataenvironment.h"
#include "platform/longwork.h"
#include "stockvaluation.h"

#include <stdexcept>

namespace korvana {

namespace {

// The command finds the TEMP table, while the name identifies the report in the stamp; the two
// flags decide which columns addTwoSided may write and whether SideTotals has anything to add.
const StatementTableTraits kTables[] = {
    {StatementTable::TrialBalance, "tblReportTB", "ReportTrialBalance", false, false},
    {StatementTable::ProfitLoss, "tblProfitLoss", "ProfitLoss", true, false},
    {StatementTable::BalanceSheet, "tblBalanceSheet", "BalanceSheet", true, false},
    {StatementTable::TradingAccount, "TblTradingAccount", "TradingAccount", true, true},
    {StatementTable::CapitalAccount, "tblCapitalAccount", "CapitalAccount", false, false},
    {StatementTable::CashBook, "tblReportCashBook", "ReportCashBook", true, false},
    {StatementTable::CashInHand, "tblCashInHand", "CashInHand", false, false},
};

QString command(StatementTable t) { return QString::fromLatin1(TableTraits(t).command); }

// Quoting is needed because a column such as Group is an SQL keyword; a quote inside a name is
// doubled, so a"b becomes "a""b".
QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; }

// The columns of one side of the two-sided row, as a side's entries name them.
const char* const kSideColumns[] = {"Group", "GAmount", "Name", "Amount", "Quantity"};

} // namespace

const StatementTableTraits& TableTraits(StatementTable table)
{
    for (const StatementTableTraits& t : kTables)
        if (t.table == table)
            return t;
    throw std::logic_error("no such statement table");
}

QString StatementTableName(StatementTable table) { return DataEnv().workTable(command(table)); }

QString StatementReport(StatementTable table) { return QString::fromLatin1(TableTraits(table).name); }

// ---------------------------------------------------------------- StatementRows

StatementRows::StatementRows(Connection& c, StatementTable table, QString name)
    : c_(c), table_(table), name_(std::move(name))
{
}

qint64 StatementRows::lastRow() const
{
    // An empty table gives 0, so its first added row gets number 1.
    return c_.scalar(QStringLiteral("SELECT ifnull(max(rowid), 0) FROM temp.%1").arg(quoted(name_))).toLongLong();
}

qint64 StatementRows::count() const
{
    return c_.scalar(QStringLiteral("SELECT count(*) FROM temp.%1").arg(quoted(name_))).toLongLong();
}

QStringList StatementRows::columnsOf(const QString& sql) const
{
    // The statement is only prepared, never stepped: the column names are known without running
    // the query or binding its values.
    auto st = c_.prepare(sql);
    QStringList out;
    for (int i = 0; i < st->columnCount(); ++i)
        out << st->columnName(i);
    return out;
}

// Both lists become part of one INSERT and share params, so ?1 means the same value in each. With
// 4 rows present, 3 debit entries and 2 credit entries give rows 5, 6 and 7, and row 7 has Null in
// its credit columns.
qint64 StatementRows::addTwoSided(const QString& debitSql, const QString& creditSql, const QVariantList& params)
{
    const StatementTableTraits& t = TableTraits(table_);
    if (!t.twoSided)
        throw DbError(QStringLiteral("'%1' is not a two-sided statement.").arg(name_));
    // The side columns each list gives, mapped to their D and C columns.
    QStringList into, values;
    auto side = [&](const QString& sql, const QString& alias, QChar prefix) {
        const QStringList given = columnsOf(sql);
        for (const char* col : kSideColumns) {
            const QString name = QString::fromLatin1(col);
            if (name == u"Quantity" && !t.quantities)
                continue;
            // A column the list doesn't give is left out of the INSERT and stays Null. One that is
            // given gets its side's letter: GAmount of the debit list is read as D.GAmount and
            // written to DGAmount.
            if (given.contains(name, Qt::CaseInsensitive)) {
                into << quoted(prefix + name);
                values << alias + u'.' + quoted(name);
            }
        }
    };
    side(debitSql, QStringLiteral("D"), u'D');
    side(creditSql, QStringLiteral("C"), u'C');
    // The base row number is our own count, not a value from outside.
    const qint64 base = lastRow();
    // The full join keeps the entries of the longer side, and coalesce takes the number from
    // whichever side has one. The builder's SQL is put in by the last arg call, all at once, so a
    // percent sign and digit inside it is not taken for a placeholder.
    const int added = c_.execute(QStringLiteral(R"(INSERT INTO temp.%1 (rowid%2)
        SELECT %3 + coalesce(D.k, C.k)%4
        FROM (SELECT row_number() OVER (ORDER BY Seq) AS k, * FROM (%5)) D
        FULL JOIN (SELECT row_number() OVER (ORDER BY Seq) AS k, * FROM (%6)) C ON C.k = D.k
        ORDER BY 1)")
                                     .arg(quoted(name_), into.isEmpty() ? QString() : QStringLiteral(", ") + into.join(u", "))
                                     .arg(base)
                                     .arg(values.isEmpty() ? QString() : QStringLiteral(", ") + values.join(u", "), debitSql, creditSql),
                                 params);
    return added;
}

// Seq only orders the rows and is no column of the table, so it is dropped. appendSql uses this
// one list for both the INSERT and the SELECT, which keeps the columns matched by name.
QString StatementRows::tableColumnsOf(const QString& sql) const
{
    QStringList columns;
    for (const QString& c : columnsOf(sql))
        if (c.compare(u"Seq", Qt::CaseInsensitive) != 0)
            columns << quoted(c);
    return columns.join(u", ");
}

QString StatementRows::appendSql(const QString& sql) const
{
    // Rows inserted in Seq order take the row numbers after the last one
    // (SQLite gives a new row one more than the largest rowid), so the
    // numbering needs no window of its own and no second sort.
    return QStringLiteral(R"(INSERT INTO temp.%1 (%2)
        SELECT %2 FROM (%3) ORDER BY Seq)")
        .arg(quoted(name_), tableColumnsOf(sql), sql);
}

qint64 StatementRows::append(const QString& sql, const QVariantList& params) { return c_.execute(appendSql(sql), params); }

qint64 StatementRows::appendAsGiven(const QString& sql, const QVariantList& params)
{
    // The SELECT stands here as given, so a Seq column in it would make it one column wider than
    // the INSERT's list and the statement would fail.
    return c_.execute(QStringLiteral("INSERT INTO temp.%1 (%2) %3").arg(quoted(name_), tableColumnsOf(sql), sql), params);
}

// ---------------------------------------------------------------- PeriodReading

PeriodReading::PeriodReading(Connection& c) : c_(c) {}

PeriodReading::~PeriodReading() = default;

// Preparing and binding happen now, so the target table must already exist and an error in the SQL
// shows here rather than in read().
void PeriodReading::fill(const QString& step, const QString& sql, const QVariantList& params)
{
    auto st = c_.prepare(sql);
    st->bindAll(params);
    parts_.push_back({step, std::move(st), nullptr});
}

// Only the address is kept: the reading must outlive read().
void PeriodReading::stock(const QString& step, WholeStockReading& reading) { parts_.push_back({step, nullptr, &reading}); }

void PeriodReading::read(const QString& title)
{
    // What is written goes to TEMP tables, of which the connection tells
    // nobody: the fills are stepped as they are.
    auto reset = [&] {
        // Stock parts have no fill to reset; WholeStockReading resets its own statement.
        for (const Part& p : parts_)
            if (p.fill)
                p.fill->reset();
    };
    try {
        c_.lendToLongWork(title, [&](sqlite3*, WorkProgress& progress) {
            for (size_t k = 0; k < parts_.size(); ++k) {
                const Part& p = parts_[k];
                progress.step(p.step, int(k), int(parts_.size()));
                // An error the stock reading catches is kept for its value() to report, so the
                // parts after it still run; an error in a fill ends the whole reading.
                if (p.stock)
                    p.stock->read(true);
                else
                    while (p.fill->stepWhileLent()) {
                    }
            }
        }, false, Leaving::Allowed);
    } catch (...) {
        reset();
        throw;
    }
    reset();
}

// ---------------------------------------------------------------- refill

StatementResult RefillStatement(StatementTable table, const QDate& from, const QDate& to,
                                const std::function<void(StatementRows&)>& steps)
{
    DataEnvironment& env = DataEnv();
    Connection& c = env.Connection1();
    if (!c.isOpen())
        return {false, QStringLiteral("No company is open."), {}};
    const QString cmd = command(table);
    // Left by the user, the table is as it was before the refill.
    DataEnvironment::WorkTablesRequest request(env);
    // The emptied table is kept as the outcome of a failure. If the clearing fails as well, keep()
    // is not reached and the first cause is still the one returned.
    auto fail = [&](const QString& cause) {
        try {
            env.clearWorkTable(cmd); // no half statement stays behind
            request.keep();
        } catch (const DbError&) {
        }
        return StatementResult{false, cause, {}};
    };
    try {
        const QString name = env.workTable(cmd);
        env.clearWorkTable(cmd); // a refill starts empty
        StatementRows rows(c, table, name);
        steps(rows);
        // The stamp is made after the last step and before keep(), so a build that stopped midway
        // never gets one.
        StatementResult done{true, {}, env.stampWorkTable(cmd, {StatementReport(table), from, to, {}})};
        request.keep();
        // Leaving is no failure: it has its own handler ahead of the others and passes on without
        // fail() or keep(). DbError must also come before std::exception, its base, or its own
        // text would be lost.
        return done;
    } catch (const WorkLeft&) {
        throw;
    } catch (const DbError& e) {
        return fail(e.text());
    } catch (const CurrencyOverflow&) {
        return fail(QStringLiteral("An amount is beyond the largest amount that can be kept (Overflow)."));
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

PagedQuerySpec StatementRowsSpec(StatementTable table)
{
    PagedQuerySpec s;
    s.sql = QStringLiteral("SELECT rowid AS RowNo, * FROM temp.%1").arg(quoted(StatementTableName(table)));
    s.unique = {QStringLiteral("RowNo")};
    s.hidden = {QStringLiteral("RowNo")};
    return s;
}

StatementSideTotals SideTotals(StatementTable table)
{
    // One-sided tables have no DGAmount or CGAmount, so the query below would fail on them.
    if (!TableTraits(table).twoSided)
        return {};
    Connection& c = DataEnv().Connection1();
    // A sum over no rows, or over Nulls alone, is Null and is read as 0. Headings of 100 and 50
    // with a detail row between them give 150, since the detail's amount stands in DAmount.
    auto st = c.prepare(QStringLiteral("SELECT ifnull(sum(DGAmount), 0), ifnull(sum(CGAmount), 0) FROM temp.%1")
                            .arg(quoted(StatementTableName(table))));
    st->bindAll({});
    StatementSideTotals t;
    if (st->step())
        t = {st->value(0, ColumnKind::Money).value<Currency>(), st->value(1, ColumnKind::Money).value<Currency>()};
    st->reset();
    return t;
}

} // namespace korvana
