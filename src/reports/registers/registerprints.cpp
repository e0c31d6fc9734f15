#include "registerprints.h"

#include "core/appstate.h"
#include "core/dates.h"
#include "platform/db/dataenvironment.h"
#include "posting/transaction.h"
#include "printing/pagedrows.h"
#include "reports/registers/billregister.h"
#include "reports/registers/stockhistory.h"

namespace korvana {

namespace {
void Preview(Report& r)
{
    SetReportMargins(r);
    SetPortrait(r);
    ShowReport(r, true);
}

QString Period(const QDate& from, const QDate& to, const QString& joint)
{
    return Dates::formatDdMmmYyyy(from) + joint + Dates::formatDdMmmYyyy(to);
}

// The name of the type a register was narrowed to, "" for every type.
QString TypeName(const BillBookTraits& t, std::int32_t typeId)
{
    if (typeId == -1)
        return {};
    const QVariant name = DataEnv().Connection1().scalar(
        QStringLiteral("SELECT Name FROM \"%1\" WHERE ID = ?").arg(QString::fromLatin1(t.typeTable)), {typeId});
    return name.isNull() ? QString::number(typeId) : name.toString();
}

PrintResult PrintRegister(BillBook side, const RegisterBuild& asked, bool listed)
{
    const QString file = RegisterReport(side) + QStringLiteral(".rpt");
    return RunPrintShown(file, [&] {
        const BillBookTraits& t = BookTraits(asked.book);
        Report& r = OpenPrintReport(file);
        PagedQuerySpec rows = RegisterRows(asked.book, asked.from, asked.to, asked.typeId);
        if (!listed)
            rows.sql = QStringLiteral("SELECT * FROM (%1) WHERE 0").arg(rows.sql);
        r.Tables(1).data = PagedReportRows(DataEnv().Connection1(), rows);
        SetCompanyHeading(r);
        QString title = QString::fromLatin1(t.registerTitle);
        if (const QString type = TypeName(t, asked.typeId); !type.isEmpty())
            title += QStringLiteral(" (") + type + u')';
        r.SetFormula(QStringLiteral("Title"), title);
        r.SetFormula(QStringLiteral("Period"), Period(asked.from, asked.to, QStringLiteral(" TO ")));
        Preview(r);
    });
}

PrintResult PrintStockDetail(StockBook book, const QDate& from, const QDate& to)
{
    const bool production = book == StockBook::Production;
    const QString file = production ? QStringLiteral("ProductionDetail.rpt") : QStringLiteral("ConsumptionDetail.rpt");
    return RunPrintShown(file, [&] {
        Report& r = OpenPrintReport(file);
        ReportQuery rows;
        rows.connection = &DataEnv().Connection1();
        rows.sql = StockHistorySql(book);
        rows.params = {from, to};
        r.SetDataSource(1, std::move(rows));
        SetCompanyHeading(r);
        r.SetFormula(QStringLiteral("DateInterval"), Period(from, to, QStringLiteral(" TO ")));
        if (production)
            r.SetFormula(QStringLiteral("ProductionLabel"), App().ProductionLabelInTradingAccount);
        else
            r.SetFormula(QStringLiteral("ConsumptionLabel"), App().ConsumptionLabelInTradingAccount);
        Preview(r);
    });
}
} // namespace

PrintResult PrintSaleRegister(const RegisterBuild& asked, bool listed) { return PrintRegister(BillBook::Sale, asked, listed); }

PrintResult PrintPurchaseRegister(const RegisterBuild& asked, bool listed)
{
    return PrintRegister(BillBook::Purchase, asked, listed);
}

PrintResult PrintProductionDetail(const QDate& from, const QDate& to)
{
    return PrintStockDetail(StockBook::Production, from, to);
}

PrintResult PrintConsumptionDetail(const QDate& from, const QDate& to)
{
    return PrintStockDetail(StockBook::Consumption, from, to);
}

PrintResult PrintStockRegister(const QString& itemName, const WorkTableBuild& built)
{
    const QString file = QStringLiteral("StockRegister.rpt");
    return RunPrintShown(file, [&] {
        Report& r = OpenPrintReport(file);
        SetBuiltWorkTable(r, 1, built, kStockRegisterReport);
        const AppState& a = App();
        r.SetFormula(QStringLiteral("CompanyName"), a.CompanyName);
        r.SetFormula(QStringLiteral("CompanyAddress1"), a.CompanyAddress1);
        r.SetFormula(QStringLiteral("CompanyAddress2"), a.CompanyAddress2);
        r.SetFormula(QStringLiteral("CompanyAddress3"), a.CompanyAddress3);
        r.SetFormula(QStringLiteral("ItemName"), itemName);
        r.SetFormula(QStringLiteral("Period"), Period(built.from, built.to, QStringLiteral("  - TO -  ")));
        Preview(r);
    });
}

QString BatchReportSql()
{
    // Goods out and goods in alike, by batch name, item, type and unit; the
    // quantities as stored (in the item's primary unit, free included). The
    // lines are summed by their item, batch and type numbers first, and the
    // few sums then named, so that no name is looked up once per line. Every
    // line is read, in the order saved (NOT INDEXED): their documents then
    // come in order too, where the item index would seek one for each line.
    static const QString part = QStringLiteral(R"(SELECT B.Name AS Batch, I.Name AS Name, TT."Value" AS "Value",
               sum(G.Quantity) AS Quantity, I.Unit AS Unit
        FROM (SELECT S.Item_No AS Item_No, S.Batch AS Batch, T.Trans_Type AS Trans_Type, sum(S.PQuantity) AS Quantity
              FROM %1 S NOT INDEXED JOIN "Transaction" T ON T.T_ID = S.T_ID
              GROUP BY S.Item_No, S.Batch, T.Trans_Type) G
             LEFT JOIN Item I ON I.Item_No = G.Item_No LEFT JOIN Batch B ON B.ID = G.Batch
             JOIN TransactionType TT ON TT.ID = G.Trans_Type
        GROUP BY B.Name, I.Name, TT."Value", I.Unit)");
    return QStringLiteral(R"(SELECT Batch, Name, "Value", Quantity, Unit FROM (%1 UNION ALL %2)
        WHERE (Name = ?1 OR ?2 = 1) AND (Batch = ?3 OR ?4 = 1)
        ORDER BY Name, Batch, "Value")")
        .arg(part.arg(QStringLiteral("Consumption")), part.arg(QStringLiteral("Production")));
}

bool PrintBatchReport(const QString& itemName, const QString& batchName, const QDate&, const QDate&)
{
    const QString all = QStringLiteral("<All>");
    const QString file = QStringLiteral("Batch.rpt");
    const PrintResult result = RunPrint(file, [&] {
        // Every stock line is summed before the first row can be printed:
        // seconds on big books, so the sums are made first, as long work,
        // into a table of their own that the print reads in order. (The last
        // run's report reads nothing once its preview has closed.)
        Connection& c = DataEnv().Connection1();
        c.execute(QStringLiteral(R"(DROP TABLE IF EXISTS temp."BatchReportRows")"));
        c.executeAsLongWork(QStringLiteral("Adding up the stock lines of every batch"),
                            QStringLiteral(R"(CREATE TEMP TABLE "BatchReportRows" AS %1)").arg(BatchReportSql()),
                            {itemName, itemName == all ? 1 : 0, batchName, batchName == all ? 1 : 0});
        ReportQuery rows;
        rows.connection = &c;
        rows.sql = QStringLiteral(R"(SELECT Batch, Name, "Value", Quantity, Unit FROM temp."BatchReportRows" ORDER BY rowid)");
        Report& r = OpenPrintReport(file);
        r.SetFormula(1, App().CompanyName);
        r.SetDataSource(1, std::move(rows));
        Preview(r);
    });
    if (!result.ok)
        modTransaction::ErrorText() = result.message();
    return result.ok;
}

} // namespace korvana
