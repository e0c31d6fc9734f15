/*
 * Reads the movements and stock of one item over a period and turns them into stock texts, list
 * rows and two printed reports, one line by line and one with a row a day. Each row set is one SQL
 * text built once, which then serves either as a registered command run for a Recordset or as a
 * PagedQuerySpec that a list or report reads in pages. The path to the database goes through
 * itemData(), which registers the commands on first use and readies the connection's text
 * functions. A report joins such rows to a DataReportDef whose finish step adjusts the finished
 * layout and adds the quantity sums. The opening and closing stock reach the detail report as
 * ready texts in the heading, not from its rows.
 */
#include "itemreports.h"

#include "core/appstate.h"
#include "platform/db/dataenvironment.h"
#include "printing/pagedrows.h"
#include "stockqueries.h"

namespace korvana {

namespace {

const QString kItemDetail = QStringLiteral("rptItemDetail");
const QString kItemDailyNo = QStringLiteral("rptItemDailyNo");

// Checks one date by itself, not the order of two. A period whose first day is after its last
// passes and simply finds no rows, as no Date1 can satisfy both bounds.
void requireDate(const QDate& d)
{
    if (!d.isValid())
        throw DbError(QStringLiteral("The stock is read for a valid date."));
}

// The six selections of rptItemDetail (sales, purchases, consumption,
// production, purchase returns, sale returns) as one pass: the item's kept
// days of the period in date order (each day's range of transactions),
// under each its goods-out and goods-in lines by the item's index, each
// line kept when its document is of its selection's type, side code and
// item, and a party document has its header row and party ledger. A list
// after a key reads only the days from the key on, and the first screen
// only its first days. The six item parameters name one item: the days are
// those of the first.
// The days lead the join (the one-row parameter table K after them, the
// days bounded by its values read once), so the rows come in date order
// and only the lines of one day are sorted at a time; a day's transactions
// are found by their key, never by their date, which would read every
// document of the day.
QString itemDetailRowsSql()
{
    // Each quantity is used twice: bare as Cons or Purc, which can be summed and run into a
    // balance, and as a text with its unit in OutWard or Inward, which cannot.
    const QString cQty = QStringLiteral("C.PQuantity"), pQty = QStringLiteral("P.PQuantity");
    const QString unit = QStringLiteral(" || ' ' || ifnull(I.Unit, '')");
    // S doubles each day into Side 0 (Consumption lines) and Side 1 (Production lines). A side
    // without lines has no T_ID and falls out at the join to Transaction. The range LowT_ID to
    // HighT_ID may hold other days' documents: with 10 to 20 kept for a day, a transaction 15 of
    // another date is dropped by the test on T.Date1. The plus sign there keeps SQLite from using
    // an index on the date. CROSS JOIN fixes D as the outer table, which the date order rests on.
    // Amount is negative for types 5 and 9.
    return QStringLiteral(R"(WITH K AS MATERIALIZED (SELECT ?1 AS SaleItem, ?2 AS SaleCode, ?3 AS PurchaseItem,
            ?4 AS PurchaseCode, ?5 AS ConsumptionLabel, ?6 AS ConsumptionItem, ?7 AS ProductionLabel,
            ?8 AS ProductionItem, ?9 AS PurchaseRtnItem, ?10 AS PurchaseRtnCode, ?11 AS SaleRtnItem,
            ?12 AS SaleRtnCode, ?13 AS First, ?14 AS Last)
        SELECT D.Date1 AS Date1,
               CASE WHEN T.Trans_Type IN (6, 7) THEN ' ' ELSE Party.Name END AS Name,
               CASE T.Trans_Type WHEN 7 THEN K.ConsumptionLabel WHEN 6 THEN K.ProductionLabel ELSE Y."Value" END AS "Value",
               CASE S.Side WHEN 0 THEN %1 ELSE 0.0 END AS Cons,
               CASE S.Side WHEN 1 THEN %2 ELSE 0.0 END AS Purc,
               CASE S.Side WHEN 0 THEN %3%5 ELSE ' ' END AS OutWard,
               CASE S.Side WHEN 1 THEN %4%5 ELSE ' ' END AS Inward,
               CASE WHEN T.Trans_Type IN (5, 9) THEN -P.Amount WHEN S.Side = 1 THEN P.Amount ELSE C.Amount END AS Amount,
               CASE S.Side WHEN 0 THEN C.Description ELSE P.Description END AS Description,
               T.T_ID AS T_ID, S.Side AS Side, CASE S.Side WHEN 0 THEN C.SN ELSE P.SN END AS SN,
               CASE S.Side WHEN 0 THEN C.rowid ELSE P.rowid END AS LineRow
        FROM ItemDayTotal D CROSS JOIN K
             JOIN Item I ON I.Item_No = D.Item_No
             JOIN (SELECT 0 AS Side UNION ALL SELECT 1) S
             LEFT JOIN Consumption C ON S.Side = 0 AND C.Item_No = D.Item_No AND C.T_ID BETWEEN D.LowT_ID AND D.HighT_ID
             LEFT JOIN Production P ON S.Side = 1 AND P.Item_No = D.Item_No AND P.T_ID BETWEEN D.LowT_ID AND D.HighT_ID
             JOIN "Transaction" T ON T.T_ID = ifnull(C.T_ID, P.T_ID) AND +T.Date1 = D.Date1
             LEFT JOIN TransactionType Y ON Y.ID = T.Trans_Type
             LEFT JOIN SaleDetail H1 ON T.Trans_Type = 1 AND H1.T_ID = T.T_ID
             LEFT JOIN PurchaseDetail H5 ON T.Trans_Type = 5 AND H5.T_ID = T.T_ID
             LEFT JOIN PurchaseRtnDetail H10 ON T.Trans_Type = 10 AND H10.T_ID = T.T_ID
             LEFT JOIN SaleRtnDetail H9 ON T.Trans_Type = 9 AND H9.T_ID = T.T_ID
             LEFT JOIN Ledger Party ON Party.Ledger_ID =
                 CASE T.Trans_Type WHEN 1 THEN H1.DrID WHEN 5 THEN H5.CrID WHEN 10 THEN H10.DrID WHEN 9 THEN H9.CrID END
        WHERE D.Item_No = (SELECT SaleItem FROM K) AND D.Date1 >= (SELECT First FROM K) AND D.Date1 <= (SELECT Last FROM K)
              AND CASE T.Trans_Type
                  WHEN 1 THEN S.Side = 0 AND 2 >= K.SaleCode AND K.SaleItem = D.Item_No
                  WHEN 5 THEN S.Side = 1 AND 2 <= K.PurchaseCode AND K.PurchaseItem = D.Item_No
                  WHEN 7 THEN S.Side = 0 AND K.ConsumptionItem = D.Item_No
                  WHEN 6 THEN S.Side = 1 AND K.ProductionItem = D.Item_No
                  WHEN 10 THEN S.Side = 0 AND 2 <= K.PurchaseRtnCode AND K.PurchaseRtnItem = D.Item_No
                  WHEN 9 THEN S.Side = 1 AND 2 >= K.SaleRtnCode AND K.SaleRtnItem = D.Item_No
                  ELSE 0 END
              AND (T.Trans_Type IN (6, 7) OR (Party.Ledger_ID IS NOT NULL AND Y.ID IS NOT NULL)))")
        .arg(cQty, pQty, SqlQuantityText(cQty), SqlQuantityText(pQty), unit);
}

// Columns left out, such as Cons and Purc, are not marked as money or date. The command and the
// paged rows share this map, so both read a column the same way.
const QHash<QString, ColumnKind>& itemDetailKinds()
{
    static const QHash<QString, ColumnKind> kinds{{QStringLiteral("Date1"), ColumnKind::Date},
                                                   {QStringLiteral("Amount"), ColumnKind::Money}};
    return kinds;
}

// The CASE expressions go into the SQL both as bare numbers (Sale, Purchase) for the report's sums
// and inside the texts with the unit (USALE, UPURCHASE). A kept day whose line counts are both 0
// is left out, so a day is listed for having lines, even if its quantities come to 0.
QString itemDailyNoSql()
{
    // The kept day totals of the item; a side without a line that day is 0.
    const QString sale = QStringLiteral("(CASE WHEN D.OutLines > 0 THEN D.OutQty ELSE 0.0 END)");
    const QString purchase = QStringLiteral("(CASE WHEN D.InLines > 0 THEN D.InQty ELSE 0.0 END)");
    return QStringLiteral(R"(WITH K AS MATERIALIZED (SELECT ?1 AS Item, ?2 AS First, ?3 AS Last)
        SELECT D.Date1 AS Date1, I.Name AS Name, %1 AS Sale, %2 AS Purchase,
               %3 || ' ' || ifnull(I.Unit, '') AS USALE, %4 || ' ' || ifnull(I.Unit, '') AS UPURCHASE
        FROM K JOIN Item I ON I.Item_No = K.Item
             JOIN ItemDayTotal D ON D.Item_No = I.Item_No AND D.Date1 >= K.First AND D.Date1 <= K.Last
        WHERE D.InLines + D.OutLines > 0)")
        .arg(sale, purchase, SqlQuantityText(sale), SqlQuantityText(purchase));
}

// The hasCommand tests let this run more than once on the same environment without adding a
// command twice. The counts 14 and 3 must match the numbered parameters of the SQL and the lists
// that ItemDetailParams and RunItemDaily bind.
void addItemCommands(DataEnvironment& env)
{
    if (!env.hasCommand(kItemDetail))
        env.addCommand({kItemDetail, CommandKind::Query,
                        itemDetailRowsSql() + QStringLiteral("\n        ORDER BY Date1, T_ID, Side, SN, LineRow"), 14,
                        itemDetailKinds(), {}});
    if (!env.hasCommand(kItemDailyNo))
        env.addCommand({kItemDailyNo, CommandKind::Query, itemDailyNoSql() + QStringLiteral(" ORDER BY D.Date1"), 3,
                        {{QStringLiteral("Date1"), ColumnKind::Date}}, {}});
}

// The static runs the registration once, on the first call, while the text functions are ensured
// on the connection at every call. Code that hands out SQL from here calls this first, even where
// it needs no environment itself.
DataEnvironment& itemData()
{
    static const bool registered = (RegisterItemReportCommands(), true);
    (void)registered;
    DataEnvironment& env = StockData();
    EnsureStockTextFunctions(env.Connection1());
    return env;
}

// Gives an empty unit when no item has this number. The statement stops at its first row, so it is
// reset to end the read before returning.
QString itemUnit(std::int32_t itemNo)
{
    auto st = itemData().Connection1().prepare(QStringLiteral("SELECT Unit FROM Item WHERE Item_No = ?"));
    st->bindAll({itemNo});
    QString unit;
    if (st->step())
        unit = st->value(0, ColumnKind::Plain).toString();
    st->reset();
    return unit;
}

} // namespace

void RegisterItemReportCommands()
{
    RegisterStockCommands();
    CommandRegistry::add(&addItemCommands);
    DataEnv();
}

// ---------------------------------------------------------------- stock texts

ItemStock ItemStockOn(std::int32_t itemNo, const QDate& date)
{
    // When GetNetStock has nothing for the item, the total stays as ItemStock sets it and the unit
    // is read from the item itself, so the text still ends in the unit.
    ItemStock s;
    if (const auto net = GetNetStock(itemNo, date)) {
        s.total = net->total;
        s.unit = net->unit;
    } else {
        s.unit = itemUnit(itemNo);
    }
    s.text = QuantityText(s.total) + QLatin1Char(' ') + s.unit;
    return s;
}

QString OpeningStockText(std::int32_t itemNo, const QDate& from)
{
    requireDate(from);
    // The opening stock is the stock at the end of the day before the period: for a period from
    // the 1st, that of the last day of the month before. The movements of the first day itself are
    // thus counted in the rows, not here.
    return QStringLiteral("Opening Stock ") + ItemStockOn(itemNo, from.addDays(-1)).text;
}

QString ClosingStockText(std::int32_t itemNo, const QDate& to)
{
    return QStringLiteral("Closing Stock ") + ItemStockOn(itemNo, to).text;
}

// Checks nothing: an invalid date turns into an empty text beside the " To ".
QString ItemPeriodText(const QDate& from, const QDate& to)
{
    return from.toString(QStringLiteral("dd-MMM-yyyy")) + QStringLiteral(" To ") + to.toString(QStringLiteral("dd-MMM-yyyy"));
}

// ---------------------------------------------------------------- rptItemDetail

QString ItemDetailSql() { return itemDetailRowsSql() + QStringLiteral("\n        ORDER BY Date1, T_ID, Side, SN, LineRow"); }

// The order must follow K in itemDetailRowsSql, ?1 to ?14, as the values are bound by position.
// The item stands six times and the side code four times.
QVariantList ItemDetailParams(std::int32_t itemNo, ItemDetailSide side, const QDate& from, const QDate& to)
{
    requireDate(from);
    requireDate(to);
    // The SQL compares this code with 2: sales and sale returns need a code of at most 2,
    // purchases and purchase returns one of at least 2. So 1 lists the sales side, 3 the purchase
    // side and 2 both. Consumption and production are not tested against it and are listed for any
    // code.
    const auto code = std::int32_t(side);
    return {itemNo, code, itemNo, code, App().ConsumptionLabelInTradingAccount, itemNo,
            App().ProductionLabelInTradingAccount, itemNo, itemNo, code, itemNo, code, from, to};
}

Recordset& RunItemDetail(std::int32_t itemNo, ItemDetailSide side, const QDate& from, const QDate& to)
{
    // Built before the environment is touched, so an invalid date throws before anything is run.
    const QVariantList params = ItemDetailParams(itemNo, side, from, to);
    return itemData().run(kItemDetail, params);
}

PagedQuerySpec ItemDetailRows(std::int32_t itemNo, ItemDetailSide side, const QDate& from, const QDate& to, double opening)
{
    // Called for its effect alone: the spec is run later by the caller, who needs the connection
    // made ready.
    itemData();
    PagedQuerySpec q;
    q.sql = itemDetailRowsSql();
    q.params = ItemDetailParams(itemNo, side, from, to);
    // The same order as the registered command's ORDER BY, with LineRow as the last key. A
    // Consumption line and a Production line can share a rowid, but Side comes earlier in the
    // order and keeps them apart.
    q.order = {{QStringLiteral("Date1"), true}, {QStringLiteral("T_ID"), true}, {QStringLiteral("Side"), true},
               {QStringLiteral("SN"), true}};
    q.unique = {QStringLiteral("LineRow")};
    q.hidden = {QStringLiteral("Side"), QStringLiteral("SN"), QStringLiteral("LineRow")};
    q.kinds = itemDetailKinds();
    // Positions in params counted from 0: 12 is the first day (?13) and 13 the last (?14). Adding
    // a parameter before them means moving both numbers.
    q.lowerBoundParam = 12;
    q.upperBoundParam = 13;
    // The running column Net starts from `opening` and is fed by the bare quantities Purc and
    // Cons, so both must stay among the columns of the SQL.
    q.running = PagedQuerySpec::Running{QStringLiteral("Net"), QStringLiteral("Purc"), QStringLiteral("Cons"),
                                        QVariant(opening), ColumnKind::Plain, {}, {}};
    return q;
}

PagedQuerySpec ItemDetailListRows(std::int32_t itemNo, ItemDetailSide side, const QDate& from, const QDate& to,
                                  double opening)
{
    PagedQuerySpec rows = ItemDetailRows(itemNo, side, from, to, opening);
    // Wraps the rows to put the columns in the list's order. The numbered parameters keep their
    // meaning inside the subquery, so params and both bound positions still hold. T_ID is selected
    // twice: as TID for the list, and under its own name as the order key.
    rows.sql = QStringLiteral(R"(SELECT T_ID AS TID, Date1, Name, "Value", OutWard, Inward, Amount, Description,
                                        Cons, Purc, T_ID, Side, SN, LineRow FROM (%1))")
                   .arg(rows.sql);
    // Hidden, not removed: the running column still reads Cons and Purc, and the paging still
    // orders by T_ID.
    rows.hidden << QStringLiteral("Cons") << QStringLiteral("Purc") << QStringLiteral("T_ID");
    return rows;
}

// ---------------------------------------------------------------- rptItemDaily

Recordset& RunItemDaily(std::int32_t itemNo, const QDate& from, const QDate& to)
{
    requireDate(from);
    requireDate(to);
    DataEnvironment& env = itemData();
    return env.run(kItemDailyNo, {itemNo, from, to});
}

// The same SQL as the registered command but without its ORDER BY, since the spec names Date1 as
// the key instead.
PagedQuerySpec ItemDailyRows(std::int32_t itemNo, const QDate& from, const QDate& to)
{
    requireDate(from);
    requireDate(to);
    itemData();
    PagedQuerySpec q;
    q.sql = itemDailyNoSql();
    q.params = {itemNo, from, to};
    q.unique = {QStringLiteral("Date1")}; // one row a day
    q.kinds = {{QStringLiteral("Date1"), ColumnKind::Date}};
    return q;
}

// ---------------------------------------------------------------- data reports

namespace {

// `sum` marks a column for the report's total. Among the columns here Amount alone sets it, since
// the quantity columns hold texts with units and get their sums from addFooterSum.
DataReportColumn column(const char* name, const char* caption, int left, int width, HAlign align = HAlign::Left,
                        bool sum = false)
{
    DataReportColumn c = ReportColumn(name, caption, left, width, align);
    c.sum = sum;
    return c;
}

// The rows in the reports' smaller font, as their columns are narrow.
void smallDetails(Report& r)
{
    for (auto& o : r.Sections(QStringLiteral("Details")).objects)
        o->font.size = 8;
}

// A bold sum of `column` in the report footer, right-aligned at `left`.
void addFooterSum(Report& r, const char* column, int left, int width)
{
    // The field need not be a printed column: it is enough that the rows carry it, as with Purc,
    // whose text Inward is what the report shows.
    auto o = std::make_unique<ReportObject>();
    o->name = QStringLiteral("sumTotal") + QLatin1String(column);
    o->kind = ObjectKind::Field;
    o->field = QLatin1String(column);
    o->summary = Summary::Sum;
    o->left = left;
    o->top = 40;
    o->width = width;
    o->height = 300;
    o->align = HAlign::Right;
    o->font.bold = true;
    r.Sections(QStringLiteral("ReportFooter")).objects.push_back(std::move(o));
}

// A right-aligned bold text in `section`, `height` twips below what it held.
void addBoldText(Report& r, const QString& section, const QString& name, const QString& text, int left, int width)
{
    ReportSection& s = r.Sections(section);
    auto o = std::make_unique<ReportObject>();
    o->name = name;
    o->kind = ObjectKind::Text;
    o->left = left;
    // Taken before the section grows below, so that a further text in the same section would land
    // under this one.
    o->top = s.height;
    o->width = width;
    o->height = 288;
    o->align = HAlign::Right;
    o->font.bold = true;
    o->text = text;
    // The text's 288 twips and a gap of 12.
    s.height += 300;
    s.objects.push_back(std::move(o));
}

} // namespace

// The quantity columns adjoin: Inward runs from 5760 to 7200, OutWard from there to 8352, where
// Amount begins. The footer sums repeat these positions, so a column moved here must be moved in
// finish as well.
DataReportDef ItemDetailReportDef(const ItemReportHeading& heading)
{
    DataReportDef def;
    def.name = QStringLiteral("rpt_ItemDetail");
    def.title = heading.itemName;
    def.subtitle = ItemPeriodText(heading.from, heading.to);
    def.totalCaption = QStringLiteral("Total");
    // Quantities with their units per row; the sums the bare quantities.
    def.details = {column("Date1", "Date", 0, 1100),
                   column("Name", "Name", 1150, 2200),
                   column("Value", "Type", 3400, 1300),
                   column("Description", "Desc", 4750, 1000),
                   column("Inward", "Inward", 5760, 1440, HAlign::Right),
                   column("OutWard", "Outward", 7200, 1152, HAlign::Right),
                   column("Amount", "Amount", 8352, 1296, HAlign::Right, true)};
    // Copied into the lambda by value, because finish is kept in the returned definition and may
    // run after `heading` is gone.
    const QString opening = heading.openingText, closing = heading.closingText;
    def.finish = [opening, closing](Report& r) {
        r.LeftMargin = r.RightMargin = 600;
        r.TopMargin = r.BottomMargin = 1440;
        r.object(QStringLiteral("fmlTitle")).font.bold = false;
        r.object(QStringLiteral("fldName")).canGrow = true;
        smallDetails(r);
        // The sums of the bare quantities stand under their texts.
        addFooterSum(r, "Purc", 5760, 1440);
        addFooterSum(r, "Cons", 7200, 1152);
        // Moving the left edge back by 600 and widening by 600 leaves the right edge where it was:
        // 4872 + 3192 = 8064 = 5472 + 2592.
        addBoldText(r, QStringLiteral("ReportHeader"), QStringLiteral("lblOpeningStock"), opening, 5472 - 600, 2592 + 600);
        addBoldText(r, QStringLiteral("ReportFooter"), QStringLiteral("lblClosingStock"), closing, 4464, 5187);
    };
    return def;
}

// The item's name is the title, so the Name column of the rows is not printed. The heading's
// opening and closing texts are not used here. The sums take the bare Purchase and Sale at the
// positions of the UPURCHASE and USALE texts.
DataReportDef ItemDetailDailyReportDef(const ItemReportHeading& heading)
{
    DataReportDef def;
    def.name = QStringLiteral("rptItemDetailDaily");
    def.title = heading.itemName;
    def.subtitle = ItemPeriodText(heading.from, heading.to);
    def.totalCaption = QStringLiteral("TOTAL");
    def.details = {column("Date1", "Date", 144, 1440),
                   column("UPURCHASE", "Inward", 4752, 1440, HAlign::Right),
                   column("USALE", "Outward", 6624, 1005, HAlign::Right)};
    def.finish = [](Report& r) {
        r.LeftMargin = r.RightMargin = r.TopMargin = r.BottomMargin = 1440;
        r.object(QStringLiteral("fmlTitle")).font.bold = false;
        smallDetails(r);
        addFooterSum(r, "Purchase", 4752, 1440);
        addFooterSum(r, "Sale", 6624, 1005);
    };
    return def;
}

std::unique_ptr<Report> OpenItemDetailReport(std::int32_t itemNo, ItemDetailSide side, const ItemReportHeading& heading)
{
    // The opening of 0 has no effect, because the running column it would start is removed on the
    // next line: the report prints no Net.
    PagedQuerySpec rows = ItemDetailRows(itemNo, side, heading.from, heading.to, 0);
    rows.running.reset();
    return OpenDataReport(ItemDetailReportDef(heading), PagedReportRows(itemData().Connection1(), rows));
}

// ItemDailyRows calls itemData() too, so the setup is done whichever argument is evaluated first.
std::unique_ptr<Report> OpenItemDetailDailyReport(std::int32_t itemNo, const ItemReportHeading& heading)
{
    return OpenDataReport(ItemDetailDailyReportDef(heading),
                          PagedReportRows(itemData().Connection1(), ItemDailyRows(itemNo, heading.from, heading.to)));
}

// Uses the same definition and rows as OpenItemDetailReport, so both give the same report. An
// invalid date in the heading leaves as a DbError, not as a PrintResult.
PrintResult ShowItemDetailReport(std::int32_t itemNo, ItemDetailSide side, const ItemReportHeading& heading, bool preview,
                                 QWidget* parent)
{
    PagedQuerySpec rows = ItemDetailRows(itemNo, side, heading.from, heading.to, 0);
    rows.running.reset();
    return ShowDataReport(ItemDetailReportDef(heading), PagedReportRows(itemData().Connection1(), rows), preview, parent);
}

// Matches OpenItemDetailDailyReport in rows and layout, and an invalid date throws here as well,
// before ShowDataReport is entered.
PrintResult ShowItemDetailDailyReport(std::int32_t itemNo, const ItemReportHeading& heading, bool preview, QWidget* parent)
{
    return ShowDataReport(ItemDetailDailyReportDef(heading),
                          PagedReportRows(itemData().Connection1(), ItemDailyRows(itemNo, heading.from, heading.to)),
                          preview, parent);
}

} // namespace korvana
