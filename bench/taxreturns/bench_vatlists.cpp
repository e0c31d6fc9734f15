// Times the returns that read the books bill by bill or seller by seller
// with the chosen taxes, on the books' last quarter, against the cheapest way
// SQLite gives the same answer, by turns:
//   korvana_bench_vatlists <company.sdb>
//   BENCH vat24p_quarter  VAT 24 Punjab (the setup's three taxes)
//   BENCH vatrj8_quarter  the Rajasthan VAT 8 list, the longest of the four;
//                         its print's memory is reported as "memory ..."
//   BENCH vat18_quarter   the VAT 18 register read to its last line
// The floors group the period's lines with the sqlite3 library and add them
// up in C++; the totals of ours must be theirs to the paisa.
#include "benchsupport.h"
#include "core/appstate.h"
#include "platform/appfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "printing/reportpresenter.h"
#include "tax_returns/punjabvat.h"
#include "tax_returns/rajasthanvat.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

using namespace korvana;

namespace {

// Scales the work table's amounts to the raw unit of Currency, ten-thousandths: 12.34 becomes
// 123400. The round comes before the CAST because CAST cuts the fraction off, so a product just
// under a whole number would come out one too low. A row whose expression is NULL is skipped, so
// callers wrap columns that may be NULL.
long long templateSum(const char* expression)
{
    return bench::oneValue(QStringLiteral(R"(SELECT CAST(round(ifnull(sum(%1), 0) * 10000) AS INTEGER) FROM temp."%2")")
                               .arg(QLatin1String(expression), DataEnv().workTable(QStringLiteral("ReportTemplate"))))
        .toLongLong();
}

void check(const char* name, const char* what, long long ours, long long floor)
{
    if (ours != floor)
        bench::mismatch(name, QStringLiteral("%1 %2 against our %3")
                                  .arg(QLatin1String(what), Currency::fromRaw(floor).toString2(), Currency::fromRaw(ours).toString2()));
}

// The VAT 24 Punjab and VAT 8 floors test tax types against this set in C++ instead of joining
// TAXTYPE. It is read once, before the timing.
std::set<long long> payableTypes(sqlite3* raw)
{
    std::set<long long> out;
    bench::RawQuery q(raw, "SELECT ID FROM TAXTYPE WHERE TaxPayable = 1");
    q.run({}, [&](sqlite3_stmt* st) { out.insert(sqlite3_column_int64(st, 0)); });
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path);
    sqlite3* raw = bench::openRaw(path);

    const QDate to = bench::lastDay(c);
    const QDate from = to.addMonths(-3).addDays(1);
    const std::string fromText = bench::isoText(from), toText = bench::isoText(to);
    const std::set<long long> payable = payableTypes(raw);

    {
        // VAT 24 Punjab: per seller its goods by kind and Type, and the
        // chosen payable taxes' values and amounts; sellers above 0.
        std::set<long long> chosen;
        // Being a set, it counts a tax chosen twice only once; an id that is not payable is left
        // out.
        for (long long id : {App().stVAT1stTax, App().stVAT2ndTax, App().stVAT3rdTax})
            if (payable.count(id))
                chosen.insert(id);
        // Shared start of the three queries: the period's purchase bills with their seller and its
        // Type. MATERIALIZED makes SQLite store that result instead of folding it into the outer
        // query.
        const char* head = R"(WITH D AS MATERIALIZED (SELECT SD.T_ID, SD.CrID AS Party, L."Type" AS LT
            FROM "Transaction" T JOIN PurchaseDetail SD ON SD.T_ID = T.T_ID JOIN Ledger L ON L.Ledger_ID = SD.CrID
            WHERE T.Date1 >= ?1 AND T.Date1 <= ?2) )";
        bench::RawQuery goods(raw, (std::string(head) + R"(SELECT D.Party, D.LT, I.ItemType, sum(C.Amount)
            FROM D JOIN Production C ON C.T_ID = D.T_ID JOIN Item I ON I.Item_No = C.Item_No GROUP BY 1, 2, 3)").c_str());
        // A line's value is added once for each tax on it: 1000 with chosen taxes of 40 and 10
        // gives 1040 and 1010, together 2050. Only lines of ItemType 2 from sellers of type 0 take
        // part.
        bench::RawQuery lines(raw, (std::string(head) + R"(SELECT D.Party, X.ID, sum(C.Amount) + sum(X.Amount)
            FROM D JOIN Production C ON C.T_ID = D.T_ID JOIN Item I ON I.Item_No = C.Item_No AND I.ItemType = 2
                 JOIN Tax X ON X.T_ID = C.T_ID AND X.SN = C.SN WHERE D.LT = 0 GROUP BY 1, 2)").c_str());
        bench::RawQuery bills(raw, (std::string(head) + R"(SELECT D.Party, OT.ID, sum(OT.Amount)
            FROM D JOIN OtherTax OT ON OT.T_ID = D.T_ID WHERE D.LT = 0 GROUP BY 1, 2)").c_str());
        long long floor = 0;
        auto floorOnce = [&] {
            std::map<long long, long long> party;
            goods.run({fromText, toText}, [&](sqlite3_stmt* st) {
                const long long lt = sqlite3_column_int64(st, 1), kind = sqlite3_column_int64(st, 2);
                // Goods of kind 2 from a seller of type 0 are left out here because the lines
                // query brings them with their taxes; those without a chosen tax do not count. For
                // types 1 and 2, kind 2 is taken here and kind 1 is dropped.
                if ((lt == 0 && kind <= 1) || ((lt == 1 || lt == 2) && (kind == 0 || kind == 2)))
                    party[sqlite3_column_int64(st, 0)] += sqlite3_column_int64(st, 3);
            });
            for (bench::RawQuery* q : {&lines, &bills})
                q->run({fromText, toText}, [&](sqlite3_stmt* st) {
                    if (chosen.count(sqlite3_column_int64(st, 1)))
                        party[sqlite3_column_int64(st, 0)] += sqlite3_column_int64(st, 2);
                });
            floor = 0;
            // The sign is tested on a seller's net over goods and taxes together, so a seller at
            // or below 0 is left out and does not lower the total.
            for (const auto& [id, sum] : party)
                if (sum > 0)
                    floor += sum;
        };
        auto ours = [&] { ComputeVat24Punjab(from, to); };
        ours();
        floorOnce();
        // Must run before the next block, whose list goes into the same ReportTemplate work table.
        check("vat24p_quarter", "total",
              templateSum("ifnull(NField1, 0) + ifnull(NField2, 0) + ifnull(NField3, 0) + ifnull(NField4, 0) + ifnull(NField5, 0) "
                          "+ ifnull(NField6, 0) + ifnull(NField7, 0) + ifnull(NField8, 0) + NField9 + NField10 + NField11 + NField12"),
              floor);
        bench::report("vat24p_quarter", bench::interleaved(7, ours, {floorOnce}), {"grouped by seller and tax"});
        std::fprintf(stderr, "  vat24p_quarter: %s to %s, %lld rows, total %s\n", fromText.c_str(), toText.c_str(),
                     bench::oneValue(QStringLiteral(R"(SELECT count(*) FROM temp."%1")").arg(DataEnv().workTable(QStringLiteral("ReportTemplate")))).toLongLong(),
                     qPrintable(Currency::fromRaw(floor).toString2()));
    }
    {
        // VAT 8: the bills in order; their goods, and their taxed values and
        // taxes by bill and payable tax type (the line taxes with their lines,
        // the line taxes alone, the bill taxes), combined in C++.
        const std::string period = R"(FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID JOIN SaleDetail SD ON SD.T_ID = T.T_ID
                 JOIN Ledger L ON L.Ledger_ID = SD.DrID
            WHERE T.Trans_Type = 1 AND T.Date1 >= ?1 AND T.Date1 <= ?2 AND length(L.CST) = 0)";
        // DISTINCT keeps a bill once even if the joins give it more than once, so its sums are not
        // doubled. The length of a NULL CST is NULL, so only ledgers whose CST is empty, not
        // missing, pass the period's test.
        const std::string bills = "WITH B AS MATERIALIZED (SELECT DISTINCT T.T_ID " + period + ") ";
        bench::RawQuery selection(raw, ("SELECT T.T_ID, V.VNo, T.Date1, L.Name, L.CST " + period + " ORDER BY T.Date1, V.VNo").c_str());
        // CROSS JOIN keeps SQLite from reordering the tables: the selected bills form the outer
        // loop and their lines are looked up from them.
        bench::RawQuery goods(raw, (bills + R"(SELECT C.T_ID, sum(C.Amount) FROM B CROSS JOIN Consumption C ON C.T_ID = B.T_ID
            GROUP BY C.T_ID)").c_str());
        bench::RawQuery lineValues(raw, (bills + R"(SELECT C.T_ID, X.ID, sum(C.Amount) FROM B CROSS JOIN Consumption C ON C.T_ID = B.T_ID
            CROSS JOIN Tax X ON X.T_ID = C.T_ID AND X.SN = C.SN GROUP BY C.T_ID, X.ID)").c_str());
        bench::RawQuery lineTaxes(raw, (bills + R"(SELECT X.T_ID, X.ID, sum(X.Amount) FROM B CROSS JOIN Tax X ON X.T_ID = B.T_ID
            GROUP BY X.T_ID, X.ID)").c_str());
        // The count of tax rows is needed as well as their sum, because each row is taken to tax
        // the bill's whole goods.
        bench::RawQuery billTaxes(raw, (bills + R"(SELECT OT.T_ID, OT.ID, count(*), sum(OT.Amount) FROM B CROSS JOIN OtherTax OT
            ON OT.T_ID = B.T_ID GROUP BY OT.T_ID, OT.ID)").c_str());
        long long rows = 0, floorGoods = 0, floorTaxes = 0, floorValues = 0;
        auto floorOnce = [&] {
            std::map<long long, long long> goodsOf;
            rows = selection.run({fromText, toText});
            // Must come before the bill taxes, which look up a bill's goods in this map. Plain
            // assignment is enough, as the query gives one row per bill.
            goods.run({fromText, toText}, [&](sqlite3_stmt* st) { goodsOf[sqlite3_column_int64(st, 0)] = sqlite3_column_int64(st, 1); });
            floorGoods = floorTaxes = floorValues = 0;
            for (const auto& [id, g] : goodsOf)
                floorGoods += g;
            lineValues.run({fromText, toText}, [&](sqlite3_stmt* st) {
                if (payable.count(sqlite3_column_int64(st, 1)))
                    floorValues += sqlite3_column_int64(st, 2);
            });
            lineTaxes.run({fromText, toText}, [&](sqlite3_stmt* st) {
                if (payable.count(sqlite3_column_int64(st, 1)))
                    floorTaxes += sqlite3_column_int64(st, 2);
            });
            billTaxes.run({fromText, toText}, [&](sqlite3_stmt* st) {
                if (!payable.count(sqlite3_column_int64(st, 1)))
                    return;
                const auto g = goodsOf.find(sqlite3_column_int64(st, 0));
                // The taxed value is the bill's goods once per tax row: goods of 5000 with two
                // rows of one type give 10000. A bill without lines adds 0 here, though its tax
                // still counts below.
                floorValues += sqlite3_column_int64(st, 2) * (g == goodsOf.end() ? 0 : g->second);
                floorTaxes += sqlite3_column_int64(st, 3);
            });
        };
        // Declared outside the lambda because the print below needs the result of the last turn.
        WorkTableBuild built;
        auto ours = [&] { built = PrepareVatRJ8(from, to); };
        ours();
        floorOnce();
        check("vatrj8_quarter", "goods", templateSum("NField2"), floorGoods);
        check("vatrj8_quarter", "taxes", templateSum("NField6 + NField8 + NField10"), floorTaxes);
        check("vatrj8_quarter", "taxed values", templateSum("ifnull(NField5, 0) + ifnull(NField7, 0) + NField9"), floorValues);
        const long long ourRows =
            bench::oneValue(QStringLiteral(R"(SELECT count(*) FROM temp."%1")").arg(DataEnv().workTable(QStringLiteral("ReportTemplate")))).toLongLong();
        // Equal sums can hide a missing bill whose amounts are 0, so the bills are counted too.
        if (ourRows != rows)
            bench::mismatch("vatrj8_quarter", QStringLiteral("%1 bills against our %2").arg(rows).arg(ourRows));
        bench::report("vatrj8_quarter", bench::interleaved(7, ours, {floorOnce}), {"selection and grouped sums"});
        // The print of that list, laid out and painted to a PDF a page at a time.
        QTemporaryDir dir;
        AppFolder::setProgramPathForTests(QFileInfo(bench::templatePath()).absolutePath());
        // Declared after dir, so it is destroyed before the temporary folder is removed.
        RecordingReportPresenter presenter(dir.path());
        // Measured once, outside the timing, while the work table still holds the list from the
        // last turn.
        const double growth = bench::peakGrowthMb([&] { PrintVatRJ8(built); });
        std::printf("memory vatrj8_print rows=%lld peak_growth_mb=%.1f\n", ourRows, growth);
        std::fprintf(stderr, "  vatrj8_quarter: %lld bills\n", ourRows);
    }
    {
        // VAT 18: every line of the period's sales to parties outside the state.
        bench::RawQuery floorQuery(raw, R"(SELECT T.Date1, V.VNo, pd.Vat36, pd.FormC, I.Name, P.Quantity, P.Amount, L.Name, L.CST,
                pd.Transporter, pd.LRRR, A.Name
            FROM "Transaction" T JOIN SaleDetail pd ON pd.T_ID = T.T_ID JOIN Voucher V ON V.T_ID = T.T_ID
                 JOIN Ledger L ON L.Ledger_ID = pd.DrID AND L."Type" = 1 LEFT JOIN Area A ON A.ID = L.Area
                 JOIN Consumption P ON P.T_ID = T.T_ID JOIN Item I ON I.Item_No = P.Item_No
            WHERE T.Date1 >= ?1 AND T.Date1 <= ?2 ORDER BY T.Date1, V.VNo)");
        long long floorRows = 0, ourRows = 0;
        auto floorOnce = [&] { floorRows = floorQuery.run({fromText, toText}); };
        // Asked for once outside ours, so composing the query is not timed, while preparing,
        // binding and stepping it are.
        const ReportQuery q = Vat18Rows(from, to);
        auto ours = [&] {
            auto st = q.connection->prepare(q.sql);
            st->bindAll(q.params);
            ourRows = 0;
            while (st->step()) {
                // Every value is fetched and thrown away, so the time covers reading the columns
                // and not just stepping over the lines.
                for (int i = 0; i < st->columnCount(); ++i)
                    (void)st->value(i);
                ++ourRows;
            }
        };
        ours();
        floorOnce();
        // Only the number of lines is compared, not their amounts. The floor's LEFT JOIN keeps
        // parties without a matching Area in that number.
        if (ourRows != floorRows)
            bench::mismatch("vat18_quarter", QStringLiteral("%1 lines against our %2").arg(floorRows).arg(ourRows));
        bench::report("vat18_quarter", bench::interleaved(7, ours, {floorOnce}), {"the joined lines"});
        std::fprintf(stderr, "  vat18_quarter: %lld lines\n", ourRows);
    }
    // Comes after the blocks, so that their queries on raw are destroyed before it is closed.
    bench::closeBooks(raw);
    return 0;
}
