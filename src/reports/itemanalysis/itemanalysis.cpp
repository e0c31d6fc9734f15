/*
 * Reads what each party took and supplied of one item, and lays the result out as a printed
 * report. The SQL is put together from two halves, goods out and goods in, and registered as a
 * named command of the data environment. RunItemAnalysis binds the days and the item and leaves
 * the rows in that command's recordset. The report takes its rows from the same recordset and runs
 * no query itself, so a run has to come before it, and closing the recordset ends its use.
 */
#include "itemanalysis.h"

#include "core/dates.h"
#include "platform/db/dataenvironment.h"
#include "printing/datareport.h"
#include "reports/ledgers/analyses.h"
#include "reports/stock/stockqueries.h"

namespace korvana {

namespace {

const QString kItemAnalysis = QStringLiteral("ItemAnalysis_Grouping");

void addItemAnalysisCommands(DataEnvironment& env)
{
    // Registration is asked for again on every run and every print, so a command already present
    // is left alone.
    if (!env.hasCommand(kItemAnalysis))
        env.addCommand({kItemAnalysis, CommandKind::Query, ItemAnalysisSql(), 5, {}, {},
                        QStringLiteral("Adding up the item's bills by party for the period")});
}

// The item's lines of one stock table whose documents are bills of the two
// books given (sales and purchase returns out, purchases and sale returns
// in), read through the item's index once, each with its party. The joins
// go in the order written: the item's lines first, never every bill of the
// days.
QString sideSql(BillBook first, BillBook second, const char* from, const char* to)
{
    // Both books have to keep their lines in the same stock table, because only the first one's
    // table is read. That table also settles the side: from Consumption the quantity goes to SALE
    // with 0.0 as Purchase, from any other table the other way round. Both halves thus have the
    // same columns and can be joined by UNION ALL.
    const BillBookTraits& a = BookTraits(first);
    const BillBookTraits& b = BookTraits(second);
    const bool out = qstrcmp(a.stockTable, "Consumption") == 0;
    // Each arg call fills the lowest place numbers still open, so the order of the calls matters:
    // the first bill type takes %1, the five texts %2 to %6, the second bill type %7 and the two
    // day columns %8 and %9. The CASE can use a plain ELSE for the second book's party because the
    // WHERE lets in just these two types.
    return QStringLiteral(R"(SELECT It.Itemname AS Itemname, It.Unit AS Unit,
               CASE T.Trans_Type WHEN %1 THEN %2 ELSE %3 END AS Party,
               %4 AS SALE, %5 AS Purchase
        FROM K CROSS JOIN It CROSS JOIN "%6" S CROSS JOIN "Transaction" T CROSS JOIN Voucher V
        WHERE S.Item_No = It.Item_No AND T.T_ID = S.T_ID AND V.T_ID = T.T_ID
              AND T.Trans_Type IN (%1, %7) AND T.Date1 >= K.%8 AND T.Date1 <= K.%9)")
        .arg(a.billType)
        .arg(BillPartySql(a, QStringLiteral("V"), QStringLiteral("T.T_ID")),
             BillPartySql(b, QStringLiteral("V"), QStringLiteral("T.T_ID")),
             out ? QStringLiteral("S.PQuantity") : QStringLiteral("0.0"),
             out ? QStringLiteral("0.0") : QStringLiteral("S.PQuantity"), QLatin1String(a.stockTable))
        .arg(b.billType)
        .arg(QLatin1String(from), QLatin1String(to));
}

} // namespace

void RegisterItemAnalysisCommands()
{
    // Adding to the registry only notes the function; the call to DataEnv below is what puts the
    // command in place.
    CommandRegistry::add(&addItemAnalysisCommands);
    DataEnv(); // adds the commands registered since it was made
}

QString ItemAnalysisSql()
{
    // The item by its exact name, found through the name index.
    const QString sale = QStringLiteral("total(L.SALE)");
    const QString purchase = QStringLiteral("total(L.Purchase)");
    // In the last SELECT, L is the alias of S and not the line table L, so total(L.SALE) adds up
    // party sums: lines of 10 and 2.5 for one party are one S row of 12.5 before its ledger is
    // looked up. Ledgers of the same name in one group, with the same unit, then share a row. The
    // ifnull keeps a missing unit from turning the whole text to NULL. Ordering by G.NAME again
    // after NOCASE keeps groups that differ only in case from mixing, which readers that start a
    // group at each change of name depend on.
    return QStringLiteral(R"(WITH K AS MATERIALIZED (SELECT ?1 AS OutFirst, ?2 AS OutLast, ?3 AS InFirst, ?4 AS InLast,
                                                       ?5 AS ItemName),
        It AS MATERIALIZED (SELECT I.Item_No AS Item_No, I.Name AS Itemname, I.Unit AS Unit
                            FROM K JOIN Item I ON I.Name = K.ItemName COLLATE NOCASE AND I.Name = K.ItemName),
        L AS (%1
              UNION ALL
              %2),
        -- Summed by the party's id first, named after: a ledger's name and group
        -- are read once per party, not once per line.
        S AS (SELECT Party, Itemname, Unit, total(SALE) AS SALE, total(Purchase) AS Purchase
              FROM L GROUP BY Party, Itemname, Unit)
        SELECT G.NAME AS GNAME, L.Itemname AS Itemname, P.Name AS Name, L.Unit AS Unit,
               %3 AS totalSale, %4 AS totalpurchase,
               %5 || ' ' || ifnull(L.Unit, '') AS USale, %6 || ' ' || ifnull(L.Unit, '') AS UPurchase
        FROM S L JOIN Ledger P ON P.Ledger_ID = L.Party JOIN Group1 G ON G.Group_ID = P.Group_ID
        GROUP BY P.Name, L.Itemname, G.NAME, L.Unit
        ORDER BY G.NAME COLLATE NOCASE, G.NAME, P.Name COLLATE NOCASE, P.Name, L.Unit)")
        .arg(sideSql(BillBook::Sale, BillBook::PurchaseReturn, "OutFirst", "OutLast"),
             sideSql(BillBook::Purchase, BillBook::SaleReturn, "InFirst", "InLast"), sale, purchase,
             SqlQuantityText(sale), SqlQuantityText(purchase));
}

Recordset& RunItemAnalysis(const QDate& from, const QDate& to, const QString& itemName)
{
    // Refused before the environment is touched, so the rows of an earlier run stay as they were.
    if (!from.isValid() || !to.isValid())
        throw DbError(QStringLiteral("The item analysis is read for valid dates."));
    RegisterItemAnalysisCommands();
    DataEnvironment& env = DataEnv();
    EnsureStockTextFunctions(env.Connection1());
    // The command takes separate days for goods out (?1, ?2) and goods in (?3, ?4); here both
    // sides get the same range, and the item is ?5.
    return env.run(kItemAnalysis, {from, to, from, to, itemName});
}

void CloseItemAnalysis()
{
    DataEnvironment& env = DataEnv();
    // When the command was never added there is no recordset to close, and the call does nothing.
    if (env.hasCommand(kItemAnalysis))
        env.rs(kItemAnalysis).Close();
}

DataReportDef ItemAnalysisReportDef(const QDate& from, const QDate& to, const QString& itemName)
{
    DataReportDef def;
    def.name = QStringLiteral("rptItemAnalysis");
    def.title = QStringLiteral("Item Analysis");
    def.subtitle = Dates::formatDdMmmYyyy(from) + QStringLiteral(" To ") + Dates::formatDdMmmYyyy(to);
    def.totalCaption = QStringLiteral("Total");
    DataReportLevel group;
    group.keyColumn = QStringLiteral("GNAME");
    group.header = {ReportColumn("GNAME", "Group", 288, 2400)};
    def.levels = {group};
    DataReportColumn out = ReportColumn("USale", "Outward", 4464, 1290, HAlign::Right);
    DataReportColumn in = ReportColumn("UPurchase", "Inward", 5904, 1440, HAlign::Right);
    // Set before the two columns are copied into def.details below; a later change to out or in
    // would not reach the report.
    out.sum = in.sum = true;
    def.details = {ReportColumn("Name", "Ledger", 2736, 1700), out, in};
    // The item's name is captured by value because the definition is returned and this function
    // runs after the arguments are gone.
    def.finish = [itemName](Report& r) {
        r.LeftMargin = r.RightMargin = r.TopMargin = r.BottomMargin = 1440;
        ReportObject& title = r.object(QStringLiteral("fmlTitle"));
        title.font.size = 14;
        title.font.bold = true;
        // The sums are of the bare quantities, the rows' texts carry the unit.
        r.object(QStringLiteral("sumTotalUSale")).field = QStringLiteral("totalSale");
        r.object(QStringLiteral("sumTotalUPurchase")).field = QStringLiteral("totalpurchase");
        // The item, in italics, between the title and the days.
        ReportObject& days = r.object(QStringLiteral("fmlSubtitle"));
        // The formula is added under the name that the new object's formula text refers to below;
        // the two have to stay the same.
        r.addFormula(QStringLiteral("ItemName"), itemName);
        ReportSection& header = r.Sections(QStringLiteral("ReportHeader"));
        auto item = std::make_unique<ReportObject>();
        item->name = QStringLiteral("fmlItemName");
        item->kind = ObjectKind::Formula;
        item->formula = QStringLiteral("ItemName");
        // The item takes the place of the days line, so its position is copied before that line
        // moves. With the days at top 600 and height 300, the item lands at 600, the days move to
        // 900 and the header grows by 300, which keeps whatever follows the header clear of them.
        item->left = days.left;
        item->top = days.top;
        item->width = days.width;
        item->height = days.height;
        item->align = HAlign::Center;
        item->valign = VAlign::Center;
        item->font.italic = true;
        days.top += days.height;
        header.height += days.height;
        header.objects.push_back(std::move(item));
    };
    return def;
}

PrintResult ShowItemAnalysisReport(const QDate& from, const QDate& to, const QString& itemName, bool preview, QWidget* parent)
{
    RegisterItemAnalysisCommands();
    // The days and the item only label the report. The rows are those of the last run, so callers
    // have to pass the values that run was made with.
    return ShowDataReport(ItemAnalysisReportDef(from, to, itemName), DataEnv().rs(kItemAnalysis), preview, parent);
}

} // namespace korvana
