// The ledger statement builder: every row kind of a party's statement to the
// paisa, each switch as a table of cases, the rows of the other accounts of a
// bill, and, for every ledger of a generated company, balances against plain
// SQL sums.
#include "statement_fixture.h"

#include "posting/balances.h"

#include <random>

namespace korvana::testing {
namespace {

const QString kNarration50 = StatementTest::kLongNarration.left(50);

// Kapoor's statement with every switch on: each line with the running
// balance from 1500.25 Dr, the bill rows under the lines of bills.
const QStringList kAllRows = {
    "2026-05-08|Sale||7|1120.6|0|2620.85",
    "-|Sharma Roadways LR-55|PB10-1234 two cartons|-|-|-|-",
    "-|Basmati Rice : Long grain B-17|10 + 2 * 50  500|-|-|-|-",
    "-|VAT 4%|20|-|-|-|-",
    "-|Moong Dal :  |2.5 * 200  500|-|-|-|-",
    "-|VAT 4%|20|-|-|-|-",
    "-|Freight|81|-|-|-|-",
    "-|RoundOff|-0.4|-|-|-|-",
    "2026-05-10|Purchase||3|0|835.2|1785.65",
    "-|Basmati Rice |20 * 40  800|-|-|-|-",
    "-|VAT 4%|32|-|-|-|-",
    "-|Surcharge|3.2|-|-|-|-",
    "2026-05-12|Sale Return||1|0|104|1681.65",
    "-| |PB10-9 |-|-|-|-",
    "-|Moong Dal |0.5 * 200  100|-|-|-|-",
    "-|VAT 4%|4|-|-|-|-",
    "2026-05-14|Purchase Return||1|40|0|1721.65",
    "-|Basmati Rice |1 * 40  40|-|-|-|-",
    "2026-05-16|Journal|-|2|-|25|1696.65",
    "2026-05-16|Receipt|" + kNarration50 + "|12|0|500|1196.65",
    "2026-05-18|Sale||8|50|0|1246.65",
    "-|Moong Dal :  |0.25 * 200  50|-|-|-|-",
    "2026-05-20|Journal||-|10|0|1256.65",
};

TEST_F(StatementTest, EveryRowKindUnderItsLineWithTheRunningBalance)
{
    const LedgerStatement s = statementOf(kapoor);
    EXPECT_EQ(s.opening, money("1500.25"));
    EXPECT_EQ(s.closing, money("1256.65"));
    EXPECT_EQ(statementRows(s), kAllRows);
    // Only line rows carry the document the window acts on.
    PagedTableModel m;
    m.setQuery(db(), s.rows, 50);
    EXPECT_EQ(m.value(0, u"T_ID").toInt(), sale);
    EXPECT_EQ(m.value(0, u"Trans_Type").toInt(), 1);
    EXPECT_TRUE(m.value(1, u"T_ID").isNull());
    EXPECT_TRUE(m.value(1, u"Trans_Type").isNull());
    EXPECT_EQ(m.value(22, u"T_ID").toInt(), noVoucher);
}

TEST_F(StatementTest, PagesEndingAnywhereUnderABillListTheSameRows)
{
    // The rows under a bill's line are read with the line: a page that ends
    // among them goes on with the next of them, also when it is read again.
    const LedgerStatement s = statementOf(kapoor);
    for (int pageRows = 1; pageRows <= 12; ++pageRows)
        EXPECT_EQ(statementRows(s, pageRows, 2), kAllRows) << pageRows;
    const LedgerStatement noTaxes = statementOf(kapoor, [] {
        StatementSwitches show;
        show.taxes = false;
        return show;
    }());
    const QStringList all = statementRows(noTaxes);
    for (int pageRows : {1, 2, 4})
        EXPECT_EQ(statementRows(noTaxes, pageRows, 2), all) << pageRows;
    // Read back from the end (Ctrl+End, then scrolled up): a page that starts
    // among a bill's rows takes the rest of them back with the line.
    for (int pageRows = 1; pageRows <= 12; ++pageRows) {
        EXPECT_EQ(statementRows(s, pageRows, 2, true), kAllRows) << pageRows;
        EXPECT_EQ(statementRows(noTaxes, pageRows, 2, true), all) << pageRows;
    }
}

TEST_F(StatementTest, EachSwitchAddsOrLeavesOutItsPart)
{
    auto with = [](std::function<void(StatementSwitches&)> change) {
        StatementSwitches s;
        change(s);
        return s;
    };
    const struct {
        const char* what;
        StatementSwitches show;
        int rows;                // of the whole statement
        QStringList saleBlock;   // the rows of the sale of 08-May-26
        QStringList other;       // further rows that must be there
    } cases[] = {
        {"voucher number off", with([](StatementSwitches& s) { s.voucherNumber = false; }), 23,
         {"2026-05-08|Sale||-|1120.6|0|2620.85", "-|Sharma Roadways LR-55|PB10-1234 two cartons|-|-|-|-",
          "-|Basmati Rice : Long grain B-17|10 + 2 * 50  500|-|-|-|-", "-|VAT 4%|20|-|-|-|-",
          "-|Moong Dal :  |2.5 * 200  500|-|-|-|-", "-|VAT 4%|20|-|-|-|-", "-|Freight|81|-|-|-|-", "-|RoundOff|-0.4|-|-|-|-"},
         {"2026-05-16|Receipt|" + kNarration50 + "|-|0|500|1196.65"}},
        {"narration off", with([](StatementSwitches& s) { s.narration = false; }), 23,
         QStringList{"2026-05-08|Sale|-|7|1120.6|0|2620.85"} + kAllRows.mid(1, 7),
         {"2026-05-16|Receipt|-|12|0|500|1196.65"}},
        {"transport off", with([](StatementSwitches& s) { s.transport = false; }), 21,
         {"2026-05-08|Sale||7|1120.6|0|2620.85", "-|Basmati Rice : Long grain B-17|10 + 2 * 50  500|-|-|-|-",
          "-|VAT 4%|20|-|-|-|-", "-|Moong Dal :  |2.5 * 200  500|-|-|-|-", "-|VAT 4%|20|-|-|-|-", "-|Freight|81|-|-|-|-",
          "-|RoundOff|-0.4|-|-|-|-"},
         {"2026-05-12|Sale Return||1|0|104|1681.65"}},
        // Without items no taxes, surcharge or rounding either; transport stays.
        {"items off", with([](StatementSwitches& s) { s.items = false; }), 10,
         {"2026-05-08|Sale||7|1120.6|0|2620.85", "-|Sharma Roadways LR-55|PB10-1234 two cartons|-|-|-|-"},
         {"2026-05-10|Purchase||3|0|835.2|1785.65", "-| |PB10-9 |-|-|-|-"}},
        {"batch off", with([](StatementSwitches& s) { s.batch = false; }), 23,
         {"2026-05-08|Sale||7|1120.6|0|2620.85", "-|Sharma Roadways LR-55|PB10-1234 two cartons|-|-|-|-",
          "-|Basmati Rice : Long grain|10 + 2 * 50  500|-|-|-|-", "-|VAT 4%|20|-|-|-|-",
          "-|Moong Dal : |2.5 * 200  500|-|-|-|-", "-|VAT 4%|20|-|-|-|-", "-|Freight|81|-|-|-|-", "-|RoundOff|-0.4|-|-|-|-"},
         {"-|Basmati Rice|20 * 40  800|-|-|-|-"}},
        {"free goods off", with([](StatementSwitches& s) { s.freeQuantity = false; }), 23,
         {"2026-05-08|Sale||7|1120.6|0|2620.85", "-|Sharma Roadways LR-55|PB10-1234 two cartons|-|-|-|-",
          "-|Basmati Rice : Long grain B-17|10 * 50  500|-|-|-|-", "-|VAT 4%|20|-|-|-|-",
          "-|Moong Dal :  |2.5 * 200  500|-|-|-|-", "-|VAT 4%|20|-|-|-|-", "-|Freight|81|-|-|-|-", "-|RoundOff|-0.4|-|-|-|-"},
         {}},
        // Taxes off: no item or bill taxes, but surcharge and rounding stay.
        {"taxes off", with([](StatementSwitches& s) { s.taxes = false; }), 18,
         {"2026-05-08|Sale||7|1120.6|0|2620.85", "-|Sharma Roadways LR-55|PB10-1234 two cartons|-|-|-|-",
          "-|Basmati Rice : Long grain B-17|10 + 2 * 50  500|-|-|-|-", "-|Moong Dal :  |2.5 * 200  500|-|-|-|-",
          "-|RoundOff|-0.4|-|-|-|-"},
         {"-|Surcharge|3.2|-|-|-|-"}},
        {"items off, taxes on", with([](StatementSwitches& s) { s.items = false; s.taxes = true; }), 10,
         {"2026-05-08|Sale||7|1120.6|0|2620.85", "-|Sharma Roadways LR-55|PB10-1234 two cartons|-|-|-|-"}, {}},
        {"everything off", with([](StatementSwitches& s) { s = {false, false, false, false, false, false, false}; }), 8,
         {"2026-05-08|Sale|-|-|1120.6|0|2620.85"}, {"2026-05-20|Journal|-|-|10|0|1256.65"}},
    };
    for (const auto& c : cases) {
        const QStringList rows = statementRows(statementOf(kapoor, c.show));
        EXPECT_EQ(rows.size(), c.rows) << c.what;
        EXPECT_EQ(rows.mid(0, int(c.saleBlock.size())), c.saleBlock) << c.what;
        for (const QString& r : c.other)
            EXPECT_TRUE(rows.contains(r)) << c.what << ": " << r.toStdString();
        // Whatever is shown, the balances run the same.
        EXPECT_TRUE(rows.last().endsWith(QLatin1String("|1256.65"))) << c.what;
    }
}

TEST_F(StatementTest, SwitchesAreTheCompanySettingsEachOnOnlyAtOne)
{
    const struct {
        std::int32_t value;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        App().ShowVNoInLedgerReport = App().ShowNarrationInLedgerReport = App().ShowTransportInLedgerReport = c.value;
        App().ShowItemInLedgerreport = App().ShowBatchInLedgerReport = App().ShowFreeInLedgerReport = c.value;
        App().ShowTaxInLedgerReport = c.value;
        const StatementSwitches s = StatementSwitches::FromSettings();
        for (bool b : {s.voucherNumber, s.narration, s.transport, s.items, s.batch, s.freeQuantity, s.taxes})
            EXPECT_EQ(b, c.on) << c.value;
    }
}

TEST_F(StatementTest, OtherAccountsOfABillShowTheSameBillRows)
{
    // The tax ledger's statement: the sale's bill rows under its line, the
    // purchase's and the return's under theirs.
    const QStringList rows = statementRows(statementOf(vat));
    EXPECT_EQ(rows.mid(0, 8), (QStringList{"2026-05-08|Sale||7|0|40|-40"}) + kAllRows.mid(1, 7));
    EXPECT_EQ(rows[8], QStringLiteral("2026-05-10|Purchase||3|32|0|-8"));
    EXPECT_EQ(rows.size(), 16);
    // A bill with two lines on one ledger lists its rows under each.
    line(kapoor, sale, {}, money("20.60"));
    refresh();
    const QStringList twice = statementRows(statementOf(kapoor, {}, QDate(2026, 5, 8), QDate(2026, 5, 8)));
    ASSERT_EQ(twice.size(), 16);
    EXPECT_EQ(twice[0], QStringLiteral("2026-05-08|Sale||7|1120.6|0|2620.85"));
    EXPECT_EQ(twice[8], QStringLiteral("2026-05-08|Sale||7|0|20.6|2600.25"));
    EXPECT_EQ(twice.mid(9), kAllRows.mid(1, 7));
}

TEST_F(StatementTest, RangesWithoutLinesAndTheOpeningEntry)
{
    const struct {
        const char* what;
        int ledger;
        QDate from, to;
        int rows;
        const char* opening;
        const char* closing;
    } cases[] = {
        {"one day", kapoor, QDate(2026, 5, 16), QDate(2026, 5, 16), 2, "1721.65", "1196.65"},
        {"before any document", kapoor, QDate(2026, 4, 1), QDate(2026, 5, 7), 0, "1500.25", "1500.25"},
        {"from after to", kapoor, QDate(2026, 6, 1), QDate(2026, 5, 1), 0, "1256.65", "1500.25"},
        {"only its opening entry", gupta, QDate(2026, 4, 1), QDate(2027, 3, 31), 0, "-800", "-800"},
        {"no line at all", surcharge, QDate(2026, 4, 1), QDate(2026, 5, 9), 0, "0", "0"},
        // The opening entry is dated 1901: a range that holds it lists it.
        {"from the opening entry's day", gupta, QDate(1901, 1, 1), QDate(1901, 1, 1), 1, "0", "-800"},
    };
    for (const auto& c : cases) {
        const LedgerStatement s = statementOf(c.ledger, {}, c.from, c.to);
        const QStringList rows = statementRows(s);
        EXPECT_EQ(rows.size(), c.rows) << c.what;
        EXPECT_EQ(s.opening.toPlainString(), QLatin1String(c.opening)) << c.what;
        EXPECT_EQ(s.closing.toPlainString(), QLatin1String(c.closing)) << c.what;
        if (!rows.isEmpty()) {
            EXPECT_EQ(rows.last().section(u'|', -1), QLatin1String(c.closing)) << c.what;
        }
    }
}

TEST_F(StatementTest, ItemTextsAreCutAtFiftyCharactersAndNumbersWrittenPlain)
{
    // A sale item whose name and description fill 50 characters loses its batch name.
    db().execute(QStringLiteral("UPDATE Consumption SET Description = ? WHERE T_ID = ? AND SN = 1"),
                 {QStringLiteral("x").repeated(40), sale});
    db().execute(QStringLiteral("UPDATE Consumption SET Quantity = 1234567.125, Free = -3, Rate = 1234567890123, Amount = -5 "
                                "WHERE T_ID = ? AND SN = 2"),
                 {sale});
    refresh();
    const QStringList rows = statementRows(statementOf(kapoor, {}, QDate(2026, 5, 8), QDate(2026, 5, 8)));
    ASSERT_GE(rows.size(), 5);
    EXPECT_EQ(rows[2].section(u'|', 1, 1), (QStringLiteral("Basmati Rice : ") + QStringLiteral("x").repeated(40)).left(50));
    EXPECT_EQ(rows[4].section(u'|', 2, 2), QStringLiteral("1234567.125 + -3 * 123456789.0123  -0.0005"));
}

// A generated company: documents of every voucher kind and bills on random
// ledgers and days, some without a voucher row, some before the period.
class GeneratedBooks : public StatementTest {};

TEST_F(GeneratedBooks, EveryLedgersBalancesEqualPlainSums)
{
    std::mt19937 rng(25);
    QList<int> ledgers{1, 2, 3, kapoor, gupta, vat, freight, roundOff, surcharge};
    for (int i = 0; i < 8; ++i)
        ledgers << ledger(QStringLiteral("Party's %1").arg(i), i % 2 ? QStringLiteral("Sundry Creditors") : QStringLiteral("Sundry Debtors"),
                          Currency::fromPaise(qint64(rng() % 90000)));
    const int types[] = {1, 2, 3, 4, 5, 9, 10, 11, 12, 14, 15};
    for (int d = 0; d < 400; ++d) {
        const QDate day = QDate(2026, 1, 1).addDays(int(rng() % 500));
        const int type = types[rng() % std::size(types)];
        const int t = transaction(type, day);
        if (rng() % 10) {
            EXPECT_TRUE(modAccount::AddVoucherRow(QString(), t, {}, int(rng() % 50)));
        }
        const int n = 2 + int(rng() % 3);
        Currency total;
        for (int k = 0; k + 1 < n; ++k) {
            const Currency a = Currency::fromPaise(qint64(rng() % 200000) - 20000);
            total += a;
            line(ledgers[int(rng() % ledgers.size())], t, a, {});
        }
        line(ledgers[int(rng() % ledgers.size())], t, {}, total);
        if (type == 1 || type == 5)
            stock(type == 1 ? "Consumption" : "Production", t, rice, QString(), 1, 0, money("1"), money("1"), 1, -1);
    }
    refresh();
    for (int id : ledgers) {
        for (const QDate& from : {QDate(2026, 4, 1), QDate(2026, 9, 17)}) {
            const QDate to(2027, 3, 31);
            const LedgerStatement s = statementOf(id, {}, from, to);
            const qint64 before = value(QStringLiteral(R"(SELECT ifnull(sum(ifnull(Debit, 0) - ifnull(Credit, 0)), 0) FROM Ledger_detail LD
                JOIN "Transaction" T USING (T_ID) WHERE LD.Ledger_ID = ? AND T.Date1 < ?)"), {id, from}).toLongLong();
            const qint64 upTo = value(QStringLiteral(R"(SELECT ifnull(sum(ifnull(Debit, 0) - ifnull(Credit, 0)), 0) FROM Ledger_detail LD
                JOIN "Transaction" T USING (T_ID) WHERE LD.Ledger_ID = ? AND T.Date1 <= ?)"), {id, to}).toLongLong();
            const qint64 lines = value(QStringLiteral(R"(SELECT count(*) FROM Ledger_detail LD JOIN "Transaction" T USING (T_ID)
                WHERE LD.Ledger_ID = ? AND T.Date1 BETWEEN ? AND ?)"), {id, from, to}).toLongLong();
            EXPECT_EQ(s.opening.raw(), before) << id;
            EXPECT_EQ(s.closing.raw(), upTo) << id;
            PagedTableModel m;
            m.setQuery(db(), s.rows, 13);
            while (m.canFetchMore({}))
                m.fetchMore({});
            int lineRows = 0;
            QVariant last;
            for (int r = 0; r < m.rowCount(); ++r) {
                if (!m.value(r, u"Trans_Type").isNull()) {
                    ++lineRows;
                    last = m.value(r, u"Balance");
                }
            }
            EXPECT_EQ(lineRows, lines) << id;
            EXPECT_EQ(last.isNull() ? s.opening : last.value<Currency>(), s.closing) << id;
        }
    }
}

} // namespace
} // namespace korvana::testing
