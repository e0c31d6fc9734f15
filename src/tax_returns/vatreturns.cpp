#include "vatreturns.h"
#include "vatprintsteps.h"

#include "core/appstate.h"
#include "core/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "printing/printframe.h"
#include "printing/report.h"

#include <functional>

namespace korvana {

namespace {

Connection& db() { return DataEnv().Connection1(); }

// The documents of one side in the period with their party, and each party's
// goods by item kind with its payable item taxes on taxable lines (one pass
// over the lines) and its payable bill taxes, grouped by party.
// ?1 and ?2 are the first and last date.
QString partyTotalsSql(const char* detail, const char* partyColumn, const char* lines)
{
    return QStringLiteral(R"(WITH
        D AS MATERIALIZED (
            SELECT SD.T_ID, SD.%2 AS Party FROM "Transaction" T JOIN "%1" SD ON SD.T_ID = T.T_ID
            WHERE T.Date1 >= ?1 AND T.Date1 <= ?2),
        Goods AS MATERIALIZED (
            SELECT D.Party, sum(CASE WHEN I.ItemType = 0 THEN C.Amount ELSE 0 END) AS TaxFree,
                   sum(CASE WHEN I.ItemType = 1 THEN C.Amount ELSE 0 END) AS Exempted,
                   sum(CASE WHEN I.ItemType = 2 THEN C.Amount ELSE 0 END) AS Taxable,
                   sum(CASE WHEN I.ItemType = 2 THEN (
                       SELECT sum(X.Amount) FROM Tax X JOIN TAXTYPE TT ON TT.ID = X.ID AND TT.TaxPayable = 1
                       WHERE X.T_ID = C.T_ID AND X.SN = C.SN) END) AS ItemTax
            FROM D JOIN "%3" C ON C.T_ID = D.T_ID JOIN Item I ON I.Item_No = C.Item_No GROUP BY D.Party),
        BillTax AS MATERIALIZED (
            SELECT D.Party, sum(OT.Amount) AS Amt
            FROM D JOIN OtherTax OT ON OT.T_ID = D.T_ID JOIN TAXTYPE TT ON TT.ID = OT.ID AND TT.TaxPayable = 1
            GROUP BY D.Party),
        P AS (
            SELECT L.Ledger_ID, ifnull(L.Name, '') || ' ' || ifnull(A.Name, '') AS RowName, L.CST, L."Type" AS LT,
                   ifnull(G.TaxFree, 0) AS TaxFree, ifnull(G.Exempted, 0) AS Exempted, ifnull(G.Taxable, 0) AS Taxable,
                   ifnull(G.ItemTax, 0) + ifnull(BT.Amt, 0) AS TaxAmount
            FROM (SELECT Party FROM Goods UNION SELECT Party FROM BillTax) U
                 JOIN Ledger L ON L.Ledger_ID = U.Party
                 LEFT JOIN Area A ON A.ID = L.Area
                 LEFT JOIN Goods G ON G.Party = U.Party
                 LEFT JOIN BillTax BT ON BT.Party = U.Party)
        )")
        .arg(QLatin1String(detail), QLatin1String(partyColumn), QLatin1String(lines));
}

} // namespace

// The company values and the period every one of these prints heads its
// page with: formula fields 1 to 8 as every report file has them, 9 and 10
// the two dates, "CST" the company's sales-tax number.
void SetPartyReturnFormulas(Report& r, const QDate& from, const QDate& to)
{
    SetCompanyHeading(r);
    r.SetFormula(9, Dates::formatDdMmmYy(from));
    r.SetFormula(10, Dates::formatDdMmmYy(to));
    r.SetFormula(QStringLiteral("CST"), App().CompanySTN);
}

// Runs a print's steps; a failure comes back as one error naming the report
// file, in the words every print's failure is said in.
void RunReturnPrint(const QString& file, const std::function<void()>& steps)
{
    const PrintResult r = RunPrint(file, steps);
    if (r.left)
        throw WorkLeft();
    if (!r.ok)
        throw ReportError(r.message());
}

namespace {
const QString kReportTemplate = QStringLiteral("ReportTemplate");
} // namespace

QString FreshReportTemplate()
{
    const QString t = DataEnv().workTable(kReportTemplate);
    DataEnv().clearWorkTable(kReportTemplate);
    return t;
}

WorkTableBuild StampReportTemplate(const char* report, const QDate& from, const QDate& to)
{
    return DataEnv().stampWorkTable(kReportTemplate, {QString::fromLatin1(report), from, to, {}});
}

void BindReportTemplate(Report& r, const WorkTableBuild& built, const char* report)
{
    if (!SetBuiltWorkTable(r, 1, built, QString::fromLatin1(report)))
        r.SetDataSource(1, ReportQuery{&db(), QStringLiteral(R"(SELECT * FROM temp."%1" WHERE 0)").arg(DataEnv().workTable(kReportTemplate)),
                                       {}, {}});
}

QString Vat23Table() { return DataEnv().workTable(QStringLiteral("tblVat23")); }
QString Vat16SaleTable() { return DataEnv().workTable(QStringLiteral("Vat16Sale")); }
QString Vat16PurchaseTable() { return DataEnv().workTable(QStringLiteral("Vat16Purchase")); }

QString Vat24Table()
{
    const QString t = DataEnv().workTable(QStringLiteral("tblVat24"));
    // Company files made before the columns of importers and of sellers outside
    // the state existed get them in their work table.
    Connection& c = db();
    for (const char* col : {"imTaxFree", "imTaxable", "otTaxFree", "otTaxable"}) {
        const QVariant has = c.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?, 'temp') WHERE name = ? COLLATE NOCASE"),
                                      {t, QString::fromLatin1(col)});
        if (has.toLongLong() == 0)
            c.execute(QStringLiteral(R"(ALTER TABLE temp."%1" ADD COLUMN %2 MONEY)").arg(t, QLatin1String(col)));
    }
    return t;
}

void ComputeVat23(const QDate& from, const QDate& to)
{
    DataEnvironment::WorkTablesRequest request(DataEnv());
    const QString t = Vat23Table();
    DataEnv().clearWorkTable(QStringLiteral("tblVat23"));
    // Buyers inside the state only; the cash ledger's sales first, then each
    // registered buyer (a cash ledger with a CST number too), then the rest
    // of the buyers with an empty CST together. A CST that is Null is neither.
    // Every bill of the period: seconds on big books, under the progress window.
    db().executeAsLongWork(QStringLiteral("Adding up each buyer's bills for the return"),
                           partyTotalsSql("SaleDetail", "DrID", "Consumption") + QStringLiteral(R"(,
        R AS (
            SELECT 0 AS K, 0 AS Id, 'Cash Sale' AS Name, '' AS VRN, ifnull(sum(TaxFree), 0) AS TaxFree,
                   ifnull(sum(Exempted), 0) AS Exempted, ifnull(sum(Taxable), 0) AS Taxable, ifnull(sum(TaxAmount), 0) AS TaxAmount
            FROM P WHERE LT = 0 AND Ledger_ID = 1
            UNION ALL
            SELECT 1, Ledger_ID, RowName, CST, TaxFree, Exempted, Taxable, TaxAmount FROM P WHERE LT = 0 AND CST <> ''
            UNION ALL
            SELECT 2, 0, 'Retail Sale', '', ifnull(sum(TaxFree), 0), ifnull(sum(Exempted), 0), ifnull(sum(Taxable), 0),
                   ifnull(sum(TaxAmount), 0)
            FROM P WHERE LT = 0 AND CST = '' AND Ledger_ID <> 1)
        INSERT INTO temp."%1" (Name, VRN, TaxFree, Exempted, Taxable, TaxAmount)
        SELECT Name, VRN, TaxFree, Exempted, Taxable, TaxAmount FROM R
        WHERE TaxFree + Exempted + Taxable + TaxAmount > 0 ORDER BY K, Id)")
                                                                            .arg(t),
                           {from, to});
    request.keep();
}

void ComputeVat24(const QDate& from, const QDate& to)
{
    DataEnvironment::WorkTablesRequest request(DataEnv());
    const QString t = Vat24Table();
    DataEnv().clearWorkTable(QStringLiteral("tblVat24"));
    // Every seller by its own name; one group of columns by where it trades
    // from: exempted goods and taxes only inside the state.
    db().executeAsLongWork(QStringLiteral("Adding up each seller's bills for the return"),
                           partyTotalsSql("PurchaseDetail", "CrID", "Production") + QStringLiteral(R"(,
        R AS (
            SELECT Ledger_ID, RowName, ifnull(CST, '') AS VRN,
                   CASE WHEN LT = 0 THEN TaxFree ELSE 0 END AS TaxFree, CASE WHEN LT = 0 THEN Exempted ELSE 0 END AS Exempted,
                   CASE WHEN LT = 0 THEN Taxable ELSE 0 END AS Taxable, CASE WHEN LT = 0 THEN TaxAmount ELSE 0 END AS TaxAmount,
                   CASE WHEN LT = 2 THEN TaxFree ELSE 0 END AS imTaxFree, CASE WHEN LT = 2 THEN Taxable ELSE 0 END AS imTaxable,
                   CASE WHEN LT = 1 THEN TaxFree ELSE 0 END AS otTaxFree, CASE WHEN LT = 1 THEN Taxable ELSE 0 END AS otTaxable
            FROM P)
        INSERT INTO temp."%1" (Name, VRN, TaxFree, Exempted, Taxable, TaxAmount, imTaxFree, imTaxable, otTaxFree, otTaxable)
        SELECT RowName, VRN, TaxFree, Exempted, Taxable, TaxAmount, imTaxFree, imTaxable, otTaxFree, otTaxable FROM R
        WHERE TaxFree + Exempted + Taxable + TaxAmount + imTaxFree + imTaxable + otTaxFree + otTaxable > 0
        ORDER BY Ledger_ID)")
                                                                                 .arg(t),
                           {from, to});
    request.keep();
}

namespace {

// One side of VAT 16: the item lines carrying each tax, grouped by tax type
// and the party's Type, then one row per payable tax type. A line counts once
// for every tax row on it; the tax of parties outside the state or of
// importers is in no column.
void fillVat16Side(const QString& title, const QString& table, const char* detail, const char* partyColumn,
                   const char* lines, const QDate& from, const QDate& to)
{
    db().executeAsLongWork(title, QStringLiteral(R"(WITH
        D AS MATERIALIZED (
            SELECT SD.T_ID, SD.%2 AS Party FROM "Transaction" T JOIN "%1" SD ON SD.T_ID = T.T_ID
            WHERE T.Date1 >= ?1 AND T.Date1 <= ?2),
        S AS MATERIALIZED (
            SELECT X.ID AS TaxId, L."Type" AS LT, sum(C.Amount) AS Val, sum(X.Amount) AS Amt
            FROM D JOIN Ledger L ON L.Ledger_ID = D.Party
                 JOIN "%3" C ON C.T_ID = D.T_ID JOIN Item I ON I.Item_No = C.Item_No
                 JOIN Tax X ON X.T_ID = C.T_ID AND X.SN = C.SN
            WHERE L."Type" IN (0, 1, 2) AND X.ID IN (SELECT ID FROM TAXTYPE WHERE TaxPayable = 1)
            GROUP BY X.ID, L."Type")
        INSERT INTO temp."%4" (Tax, Import, InterState, IntraState, Vat)
        SELECT TT.Name,
               ifnull((SELECT Val FROM S WHERE TaxId = TT.ID AND LT = 2), 0),
               ifnull((SELECT Val FROM S WHERE TaxId = TT.ID AND LT = 1), 0),
               ifnull((SELECT Val FROM S WHERE TaxId = TT.ID AND LT = 0), 0),
               ifnull((SELECT Amt FROM S WHERE TaxId = TT.ID AND LT = 0), 0)
        FROM TAXTYPE TT WHERE TT.TaxPayable = 1 ORDER BY TT.ID)")
                     .arg(QLatin1String(detail), QLatin1String(partyColumn), QLatin1String(lines), table),
                           {from, to});
}

Currency vatTotal(const QString& table)
{
    return db().moneyScalar(QStringLiteral(R"(SELECT ifnull(sum(Vat), 0) FROM temp."%1")").arg(table)).value_or(Currency());
}

} // namespace

Currency ComputeVat16(const QDate& from, const QDate& to)
{
    DataEnvironment::WorkTablesRequest request(DataEnv());
    const QString sale = Vat16SaleTable();
    const QString purchase = Vat16PurchaseTable();
    DataEnv().clearWorkTable(QStringLiteral("Vat16Sale"));
    DataEnv().clearWorkTable(QStringLiteral("Vat16Purchase"));
    // Every item line of the period, each side: seconds on big books, under the progress window.
    fillVat16Side(QStringLiteral("Adding up the taxes of the period's sales"), sale, "SaleDetail", "DrID", "Consumption", from, to);
    fillVat16Side(QStringLiteral("Adding up the taxes of the period's purchases"), purchase, "PurchaseDetail", "CrID",
                  "Production", from, to);
    const Currency payable = vatTotal(sale) - vatTotal(purchase);
    request.keep();
    return payable;
}

QString PayableTaxText(Currency payable)
{
    return payable.isNegative() ? payable.abs().toString2() + QStringLiteral(" CR")
                                : payable.toString2() + QStringLiteral(" DR");
}

void PrintVat23(const QDate& from, const QDate& to)
{
    const QString file = QStringLiteral("Vat23.rpt");
    RunReturnPrint(file, [&] {
        Report& r = OpenPrintReport(file);
        r.SetWorkTable(1, db(), Vat23Table());
        SetPartyReturnFormulas(r, from, to);
        SetReportMargins(r);
        SetPortrait(r);
        ShowReport(r, true);
    });
}

void PrintVat24(const QDate& from, const QDate& to)
{
    const QString file = QStringLiteral("Vat24.rpt");
    RunReturnPrint(file, [&] {
        Report& r = OpenPrintReport(file);
        r.SetWorkTable(1, db(), Vat24Table());
        SetPartyReturnFormulas(r, from, to);
        SetReportMargins(r);
        r.setPaperOrientation(2);
        SetPaperA4(r);
        ShowReport(r, true);
    });
}

void PrintVat16(const QDate& from, const QDate& to, Currency payable)
{
    const QString file = QStringLiteral("Vat16.rpt");
    RunReturnPrint(file, [&] {
        Report& r = OpenPrintReport(file);
        Report& sale = r.OpenSubreport(QStringLiteral("rptSale"));
        Report& purchase = r.OpenSubreport(QStringLiteral("RptPurchase"));
        r.SetDataSource(1, ReportQuery{&db(), QStringLiteral(R"(SELECT * FROM "Company" LIMIT 1)"), {}, {}});
        sale.SetWorkTable(1, db(), Vat16SaleTable());
        purchase.SetWorkTable(1, db(), Vat16PurchaseTable());
        r.SetFormula(QStringLiteral("PayableTax"), PayableTaxText(payable));
        r.SetFormula(QStringLiteral("DateFrom"),
                     Dates::formatDdMmmYyyy(from) + QStringLiteral("  -  ") + Dates::formatDdMmmYyyy(to));
        SetPortrait(r);
        SetReportMargins(r);
        ShowReport(r, true);
    });
}

} // namespace korvana
