#include "stocksummary.h"

#include "core/converters.h"
#include "core/dates.h"
#include "platform/db/dataenvironment.h"
#include "reports/statements/stockvaluation.h"
#include "stockqueries.h"

namespace korvana {

namespace {

// The rows of the last run, in the order listed (RowNo); Listed marks those
// the nil and maximum filters keep.
const QString kShown = QStringLiteral("temp.StockSummaryShown");

void makeTable(Connection& c)
{
    c.execute(QStringLiteral(R"(CREATE TEMP TABLE IF NOT EXISTS "StockSummaryShown" (
        RowNo INTEGER PRIMARY KEY, Item_No INTEGER, Name TEXT, Unit TEXT, QIn REAL, QOut REAL, Quantity REAL,
        Amount MONEY, GroupName TEXT, Listed INTEGER NOT NULL DEFAULT 0))"));
}

void emptyTable(Connection& c)
{
    makeTable(c);
    c.execute(QStringLiteral("DELETE FROM ") + kShown);
}

bool allGroups(const QString& group) { return group.isEmpty() || group == kAllGroupsText; }

// Whether a row of the kept quantity Q is listed: nil items only with the
// parameter `nil`, and none above the maximum `max` (0 or less: no limit).
QString listedSql(int nil, int max)
{
    return QStringLiteral("CASE WHEN (?%1 OR Q <> 0) AND (?%2 <= 0 OR Q <= ?%2) THEN 1 ELSE 0 END").arg(nil).arg(max);
}

// As on a date: the valuation's rows of the group (valued before), their
// amounts as valued.
void fillAsOn(Connection& c, const StockSummaryRequest& r, bool showNil, double max)
{
    Recordset& rs = StockData().rs(QStringLiteral("StockSummary"));
    if (!rs.isOpen() || rs.RecordCount() == 0)
        return;
    auto insert = c.prepare(QStringLiteral(R"(INSERT INTO %1 (Item_No, Name, Unit, QIn, QOut, Quantity, Amount, GroupName, Listed)
        SELECT ?1, ?2, ?3, ?4, ?5, Q, ?7, ?8, %2 FROM (SELECT %3 AS Q))")
                                .arg(kShown, listedSql(9, 10), SqlKeptQuantity(QStringLiteral("?6"))));
    const bool all = allGroups(r.group);
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        const QVariant group = rs.value(u"GroupName");
        if (!all && group.toString() != r.group)
            continue;
        insert->bindAll({rs.value(u"Item_No"), rs.value(u"Name"), rs.value(u"Unit"), rs.value(u"QIn"), rs.value(u"QOut"),
                         rs.value(u"Quantity"), rs.value(u"Amount"), group, showNil ? 1 : 0, max});
        while (insert->step()) {
        }
        insert->reset();
    }
}

// Over a period: the movement of the group's items, in one statement (the
// summary's own four parameters first).
void fillPeriod(Connection& c, const StockSummaryRequest& r, bool showNil, double max)
{
    const bool all = allGroups(r.group);
    // A period's kept totals of every item: long work on big books.
    c.executeAsLongWork(QStringLiteral("Adding up each item's stock for the period"), QStringLiteral(R"(INSERT INTO %1 (Item_No, Name, Unit, QIn, QOut, Quantity, Amount, GroupName, Listed)
        SELECT Item_No, Name, Unit, Qin, Qout, Q, Amount, GroupName, %2
        FROM (SELECT *, %3 AS Q FROM (%4))
        WHERE ?5 OR GroupName = ?6
        ORDER BY Name COLLATE NOCASE, Item_No)")
                  .arg(kShown, listedSql(7, 8), SqlKeptQuantity(QStringLiteral("Quantity")), StockSummaryDateSql()),
              {r.from, r.to, r.from, r.to, all ? 1 : 0, all ? QString() : r.group, showNil ? 1 : 0, max});
}


} // namespace

StockSummaryMode StockSummaryModeOf(const QDate& from, const QDate& to)
{
    return from == to ? StockSummaryMode::AsOnDate : StockSummaryMode::Period;
}

double StockSummaryMaximum(const QString& maxText)
{
    const double max = LeadingNumber(maxText);
    return max > 0 ? max : 0;
}

StockSummaryResult BuildStockSummary(const StockSummaryRequest& request)
{
    StockSummaryResult out;
    out.mode = StockSummaryModeOf(request.from, request.to);
    out.from = request.from;
    out.to = request.to;
    out.group = allGroups(request.group) ? kAllGroupsText : request.group;
    Connection& c = StockData().Connection1();
    try {
        if (!request.from.isValid() || !request.to.isValid())
            throw DbError(QStringLiteral("Enter Valid Date"));
        EnsureStockTextFunctions(c);
        if (out.mode == StockSummaryMode::AsOnDate) {
            // Method 9 asks for rates here, before anything is written.
            const StockValuationStatus valued = ComputeStockValuation(request.from, false);
            if (!valued.ok)
                throw DbError(valued.error);
        }
        const double max = StockSummaryMaximum(request.maxText);
        DataEnvironment::WorkTablesRequest run(StockData());
        emptyTable(c);
        if (out.mode == StockSummaryMode::AsOnDate)
            fillAsOn(c, request, request.showNil, max);
        else
            fillPeriod(c, request, request.showNil, max);
        auto counts = c.prepare(QStringLiteral("SELECT count(*), ifnull(sum(Listed), 0) FROM ") + kShown);
        counts->bindAll({});
        counts->step();
        out.listed = int(counts->int64(1));
        out.printed = out.mode == StockSummaryMode::AsOnDate ? out.listed : int(counts->int64(0));
        counts->reset();
        run.keep();
        out.ok = true;
    } catch (const DbError& e) {
        out.error = e.text(); // what this run wrote was taken back
    }
    return out;
}

PagedQuerySpec StockSummaryListRows()
{
    PagedQuerySpec s;
    // Each value as shown, so that a header click sorts by the text (10
    // before 9), letter case aside.
    s.sql = QStringLiteral(R"(SELECT RowNo, Item_No AS ID, Name COLLATE NOCASE AS Name, %1 COLLATE NOCASE AS QtyIn,
               %2 COLLATE NOCASE AS QtyOut, %3 COLLATE NOCASE AS NetQty, Unit COLLATE NOCASE AS Unit,
               %4 COLLATE NOCASE AS Amount
        FROM %5 WHERE Listed = 1)")
                .arg(SqlQuantityText(QStringLiteral("QIn")), SqlQuantityText(QStringLiteral("QOut")),
                     SqlQuantityText(QStringLiteral("Quantity")), SqlAmountText(QStringLiteral("Amount")), kShown);
    s.order = {{QStringLiteral("RowNo"), true}};
    s.unique = {QStringLiteral("RowNo")};
    s.hidden = {QStringLiteral("RowNo")};
    return s;
}

PagedQuerySpec StockSummaryPrintRows(StockSummaryMode mode)
{
    PagedQuerySpec s;
    s.sql = QStringLiteral("SELECT Item_No, Name, QIn, QOut, Quantity, Unit, Amount, RowNo FROM ") + kShown +
            (mode == StockSummaryMode::AsOnDate ? QStringLiteral(" WHERE Listed = 1") : QString());
    s.order = {{QStringLiteral("RowNo"), true}};
    s.unique = {QStringLiteral("RowNo")};
    s.hidden = {QStringLiteral("RowNo")};
    return s;
}

QString StockSummaryDateText(const QDate& from, const QDate& to)
{
    return Dates::formatDdMmmYyyy(from) + QStringLiteral(" - ") + Dates::formatDdMmmYyyy(to);
}

} // namespace korvana
