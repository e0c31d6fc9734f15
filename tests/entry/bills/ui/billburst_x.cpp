// Whole bills typed on a real X server by its own keyboard (XTest), from the
// main window's key for the bill to the bill's Save and Exit: twenty lines,
// each item picked from the item list and each line through its tax list
// (VAT 5%, the list left by Escape as a user leaves it). Typed in one burst
// (every key made before the program reads the first, as a scanner or a
// typist ahead of a busy machine makes them) and 5 ms a key, each bill
// stores what the same keys store typed one at a time, each key after the
// program has done with the one before: every line, tax row and ledger line
// to the paisa, and nothing is asked about a refusal.
//
// A program of its own, run on an Xvfb of its own by the bill window tests
// (BillsTypedOnX); it skips its tests elsewhere than X.
#include "billroad_fixture.h"

#include "support/ui/keysonx.h"

#include <QGuiApplication>
#include <X11/keysym.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

struct Line {
    const char* letters; // typed into the item list
    int quantity;
    const char* rate;
};

class BillsOnX : public BillRoad {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "typed on a real X server only";
        BillRoad::SetUp();
        // Each bill gets the time it needs; a bill whose keys were lost is
        // left below, at a limit of its own.
        stopModalWatchdog();
        // A company as it is made: free goods entered, no batches, an item's
        // taxes after it, bill taxes offered, no print after the save.
        AppState& a = App();
        a.UseBatchNumber = 0;
        a.EnableFreeItems = 1;
        a.PrintAfterVoucherEntry = 0;
        for (int i = 0; i < 20; ++i) {
            static const char* const rates[] = {"50.25", "51", "49.75", "52.5", "48"};
            lines.push_back({i % 2 ? "mu" : "su", i % 5 + 1, rates[i % 5]});
        }
    }

    // The keys of a whole bill from the main window: the bill's key, the
    // number, date, party and account, the lines, no bill tax, the
    // narration, Save, Exit.
    XKeys billKeys(BillKind kind, int number) const
    {
        XKeys k;
        k.key(kind == BillKind::Sale ? XK_F8 : XK_F9);
        k.key('a', true).text(std::to_string(number)).enter();
        k.enter(); // the date
        k.text(kind == BillKind::Sale ? "anil" : "gupt").enter();
        k.enter(); // the account; the first line's item number
        for (const Line& l : lines) {
            k.enter().text(l.letters).enter(); // the item list, the item
            k.text(std::to_string(l.quantity)).enter();
            k.enter(); // the unit
            k.enter(); // the description (a sale's from the units in stock)
            k.enter(); // no free goods
            k.text(l.rate).enter();
            k.enter(); // the amount
            k.text("v").enter(); // the tax list: VAT 5%
            k.enter().enter(); // Add, Percentage
            k.enter().enter(); // its value and amount as the tax gives them
            k.escape(); // no more taxes on the line
        }
        k.enter().escape(); // the items end
        k.escape();         // no bill tax
        k.text("twenty lines").enter();
        k.enter(); // Save
        k.key('x', false, true);
        return k;
    }

    void TearDown() override
    {
        main.reset();
        BillRoad::TearDown();
    }

    // The main window, with the X server's focus.
    void openMainWindow()
    {
        SetTipsAtStartup(false);
        main = std::make_unique<frmMain>();
        main->refreshMenuStates();
        activate(main.get());
        // The pointer away from every window of the program: a key the X
        // server makes while its focus is on no window goes to the window
        // under the pointer, and none is to reach the program that way.
        MoveXPointerTo(1360, 760);
    }

    // Types the bill from the main window, all keys `msApart` (-1: one at a
    // time, each once the program has done with the one before), and waits
    // until the bill form has closed.
    void typeBill(BillKind kind, int number, int msApart) { typeBills(billKeys(kind, number), msApart); }

    // Types `keys` (whole bills, one after another) from the main window, as
    // typeBill does, and waits until the last bill form has closed.
    void typeBills(const XKeys& keys, int msApart)
    {
        SCOPED_TRACE((msApart < 0 ? QStringLiteral("key by key") : QStringLiteral("%1 ms a key").arg(msApart)).toStdString());
        // The keys are made where the X server's focus is: on the main window
        // (given back to it after the bill before, late by a window manager).
        ASSERT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == main->winId(); }, kXWaitLimitMs))
            << "the X server's focus never came to the main window";
        // A bill whose keys were lost is left open: it is closed, and told.
        bool left = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] {
            while (QWidget* open = QApplication::activeModalWidget()) {
                left = true;
                open->close();
            }
        });
        limit.start(kXWaitLimitMs);
        KeysFromServer fromServer;
        if (msApart >= 0) {
            XTyping typing(keys, msApart);
            (void)QTest::qWaitFor([&] { return fromServer.events >= EventsOf(keys) && KeysAllHandled() &&
                                               !QApplication::activeModalWidget(); },
                                  kXWaitLimitMs);
        } else {
            // From a timer, which runs in whatever window the keys have opened.
            std::size_t next = 0;
            int quiet = 0;
            int expected = 0;
            QTimer pace;
            QObject::connect(&pace, &QTimer::timeout, [&] {
                // Done with the key before: it came, nothing waits, and the
                // work it queued has run (three turns of the event loop).
                if (fromServer.events < expected || !KeysAllHandled()) {
                    quiet = 0;
                    return;
                }
                if (++quiet < 3 || next == keys.size())
                    return;
                quiet = 0;
                expected += EventsOf(keys.list()[next]);
                TypeOnXKeyboard(keys.list()[next++]);
            });
            pace.start(2);
            (void)QTest::qWaitFor([&] { return next == keys.size() && quiet >= 3 && !QApplication::activeModalWidget(); },
                                  kXWaitLimitMs);
        }
        EXPECT_FALSE(left) << "the bill was left open, its keys lost";
        // No slip was typed: nothing is asked about one.
        for (const MessageRequest& r : Messages::log())
            EXPECT_FALSE(r.readFirst) << "asked about a refusal never made: " << r.text.toStdString();
        // A key made while the X server's focus was on no window of the program reached none.
        EXPECT_EQ(fromServer.events, msApart >= 0 ? EventsOf(keys) : fromServer.events) << "key events that never reached the program";
    }

    // Everything the bill stored but its numbers: the lines, the tax rows,
    // the bill's net and narration, the ledger lines.
    QStringList stored(BillKind kind, int number)
    {
        const int tId = storedBill(kind, number);
        if (tId <= 0)
            return {QStringLiteral("no bill %1 stored").arg(number)};
        const QString stock = Traits(kind).goodsOut ? QStringLiteral("Consumption") : QStringLiteral("Production");
        QStringList all;
        all << rows(QStringLiteral("SELECT 'line', SN, Item_No, Unit, Quantity, Free, Rate, Amount FROM %1 WHERE T_ID = ? ORDER BY SN")
                        .arg(stock),
                    tId);
        all << rows(QStringLiteral(R"(SELECT 'tax', SN, ID, Amount, Mode, Fixed, "Value" FROM Tax WHERE T_ID = ? ORDER BY SN, ID)"),
                    tId);
        all << rows(QStringLiteral(R"(SELECT 'bill tax', ID, Amount FROM OtherTax WHERE T_ID = ? ORDER BY ID)"), tId);
        all << rows(QStringLiteral(R"(SELECT 'bill', Amount, "Desc" FROM Voucher WHERE T_ID = ?)"), tId);
        all << rows(QStringLiteral("SELECT 'ledger', Ledger_ID, Debit, Credit FROM Ledger_detail WHERE T_ID = ? ORDER BY Ledger_ID"),
                    tId);
        return all;
    }

    // The same bill typed one key at a time, then three times in one burst
    // and three times 5 ms a key: each stores what the first stored.
    void typedAtAnySpeed(BillKind kind)
    {
        openMainWindow();
        typeBill(kind, 200, -1);
        const QStringList byKey = stored(kind, 200);
        const auto count = [&](const char* kind) {
            return std::count_if(byKey.begin(), byKey.end(), [&](const QString& r) { return r.startsWith(QLatin1String(kind)); });
        };
        ASSERT_EQ(count("line|"), 20) << byKey.join(u'\n').toStdString();
        ASSERT_EQ(count("tax|"), 20) << byKey.join(u'\n').toStdString();
        // 3,006.00 of goods and 150.28 of VAT, each line's tax to the paisa.
        EXPECT_TRUE(byKey.contains(QStringLiteral("bill|31562800|twenty lines")))
            << byKey.join(u'\n').toStdString();
        int number = 200;
        for (int msApart : {0, 0, 0, 5, 5, 5}) {
            typeBill(kind, ++number, msApart);
            EXPECT_EQ(stored(kind, number), byKey) << "bill " << number << ", " << msApart << " ms a key";
        }
    }

    std::vector<Line> lines;
    std::unique_ptr<frmMain> main;
};

TEST_F(BillsOnX, ASaleTypedAtAnySpeedStoresWhatItsKeysSay) { typedAtAnySpeed(BillKind::Sale); }

// The sale typed again and again at a typist's pace (a burst spread over
// seconds, as a scanner or a fast hand makes it, each key made wherever the X
// server's focus is at that moment while pick lists open and close under a
// window manager), alone and two sales back to back: each stores what the
// same keys store typed one at a time. A few runs here; KORVANA_BURST_RUNS=N
// runs N sales alone and (N+1)/2 pairs, for a longer check by hand (billburst_x
// on an X server with the test's window manager, beyond ctest's limits).
TEST_F(BillsOnX, ASaleTypedAgainAndAgainStoresWhatItsKeysSayEveryTime)
{
    const int runs = qEnvironmentVariableIsSet("KORVANA_BURST_RUNS") ? qEnvironmentVariableIntValue("KORVANA_BURST_RUNS") : 3;
    openMainWindow();
    typeBill(BillKind::Sale, 200, -1);
    const QStringList byKey = stored(BillKind::Sale, 200);
    ASSERT_TRUE(byKey.contains(QStringLiteral("bill|31562800|twenty lines"))) << byKey.join(u'\n').toStdString();
    static const int paces[] = {5, 12, 20}; // ms a key
    int number = 200;
    for (int i = 0; i < runs; ++i) {
        typeBill(BillKind::Sale, ++number, paces[i % 3]);
        EXPECT_EQ(stored(BillKind::Sale, number), byKey) << "bill " << number << " of " << runs << " alone";
    }
    for (int i = 0; i < (runs + 1) / 2; ++i) {
        typeBills(XKeys(billKeys(BillKind::Sale, number + 1)).then(billKeys(BillKind::Sale, number + 2)), paces[i % 2]);
        for (int n : {number + 1, number + 2})
            EXPECT_EQ(stored(BillKind::Sale, n), byKey) << "bill " << n << ", of a pair typed back to back";
        number += 2;
    }
}

TEST_F(BillsOnX, APurchaseTypedAtAnySpeedStoresWhatItsKeysSay) { typedAtAnySpeed(BillKind::Purchase); }

} // namespace
