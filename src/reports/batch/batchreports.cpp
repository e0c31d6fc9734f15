#include "batchreports.h"

#include "core/dates.h"
#include "masters/inventory/inventorycommands.h"
#include "platform/db/dataenvironment.h"
#include "printing/datareport.h"

namespace korvana {

namespace {

const QString kAttachedBatch = QStringLiteral("GetAttatchedBatch");
const QString kFreeReport = QStringLiteral("rptFree_Grouping");

void addBatchReportCommands(DataEnvironment& env)
{
    if (!env.hasCommand(kFreeReport))
        env.addCommand({kFreeReport, CommandKind::Query, FreeReportSql(), 6, {}, {},
                        QStringLiteral("Adding up the free goods of the period")});
}

// One side of the free report: the free goods of the stock lines of `table`
// dated K.<first>..K.<last>, by item, type and the line's unit. A line
// without free goods adds nothing to its sum, so only lines with some are
// read; a group whose sum is not above 0 goes.
QString freeSide(const char* table, const char* first, const char* last)
{
    return QStringLiteral(R"(SELECT I.Name AS Name, TT."Value" AS "Value", total(S.Free) AS Quantity, S.Unit AS Unit
        FROM K JOIN "Transaction" T ON T.Date1 >= K.%2 AND T.Date1 <= K.%3
             JOIN "%1" S ON S.T_ID = T.T_ID
             JOIN TransactionType TT ON TT.ID = T.Trans_Type
             LEFT JOIN Item I ON I.Item_No = S.Item_No
        WHERE S.Free <> 0 AND (K.AllItems = 1 OR I.Name = K.ItemName)
        GROUP BY I.Name, TT."Value", S.Unit
        HAVING total(S.Free) > 0)")
        .arg(QLatin1String(table), QLatin1String(first), QLatin1String(last));
}

} // namespace

void RegisterBatchReportCommands()
{
    RegisterInventoryCommands();
    CommandRegistry::add(&addBatchReportCommands);
    DataEnv(); // adds the commands registered since it was made
}

QStringList AttachedBatchNames(std::int32_t itemNo)
{
    RegisterBatchReportCommands();
    Recordset& rs = DataEnv().run(kAttachedBatch, {itemNo});
    QStringList names;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        names << rs.value(u"Name").toString();
    return names;
}

QString FreeReportSql()
{
    // The two sides joined as a set (a goods-in row never equals a goods-out
    // row, their types differ), in item-name order.
    return QStringLiteral(R"(WITH K AS MATERIALIZED (SELECT ?1 AS OutFirst, ?2 AS OutLast, ?3 AS InFirst, ?4 AS InLast,
                                                       ?5 AS ItemName, ?6 AS AllItems)
        SELECT Name, "Value", Quantity, Unit FROM (%1
              UNION
              %2)
        ORDER BY Name COLLATE NOCASE, Name, "Value" COLLATE NOCASE, Unit COLLATE NOCASE)")
        .arg(freeSide("Consumption", "OutFirst", "OutLast"), freeSide("Production", "InFirst", "InLast"));
}

Recordset& RunFreeReport(const QDate& from, const QDate& to, const QString& itemText)
{
    if (!from.isValid() || !to.isValid())
        throw DbError(QStringLiteral("The free report is read for valid dates."));
    RegisterBatchReportCommands();
    const bool all = itemText == kAllChoice;
    return DataEnv().run(kFreeReport, {from, to, from, to, itemText, all ? 1 : 0});
}

DataReportDef FreeReportDef(const QDate& from, const QDate& to)
{
    DataReportDef def;
    def.name = QStringLiteral("RptFree");
    def.title = QStringLiteral("Free Report");
    def.subtitle = Dates::formatDdMmmYyyy(from) + QStringLiteral(" - ") + Dates::formatDdMmmYyyy(to);
    def.companyName = false;
    def.totalCaption.clear();
    DataReportLevel item;
    item.keyColumn = QStringLiteral("Name");
    item.header = {ReportColumn("Name", "Item", 144, 2736)};
    def.levels = {item};
    def.details = {ReportColumn("Value", "Vch Type", 2160, 2160), ReportColumn("Quantity", "Quantity", 4464, 1584, HAlign::Right),
                   ReportColumn("Unit", "Unit", 6192, 1152)};
    def.finish = [](Report& r) {
        r.LeftMargin = r.RightMargin = r.TopMargin = r.BottomMargin = 1440;
        ReportObject& title = r.object(QStringLiteral("fmlTitle"));
        title.font.size = 14;
        title.font.bold = true;
        // The item stands on its own line, above its rows.
        r.object(QStringLiteral("fldName")).font.bold = false;
    };
    return def;
}

PrintResult ShowFreeReport(const QDate& from, const QDate& to)
{
    RegisterBatchReportCommands();
    return ShowDataReport(FreeReportDef(from, to), DataEnv().rs(kFreeReport), true);
}

} // namespace korvana
