// Times numbering and document saves through the posting engine on large
// books against the cheapest way SQLite gives the same answer or writes the
// same rows on the same file, interleaved in the same run:
//   korvana_bench_posting <company.sdb>
//   BENCH next_vno_receipt  the next receipt number (one call)
//   BENCH next_vno_sale     the next VAT-invoice sale number, books kept apart (one call)
//   BENCH save_voucher      a receipt: transaction, voucher row, 4 ledger lines
//   BENCH save_document     a sale: transaction, voucher row, 10 stock lines, 2 ledger lines
//   BENCH save_bill_like    a 10-line sale as a bill save writes it: the search for
//                           its number, the transaction, voucher row, 10 stock lines
//                           with their tax rows and tax lines, round-off, party and
//                           sale account lines, the sale detail row, and the next
//                           number proposed
// The tax rows and the sale detail row are written as the benchmark books
// write them, their writers belonging to later parts of the program.
#include "benchsupport.h"
#include "core/appstate.h"
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

using namespace korvana;

namespace {

constexpr int kItems = 10;
// The stock lines' rate per Kg of 2 bags (+1 free) at 1000 and at 1000.03 a bag, to four places.
constexpr long long pRate = 133333, billPRate = 133337;
const QDate kDay(2026, 3, 31);
const std::string kDayText = "2026-03-31";

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s failed: %s %s\n", what, qPrintable(modTransaction::ErrorText()),
                 qPrintable(modInventory::ErrorText()));
    std::exit(1);
}

// A ledger of the books by its name, made when the books lack it.
int ledgerNamed(const QString& name, const QString& group)
{
    int id = modAccount::GetLedgerIdByName(name);
    if (id == -1) {
        LedgerFields f;
        f.name = name;
        f.name1 = name;
        id = modTransaction::AddLedgerWithOpening(f, group, QString());
    }
    if (id <= 0)
        fail("making a ledger");
    return id;
}

// A document's rows, all but its T_ID and number, as one text: ours and the
// floor must write the same.
QString documentRows(Connection& c, long long tid)
{
    QString out;
    for (const char* sql : {R"(SELECT Trans_Type, Date1, IDate, UserID FROM "Transaction" WHERE T_ID = ?)",
                            R"(SELECT "Desc", Amount FROM Voucher WHERE T_ID = ?)",
                            "SELECT Ledger_ID, Debit, Credit, Description FROM Ledger_detail WHERE T_ID = ? ORDER BY rowid",
                            "SELECT Item_No, Description, Rate, Amount, Quantity, Free, Batch, Unit, PRate, PQuantity, SN "
                            "FROM Consumption WHERE T_ID = ? ORDER BY rowid",
                            R"(SELECT ID, Amount, SN, Mode, Fixed, "Value" FROM Tax WHERE T_ID = ? ORDER BY rowid)",
                            "SELECT DrID, CrID, BillType, SURCHARGE, ROUNDOFF FROM SaleDetail WHERE T_ID = ?"}) {
        auto st = c.prepare(QString::fromLatin1(sql));
        st->bindAll({tid});
        while (st->step())
            for (int i = 0; i < st->columnCount(); ++i)
                out += st->value(i, ColumnKind::Plain).toString() + u'|';
        st->reset();
        out += u'\n';
    }
    return out;
}

// Plain statements on a raw handle for the floor's writes.
struct RawWriter {
    sqlite3* db;
    bench::RawQuery begin{db, "BEGIN IMMEDIATE"};
    bench::RawQuery commit{db, "COMMIT"};
    bench::RawQuery maxTid{db, R"(SELECT max(T_ID) FROM "Transaction")"};
    bench::RawQuery trans{db, R"(INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, IDate, UserID) VALUES (?, ?, ?, ?, 1))"};
    bench::RawQuery voucher{db, R"(INSERT INTO Voucher (T_ID, "Desc", Amount, VNo) VALUES (?, ?, ?, ?))"};
    bench::RawQuery line{db, "INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit, Description) VALUES (?, ?, ?, ?, ?)"};
    bench::RawQuery stock{db, "INSERT INTO Consumption (Item_No, Description, T_ID, Rate, Amount, Quantity, Free, Batch, Unit, "
                              "PRate, PQuantity, SN) VALUES (?, ?, ?, ?, ?, 2, 1, 0, 'Bag', ?, 150, ?)"};
    bench::RawQuery tax{db, R"(INSERT INTO Tax (T_ID, ID, Amount, SN, Mode, Fixed, "Value") VALUES (?, ?, ?, ?, 1, 0, 40000))"};
    bench::RawQuery sale{db, "INSERT INTO SaleDetail (T_ID, DrID, CrID, BillType, SURCHARGE, ROUNDOFF) VALUES (?, ?, ?, ?, 0, ?)"};

    long long document(long long type, long long vNo, long long amount)
    {
        const long long t = maxTid.scalar() + 1;
        trans.run({t, type, kDayText, kDayText});
        voucher.run({t, std::string("bench"), amount, vNo});
        return t;
    }
    void entry(long long tid, long long ledger, long long debit, long long credit)
    {
        line.run({ledger, tid, debit, credit, std::string("bench")});
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterPostingCommands});
    App().UseSeparateBooksForRetailAndVAT = 1; // the setting's default

    // Items counted in Kg and sold by the 50 Kg bag; the party, tax and
    // round-off ledgers of the books.
    int items[kItems];
    if (modInventory::GetItemGroupId(QStringLiteral("Bench")) == -1)
        modInventory::AddItemGroup(QStringLiteral("Bench"));
    for (int i = 0; i < kItems; ++i) {
        const QString name = QStringLiteral("Bench Item %1").arg(i + 1);
        items[i] = modInventory::GetItemNo(name);
        if (items[i] == -1) {
            ItemFields f;
            f.name = name;
            f.unit = QStringLiteral("Kg");
            f.altUnit1 = QStringLiteral("Bag");
            f.convUnit1 = 50;
            f.price = Currency::fromRupees(40);
            items[i] = modTransaction::AddItemWithOpeningStock(f, QStringLiteral("Bench"));
        }
        if (items[i] <= 0)
            fail("making the bench items");
    }
    const int cash = 1, sales = 2, purchase = 3;
    const int party = ledgerNamed(QStringLiteral("Aggarwal Traders Ludhiana"), QStringLiteral("Sundry Debtors"));
    const int outputTax = ledgerNamed(QStringLiteral("Output VAT 4%"), QStringLiteral("Duties & Taxes"));
    const int roundOff = ledgerNamed(QStringLiteral("Round Off"), QStringLiteral("Indirect Expenses"));
    const int taxType = 1;
    DataEnv().closeAllRecordsets();

    sqlite3* rawDb = bench::openRaw(path);
    RawWriter raw{rawDb};

    // ---------------------------------------------------------------- numbering
    {
        // Per call, timed over a batch of calls.
        constexpr int kCalls = 200;
        auto batch = [](const std::function<void()>& f) {
            return [f] {
                for (int i = 0; i < kCalls; ++i)
                    f();
            };
        };
        // The search without the kept numbers (the second candidate) takes
        // milliseconds a call: it is timed one call a round, counted as a
        // batch, so that its thousands of page reads do not stand before
        // every batch of ours.
        auto perCall = [](bench::Medians m) {
            m.candidates.at(1) *= kCalls;
            m.floor = std::min(m.candidates[0], m.candidates[1]);
            m.ours /= kCalls;
            m.floor /= kCalls;
            for (double& x : m.candidates)
                x /= kCalls;
            return m;
        };
        bench::RawQuery receiptKept(rawDb, "SELECT max(VNo) FROM VoucherNumber WHERE Trans_Type = ?");
        bench::RawQuery receiptJoined(rawDb, R"(SELECT max(V.VNo) FROM "Transaction" T CROSS JOIN Voucher V
                                               WHERE T.Trans_Type = ? AND V.T_ID = T.T_ID)");
        const long long receipts = receiptKept.scalar({2LL});
        if (modTransaction::GetNextVoucherNumber(TransTypeCode::Receipt, 0).toLongLong() != receipts + 1 ||
            receiptJoined.scalar({2LL}) != receipts)
            bench::mismatch("next_vno_receipt", QStringLiteral("the next receipt number"));
        bench::report("next_vno_receipt",
                      perCall(bench::interleaved(
                          9, batch([] { modTransaction::GetNextVoucherNumber(TransTypeCode::Receipt, 0); }),
                          {batch([&] { receiptKept.scalar({2LL}); }), [&] { receiptJoined.scalar({2LL}); }})),
                      {"kept numbers", "type index and vouchers"});

        bench::RawQuery saleKept(rawDb, bench::kLastSaleNumberSql);
        bench::RawQuery saleJoined(rawDb, R"(SELECT max(V.VNo) FROM "Transaction" T CROSS JOIN SaleDetail S CROSS JOIN Voucher V
                                            WHERE T.Trans_Type = 1 AND S.T_ID = T.T_ID AND S.BillType = ? AND V.T_ID = T.T_ID)");
        const long long vat = BillTypeCode::VAT;
        const long long sold = saleKept.scalar({vat});
        if (modTransaction::GetNextVoucherNumber(TransTypeCode::Sale, BillTypeCode::VAT).toLongLong() != sold + 1 ||
            saleJoined.scalar({vat}) != sold)
            bench::mismatch("next_vno_sale", QStringLiteral("the next sale number"));
        bench::report("next_vno_sale",
                      perCall(bench::interleaved(
                          9, batch([] { modTransaction::GetNextVoucherNumber(TransTypeCode::Sale, BillTypeCode::VAT); }),
                          {batch([&] { saleKept.scalar({vat}); }), [&] { saleJoined.scalar({vat}); }})),
                      {"kept numbers", "type index, details and vouchers"});
    }

    // -------------------------------------------------------------------- saves
    // Numbers above any the books hold, so that no search finds one.
    int vNo = 1000000;
    const Currency lineAmount = Currency::fromRupees(2000), rate = Currency::fromRupees(1000);

    // A receipt: transaction, voucher row, four ledger lines.
    auto ourVoucher = [&] {
        modTransaction::DocumentSave doc(kDay, kDay, TransTypeCode::Receipt);
        const int t = doc.tid();
        bool ok = modAccount::AddVoucherRow(QStringLiteral("bench"), t, lineAmount * 2, ++vNo);
        ok = ok && modAccount::AddLedgerEntry(cash, QStringLiteral("bench"), lineAmount, {}, t);
        ok = ok && modAccount::AddLedgerEntry(sales, QStringLiteral("bench"), lineAmount, {}, t);
        ok = ok && modAccount::AddLedgerEntry(party, QStringLiteral("bench"), {}, lineAmount, t);
        ok = ok && modAccount::AddLedgerEntry(purchase, QStringLiteral("bench"), {}, lineAmount, t);
        if (!ok || !doc.commit())
            fail("voucher save");
        return t;
    };
    auto floorVoucher = [&] {
        raw.begin.run();
        const long long t = raw.document(TransTypeCode::Receipt, ++vNo, (lineAmount * 2).raw());
        raw.entry(t, cash, lineAmount.raw(), 0);
        raw.entry(t, sales, lineAmount.raw(), 0);
        raw.entry(t, party, 0, lineAmount.raw());
        raw.entry(t, purchase, 0, lineAmount.raw());
        raw.commit.run();
        return t;
    };

    // A sale of ten item lines of two bags each with one free: stock lines in
    // the primary unit, then the party and sale account lines.
    const Currency billAmount = lineAmount * kItems;
    auto ourDocument = [&] {
        modTransaction::DocumentSave doc(kDay, kDay, TransTypeCode::Sale);
        const int t = doc.tid();
        bool ok = modAccount::AddVoucherRow(QStringLiteral("bench"), t, billAmount, ++vNo);
        for (int i = 0; ok && i < kItems; ++i)
            ok = modInventory::AddConsumptionLine(items[i], QStringLiteral("Bag"), QStringLiteral("bench"), t, rate, 2,
                                                  lineAmount, 1, 0, i + 1);
        ok = ok && modAccount::AddLedgerEntry(party, QStringLiteral("bench"), billAmount, {}, t);
        ok = ok && modAccount::AddLedgerEntry(sales, QStringLiteral("bench"), {}, billAmount, t);
        if (!ok || !doc.commit())
            fail("document save");
        return t;
    };
    auto floorDocument = [&] {
        raw.begin.run();
        const long long t = raw.document(TransTypeCode::Sale, ++vNo, billAmount.raw());
        for (int i = 0; i < kItems; ++i)
            raw.stock.run({(long long)items[i], std::string("bench"), t, rate.raw(), lineAmount.raw(), pRate, (long long)i + 1});
        raw.entry(t, party, billAmount.raw(), 0);
        raw.entry(t, sales, 0, billAmount.raw());
        raw.commit.run();
        return t;
    };

    // A bill save of ten lines at 4% tax, rounded to the rupee.
    const Currency billRate = Currency::fromPaise(100003), billLine = Currency::fromPaise(200006);
    const Currency lineTax = Currency::fromRupees(80), goods = billLine * kItems;
    const Currency billTotal = Currency::fromRupees(20801), billRound = billTotal - goods - lineTax * kItems;
    auto ourBill = [&] {
        const int number = ++vNo;
        if (modTransaction::FindSaleBillTransaction(number, TransTypeCode::Sale, BillTypeCode::VAT) != -1)
            fail("bill number search");
        modTransaction::DocumentSave doc(kDay, kDay, TransTypeCode::Sale);
        const int t = doc.tid();
        bool ok = modAccount::AddVoucherRow(QStringLiteral("bench"), t, billTotal, number);
        for (int i = 0; ok && i < kItems; ++i) {
            ok = modInventory::AddConsumptionLine(items[i], QStringLiteral("Bag"), QStringLiteral("bench"), t, billRate, 2,
                                                  billLine, 1, 0, i + 1);
            c.execute(QStringLiteral(R"(INSERT INTO Tax (T_ID, ID, Amount, SN, Mode, Fixed, "Value") VALUES (?, ?, ?, ?, 1, 0, ?))"),
                      {t, taxType, QVariant::fromValue(lineTax), i + 1, QVariant::fromValue(Currency::fromRupees(4))});
            ok = ok && modAccount::AddLedgerEntry(outputTax, QStringLiteral("bench"), {}, lineTax, t);
        }
        ok = ok && modAccount::AddLedgerEntry(roundOff, QStringLiteral("bench"), {}, billRound, t);
        ok = ok && modAccount::AddLedgerEntry(party, QStringLiteral("bench"), billTotal, {}, t);
        ok = ok && modAccount::AddLedgerEntry(sales, QStringLiteral("bench"), {}, goods, t);
        c.execute(QStringLiteral("INSERT INTO SaleDetail (T_ID, DrID, CrID, BillType, SURCHARGE, ROUNDOFF) VALUES (?, ?, ?, ?, ?, ?)"),
                  {t, party, sales, BillTypeCode::VAT, QVariant::fromValue(Currency()), QVariant::fromValue(billRound)});
        if (!ok || !doc.commit())
            fail("bill save");
        if (modTransaction::GetNextVoucherNumber(TransTypeCode::Sale, BillTypeCode::VAT).toInt() != number + 1)
            fail("next bill number");
        return t;
    };
    bench::RawQuery billSearch(rawDb, bench::kSaleBillByNumberSql);
    bench::RawQuery nextSale(rawDb, bench::kLastSaleNumberSql);
    auto floorBill = [&] {
        const long long number = ++vNo;
        if (billSearch.run({number, (long long)BillTypeCode::VAT}) != 0)
            fail("bill number search");
        raw.begin.run();
        const long long t = raw.document(TransTypeCode::Sale, number, billTotal.raw());
        for (int i = 0; i < kItems; ++i) {
            raw.stock.run({(long long)items[i], std::string("bench"), t, billRate.raw(), billLine.raw(), billPRate, (long long)i + 1});
            raw.tax.run({t, (long long)taxType, lineTax.raw(), (long long)i + 1});
            raw.entry(t, outputTax, 0, lineTax.raw());
        }
        raw.entry(t, roundOff, 0, billRound.raw());
        raw.entry(t, party, billTotal.raw(), 0);
        raw.entry(t, sales, 0, goods.raw());
        raw.sale.run({t, (long long)party, (long long)sales, (long long)BillTypeCode::VAT, billRound.raw()});
        raw.commit.run();
        if (nextSale.scalar({(long long)BillTypeCode::VAT}) != number)
            fail("next bill number");
        return t;
    };

    // Both sides must write the same rows.
    for (const auto& [name, ours, floor] :
         {std::tuple<const char*, std::function<long long()>, std::function<long long()>>{"save_voucher", ourVoucher, floorVoucher},
          {"save_document", ourDocument, floorDocument},
          {"save_bill_like", ourBill, floorBill}}) {
        const long long a = ours(), b = floor();
        if (documentRows(c, a) != documentRows(c, b))
            bench::mismatch(name, documentRows(c, a) + QStringLiteral(" against ") + documentRows(c, b));
    }

    // A fresh copy of the books leaves its pages waiting for the disk; the first
    // commits would wait for them too. Let them settle before timing anything.
    ::sync();
    constexpr int kRuns = 51;
    bench::report("save_voucher", bench::interleaved(kRuns, ourVoucher, {floorVoucher}));
    bench::report("save_document", bench::interleaved(kRuns, ourDocument, {floorDocument}));
    bench::report("save_bill_like", bench::interleaved(kRuns, ourBill, {floorBill}));

    bench::closeBooks(rawDb);
    return 0;
}
