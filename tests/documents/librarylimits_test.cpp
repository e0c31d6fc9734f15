// What no window can store, no saver stores when called without one, over
// every kind of document: a quantity from 10^18 on (bills of the four kinds,
// quotations, production and consumption entries keep one below it, in the
// unit typed, as free goods or once turned into the item's primary unit),
// and a text holding the character NUL. Each is refused with nothing of the
// document stored.
#include "entry/bills/billstore_fixture.h"

#include "core/converters.h"
#include "documents/quotationsave.h"
#include "entry/vouchers/stockentry.h"
#include "entry/vouchers/vouchers.h"
#include "masters/accounts/ledgers.h"

#include <functional>

namespace korvana::testing {
namespace {

// Documents are built in code and handed straight to their savers, with no window to check the
// input first. The helpers reduce the differing save results to one Outcome, so a single loop can
// run the same cases over unlike documents. Around each save the loops compare stored() before and
// after: an accepted document must raise the count, a refused one must leave it unchanged and name
// the expected reason.
class LibraryLimits : public BillStoreTest {
protected:
    struct Outcome {
        bool saved = false;
        QString said; // the refusal or the failure's cause
    };

    // A bill of one rice line at rate 0 (so that no amount can pass its own
    // limit), saved with Yes to the zero net.
    Outcome saveBill(BillKind k, const char* quantity, const char* unit, const char* free)
    {
        // No number: the same kind is saved again and again.
        auto b = bill(k, {ItemRow(rice, "Basmati Rice", quantity, unit, "0", "0.00", free)}, "");
        const BillSaveResult r = SaveBill(*b, {true});
        // A save that failed explains itself in cause, any other result in message, so said holds
        // whichever applies.
        return {r.saved(), r.failed() ? r.cause : r.message};
    }
    Outcome saveQuotation(const char* quantity, const char* unit, const QString& narration = {},
                          const QString& description = {})
    {
        QuotationEditor lines;
        QuotationRow row;
        row.kind = ItemLine;
        row.cells[QuotationCol::Name] = QStringLiteral("Basmati Rice");
        row.cells[QuotationCol::Description] = description;
        row.cells[QuotationCol::Quantity] = text(quantity) + u' ' + text(unit);
        row.cells[QuotationCol::Rate] = QStringLiteral("0");
        row.cells[QuotationCol::Amount] = QStringLiteral("0.00");
        // The empty row in front fills row 0, because the lines of a quotation grid start at row
        // 1.
        lines.grid().setAllRows({QuotationRow{}, row});
        lines.ComputeQuotationTotals();
        QuotationHeader h;
        h.date = h.interestDate = QDate(2026, 5, 4);
        h.party = buyer;
        h.saleAccount = kSales;
        h.narration = narration;
        const QuotationSaveResult r = SaveQuotation(h, lines);
        // Cause and message are joined here, which is why the tests look for the refusal with
        // contains and not by equality.
        return {r.saved(), r.failed() ? r.cause + r.message : r.message};
    }
    Outcome saveStockEntry(StockEntryKind kind, const char* quantity, const char* unit)
    {
        StockEntryForm f;
        f.kind = kind;
        f.date = QDate(2026, 5, 4);
        f.itemName = QStringLiteral("Basmati Rice");
        f.unit = text(unit);
        f.rate = QStringLiteral("0");
        f.quantity = text(quantity);
        const StockEntrySaveResult r = SaveStockEntry(f);
        return {r.saved(), r.failed() ? r.cause : r.message};
    }

    // One sum over five tables serves bills, quotations, stock entries, vouchers and ledgers
    // alike. A row left behind in one of them by a refused save raises the sum, whichever saver
    // wrote it.
    static qint64 stored()
    {
        return value(QStringLiteral(R"(SELECT (SELECT count(*) FROM "Transaction") + (SELECT count(*) FROM Production)
                                          + (SELECT count(*) FROM Consumption) + (SELECT count(*) FROM Voucher)
                                          + (SELECT count(*) FROM Ledger))"))
            .toLongLong();
    }
};

TEST_F(LibraryLimits, EveryDocumentKeepsQuantitiesBelowTheLimitAndRefusesTheRest)
{
    // The savers take different arguments, so each is wrapped in the same three-argument call.
    // Those with no free goods ignore the third.
    struct Kind {
        const char* name;
        bool hasFree;
        std::function<Outcome(const char* quantity, const char* unit, const char* free)> save;
    };
    std::vector<Kind> kinds;
    // The kind is captured by value because the stored function runs long after this loop variable
    // is gone.
    for (BillKind k : kBillKinds)
        kinds.push_back({Traits(k).caption, true, [this, k](const char* q, const char* u, const char* f) {
                             return saveBill(k, q, u, f);
                         }});
    kinds.push_back({"quotation", false, [this](const char* q, const char* u, const char*) { return saveQuotation(q, u); }});
    kinds.push_back({"production entry", false, [this](const char* q, const char* u, const char*) {
                         return saveStockEntry(StockEntryKind::Production, q, u);
                     }});
    kinds.push_back({"consumption entry", false, [this](const char* q, const char* u, const char*) {
                         return saveStockEntry(StockEntryKind::Consumption, q, u);
                     }});

    // The three wordings differ in what they name, so a case shows which check refused it: the
    // typed quantity, the free quantity or the converted one.
    const QString quantity = QuantityRangeMessage(QStringLiteral("quantity"));
    const QString free = QuantityRangeMessage(QStringLiteral("free quantity"));
    const QString primary = QuantityRangeMessage(QStringLiteral("quantity in the item's primary unit"));
    // The limit applies to the size of the number, so negative quantities are tested too. Doubles
    // just below 10^18 lie 128 apart, which makes 10^18 - 128 = 999999999999999872 the last one
    // accepted. A Bag is 50 Kg: 2e16 Bag passes as typed, but 2e16 x 50 = 1e18 Kg reaches the
    // limit after conversion.
    const struct {
        const char* quantity;
        const char* unit;
        const char* free;
        QString refusal; // empty: stored
    } cases[] = {
        {"999999999999999872", "Kg", "", {}}, // the largest double below 10^18
        {"-9e17", "Kg", "", {}},
        {"1e18", "Kg", "", quantity},
        {"-1e18", "Kg", "", quantity},
        {"1e20", "Kg", "", quantity},
        {"1", "Kg", "1e18", free},
        {"1.9e16", "Bag", "", {}},     // 9.5e17 Kg
        {"2e16", "Bag", "", primary}, // 1e18 Kg
    };
    for (const Kind& kind : kinds)
        for (const auto& c : cases) {
            // Without this skip, a saver that ignores free goods would see a plain quantity of 1
            // and store it, and the expected refusal would never come.
            if (*c.free && !kind.hasFree)
                continue;
            SCOPED_TRACE(std::string(kind.name) + " " + c.quantity + " " + c.unit + " free " + c.free);
            // The count is taken anew for each case, since the accepted ones leave their rows in
            // the database.
            const qint64 before = stored();
            const Outcome o = kind.save(c.quantity, c.unit, c.free);
            if (c.refusal.isEmpty()) {
                EXPECT_TRUE(o.saved) << o.said.toStdString();
                // Growth is enough here; the number of rows written may differ from one kind of
                // document to another.
                EXPECT_GT(stored(), before);
            } else {
                EXPECT_FALSE(o.saved);
                EXPECT_TRUE(o.said.contains(c.refusal)) << o.said.toStdString();
                EXPECT_EQ(stored(), before) << "nothing of the document stays";
            }
        }
}

TEST_F(LibraryLimits, NoSaverStoresATextHoldingNul)
{
    // A QString carries its own length, so the NUL sits in the middle and "4512" still follows it.
    // Passed as a plain C string, the text would end at "Cheque".
    const QString nul = QStringLiteral("Cheque") + QChar::Null + QStringLiteral("4512");
    const auto voucher = [&](const QString& narration) {
        VoucherForm f;
        f.vType = TransTypeCode::Receipt;
        f.date = f.iDate = QDate(2026, 5, 4);
        // The two lines carry 100 in opposite columns, so the voucher balances and the narration
        // is left as the reason for a refusal.
        f.lines = {{nameOf(buyer), narration, QString(), QStringLiteral("100")},
                   {QStringLiteral("Cash"), QString(), QStringLiteral("100"), QString()}};
        const VoucherSaveResult r = SaveVoucher(f);
        // With message and cause joined, the refusal is found whichever of the two holds it.
        return Outcome{r.saved(), r.message + u' ' + r.cause};
    };
    const auto billWith = [&](const QString& narration, const QString& description) {
        auto b = bill(BillKind::Sale, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")}, "");
        // The line of a bill is at row 0, unlike that of a quotation. The description is set after
        // the bill is built, and the amount stays 1 x 10 = 10.00.
        b->grid().setCell(0, BillCol::Description, description);
        b->header.narration = narration;
        const BillSaveResult r = SaveBill(*b);
        return Outcome{r.saved(), r.message + u' ' + r.cause};
    };
    const auto ledger = [&](const QString& name, const QString& address) {
        LedgerForm f;
        f.name = name;
        f.group = QStringLiteral("Sundry Debtors");
        f.address1 = address;
        const LedgerSaveResult r = SaveLedger(f, false);
        return Outcome{r.saved, r.message};
    };
    // Each entry puts the NUL into a single field and keeps the rest ordinary, so a field that
    // goes unchecked shows up under its own name. The lambdas capture by reference, which holds
    // because they run before the test returns.
    const struct {
        const char* what;
        std::function<Outcome()> save;
    } savers[] = {
        {"a voucher's narration", [&] { return voucher(nul); }},
        {"a bill's narration", [&] { return billWith(nul, ""); }},
        {"a bill line's description", [&] { return billWith({}, nul); }},
        {"a ledger's name", [&] { return ledger(nul, {}); }},
        {"a ledger's address", [&] { return ledger(QStringLiteral("Mehta Stores"), nul); }},
        {"a quotation's narration", [&] { return saveQuotation("1", "Kg", nul); }},
        {"a quotation line's description", [&] { return saveQuotation("1", "Kg", {}, nul); }},
    };
    for (const auto& s : savers) {
        SCOPED_TRACE(s.what);
        const qint64 before = stored();
        const Outcome o = s.save();
        EXPECT_FALSE(o.saved);
        EXPECT_TRUE(o.said.contains(kNulTextRefused)) << o.said.toStdString();
        EXPECT_EQ(stored(), before);
    }
    // The same texts without it are stored.
    EXPECT_TRUE(voucher(QStringLiteral("Cheque 4512")).saved);
    EXPECT_TRUE(ledger(QStringLiteral("Mehta Stores"), QStringLiteral("12, Mall Road")).saved);
}

} // namespace
} // namespace korvana::testing
