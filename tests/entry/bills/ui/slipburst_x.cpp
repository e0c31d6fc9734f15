// A slip typed into a figure box on a real X server by its own keyboard
// (XTest), under the test window manager, at 60 ms a key and in one burst,
// with the keys meant for the boxes after it typed straight on: "1,5" for
// 1.5 in the item form's Opening Stock (then Alt+R, the rate, Alt+S), in a
// sale's quantity cell (then the Enters of the cells after it, the rate and
// the rest of the bill to its Save), in a journal's Debit (then the next
// line's keys to its Save). Nothing is stored from them, the refusal is on
// the message line and the slip's text selected; typed again as a person
// does once the refusal is read, the document is stored exactly. A letter,
// a blank, a second point and a thirteenth figure are refused at their keys,
// saying why.
//
// The time a person takes to read a refusal is the program's own clock of
// it (linerefusal.h), which the window tests hold still: every key typed
// after a refusal was typed before it could be read until the test says it
// has been.
//
// A program of its own, run on an Xvfb of its own by the bill window tests
// (SlipsTypedOnX); it skips its tests elsewhere than X.
#include "billroad_fixture.h"

#include "masters/inventory/ui/inventorywindows.h"
#include "platform/ui/linerefusal.h"
#include "support/ui/keysonx.h"

#include <QGuiApplication>
#include <X11/keysym.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

XKeys alt(char letter) { return XKeys().key(static_cast<unsigned char>(letter), false, true); }

class SlipsOnX : public BillRoad, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "typed on a real X server only";
        BillRoad::SetUp();
        stopModalWatchdog(); // each window is left below, at a limit of its own
        RegisterInventoryWindows();
        AppState& a = App();
        a.UseBatchNumber = 0;
        a.PrintAfterVoucherEntry = 0;
        SetTipsAtStartup(false);
        main = std::make_unique<frmMain>();
        SetMainWindow(main.get()); // its message line says the refusals
        main->refreshMenuStates();
        activate(main.get());
        // The pointer away from every window: a key made while the X focus
        // is on no window goes to the window under the pointer.
        MoveXPointerTo(1360, 760);
    }
    void TearDown() override
    {
        SetMainWindow(window.get());
        main.reset();
        BillRoad::TearDown();
    }

    // 60 ms a key, or one burst.
    int msApart() const { return GetParam(); }

    // Types `keys` on the X server's keyboard and waits until the program
    // has handled every one.
    void typeOnX(const XKeys& keys) const
    {
        KeysFromServer fromServer;
        XTyping typing(keys, msApart());
        EXPECT_TRUE(QTest::qWaitFor([&] { return fromServer.events >= EventsOf(keys) && KeysAllHandled(); }, 30000))
            << "keys lost on their way";
        settle();
    }

    // Runs `road` in the window of class T that `open` shows, once the X
    // server's focus is on it (given late by the window manager); a window
    // the road leaves open is closed, as a failure.
    template <class T> void inWindow(const std::function<void(T*)>& road, const std::function<void()>& open)
    {
        bool ran = false;
        whenModal<T>([&](T* w) {
            ran = true;
            EXPECT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == w->winId(); }, 10000))
                << "the X server's focus never came to the window";
            road(w);
            settle();
            if (w->isVisible()) {
                ADD_FAILURE() << "the window was left open";
                w->reject();
            }
        });
        open();
        EXPECT_TRUE(ran);
    }

    static QString line() { return Messages::messageLine(); }

    std::unique_ptr<frmMain> main;
};

// Opening Stock "1,5", Alt+R and the rate, Alt+S; then a letter, a blank, a
// second point and a thirteenth figure in the rate.
TEST_P(SlipsOnX, TheItemFormStoresNoSlipAndTheItemRetypedOnceItIsRead)
{
    const QString name = msApart() ? QStringLiteral("Jeera") : QStringLiteral("Ajwain");
    inWindow<QDialog>(
        [&](QDialog* d) {
            auto* stock = d->findChild<QLineEdit*>(QStringLiteral("txtOpenStock"));
            auto* rate = d->findChild<QLineEdit*>(QStringLiteral("txtPrice"));
            ASSERT_TRUE(stock && rate);
            typeOnX(XKeys()
                        .text(name.toStdString())
                        .then(alt('g'))
                        .text("ge")
                        .then(alt('u'))
                        .text("Kg")
                        .then(alt('o'))
                        .text("1,5")
                        .then(alt('r'))
                        .text("50")
                        .then(alt('s')));
            EXPECT_EQ(stock->text(), QStringLiteral("1,5"));
            EXPECT_EQ(stock->selectedText(), QStringLiteral("1,5"));
            EXPECT_TRUE(stock->hasFocus());
            EXPECT_EQ(rate->text(), QString()) << "the rate typed on";
            EXPECT_TRUE(line().startsWith(QStringLiteral("Opn Stock: \"1,5\" is no amount."))) << line().toStdString();
            EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT count(*) FROM Item WHERE Name = '%1'").arg(name)),
                      QStringList{QStringLiteral("0")});
            screenshot(d, QStringLiteral("slip-item-%1").arg(msApart()));
            screenshot(main.get(), QStringLiteral("slip-item-messageline-%1").arg(msApart()));
            // Read: typed again over the slip.
            PassRefusalReadingTime();
            typeOnX(XKeys().text("1.5").then(alt('r')));
            ASSERT_TRUE(rate->hasFocus());
            // The rate: a letter, a blank, a second point, a thirteenth figure.
            const struct {
                const char* typed;
                const char* held;
                const char* why;
            } slips[] = {
                {"1e3", "1", "Rate takes figures only: \"e\" is left out."},
                {"5 5", "5", "Rate takes figures only: \" \" is left out."},
                {"1.5.0", "1.5", "Rate takes one decimal point."},
                {"9999999999999", "999999999999", "Rate takes figures up to 999,999,999,999.9999."},
            };
            for (const auto& s : slips) {
                SCOPED_TRACE(s.typed);
                PassRefusalReadingTime();
                rate->selectAll();
                typeOnX(XKeys().text(s.typed).then(alt('s')));
                EXPECT_EQ(rate->text(), QLatin1String(s.held));
                EXPECT_EQ(line(), QLatin1String(s.why));
                EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT count(*) FROM Item WHERE Name = '%1'").arg(name)),
                      QStringList{QStringLiteral("0")});
            }
            PassRefusalReadingTime();
            typeOnX(XKeys().text("50").then(alt('s')));
            EXPECT_EQ(line(), QStringLiteral("Item Created"));
            typeOnX(alt('x'));
        },
        [&] { OpenWindow(Window::frmItem, main.get()); });
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT OpeningStock, Price FROM Item WHERE Name = '%1'").arg(name)),
              QStringList{QStringLiteral("1.5|500000")});
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT P.Quantity, P.Amount FROM Production P JOIN Item I USING (Item_No) "
                                          "WHERE I.Name = '%1'")
                               .arg(name)),
              QStringList{QStringLiteral("1.5|750000")});
}

// A sale's line: sugar, its quantity "1,5", then the Enters of the unit,
// description and free goods, 10 for the rate and the rest of the bill to
// its Save and Exit, typed straight on.
TEST_P(SlipsOnX, ASalesQuantityCellStoresNoSlipAndTheBillRetypedOnceItIsRead)
{
    const int number = msApart() ? 801 : 802;
    const XKeys rest = XKeys()
                           .enter()             // the unit
                           .enter()             // the description, from the units in stock
                           .enter()             // no free goods
                           .text("10").enter()  // the rate
                           .enter()             // the amount
                           .text("v").enter()   // the tax list: VAT 5%
                           .enter().enter()     // Add, Percentage
                           .enter().enter()     // its value and amount
                           .escape()            // no more taxes on the line
                           .enter().escape()    // the items end
                           .escape()            // no bill tax
                           .text("slip").enter()
                           .enter(); // Save
    inWindow<frmBill>(
        [&](frmBill* f) {
            typeOnX(XKeys()
                        .key('a', true)
                        .text(std::to_string(number))
                        .enter()
                        .enter() // the date
                        .text("anil")
                        .enter()
                        .enter() // the account
                        .enter()
                        .text("su")
                        .enter() // the item list, sugar
                        .text("1,5")
                        .enter()
                        .then(rest)
                        .then(alt('x')));
            auto* cell = f->findChild<QLineEdit*>(QStringLiteral("Text1"));
            ASSERT_TRUE(cell);
            EXPECT_EQ(f->controller().CurCol(), BillCol::Quantity);
            EXPECT_EQ(cell->text(), QStringLiteral("1,5"));
            EXPECT_EQ(cell->selectedText(), QStringLiteral("1,5"));
            EXPECT_TRUE(cell->hasFocus());
            EXPECT_TRUE(line().startsWith(QStringLiteral("Qnty: \"1,5\" is no amount."))) << line().toStdString();
            EXPECT_EQ(storedBill(BillKind::Sale, number), 0) << "a bill saved from the keys typed on";
            screenshot(f, QStringLiteral("slip-sale-%1").arg(msApart()));
            PassRefusalReadingTime();
            typeOnX(XKeys().text("1.5").enter().then(rest).then(alt('x')));
        },
        [&] { main->menuEntry(QStringLiteral("Sale"))->trigger(); });
    const int tId = storedBill(BillKind::Sale, number);
    ASSERT_GT(tId, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Item_No, Quantity, Rate, Amount FROM Consumption WHERE T_ID = ?"), tId),
              QStringList{QStringLiteral("%1|1.5|100000|150000").arg(sugar)});
    EXPECT_EQ(rows(QStringLiteral(R"(SELECT Amount, "Desc" FROM Voucher WHERE T_ID = ?)"), tId),
              QStringList{QStringLiteral("157500|slip")});
}

// A journal: Anil's Debit "1,5", then the next line's keys (Cash, its
// narration, 500) and Save, typed straight on.
TEST_P(SlipsOnX, AJournalsDebitStoresNoSlipAndTheJournalRetypedOnceItIsRead)
{
    const XKeys nextLine = XKeys()
                               .enter()                // the credit, empty: the line is taken
                               .text("cash").enter()   // the next line's ledger
                               .enter()                // its narration, kept
                               .enter()                // no debit
                               .enter()                // the credit proposed: the line is taken
                               .enter();               // Save
    inWindow<QDialog>(
        [&](QDialog* v) {
            typeOnX(XKeys()
                        .enter()
                        .enter()
                        .enter()
                        .enter() // the number, type, date and interest date
                        .text("anil")
                        .enter()
                        .text("slip")
                        .enter()
                        .text("1,5")
                        .enter()
                        .text("cash")
                        .enter()
                        .enter()
                        .text("500")
                        .enter()
                        .enter());
            auto* debit = v->findChild<QLineEdit*>(QStringLiteral("txtDebit"));
            ASSERT_TRUE(debit);
            EXPECT_EQ(debit->text(), QStringLiteral("1,5"));
            EXPECT_EQ(debit->selectedText(), QStringLiteral("1,5"));
            EXPECT_TRUE(debit->hasFocus());
            EXPECT_TRUE(line().startsWith(QStringLiteral("Debit: \"1,5\" is no amount."))) << line().toStdString();
            EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT count(*) FROM \"Transaction\" WHERE Trans_Type = 4")),
                      QStringList{QStringLiteral("0")});
            screenshot(v, QStringLiteral("slip-journal-%1").arg(msApart()));
            PassRefusalReadingTime();
            typeOnX(XKeys().text("1.5").enter().then(nextLine).escape());
        },
        [&] { main->menuEntry(QStringLiteral("Journal"))->trigger(); });
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT L.Name, D.Debit, D.Credit, D.Description FROM Ledger_detail D
                                             JOIN Ledger L USING (Ledger_ID) JOIN "Transaction" T USING (T_ID)
                                             WHERE T.Trans_Type = 4 ORDER BY D.Debit DESC)")),
              (QStringList{QStringLiteral("Anil Traders|15000|0|slip"), QStringLiteral("Cash|0|15000|slip")}));
}

INSTANTIATE_TEST_SUITE_P(Typed, SlipsOnX, ::testing::Values(60, 0),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return p.param ? std::to_string(p.param) + "msAKey" : std::string("OneBurst");
                         });

} // namespace
