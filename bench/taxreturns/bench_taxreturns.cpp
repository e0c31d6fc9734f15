// Times the VAT returns' builders (ComputeVat23, ComputeVat24, ComputeVat16:
// their work tables filled set-based) on the books' last quarter, every
// ledger, against the cheapest way SQLite gives the same sums, by turns:
//   korvana_bench_taxreturns <company.sdb>
//   BENCH vat23_quarter   the sale summary
//   BENCH vat24_quarter   the purchase summary
//   BENCH vat16_quarter   both sides tax by tax
// The floors group the period's lines by party (VAT 23, 24) or by tax type
// and party type (VAT 16) with the sqlite3 library and add the rows up in C++;
// the grand total of the work table must be theirs to the paisa.
#include "benchsupport.h"
#include "platform/db/connection.h"
#include "tax_returns/vatreturns.h"

#include <QGuiApplication>
#include <cstdio>
#include <map>
#include <string>

using namespace korvana;

namespace {

// Per party: goods of the three kinds; the payable item taxes on taxable lines;
// the payable bill taxes. ?1, ?2 the period. %s the detail table, its party
// column and the lines table.
std::string goodsSql(const char* detail, const char* party, const char* lines)
{
    // Only the two dates are parameters; SQL cannot bind table or column names, so those are
    // spliced in. The party column is read as SD's, so it must belong to the detail table.
    return std::string("SELECT SD.") + party + R"(, sum(CASE WHEN I.ItemType = 0 THEN C.Amount ELSE 0 END),
        sum(CASE WHEN I.ItemType = 1 THEN C.Amount ELSE 0 END), sum(CASE WHEN I.ItemType = 2 THEN C.Amount ELSE 0 END)
        FROM "Transaction" T JOIN )" + detail + " SD ON SD.T_ID = T.T_ID JOIN " + lines +
           R"( C ON C.T_ID = T.T_ID JOIN Item I ON I.Item_No = C.Item_No
        WHERE T.Date1 >= ?1 AND T.Date1 <= ?2 GROUP BY SD.)" + party;
}
// Tax is matched on T_ID and SN together, so an amount goes with its own line. The join to Item
// drops taxes on lines of ItemType 0 or 1.
std::string itemTaxSql(const char* detail, const char* party, const char* lines)
{
    return std::string("SELECT SD.") + party + R"(, sum(X.Amount)
        FROM "Transaction" T JOIN )" + detail + " SD ON SD.T_ID = T.T_ID JOIN " + lines +
           R"( C ON C.T_ID = T.T_ID JOIN Item I ON I.Item_No = C.Item_No AND I.ItemType = 2
             JOIN Tax X ON X.T_ID = C.T_ID AND X.SN = C.SN JOIN TAXTYPE TT ON TT.ID = X.ID AND TT.TaxPayable = 1
        WHERE T.Date1 >= ?1 AND T.Date1 <= ?2 GROUP BY SD.)" + party;
}
// Takes no lines table: OtherTax hangs on the bill, and joining the lines would repeat it. A bill
// tax of 50 on a bill of three lines would count as 150.
std::string billTaxSql(const char* detail, const char* party)
{
    return std::string("SELECT SD.") + party + R"(, sum(OT.Amount)
        FROM "Transaction" T JOIN )" + detail + R"( SD ON SD.T_ID = T.T_ID
             JOIN OtherTax OT ON OT.T_ID = T.T_ID JOIN TAXTYPE TT ON TT.ID = OT.ID AND TT.TaxPayable = 1
        WHERE T.Date1 >= ?1 AND T.Date1 <= ?2 GROUP BY SD.)" + party;
}

// The defaults stand for a ledger that is not found: type -1 fits no test for 0, 1 or 2, so
// nothing of it is counted. Null and empty TINs are kept apart because VAT 23 puts only the empty
// ones in the retail row.
struct Party {
    long long type = -1;
    bool tinNull = true;
    std::string tin;
};

std::map<long long, Party> parties(sqlite3* raw)
{
    std::map<long long, Party> out;
    bench::RawQuery q(raw, R"(SELECT Ledger_ID, "Type", CST FROM Ledger)");
    q.run({}, [&](sqlite3_stmt* st) {
        Party p;
        // sqlite3_column_int64 gives 0 for NULL, which is the type of a party inside the state;
        // without this test a ledger with no Type would enter the sums.
        p.type = sqlite3_column_type(st, 1) == SQLITE_NULL ? -1 : sqlite3_column_int64(st, 1);
        // sqlite3_column_text returns a null pointer for NULL, and a std::string must not be built
        // from one.
        p.tinNull = sqlite3_column_type(st, 2) == SQLITE_NULL;
        if (!p.tinNull)
            p.tin = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        out[sqlite3_column_int64(st, 0)] = p;
    });
    return out;
}

// Each party's amounts as one sum per column kind: 0 tax free, 1 exempted,
// 2 taxable, 3 tax.
struct Sums {
    long long v[4] = {0, 0, 0, 0};
};

// Goods and the two taxes stay in separate queries, because joining the lines to their taxes would
// repeat a line's amount once per tax. run merges the three by party.
struct SideFloor {
    bench::RawQuery goods, itemTax, billTax;
    SideFloor(sqlite3* raw, const char* detail, const char* party, const char* lines)
        : goods(raw, goodsSql(detail, party, lines).c_str()), itemTax(raw, itemTaxSql(detail, party, lines).c_str()),
          billTax(raw, billTaxSql(detail, party).c_str())
    {
    }
    std::map<long long, Sums> run(const std::string& from, const std::string& to)
    {
        std::map<long long, Sums> out;
        goods.run({from, to}, [&](sqlite3_stmt* st) {
            Sums& s = out[sqlite3_column_int64(st, 0)];
            for (int k = 0; k < 3; ++k)
                s.v[k] += sqlite3_column_int64(st, k + 1);
        });
        // Both taxes land in v[3], so they are added and not assigned: item taxes of 120 and bill
        // taxes of 30 give 150. A party first met here gets a new entry with its goods at 0.
        for (bench::RawQuery* q : {&itemTax, &billTax})
            q->run({from, to}, [&](sqlite3_stmt* st) { out[sqlite3_column_int64(st, 0)].v[3] += sqlite3_column_int64(st, 1); });
        return out;
    }
};

// An empty table gives 0, but a row with NULL in one of the added columns drops out of the sum
// whole. A temp table exists only in the connection that made it, so this must be asked over the
// one the builder wrote through.
long long workTotal(const QString& table, const char* columns)
{
    return bench::oneValue(QStringLiteral(R"(SELECT ifnull(sum(%1), 0) FROM temp."%2")").arg(QLatin1String(columns), table)).toLongLong();
}

void check(const char* name, long long ours, long long floor)
{
    if (ours != floor)
        bench::mismatch(name, QStringLiteral("total %1 against our %2")
                                  .arg(Currency::fromRaw(floor).toString2(), Currency::fromRaw(ours).toString2()));
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QGuiApplication, which chooses its platform plugin when it is constructed.
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path);
    sqlite3* raw = bench::openRaw(path);

    const QDate to = bench::lastDay(c);
    // Both ends belong to the period. From 31 March, addMonths gives 31 December and the next day
    // is 1 January; from 30 June the start is 31 March, so the window follows the last day and not
    // the calendar quarter.
    const QDate from = to.addMonths(-3).addDays(1);
    const std::string fromText = bench::isoText(from), toText = bench::isoText(to);
    const std::map<long long, Party> ledgers = parties(raw);
    auto partyOf = [&](long long id) {
        const auto it = ledgers.find(id);
        return it == ledgers.end() ? Party{} : it->second;
    };

    {
        // VAT 23: the cash row, a row per ledger with a TIN, the retail row.
        SideFloor side(raw, "SaleDetail", "DrID", "Consumption");
        long long floor = 0;
        auto floorOnce = [&] {
            floor = 0;
            long long retail = 0;
            for (const auto& [id, s] : side.run(fromText, toText)) {
                const Party p = partyOf(id);
                if (p.type != 0)
                    continue;
                const long long sum = s.v[0] + s.v[1] + s.v[2] + s.v[3];
                if (id == 1 && sum > 0)
                    floor += sum;
                // A null TIN fails this test and the retail one below, so such a ledger counts
                // only if it is ledger 1. That ledger is kept out of retail because the cash row
                // carries it.
                if (!p.tinNull && !p.tin.empty() && sum > 0)
                    floor += sum;
                if (!p.tinNull && p.tin.empty() && id != 1)
                    retail += sum;
            }
            // The retail parties make one row, so the sign is tested on their net: 300 and -100
            // give 200, where testing each party would give 300.
            if (retail > 0)
                floor += retail;
        };
        auto ours = [&] { ComputeVat23(from, to); };
        // The first run of each, outside the timing, fills the work table and the floor that the
        // check compares.
        ours();
        floorOnce();
        check("vat23_quarter", workTotal(Vat23Table(), "TaxFree + Exempted + Taxable + TaxAmount"), floor);
        bench::report("vat23_quarter", bench::interleaved(7, ours, {floorOnce}), {"grouped by party"});
        std::fprintf(stderr, "  vat23_quarter: %s to %s, %lld rows, total %s\n", fromText.c_str(), toText.c_str(),
                     bench::oneValue(QStringLiteral(R"(SELECT count(*) FROM temp."%1")").arg(Vat23Table())).toLongLong(),
                     qPrintable(Currency::fromRaw(floor).toString2()));
    }
    {
        // VAT 24: a row per seller; exempted goods and taxes only inside the state.
        SideFloor side(raw, "PurchaseDetail", "CrID", "Production");
        long long floor = 0;
        auto floorOnce = [&] {
            floor = 0;
            for (const auto& [id, s] : side.run(fromText, toText)) {
                const Party p = partyOf(id);
                // Goods of 100 free, 40 exempted and 200 taxable with 25 tax count as 365 for type
                // 0 but as 300 for types 1 and 2. Other types give 0 and fail the test below.
                const long long sum = p.type == 0 ? s.v[0] + s.v[1] + s.v[2] + s.v[3]
                                      : p.type == 1 || p.type == 2 ? s.v[0] + s.v[2] : 0;
                if (sum > 0)
                    floor += sum;
            }
        };
        auto ours = [&] { ComputeVat24(from, to); };
        ours();
        floorOnce();
        check("vat24_quarter",
              workTotal(Vat24Table(), "TaxFree + Exempted + Taxable + TaxAmount + imTaxFree + imTaxable + otTaxFree + otTaxable"),
              floor);
        bench::report("vat24_quarter", bench::interleaved(7, ours, {floorOnce}), {"grouped by party"});
        std::fprintf(stderr, "  vat24_quarter: %lld rows, total %s\n",
                     bench::oneValue(QStringLiteral(R"(SELECT count(*) FROM temp."%1")").arg(Vat24Table())).toLongLong(),
                     qPrintable(Currency::fromRaw(floor).toString2()));
    }
    {
        // VAT 16: the lines carrying each payable tax by party type, both sides.
        auto sideSql = [](const char* detail, const char* party, const char* lines) {
            // A line's amount counts once for each payable tax on it: 1000 with two such taxes
            // gives 2000. Without GROUP BY an empty period still yields one row, whose NULL sums
            // sqlite3_column_int64 reads as 0.
            return std::string(R"(SELECT sum(C.Amount), sum(CASE WHEN L."Type" = 0 THEN X.Amount ELSE 0 END)
                FROM "Transaction" T JOIN )") + detail + " SD ON SD.T_ID = T.T_ID JOIN Ledger L ON L.Ledger_ID = SD." + party +
                   " AND L.\"Type\" IN (0, 1, 2) JOIN " + lines + R"( C ON C.T_ID = T.T_ID JOIN Item I ON I.Item_No = C.Item_No
                JOIN Tax X ON X.T_ID = C.T_ID AND X.SN = C.SN JOIN TAXTYPE TT ON TT.ID = X.ID AND TT.TaxPayable = 1
                WHERE T.Date1 >= ?1 AND T.Date1 <= ?2)";
        };
        bench::RawQuery sale(raw, sideSql("SaleDetail", "DrID", "Consumption").c_str());
        bench::RawQuery purchase(raw, sideSql("PurchaseDetail", "CrID", "Production").c_str());
        long long floorValues = 0, floorPayable = 0;
        auto floorOnce = [&] {
            floorValues = 0;
            floorPayable = 0;
            sale.run({fromText, toText}, [&](sqlite3_stmt* st) {
                floorValues += sqlite3_column_int64(st, 0);
                floorPayable += sqlite3_column_int64(st, 1);
            });
            purchase.run({fromText, toText}, [&](sqlite3_stmt* st) {
                floorValues += sqlite3_column_int64(st, 0);
                // Tax on purchases is set against tax on sales, while the values of both sides are
                // added: 500 on sales and 320 on purchases leave 180 payable.
                floorPayable -= sqlite3_column_int64(st, 1);
            });
        };
        Currency payable;
        auto ours = [&] { payable = ComputeVat16(from, to); };
        ours();
        floorOnce();
        check("vat16_quarter", payable.raw(), floorPayable);
        check("vat16_quarter",
              workTotal(Vat16SaleTable(), "Import + InterState + IntraState") +
                  workTotal(Vat16PurchaseTable(), "Import + InterState + IntraState"),
              floorValues);
        bench::report("vat16_quarter", bench::interleaved(7, ours, {floorOnce}), {"two sums"});
        std::fprintf(stderr, "  vat16_quarter: payable %s\n", qPrintable(payable.toString2()));
    }
    // The queries live in the blocks above and are gone by now; SQLite's plain close refuses a
    // connection that still has open statements.
    bench::closeBooks(raw);
    return 0;
}
