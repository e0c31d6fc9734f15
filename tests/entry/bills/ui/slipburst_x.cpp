// A slip typed into a figure box on a real X server by its own keyboard
// (XTest), under the test window manager, with the keys meant for the boxes
// after it typed straight on without looking, and the program's real
// question after a refusal answered by that keyboard:
// - the item form at 80 ms a key ("1,5" Alt+R "50" Alt+Y "Taxable" Alt+A
//   "VAT 5%" Alt+T "40" Alt+S), the same with the program held up 700 ms just
//   after the refusal, and at 700 ms a key ("1,5" Alt+R "50" Alt+S);
// - a two-line sale at 80 ms (sugar "1,5" at 52.5, mustard oil 2 at 61);
// - a journal at 80 ms (Debit "1,5" Enter, Cash, Credit 1.5, Alt+S);
// - a ledger's opening "1o0" Tab Alt+S.
// Nothing is stored until the question about the refusal is answered Yes,
// and then exactly what the boxes showed; the keys typed ahead of the
// question (a "y" and Enter among them) never answer it. A figure retyped
// by someone who has read the refusal, 0.3 s, 0.6 s or 1.5 s after it, is
// stored once Yes is answered. A journal typed with no slip is stored and
// never asked about. Only a hand that has stopped answers the question: the
// next item's name and its Alt+Y typed on through it never do, a y after a
// 0.6 s pause does; and a marked form keeps its mark while the main window
// is minimized and brought back.
//
// A program of its own, run on an Xvfb of its own by the bill window tests
// (SlipsTypedOnX); it skips its tests elsewhere than X.
#include "billroad_fixture.h"

#include "masters/accounts/ui/frmledger.h"
#include "masters/inventory/ui/inventorywindows.h"
#include "platform/ui/messageboxes.h"
#include "platform/ui/refusalmarks.h"
#include "support/ui/keysonx.h"

#include <QGuiApplication>
#include <QThread>
#include <X11/keysym.h>
#include <chrono>
#include <thread>

using namespace korvana;
using namespace korvana::testing;

namespace {

XKeys alt(char letter) { return XKeys().key(static_cast<unsigned char>(letter), false, true); }

// The keys a person types after the question came up without looking at
// it: none of them may answer it.
const XKeys kTypedAhead = XKeys().text("y").enter();

// How long a person takes to read the question before answering it: more
// than the program's reaction time (linerefusal.h).
constexpr int kReadMs = 900;

class SlipsOnX : public BillRoad {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "typed on a real X server only";
        BillRoad::SetUp();
        stopModalWatchdog(); // each window is left below, at a limit of its own
        messages.reset();    // the real question, answered by the X server's keyboard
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
        asker.setInterval(2);
        QObject::connect(&asker, &QTimer::timeout, [this] { answerWhenAsked(); });
        asker.start();
    }
    void TearDown() override
    {
        asker.stop();
        SetMainWindow(window.get());
        main.reset();
        BillRoad::TearDown();
    }

    // Types `keys` on the X server's keyboard `msApart` milliseconds apart
    // and waits until the program has handled every one.
    static void typeOnX(const XKeys& keys, int msApart)
    {
        KeysFromServer fromServer;
        XTyping typing(keys, msApart);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fromServer.events >= EventsOf(keys) && KeysAllHandled(); }, kXWaitLimitMs))
            << "keys lost on their way";
        settle();
    }

    // Runs `road` in the window of class T that `open` shows, once the X
    // server's focus is on it; a window the road leaves open is closed, as a
    // failure.
    template <class T> void inWindow(const std::function<void(T*)>& road, const std::function<void()>& open)
    {
        bool ran = false;
        whenModal<T>([&](T* w) {
            ran = true;
            EXPECT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == w->winId(); }, kXWaitLimitMs))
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

    // How the next question after a refusal is answered: `look` sees the
    // window it stands over once every key typed ahead has come to it, then
    // the answer's key is typed on the X keyboard once it has been read.
    struct Answer {
        unsigned long key; // an X key symbol: 'y', XK_Return
        std::function<void(QMessageBox*)> look;
        int readMs = kReadMs; // how long the hand stops once the question is on screen
    };
    void whenAsked(Answer a) { answers.push_back(std::move(a)); }

    void answerWhenAsked()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered || !box->text().contains(QStringLiteral("was refused")))
            return;
        answered = box;
        ++asked;
        QPointer<QMessageBox> q = box;
        if (answers.empty()) {
            ADD_FAILURE() << "asked unexpectedly: " << box->text().toStdString();
            box->button(QMessageBox::No)->click();
            return;
        }
        const Answer a = answers.front();
        answers.pop_front();
        // Every key typed so far has come, and none answered it.
        EXPECT_TRUE(QTest::qWaitFor([] { return KeysAllHandled(); }, kXWaitLimitMs));
        settle();
        EXPECT_TRUE(q && q->isVisible()) << "answered by a key typed ahead of it";
        if (!q)
            return;
        EXPECT_EQ(q->defaultButton(), q->button(QMessageBox::No));
        if (a.look)
            a.look(q);
        screenshot(q, QStringLiteral("slip-question-%1").arg(asked));
        // Read once it is on screen (a busy desktop may show it late).
        EXPECT_TRUE(QTest::qWaitFor([q] { return !q || q->property(kOnScreenSince).isValid(); }, kXWaitLimitMs));
        QTest::qWait(a.readMs);
        TypeOnXKeyboard({a.key});
        EXPECT_TRUE(QTest::qWaitFor([q] { return !q || !q->isVisible(); }, kXWaitLimitMs)) << "the answer's key went nowhere";
    }

    // Holds the program up `ms` milliseconds as soon as a refusal is said:
    // the keys typed meanwhile come to it in one batch afterwards.
    void holdUpAfterTheRefusal(int ms)
    {
        holdUp = ms;
        QObject::connect(&holdWatch, &QTimer::timeout, [this] {
            if (holdUp > 0 && Messages::messageLine().contains(QStringLiteral("no amount"))) {
                QThread::msleep(ulong(std::exchange(holdUp, 0)));
            }
        });
        holdWatch.start(1);
    }

    static QString line() { return Messages::messageLine(); }
    QStringList itemRows(const QString& name) const
    {
        return rowsOf(db(), QStringLiteral("SELECT OpeningStock, Price, ItemType, Tax, OpenStockPrice FROM Item WHERE Name = '%1'")
                                .arg(name));
    }
    // What the item form's boxes show, as the item's row stores them.
    QString shownInItemForm(QDialog* d) const
    {
        const auto money = [](const QString& text) {
            return QString::number(std::llround(text.toDouble() * 10000));
        };
        const auto* type = d->findChild<QComboBox*>(QStringLiteral("cmbItemType"));
        const auto* tax = d->findChild<QComboBox*>(QStringLiteral("cmbTax"));
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(QString::number(d->findChild<QLineEdit*>(QStringLiteral("txtOpenStock"))->text().toDouble()),
                 money(d->findChild<QLineEdit*>(QStringLiteral("txtPrice"))->text()), type->currentData().toString(),
                 tax->currentData().toString(),
                 money(d->findChild<QLineEdit*>(QStringLiteral("txtOpnStockPrice"))->text()));
    }

    std::unique_ptr<frmMain> main;
    QTimer asker;
    std::deque<Answer> answers;
    QPointer<QMessageBox> answered;
    int asked = 0;
    QTimer holdWatch;
    int holdUp = 0;
};

// The item's name, group and unit, then Opening Stock.
XKeys toOpeningStock(const std::string& name)
{
    return XKeys().text(name).then(alt('g')).text("ge").then(alt('u')).text("Kg").then(alt('o'));
}

// ----------------------------------------------------------- the item form

struct Pace {
    const char* name;
    int msApart;
    int heldUpMs; // the program held up just after the refusal
};

class ItemSlipsOnX : public SlipsOnX, public ::testing::WithParamInterface<Pace> {};

// "1,5" for 1.5 in Opening Stock and every field after it typed straight
// on: asked about at the save, nothing stored; answered No (Enter), the user
// is back at the stock, "50" selected; typed again, and answered Yes, the
// item is stored exactly as the boxes then show.
TEST_P(ItemSlipsOnX, TheItemFormStoresNothingTypedOnAfterASlipWithoutAYes)
{
    const Pace pace = GetParam();
    if (pace.heldUpMs)
        holdUpAfterTheRefusal(pace.heldUpMs);
    const QString name = QStringLiteral("Jeera %1").arg(QLatin1String(pace.name));
    QString shownAtYes;
    inWindow<QDialog>(
        [&](QDialog* d) {
            auto* stock = d->findChild<QLineEdit*>(QStringLiteral("txtOpenStock"));
            auto* rate = d->findChild<QLineEdit*>(QStringLiteral("txtPrice"));
            ASSERT_TRUE(stock && rate);
            whenAsked({XK_Return, [&](QMessageBox* q) {
                           EXPECT_TRUE(q->text().contains(QStringLiteral("Opn Stock: \"1,5\" was refused; it now holds 50")))
                               << q->text().toStdString();
                           EXPECT_EQ(stock->text(), QStringLiteral("50"));
                           EXPECT_EQ(itemRows(name), QStringList()) << "stored before the question was answered";
                           screenshot(d, QStringLiteral("slip-item-asked-%1").arg(QLatin1String(pace.name)));
                       }});
            typeOnX(toOpeningStock(name.toStdString())
                        .text("1,5")
                        .then(alt('r'))
                        .text("50")
                        .then(alt('y'))
                        .text("Taxable")
                        .then(alt('a'))
                        .text("VAT 5%")
                        .then(alt('t'))
                        .text("40")
                        .then(alt('s'))
                        .then(kTypedAhead),
                    pace.msApart);
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(itemRows(name), QStringList()) << "stored without a Yes";
            EXPECT_TRUE(stock->hasFocus()) << "No did not go back to the slip";
            EXPECT_EQ(stock->selectedText(), QStringLiteral("50"));
            // Read: typed again, and asked again at the save; Yes stores it.
            whenAsked({'y', [&](QMessageBox* q) {
                           EXPECT_TRUE(q->text().contains(QStringLiteral("it now holds 1.5"))) << q->text().toStdString();
                           shownAtYes = shownInItemForm(d);
                       }});
            typeOnX(XKeys().text("1.5").then(alt('r')).text("50").then(alt('s')), pace.msApart);
            EXPECT_EQ(asked, 2);
            EXPECT_EQ(line(), QStringLiteral("Item Created"));
            typeOnX(alt('x'), 0);
        },
        [&] { OpenWindow(Window::frmItem, main.get()); });
    EXPECT_EQ(itemRows(name), QStringList{shownAtYes});
    EXPECT_EQ(itemRows(name), QStringList{QStringLiteral("1.5|500000|2|%1|400000").arg(vatId)});
}

INSTANTIATE_TEST_SUITE_P(Typed, ItemSlipsOnX,
                         ::testing::Values(Pace{"80msAKey", 80, 0}, Pace{"80msAKeyHeldUp700ms", 80, 700}),
                         [](const ::testing::TestParamInfo<Pace>& p) { return std::string(p.param.name); });

// A slow typist, eyes on the paper, 700 ms a key: "1,5" Alt+R "50" Alt+S.
// Asked at the save; answered Yes, the item is stored exactly as the boxes
// show then: 50 in stock, no rate.
TEST_F(SlipsOnX, ASlowTypistsSlipIsStoredOnlyAsShownOnceTheQuestionIsAnsweredYes)
{
    QString shownAtYes;
    inWindow<QDialog>(
        [&](QDialog* d) {
            whenAsked({'y', [&](QMessageBox* q) {
                           EXPECT_TRUE(q->text().contains(QStringLiteral("Opn Stock: \"1,5\" was refused; it now holds 50")))
                               << q->text().toStdString();
                           EXPECT_EQ(itemRows(QStringLiteral("Ajwain")), QStringList());
                           shownAtYes = shownInItemForm(d);
                       }});
            typeOnX(toOpeningStock("Ajwain"), 60);
            typeOnX(XKeys().text("1,5").then(alt('r')).text("50").then(alt('s')), 700);
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(line(), QStringLiteral("Item Created"));
            typeOnX(alt('x'), 0);
        },
        [&] { OpenWindow(Window::frmItem, main.get()); });
    ASSERT_FALSE(shownAtYes.isEmpty());
    EXPECT_EQ(itemRows(QStringLiteral("Ajwain")), QStringList{shownAtYes});
    EXPECT_TRUE(shownAtYes.startsWith(QStringLiteral("50|0|"))) << shownAtYes.toStdString();
}

// Someone who reads the refusal and types the figure again 0.3 s, 0.6 s
// and 1.5 s after it: every key of it is taken, and 150 is stored once the
// question is answered Yes.
class RetypedOnX : public SlipsOnX, public ::testing::WithParamInterface<int> {};

TEST_P(RetypedOnX, AFigureRetypedOnceTheRefusalIsReadIsStoredAfterYes)
{
    const QString name = QStringLiteral("Saunf %1").arg(GetParam());
    inWindow<QDialog>(
        [&](QDialog* d) {
            auto* stock = d->findChild<QLineEdit*>(QStringLiteral("txtOpenStock"));
            typeOnX(toOpeningStock(name.toStdString()).text("1,5").then(alt('r')), 60);
            EXPECT_TRUE(line().startsWith(QStringLiteral("Opn Stock: \"1,5\" is no amount."))) << line().toStdString();
            QTest::qWait(GetParam());
            typeOnX(XKeys().text("150"), 60);
            EXPECT_EQ(stock->text(), QStringLiteral("150"));
            whenAsked({'y', [&](QMessageBox* q) {
                           EXPECT_TRUE(q->text().contains(QStringLiteral("Opn Stock: \"1,5\" was refused; it now holds 150")))
                               << q->text().toStdString();
                       }});
            typeOnX(alt('r').text("50").then(alt('s')), 60);
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(line(), QStringLiteral("Item Created"));
            typeOnX(alt('x'), 0);
        },
        [&] { OpenWindow(Window::frmItem, main.get()); });
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT OpeningStock, Price FROM Item WHERE Name = '%1'").arg(name)),
              QStringList{QStringLiteral("150|500000")});
}

INSTANTIATE_TEST_SUITE_P(After, RetypedOnX, ::testing::Values(300, 600, 1500),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "ms"; });

// ------------------------------------------------------------- the bills

// A line of a sale: from its item number, the item list, the quantity, the
// unit, the description, no free goods, the rate, the amount, VAT 5%.
XKeys saleLine(const char* item, const char* quantity, const char* rate)
{
    return XKeys()
        .enter()
        .text(item)
        .enter()
        .text(quantity)
        .enter()
        .enter()            // the unit
        .enter()            // the description, from the units in stock
        .enter()            // no free goods
        .text(rate).enter() // the rate
        .enter()            // the amount
        .text("v").enter()  // the tax list: VAT 5%
        .enter().enter()    // Add, Percentage
        .enter().enter()    // its value and amount
        .escape();          // no more taxes on the line
}

// A two-line sale at 80 ms a key, its first quantity "1,5": asked about at
// the save, nothing stored until Yes; then what the grid showed, each
// line's amount its quantity times its rate, to the paisa.
TEST_F(SlipsOnX, ATwoLineSaleTypedOnAfterASlipIsStoredOnlyAsTheGridShowsAfterYes)
{
    QStringList shownAtYes;
    inWindow<frmBill>(
        [&](frmBill* f) {
            whenAsked({'y', [&](QMessageBox* q) {
                           EXPECT_TRUE(q->text().contains(QStringLiteral("Qnty of Sugar: \"1,5\" was refused")))
                               << q->text().toStdString();
                           EXPECT_EQ(storedBill(BillKind::Sale, 811), 0) << "stored before the question was answered";
                           const BillGrid& g = f->controller().grid();
                           for (int r = 0; r < g.rows(); ++r)
                               if (g.kind(r) == ItemLine && !g.cell(r, BillCol::ItemNo).isEmpty())
                                   shownAtYes << QStringLiteral("%1|%2|%3").arg(g.cell(r, BillCol::ItemNo),
                                                                                 QString::number(g.cell(r, BillCol::Quantity).toDouble()),
                                                                                 QString::number(std::llround(g.cell(r, BillCol::Rate).toDouble() * 10000)));
                           screenshot(f, QStringLiteral("slip-sale-asked"));
                       }});
            typeOnX(XKeys()
                        .key('a', true)
                        .text("811")
                        .enter()
                        .enter() // the date
                        .text("anil")
                        .enter()
                        .enter() // the account
                        .then(saleLine("su", "1,5", "52.5"))
                        .then(saleLine("mu", "2", "61"))
                        .enter()
                        .escape() // the items end
                        .escape() // no bill tax
                        .text("two lines")
                        .enter()
                        .enter() // Save
                        .then(kTypedAhead),
                    80);
            EXPECT_EQ(asked, 1);
            typeOnX(alt('x'), 0);
        },
        [&] { main->menuEntry(QStringLiteral("Sale"))->trigger(); });
    const int tId = storedBill(BillKind::Sale, 811);
    ASSERT_GT(tId, 0) << "the sale answered Yes was not stored";
    ASSERT_FALSE(shownAtYes.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Item_No, Quantity, Rate FROM Consumption WHERE T_ID = ? ORDER BY SN"), tId), shownAtYes);
    // Each line's amount is its quantity times its rate, rounded to the paisa.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Consumption WHERE T_ID = ? AND Amount <> round(Quantity * Rate, -2)"), tId),
              QStringList{QStringLiteral("0")});
}

// A journal at 80 ms a key: Debit "1,5" Enter, Cash, Credit 1.5, Alt+S.
// Asked about at the save; answered No, nothing is stored.
TEST_F(SlipsOnX, AJournalTypedOnAfterASlipStoresNothingWithoutAYes)
{
    const auto journals = [] { return rowsOf(db(), QStringLiteral("SELECT count(*) FROM \"Transaction\" WHERE Trans_Type = 4")); };
    inWindow<QDialog>(
        [&](QDialog* v) {
            whenAsked({XK_Return, [&](QMessageBox* q) {
                           EXPECT_TRUE(q->text().contains(QStringLiteral("Debit of line 1: \"1,5\" was refused")))
                               << q->text().toStdString();
                           EXPECT_EQ(journals(), QStringList{QStringLiteral("0")});
                       }});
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
                        .text("1.5")
                        .then(alt('s'))
                        .then(kTypedAhead),
                    80);
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(journals(), QStringList{QStringLiteral("0")});
            screenshot(v, QStringLiteral("slip-journal-after-no"));
            typeOnX(XKeys().escape(), 0);
        },
        [&] { main->menuEntry(QStringLiteral("Journal"))->trigger(); });
    EXPECT_EQ(journals(), QStringList{QStringLiteral("0")});
}

// A journal typed with no slip, in one burst and at 80 ms a key: stored as
// typed, never asked about.
TEST_F(SlipsOnX, AJournalTypedWithNoSlipIsStoredAndNeverAsked)
{
    for (const int msApart : {0, 80}) {
        SCOPED_TRACE(msApart);
        inWindow<QDialog>(
            [&](QDialog*) {
                typeOnX(XKeys()
                            .enter()
                            .enter()
                            .enter()
                            .enter()
                            .text("anil")
                            .enter()
                            .text("clean")
                            .enter()
                            .text("12.5")
                            .enter()
                            .enter() // no credit: the line is taken
                            .text("cash")
                            .enter()
                            .enter() // its narration, kept
                            .enter() // no debit
                            .enter() // the credit proposed: the line is taken
                            .enter() // Save
                            .escape(),
                        msApart);
            },
            [&] { main->menuEntry(QStringLiteral("Journal"))->trigger(); });
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT L.Name, D.Debit, D.Credit FROM Ledger_detail D JOIN Ledger L USING (Ledger_ID)
                                             JOIN "Transaction" T USING (T_ID) WHERE T.Trans_Type = 4 ORDER BY T.T_ID, D.Debit DESC)")),
              (QStringList{QStringLiteral("Anil Traders|125000|0"), QStringLiteral("Cash|0|125000"),
                           QStringLiteral("Anil Traders|125000|0"), QStringLiteral("Cash|0|125000")}));
}

// ----------------------------------------------------------- the ledger

// A ledger's opening "1o0", a letter o for a zero, Tab, Alt+S: the letter is
// refused at its key, the figures go on; asked at the save, and answered
// Yes, the opening shown (10) is stored.
TEST_F(SlipsOnX, ALedgersOpeningTypedWithALetterIsStoredAsShownAfterYes)
{
    QString side;
    inWindow<QDialog>(
        [&](QDialog* d) {
            auto* opening = d->findChild<QLineEdit*>(QStringLiteral("txtOpenBal"));
            ASSERT_TRUE(opening);
            whenAsked({'y', [&](QMessageBox* q) {
                           EXPECT_TRUE(q->text().contains(QStringLiteral("Opening Balance: \"1o\" was refused; it now holds 10")))
                               << q->text().toStdString();
                           side = d->findChild<QComboBox*>(QStringLiteral("txtDrCr"))->currentText();
                           EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT count(*) FROM Ledger WHERE Name = 'Oswal Traders'")),
                                     QStringList{QStringLiteral("0")});
                       }});
            typeOnX(XKeys().text("Oswal Traders").then(alt('g')).text("sundry d").enter(), 60);
            opening->setFocus(Qt::TabFocusReason);
            typeOnX(XKeys().text("1o0").key(XK_Tab).then(alt('s')), 80);
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(line(), QStringLiteral("Ledger Created"));
            typeOnX(XKeys().escape(), 0);
        },
        [&] { ShowLedgerForm(main.get()); });
    // 10 on the side the window showed.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Debit, Credit FROM Ledger WHERE Name = 'Oswal Traders'")),
              QStringList{side == u"Dr" ? QStringLiteral("100000|0") : QStringLiteral("0|100000")});
}

// ------------------------------------- only a hand that has stopped answers

// A window manager runs on the X server: it names its own window on the root window.
bool windowManagerRuns()
{
    xcb_connection_t* c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, true, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, false, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool runs = p && xcb_get_property_value_length(p) > 0;
    std::free(p);
    std::free(atom);
    return runs;
}

struct Stall {
    const char* name;
    int ms; // before the next item's Alt+Y
};

class HandStopsOnX : public SlipsOnX, public ::testing::WithParamInterface<Stall> {};

// The item form, "1,5" in Opening Stock, then one stream at 80 ms a key:
// Alt+R "50" Alt+S Ctrl+N Alt+N and the next item's name, its y's coming
// 0.7 to 1.9 s after the save, then that item's Alt+Y (its Type box), at
// once or after a stall. No key of the stream, however late, answers the
// question; nothing is stored, and No goes back to the stock. Asked again at
// the next save, a person who stops 0.6 s and types y stores exactly what
// the question named.
TEST_P(HandStopsOnX, NoKeyTypedOnThroughTheQuestionAnswersItAndAYesAfterAPauseStoresWhatItNamed)
{
    const Stall stall = GetParam();
    const QString name = QStringLiteral("Hing %1").arg(QLatin1String(stall.name));
    QString shownAtYes;
    inWindow<QDialog>(
        [&](QDialog* d) {
            auto* stock = d->findChild<QLineEdit*>(QStringLiteral("txtOpenStock"));
            ASSERT_TRUE(stock);
            typeOnX(toOpeningStock(name.toStdString()).text("1,5"), 60);
            const XKeys stream =
                alt('r').text("50").then(alt('s')).key('n', true).then(alt('n')).text("moong yellow dry yummy");
            const XKeys nextType = alt('y');
            KeysFromServer fromServer;
            const auto allCame = [&] { return fromServer.events >= EventsOf(stream) + EventsOf(nextType) && KeysAllHandled(); };
            whenAsked({XK_Return, [&](QMessageBox* q) {
                           EXPECT_TRUE(QTest::qWaitFor(allCame, kXWaitLimitMs)) << "keys lost on their way";
                           settle();
                           EXPECT_TRUE(q->isVisible()) << "answered by a key typed on through it";
                           EXPECT_TRUE(q->text().contains(QStringLiteral("Opn Stock: \"1,5\" was refused; it now holds 50")))
                               << q->text().toStdString();
                           EXPECT_EQ(itemRows(name), QStringList()) << "stored before the question was answered";
                       }});
            {
                // The stall is made on the X server's clock: the stream's keys go
                // out at once, each made 80 ms after the one before.
                std::thread late([&] {
                    if (stall.ms == 0)
                        return;
                    std::this_thread::sleep_for(std::chrono::milliseconds(80 * int(stream.size()) + stall.ms));
                    XTyping typing(nextType, 0);
                });
                XTyping typing(stall.ms == 0 ? XKeys(stream).then(nextType) : stream, 80);
                EXPECT_TRUE(QTest::qWaitFor(allCame, kXWaitLimitMs)) << "keys lost on their way";
                late.join();
            }
            settle();
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(itemRows(name), QStringList()) << "stored without a Yes";
            EXPECT_TRUE(stock->hasFocus()) << "No did not go back to the slip";
            EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtName"))->text(), name)
                << "a key the question took reached the form after it";
            whenAsked({'y',
                       [&](QMessageBox* q) {
                           EXPECT_TRUE(q->text().contains(QStringLiteral("Opn Stock: \"1,5\" was refused; it now holds 50")))
                               << q->text().toStdString();
                           shownAtYes = shownInItemForm(d);
                       },
                       600});
            typeOnX(alt('s'), 0);
            EXPECT_EQ(asked, 2);
            EXPECT_EQ(line(), QStringLiteral("Item Created"));
            typeOnX(alt('x'), 0);
        },
        [&] { OpenWindow(Window::frmItem, main.get()); });
    ASSERT_FALSE(shownAtYes.isEmpty());
    EXPECT_EQ(itemRows(name), QStringList{shownAtYes});
    EXPECT_TRUE(shownAtYes.startsWith(QStringLiteral("50|0|"))) << shownAtYes.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Typed, HandStopsOnX, ::testing::Values(Stall{"AtOnce", 0}, Stall{"After700ms", 700}),
                         [](const ::testing::TestParamInfo<Stall>& p) { return std::string(p.param.name); });

// A marked item form, the main window minimized (by the window manager,
// with the form over it, where one runs) and brought back: the form keeps
// its mark, and Alt+S asks.
TEST_F(SlipsOnX, AMarkOutlivesTheMainWindowMinimizedAndBroughtBack)
{
    inWindow<QDialog>(
        [&](QDialog* d) {
            typeOnX(toOpeningStock("Elaichi").text("1,5").then(alt('r')).text("50"), 60);
            ASSERT_TRUE(RefusalsMarked(d));
            main->showMinimized();
            if (windowManagerRuns()) {
                EXPECT_TRUE(QTest::qWaitFor([d] { return d->isMinimized() && !d->windowHandle()->isExposed(); }, kXWaitLimitMs))
                    << "the form was not minimized with the main window";
            }
            EXPECT_TRUE(main->isMinimized());
            screenshot(main.get(), QStringLiteral("mark-minimized"));
            main->showNormal();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !d->isMinimized() && d->windowHandle()->isExposed() && XInputFocus() == d->winId(); }, kXWaitLimitMs))
                << "the form did not come back with the keyboard";
            whenAsked({XK_Return, [&](QMessageBox* q) {
                           EXPECT_TRUE(q->text().contains(QStringLiteral("Opn Stock: \"1,5\" was refused; it now holds 50")))
                               << q->text().toStdString();
                       }});
            typeOnX(alt('s'), 0);
            EXPECT_EQ(asked, 1) << "saved with no question";
            typeOnX(alt('x'), 0);
        },
        [&] { OpenWindow(Window::frmItem, main.get()); });
    EXPECT_EQ(itemRows(QStringLiteral("Elaichi")), QStringList());
}

} // namespace
