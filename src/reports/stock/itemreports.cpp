#include "itemreports.h"

#include "core/appstate.h"
#include "platform/db/dataenvironment.h"
#include "printing/pagedrows.h"
#include "stockqueries.h"

namespace korvana {

namespace {

const QString kItemDetail = QStringLiteral("rptItemDetail");
const QString kItemDailyNo = QStringLiteral("rptItemDailyNo");

void requireDate(const QDate& d)
{
    if (!d.isValid())
        throw DbError(QStringLiteral("The stock is read for a valid date."));
}

// One selection of rptItemDetail: the stock lines of `table` of the item
// K.<item>, on the item's days of the period (the kept day totals give each
// day's range of transactions, read by the item's index), of documents of
// `type`. A party document joins its header and the party's ledger, the
// others take their label.
struct Selection {
    const char* table;     // Production or Consumption
    bool in;               // goods in
    int type;              // Trans_Type
    const char* header;    // the document's header table; nullptr: no party
    const char* party;     // its column naming the party
    const char* item;      // K's column of the item
    const char* condition; // on K's side code, or nullptr
    const char* label;     // K's column of the label, when no party
};

QString selectionSql(const Selection& s)
{
    const QString qty = QStringLiteral("L.PQuantity");
    const QString qtyText = SqlQuantityText(qty) + QStringLiteral(" || ' ' || ifnull(I.Unit, '')");
    const QString blank = QStringLiteral("' '");
    QString from = QStringLiteral(R"(FROM K JOIN ItemDayTotal D ON D.Item_No = K.%1 AND D.Date1 >= K.First AND D.Date1 <= K.Last
              JOIN %2 L ON L.Item_No = D.Item_No AND L.T_ID BETWEEN D.LowT_ID AND D.HighT_ID
              JOIN "Transaction" T ON T.T_ID = L.T_ID AND T.Date1 = D.Date1 AND T.Trans_Type = %3
              JOIN Item I ON I.Item_No = L.Item_No)")
                       .arg(QLatin1String(s.item), QLatin1String(s.table))
                       .arg(s.type);
    QString name, value;
    if (s.header) {
        from += QStringLiteral(R"(
              JOIN %1 H ON H.T_ID = L.T_ID JOIN Ledger P ON P.Ledger_ID = H.%2
              JOIN TransactionType Y ON Y.ID = T.Trans_Type)")
                    .arg(QLatin1String(s.header), QLatin1String(s.party));
        name = QStringLiteral("P.Name");
        value = QStringLiteral("Y.\"Value\"");
    } else {
        name = blank;
        value = QStringLiteral("K.") + QLatin1String(s.label);
    }
    const bool negated = s.header && s.in; // purchases and sale returns
    return QStringLiteral(R"(SELECT T.Date1 AS Date1, %1 AS Name, %2 AS "Value", %3 AS Cons, %4 AS Purc,
                     %5 AS OutWard, %6 AS Inward, %7 AS Amount, L.Description AS Description, L.T_ID AS T_ID,
                     %8 AS Side, L.SN AS SN, L.rowid AS LineRow
              %9%10)")
        .arg(name, value, s.in ? QStringLiteral("0.0") : qty, s.in ? qty : QStringLiteral("0.0"),
             s.in ? blank : qtyText, s.in ? qtyText : blank,
             negated ? QStringLiteral("-L.Amount") : QStringLiteral("L.Amount"), s.in ? QStringLiteral("1") : QStringLiteral("0"),
             from, s.condition ? QStringLiteral("\n              WHERE ") + QLatin1String(s.condition) : QString());
}

// The six selections, without an order (ItemDetailSql adds it; a paged
// list orders the rows itself).
QString itemDetailRowsSql()
{
    static const Selection selections[] = {
        {"Consumption", false, 1, "SaleDetail", "DrID", "SaleItem", "2 >= K.SaleCode", nullptr},
        {"Production", true, 5, "PurchaseDetail", "CrID", "PurchaseItem", "2 <= K.PurchaseCode", nullptr},
        {"Consumption", false, 7, nullptr, nullptr, "ConsumptionItem", nullptr, "ConsumptionLabel"},
        {"Production", true, 6, nullptr, nullptr, "ProductionItem", nullptr, "ProductionLabel"},
        {"Consumption", false, 10, "PurchaseRtnDetail", "DrID", "PurchaseRtnItem", "2 <= K.PurchaseRtnCode", nullptr},
        {"Production", true, 9, "SaleRtnDetail", "CrID", "SaleRtnItem", "2 >= K.SaleRtnCode", nullptr},
    };
    QStringList legs;
    for (const auto& s : selections)
        legs << selectionSql(s);
    return QStringLiteral(R"(WITH K AS MATERIALIZED (SELECT ?1 AS SaleItem, ?2 AS SaleCode, ?3 AS PurchaseItem,
            ?4 AS PurchaseCode, ?5 AS ConsumptionLabel, ?6 AS ConsumptionItem, ?7 AS ProductionLabel,
            ?8 AS ProductionItem, ?9 AS PurchaseRtnItem, ?10 AS PurchaseRtnCode, ?11 AS SaleRtnItem,
            ?12 AS SaleRtnCode, ?13 AS First, ?14 AS Last)
        )") + legs.join(QStringLiteral("\n        UNION ALL\n        "));
}

const QHash<QString, ColumnKind>& itemDetailKinds()
{
    static const QHash<QString, ColumnKind> kinds{{QStringLiteral("Date1"), ColumnKind::Date},
                                                   {QStringLiteral("Amount"), ColumnKind::Money}};
    return kinds;
}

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

DataEnvironment& itemData()
{
    static const bool registered = (RegisterItemReportCommands(), true);
    (void)registered;
    DataEnvironment& env = StockData();
    EnsureStockTextFunctions(env.Connection1());
    return env;
}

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
    return QStringLiteral("Opening Stock ") + ItemStockOn(itemNo, from.addDays(-1)).text;
}

QString ClosingStockText(std::int32_t itemNo, const QDate& to)
{
    return QStringLiteral("Closing Stock ") + ItemStockOn(itemNo, to).text;
}

QString ItemPeriodText(const QDate& from, const QDate& to)
{
    return from.toString(QStringLiteral("dd-MMM-yyyy")) + QStringLiteral(" To ") + to.toString(QStringLiteral("dd-MMM-yyyy"));
}

// ---------------------------------------------------------------- rptItemDetail

QString ItemDetailSql() { return itemDetailRowsSql() + QStringLiteral("\n        ORDER BY Date1, T_ID, Side, SN, LineRow"); }

QVariantList ItemDetailParams(std::int32_t itemNo, ItemDetailSide side, const QDate& from, const QDate& to)
{
    requireDate(from);
    requireDate(to);
    const auto code = std::int32_t(side);
    return {itemNo, code, itemNo, code, App().ConsumptionLabelInTradingAccount, itemNo,
            App().ProductionLabelInTradingAccount, itemNo, itemNo, code, itemNo, code, from, to};
}

Recordset& RunItemDetail(std::int32_t itemNo, ItemDetailSide side, const QDate& from, const QDate& to)
{
    const QVariantList params = ItemDetailParams(itemNo, side, from, to);
    return itemData().run(kItemDetail, params);
}

PagedQuerySpec ItemDetailRows(std::int32_t itemNo, ItemDetailSide side, const QDate& from, const QDate& to, double opening)
{
    itemData();
    PagedQuerySpec q;
    q.sql = itemDetailRowsSql();
    q.params = ItemDetailParams(itemNo, side, from, to);
    q.order = {{QStringLiteral("Date1"), true}, {QStringLiteral("T_ID"), true}, {QStringLiteral("Side"), true},
               {QStringLiteral("SN"), true}};
    q.unique = {QStringLiteral("LineRow")};
    q.hidden = {QStringLiteral("Side"), QStringLiteral("SN"), QStringLiteral("LineRow")};
    q.kinds = itemDetailKinds();
    q.lowerBoundParam = 12;
    q.upperBoundParam = 13;
    q.running = PagedQuerySpec::Running{QStringLiteral("Net"), QStringLiteral("Purc"), QStringLiteral("Cons"),
                                        QVariant(opening), ColumnKind::Plain, {}, {}};
    return q;
}

// ---------------------------------------------------------------- rptItemDaily

Recordset& RunItemDaily(std::int32_t itemNo, const QDate& from, const QDate& to)
{
    requireDate(from);
    requireDate(to);
    DataEnvironment& env = itemData();
    return env.run(kItemDailyNo, {itemNo, from, to});
}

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

// A right-aligned bold text in `section`, `height` twips below what it held.
void addBoldText(Report& r, const QString& section, const QString& name, const QString& text, int left, int width)
{
    ReportSection& s = r.Sections(section);
    auto o = std::make_unique<ReportObject>();
    o->name = name;
    o->kind = ObjectKind::Text;
    o->left = left;
    o->top = s.height;
    o->width = width;
    o->height = 288;
    o->align = HAlign::Right;
    o->font.bold = true;
    o->text = text;
    s.height += 300;
    s.objects.push_back(std::move(o));
}

} // namespace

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
    const QString opening = heading.openingText, closing = heading.closingText;
    def.finish = [opening, closing](Report& r) {
        r.LeftMargin = r.RightMargin = 600;
        r.TopMargin = r.BottomMargin = 1440;
        r.object(QStringLiteral("fmlTitle")).font.bold = false;
        r.object(QStringLiteral("fldName")).canGrow = true;
        smallDetails(r);
        // The sums of the bare quantities stand under their texts.
        ReportSection& rf = r.Sections(QStringLiteral("ReportFooter"));
        for (const auto& [name, column, left, width] :
             {std::tuple{"sumTotalPurc", "Purc", 5760, 1440}, std::tuple{"sumTotalCons", "Cons", 7200, 1152}}) {
            auto o = std::make_unique<ReportObject>();
            o->name = QLatin1String(name);
            o->kind = ObjectKind::Field;
            o->field = QLatin1String(column);
            o->summary = Summary::Sum;
            o->left = left;
            o->top = 40;
            o->width = width;
            o->height = 300;
            o->align = HAlign::Right;
            o->font.bold = true;
            rf.objects.push_back(std::move(o));
        }
        addBoldText(r, QStringLiteral("ReportHeader"), QStringLiteral("lblOpeningStock"), opening, 5472 - 600, 2592 + 600);
        addBoldText(r, QStringLiteral("ReportFooter"), QStringLiteral("lblClosingStock"), closing, 4464, 5187);
    };
    return def;
}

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
        ReportSection& rf = r.Sections(QStringLiteral("ReportFooter"));
        for (const auto& [name, column, left, width] :
             {std::tuple{"sumTotalPurchase", "Purchase", 4752, 1440}, std::tuple{"sumTotalSale", "Sale", 6624, 1005}}) {
            auto o = std::make_unique<ReportObject>();
            o->name = QLatin1String(name);
            o->kind = ObjectKind::Field;
            o->field = QLatin1String(column);
            o->summary = Summary::Sum;
            o->left = left;
            o->top = 40;
            o->width = width;
            o->height = 300;
            o->align = HAlign::Right;
            o->font.bold = true;
            rf.objects.push_back(std::move(o));
        }
    };
    return def;
}

std::unique_ptr<Report> OpenItemDetailReport(std::int32_t itemNo, ItemDetailSide side, const ItemReportHeading& heading)
{
    PagedQuerySpec rows = ItemDetailRows(itemNo, side, heading.from, heading.to, 0);
    rows.running.reset();
    return OpenDataReport(ItemDetailReportDef(heading), PagedReportRows(itemData().Connection1(), rows));
}

std::unique_ptr<Report> OpenItemDetailDailyReport(std::int32_t itemNo, const ItemReportHeading& heading)
{
    return OpenDataReport(ItemDetailDailyReportDef(heading),
                          PagedReportRows(itemData().Connection1(), ItemDailyRows(itemNo, heading.from, heading.to)));
}

PrintResult ShowItemDetailReport(std::int32_t itemNo, ItemDetailSide side, const ItemReportHeading& heading, bool preview,
                                 QWidget* parent)
{
    PagedQuerySpec rows = ItemDetailRows(itemNo, side, heading.from, heading.to, 0);
    rows.running.reset();
    return ShowDataReport(ItemDetailReportDef(heading), PagedReportRows(itemData().Connection1(), rows), preview, parent);
}

PrintResult ShowItemDetailDailyReport(std::int32_t itemNo, const ItemReportHeading& heading, bool preview, QWidget* parent)
{
    return ShowDataReport(ItemDetailDailyReportDef(heading),
                          PagedReportRows(itemData().Connection1(), ItemDailyRows(itemNo, heading.from, heading.to)),
                          preview, parent);
}

} // namespace korvana
