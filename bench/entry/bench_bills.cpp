// Times the save of a bill through the program's own path on large books
// against the same rows written by plain SQL in one transaction on the same
// file, interleaved in the same run:
//   korvana_bench_bills <company.sdb>
//   BENCH save_bill  a 10-line sale of the books' items, each line with its
//                    VAT, a freight and a cash discount on the bill, surcharge
//                    and round-off: the bill as the save stores it (the search
//                    for its number, transaction, voucher row, stock lines,
//                    tax rows with their ledger lines, surcharge, round-off,
//                    party and account lines, detail row) and the next number
//                    proposed. The floor writes the rows our first save
//                    stored, with a new transaction id and number.
#include "benchsupport.h"
#include "core/appstate.h"
#include "entry/bills/billsave.h"
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

using namespace korvana;

namespace {

constexpr int kLines = 10;
const QDate kDay(2026, 3, 31);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterPostingCommands});

    // What the books' settings would be for a firm that uses surcharge and round-off.
    AppState& a = App();
    a.PeriodFrom = QDate(2025, 4, 1);
    a.PeriodTo = QDate(2026, 3, 31);
    a.UseSeparateBooksForRetailAndVAT = 1;
    a.AllowDuplicateBillNo = 0;
    a.AutoPopulateVNoInSale = 1;
    a.PrintAfterVoucherEntry = 0;
    a.UseSurcharge = 1;
    a.SurchargeValue = 10;
    a.UseRoundOff = 1;
    a.SurchargeAccount = bench::oneValue(QStringLiteral("SELECT Ledger_ID FROM Ledger WHERE Name = 'Surcharge on VAT'")).toInt();
    a.RoundOffAccount = bench::oneValue(QStringLiteral("SELECT Ledger_ID FROM Ledger WHERE Name = 'Round Off'")).toInt();

    // The busiest customer but cash, items sold by their second unit, the books' taxes.
    const QString party = bench::oneValue(QStringLiteral("SELECT Name1 FROM Ledger WHERE Ledger_ID = (SELECT DrID FROM SaleDetail "
                                             "WHERE DrID <> 1 GROUP BY DrID ORDER BY count(*) DESC LIMIT 1)"))
                              .toString();
    const QString account = bench::oneValue(QStringLiteral("SELECT Name1 FROM Ledger WHERE Ledger_ID = 2")).toString();
    struct ItemPick {
        int no;
        QString name, unit;
        double conv;
    };
    std::vector<ItemPick> items;
    {
        auto st = c.prepare(QStringLiteral(
            "SELECT Item_No, Name, AltUnit1, ConvUnit1 FROM Item WHERE AltUnit1 <> '' ORDER BY Item_No LIMIT 10"));
        st->bindAll({});
        while (st->step())
            items.push_back({int(st->int64(0)), st->value(1).toString(), st->value(2).toString(), st->value(3).toDouble()});
        st->reset();
    }
    if (items.size() != size_t(kLines))
        bench::fail("choosing the items", QStringLiteral("the books have too few items with a second unit"));
    const QString vat = bench::oneValue(QStringLiteral("SELECT Name FROM TAXTYPE WHERE Name = 'VAT 4%'")).toString();
    const QString freight = bench::oneValue(QStringLiteral("SELECT Name FROM TAXTYPE WHERE Name = 'Freight'")).toString();
    const QString discount = bench::oneValue(QStringLiteral("SELECT Name FROM TAXTYPE WHERE Name = 'Cash Discount'")).toString();

    // Numbers above any the books hold, so that no search finds one.
    int vNo = bench::oneValue(QStringLiteral("SELECT max(VNo) FROM Voucher")).toInt() + 1000;
    // A bill as the screen leaves it before Save: lines from quantity and
    // rate, taxes by the bill arithmetic, totals computed.
    auto makeBill = [&] {
        auto b = std::make_unique<BillDocument>(BillKind::Sale);
        BillHeader& h = b->header;
        h.date = kDay;
        h.interestDate = kDay;
        h.party = party;
        h.account = account;
        h.billType = BillTypeCode::VAT;
        h.narration = QStringLiteral("bench");
        h.typeName = QStringLiteral("VAT 47");
        BillGrid& g = b->grid();
        BillCalculator& calc = b->calculator();
        g.setAllRows({});
        auto taxRow = [&](int kind, const QString& name, const char* direction, const char* rateKind, const char* value) {
            const int r = g.rows();
            g.setRows(r + 1);
            g.setCell(r, BillCol::TaxName, name);
            g.setCell(r, BillCol::Direction, QString::fromLatin1(direction));
            g.setCell(r, BillCol::RateKind, QString::fromLatin1(rateKind));
            g.setCell(r, BillCol::TaxValue, QString::fromLatin1(value));
            g.setKind(r, kind);
            const TaxRowEdit edit{r, BillCol::TaxValue, {}, false};
            if (!(kind == ItemTaxLine ? calc.ComputeItemTaxRow(edit) : calc.ComputeBillTaxRow(edit)).ok)
                bench::fail("the bill's taxes", name);
        };
        for (int i = 0; i < kLines; ++i) {
            const ItemPick& it = items[size_t(i)];
            const int r = g.rows();
            g.setRows(r + 1);
            const Currency rate = Currency::fromPaise(100003 + 1111 * i);
            g.setCell(r, BillCol::ItemNo, QString::number(it.no));
            g.setCell(r, BillCol::Name, it.name);
            g.setCell(r, BillCol::Quantity, QStringLiteral("2"));
            g.setCell(r, BillCol::Unit, it.unit);
            g.setCell(r, BillCol::Free, i % 3 == 0 ? QStringLiteral("1") : QString());
            g.setCell(r, BillCol::Rate, rate.toString2());
            g.setCell(r, BillCol::Amount, (rate * 2).toString2());
            g.setKind(r, ItemLine);
            taxRow(ItemTaxLine, vat, "Add", "Percentage", "4");
        }
        taxRow(BillTaxLine, freight, "Add", "Fixed", "350");
        taxRow(BillTaxLine, discount, "Subtract", "Percentage", "2");
        calc.ComputeBillTotals();
        return b;
    };

    // Bills ready before any timing: the save alone is measured.
    constexpr int kRuns = 51;
    std::vector<std::unique_ptr<BillDocument>> bills;
    for (int i = 0; i < kRuns + 4; ++i)
        bills.push_back(makeBill());
    size_t nextBill = 0;
    auto ourSave = [&]() -> long long {
        BillDocument& b = *bills.at(nextBill++);
        b.header.billNumber = QString::number(++vNo);
        const BillSaveResult r = SaveBill(b);
        const QString status = r.saved() ? StartNextBill(b) : r.message;
        if (!r.saved() || status != QStringLiteral("Sale Added") || b.header.billNumber != QString::number(vNo + 1))
            bench::fail("bill save", status);
        return r.tId;
    };

    DataEnv().closeAllRecordsets();
    sqlite3* rawDb = bench::openRaw(path);
    const long long first = ourSave();
    bench::DocumentReplay replay(rawDb, first);
    bench::RawQuery begin(rawDb, "BEGIN IMMEDIATE"), commit(rawDb, "COMMIT");
    bench::RawQuery maxTid(rawDb, R"(SELECT max(T_ID) FROM "Transaction")");
    bench::RawQuery billSearch(rawDb, bench::kSaleBillByNumberSql);
    bench::RawQuery nextSale(rawDb, bench::kLastSaleNumberSql);
    auto floorSave = [&]() -> long long {
        const long long number = ++vNo;
        if (billSearch.run({number, (long long)BillTypeCode::VAT}) != 0)
            bench::fail("bill number search", QString::number(number));
        begin.run();
        const long long t = maxTid.scalar() + 1;
        replay.write(t, number);
        commit.run();
        if (nextSale.scalar({(long long)BillTypeCode::VAT}) != number)
            bench::fail("next bill number", QString::number(number));
        return t;
    };

    // Both sides write the same rows.
    const long long a1 = ourSave(), b1 = floorSave();
    bench::checkSameDocuments("save_bill", rawDb, first, a1, b1);

    // A fresh copy of the books leaves its pages waiting for the disk; the
    // first commits would wait for them too. Let them settle before timing.
    ::sync();
    bench::report("save_bill", bench::interleaved(kRuns, [&] { ourSave(); }, {[&] { floorSave(); }}));

    bench::closeBooks(rawDb);
    return 0;
}
