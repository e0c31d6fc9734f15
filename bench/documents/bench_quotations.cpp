// Times the save of a quotation through the program's own path on large
// books against the same rows written by plain SQL in one transaction on the
// same file, interleaved in the same run:
//   korvana_bench_quotations <company.sdb>
//   BENCH save_quotation  a 10-line quotation of the books' items, each line
//                         in the item's second unit with its VAT, freight and
//                         a cash discount on the whole: the search for its
//                         number, the transaction, voucher row, stock lines,
//                         tax rows with their ledger lines, party and sale
//                         account lines and the detail row. The floor writes
//                         the rows our first save stored, with a new
//                         transaction id and number, after the same search.
#include "benchsupport.h"
#include "core/appstate.h"
#include "documents/quotationsave.h"
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"

#include <QCoreApplication>
#include <memory>
#include <unistd.h>

using namespace korvana;

namespace {

constexpr int kLines = 10;
const QDate kDay(2026, 3, 31);

// The search a quotation save makes for its number: ?1 the number, ?2 the bill type.
const char* const kQuotationByNumberSql = R"(SELECT T.T_ID FROM Voucher V CROSS JOIN "Transaction" T
    CROSS JOIN SaleDetail S WHERE V.VNo = ? AND T.T_ID = V.T_ID AND T.Trans_Type = 21 AND S.T_ID = T.T_ID
    AND S.BillType = ? LIMIT 1)";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    bench::openBooks(path, {RegisterPostingCommands});
    Connection& c = DataEnv().Connection1();

    AppState& a = App();
    a.PeriodFrom = QDate(2025, 4, 1);
    a.PeriodTo = QDate(2026, 3, 31);
    a.UseSeparateBooksForRetailAndVAT = 1;
    a.AllowDuplicateBillNo = 0;
    a.AllowDuplicateBillsAcrossPeriod = 0;
    a.InterestDateSale = 0;
    a.UseTaxOnTax = 0;
    a.PrintAfterVoucherEntry = 0;

    // The busiest customer but cash, the sale account, items sold by their second unit, the books' taxes.
    const int party = bench::oneValue(QStringLiteral("SELECT DrID FROM SaleDetail WHERE DrID <> 1 GROUP BY DrID "
                                                     "ORDER BY count(*) DESC LIMIT 1"))
                          .toInt();
    struct ItemPick {
        QString name, unit;
    };
    std::vector<ItemPick> items;
    {
        auto st = c.prepare(QStringLiteral("SELECT Name, AltUnit1 FROM Item WHERE AltUnit1 <> '' ORDER BY Item_No LIMIT 10"));
        st->bindAll({});
        while (st->step())
            items.push_back({st->value(0).toString(), st->value(1).toString()});
        st->reset();
    }
    if (items.size() != size_t(kLines))
        bench::fail("choosing the items", QStringLiteral("the books have too few items with a second unit"));
    for (const char* tax : {"VAT 4%", "Freight", "Cash Discount"})
        bench::oneValue(QStringLiteral("SELECT ID FROM TAXTYPE WHERE Name = ?"), {QString::fromLatin1(tax)});

    // A quotation as the window leaves it before Save: lines from quantity
    // and rate, each with its VAT, the bill taxes, totals computed.
    QuotationEditor lines;
    {
        std::vector<QuotationRow> rows;
        const auto row = [&rows](int kind, const QString& c0, const QString& c1, const QString& c2, const QString& c3,
                                 const QString& c4, const QString& c5) {
            QuotationRow r;
            r.kind = kind;
            r.cells = {c0, c1, c2, c3, c4, c5};
            rows.push_back(r);
        };
        Currency base;
        for (int i = 0; i < kLines; ++i) {
            const Currency rate = Currency::fromPaise(100003 + 1111 * i);
            const Currency amount = rate * 2;
            const Currency vat = Currency::fromRaw(amount.raw() * 4 / 100);
            row(ItemLine, items[size_t(i)].name, QStringLiteral("as sampled"), QStringLiteral("2 ") + items[size_t(i)].unit,
                rate.toString2(), QString(), amount.toString2());
            row(ItemTaxLine, QString(), QStringLiteral("VAT 4%"), QStringLiteral("Add"), QStringLiteral("Percent"),
                QStringLiteral("4"), vat.toPlainString());
            base += amount + vat;
        }
        row(BillTaxLine, QString(), QStringLiteral("Freight"), QStringLiteral("Add"), QStringLiteral("Fixed"),
            QStringLiteral("350"), QStringLiteral("350"));
        row(BillTaxLine, QString(), QStringLiteral("Cash Discount"), QStringLiteral("Subtract"),
            QStringLiteral("Percent"), QStringLiteral("2"), (-Currency::fromRaw(base.raw() * 2 / 100)).toPlainString());
        lines.grid().setAllRows(std::move(rows));
        lines.ComputeQuotationTotals();
    }
    QuotationHeader h;
    h.vatInvoice = true;
    h.date = kDay;
    h.interestDate = kDay;
    h.party = party;
    h.saleAccount = 2;
    h.narration = QStringLiteral("bench");

    // Numbers above any the books hold, so that no search finds one.
    int vNo = bench::oneValue(QStringLiteral("SELECT max(VNo) FROM Voucher")).toInt() + 1000;
    auto ourSave = [&]() -> long long {
        h.number = QString::number(++vNo);
        const QuotationSaveResult r = SaveQuotation(h, lines);
        if (!r.saved())
            bench::fail("quotation save", r.message + u' ' + r.cause);
        return r.tId;
    };

    DataEnv().closeAllRecordsets();
    sqlite3* rawDb = bench::openRaw(path);
    const long long first = ourSave();
    bench::DocumentReplay replay(rawDb, first);
    bench::RawQuery begin(rawDb, "BEGIN IMMEDIATE"), commit(rawDb, "COMMIT");
    bench::RawQuery maxTid(rawDb, R"(SELECT max(T_ID) FROM "Transaction")");
    bench::RawQuery numberSearch(rawDb, kQuotationByNumberSql);
    auto floorSave = [&]() -> long long {
        const long long number = ++vNo;
        if (numberSearch.run({number, (long long)BillTypeCode::VAT}) != 0)
            bench::fail("quotation number search", QString::number(number));
        begin.run();
        const long long t = maxTid.scalar() + 1;
        replay.write(t, number);
        commit.run();
        return t;
    };

    // Both sides write the same rows.
    const long long a1 = ourSave(), b1 = floorSave();
    bench::checkSameDocuments("save_quotation", rawDb, first, a1, b1);

    // A fresh copy of the books leaves its pages waiting for the disk; the
    // first commits would wait for them too. Let them settle before timing.
    ::sync();
    bench::report("save_quotation", bench::interleaved(51, [&] { ourSave(); }, {[&] { floorSave(); }}));

    bench::closeBooks(rawDb);
    return 0;
}
