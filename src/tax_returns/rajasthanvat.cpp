#include "rajasthanvat.h"
#include "vatprintsteps.h"

#include "core/appstate.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "printing/printframe.h"

namespace korvana {

namespace {

Connection& db() { return DataEnv().Connection1(); }

// When a print sets the tax-free caption VATRATE1.
enum class TaxFreeCaption { Never, Always, WhenAnyPayable };

// Everything the four lists and their prints do differently.
struct ListTraits {
    RajasthanList list;
    const char* build;       // the build's name, as its print asks for it
    int transType;           // 5 purchase, 1 sale
    const char* detail;      // the bill's detail table
    const char* partyColumn; // its party
    const char* condition;   // on the bill and party (SD, L), besides the period
    const char* lines;       // the bill's stock lines
    bool splitByTax;         // layout B; layout A gives the payable tax and the bill amount
    const char* file;
    bool rowsInSubreport;    // the rows go to Subreport1's first table
    TaxFreeCaption caption;
    bool a4;
    int orientation;
};

constexpr ListTraits kLists[] = {
    {RajasthanList::Vat7, "VatRJ7", 5, "PurchaseDetail", "CrID", "", "Production", false, "VatRJ7.rpt", true,
     TaxFreeCaption::Never, false, 1},
    {RajasthanList::Vat7New, "VatRJ7New", 5, "PurchaseDetail", "CrID", "", "Production", true, "VatRJ7New.rpt", false,
     TaxFreeCaption::Always, true, 2},
    {RajasthanList::Vat8, "VatRJ8", 1, "SaleDetail", "DrID", "AND length(L.CST) = 0", "Consumption", true, "VatRJ8.rpt",
     false, TaxFreeCaption::Always, false, 2},
    {RajasthanList::Vat9, "VatRJ9", 1, "SaleDetail", "DrID", "AND SD.BillType = 1 AND length(L.CST) > 0", "Consumption",
     true, "VatRJ9.rpt", false, TaxFreeCaption::WhenAnyPayable, true, 2},
};

const ListTraits& traits(RajasthanList list)
{
    for (const ListTraits& t : kLists)
        if (t.list == list)
            return t;
    return kLists[0];
}

bool isPayable(int id)
{
    return db().scalar(QStringLiteral("SELECT count(*) FROM TAXTYPE WHERE ID = ? AND TaxPayable = 1"), {id}).toLongLong() > 0;
}

// The payable tax types the two columns of the split report: the first
// chosen tax, and the second unless it is the first (none when no payable
// type is that tax).
std::pair<QVariant, QVariant> chosenColumns()
{
    const int first = App().stVATRJ1stTax, second = App().stVATRJ2ndTax;
    QVariant a, b;
    if (isPayable(first))
        a = first;
    if (second != first && isPayable(second))
        b = second;
    return {a, b};
}

// The whole list in one statement: the bills (?1, ?2 the period), their
// goods, and their taxed values and taxes by bill, each payable tax type's
// placed in the chosen columns (?3, ?4) or with the others. Every join runs
// from the period's bills to their rows (CROSS JOIN keeps that order: the
// planner, not knowing how few they are, might read every line first).
QString listSql(const ListTraits& t, const QString& table)
{
    const QString head = QStringLiteral(R"(WITH
        S AS MATERIALIZED (
            SELECT T.T_ID, V.VNo, T.Date1, L.Name, L.CST, V.Amount
            FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID JOIN "%1" SD ON SD.T_ID = T.T_ID
                 JOIN Ledger L ON L.Ledger_ID = SD.%2
            WHERE T.Trans_Type = %3 AND T.Date1 >= ?1 AND T.Date1 <= ?2 %4),
        B AS MATERIALIZED (SELECT DISTINCT T_ID FROM S),
        PT AS MATERIALIZED (SELECT ID FROM TAXTYPE WHERE TaxPayable = 1),
        G AS MATERIALIZED (SELECT C.T_ID, sum(C.Amount) AS Goods FROM B CROSS JOIN "%5" C ON C.T_ID = B.T_ID GROUP BY C.T_ID),
        K AS (
            SELECT C.T_ID, X.ID, C.Amount AS Val, 0 AS Amt
            FROM B CROSS JOIN "%5" C ON C.T_ID = B.T_ID CROSS JOIN Tax X ON X.T_ID = C.T_ID AND X.SN = C.SN WHERE X.ID IN PT
            UNION ALL
            SELECT X.T_ID, X.ID, 0, X.Amount FROM B CROSS JOIN Tax X ON X.T_ID = B.T_ID WHERE X.ID IN PT
            UNION ALL
            SELECT OT.T_ID, OT.ID, ifnull(G.Goods, 0), OT.Amount
            FROM B CROSS JOIN OtherTax OT ON OT.T_ID = B.T_ID LEFT JOIN G ON G.T_ID = OT.T_ID WHERE OT.ID IN PT),
        P AS MATERIALIZED (
            SELECT T_ID, sum(Val) AS AllVal, sum(Amt) AS AllAmt,
                   sum(CASE WHEN ID = ?3 THEN Val END) AS V1, sum(CASE WHEN ID = ?3 THEN Amt END) AS A1,
                   sum(CASE WHEN ID = ?4 THEN Val END) AS V2, sum(CASE WHEN ID = ?4 THEN Amt END) AS A2,
                   sum(CASE WHEN ID IS NOT ?3 AND ID IS NOT ?4 THEN Val END) AS V9,
                   sum(CASE WHEN ID IS NOT ?3 AND ID IS NOT ?4 THEN Amt END) AS A9
            FROM K GROUP BY T_ID)
        )")
                             .arg(QLatin1String(t.detail), QLatin1String(t.partyColumn))
                             .arg(t.transType)
                             .arg(QLatin1String(t.condition), QLatin1String(t.lines));
    // Amounts are kept in the work table as rupees.
    const QString columns = t.splitByTax
        ? QStringLiteral(R"(NField2, NField3, NField4, NField5, NField6, NField7, NField8, NField9, NField10)")
        : QStringLiteral(R"(NField2, NField3, NField4)");
    const QString values = t.splitByTax
        ? QStringLiteral(R"(ifnull(G.Goods, 0) / 10000.0, (ifnull(G.Goods, 0) - ifnull(P.AllVal, 0)) / 10000.0, 0,
               CASE WHEN ?3 IS NOT NULL THEN ifnull(P.V1, 0) / 10000.0 END, ifnull(P.A1, 0) / 10000.0,
               CASE WHEN ?4 IS NOT NULL THEN ifnull(P.V2, 0) / 10000.0 END, ifnull(P.A2, 0) / 10000.0,
               ifnull(P.V9, 0) / 10000.0, ifnull(P.A9, 0) / 10000.0)")
        : QStringLiteral(R"(ifnull(G.Goods, 0) / 10000.0, ifnull(P.AllAmt, 0) / 10000.0, ifnull(S.Amount, 0) / 10000.0)");
    return head + QStringLiteral(R"(
        INSERT INTO temp."%1" (NField1, SField1, DField1, SField2, SField3, %2)
        SELECT row_number() OVER (ORDER BY S.Date1, S.VNo, S.T_ID), S.VNo, S.Date1, S.Name, S.CST, %3
        FROM S LEFT JOIN G ON G.T_ID = S.T_ID LEFT JOIN P ON P.T_ID = S.T_ID
        ORDER BY S.Date1, S.VNo, S.T_ID)")
                      .arg(table, columns, values);
}

} // namespace

WorkTableBuild PrepareVatRJ(RajasthanList list, const QDate& from, const QDate& to)
{
    const ListTraits& t = traits(list);
    const auto [first, second] = chosenColumns();
    DataEnvironment::WorkTablesRequest request(DataEnv());
    const QString table = FreshReportTemplate();
    // Every bill of the period with its taxes: seconds on big books.
    db().executeAsLongWork(QStringLiteral("Listing the period's bills for the return"), listSql(t, table),
                           {from, to, first, second});
    const WorkTableBuild built = StampReportTemplate(t.build, from, to);
    request.keep();
    return built;
}

void PrintVatRJ(RajasthanList list, const WorkTableBuild& built)
{
    const ListTraits& t = traits(list);
    const QString file = QLatin1String(t.file);
    RunReturnPrint(file, [&] {
        Report& r = OpenPrintReport(file);
        BindReportTemplate(t.rowsInSubreport ? r.OpenSubreport(QStringLiteral("Subreport1")) : r, built, t.build);
        r.SetFormula(QStringLiteral("CompanyName"), App().CompanyName);
        r.SetFormula(QStringLiteral("CompanyTIN"), App().CompanySTN);
        if (t.caption == TaxFreeCaption::Always)
            r.SetFormula(QStringLiteral("VATRATE1"), QStringLiteral("Tax Free"));
        if (t.caption != TaxFreeCaption::Never) {
            // A chosen tax that is not payable keeps the caption the file holds.
            auto st = db().prepare(QStringLiteral("SELECT ID, Name FROM TAXTYPE WHERE TaxPayable = 1 ORDER BY ID"));
            st->bindAll({});
            while (st->step()) {
                const qint64 id = st->int64(0);
                if (t.caption == TaxFreeCaption::WhenAnyPayable)
                    r.SetFormula(QStringLiteral("VATRATE1"), QStringLiteral("Tax Free"));
                if (id == App().stVATRJ1stTax)
                    r.SetFormula(QStringLiteral("VATRATE2"), st->text(1));
                if (id == App().stVATRJ2ndTax)
                    r.SetFormula(QStringLiteral("VATRATE3"), st->text(1));
            }
        }
        if (t.a4)
            SetPaperA4(r);
        r.setPaperOrientation(t.orientation);
        SetReportMargins(r);
        ShowReport(r, true);
    });
}

} // namespace korvana
