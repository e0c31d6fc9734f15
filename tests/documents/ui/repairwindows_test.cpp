// The repair desk's windows driven by keys, offscreen, with the stored rows
// checked afterwards: the request window, the service-request window, the
// two status windows, the request list and the request types.
#include "documents/repair_fixture.h"
#include "documents/repairforms.h"
#include "documents/ui/frmcr.h"
#include "documents/ui/frmcrdetail.h"
#include "documents/ui/frmcrmaster.h"
#include "documents/ui/frmcrstatus.h"
#include "documents/ui/frmsr.h"
#include "documents/ui/repairwindows.h"
#include "entry/vouchers/ui/voucher_windows.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeWidget>

namespace korvana::testing {
namespace {

// Joins the window harness with the readers of the stored rows, so one test can drive a window by
// keys and then compare what reached the database. Most tests hand withWindow two functions: the
// second opens the window, the first works in it while it is open.
class RepairWindows : public VoucherWindowTest, public RepairRows {
protected:
    void SetUp() override
    {
        VoucherWindowTest::SetUp();
        // OpenWindow can only find the repair windows once their openers are registered; TearDown
        // takes the same six off again, so no registration outlives the test that made it.
        RegisterRepairWindows();
        // The request list takes its two date boxes from this period, which is why its test
        // expects 1 April 2026 and 31 March 2027 there.
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
        fan = item(QStringLiteral("Table Fan"), QStringLiteral("Pcs"));
        mixer = item(QStringLiteral("Mixer"), QStringLiteral("Pcs"));
        refresh();
    }
    void TearDown() override
    {
        // Keep this list in step with the windows that RegisterRepairWindows covers. The openers
        // go before the base class tears down what it set up.
        for (Window w : {Window::frmCR, Window::frmSR, Window::frmCRStatusUpdate, Window::frmCRStatusDetail,
                         Window::frmCRDetail, Window::frmCRMaster})
            DetachWindowOpener(w);
        VoucherWindowTest::TearDown();
    }

    // Both helpers send keys to whatever holds the focus at that moment. The tests therefore check
    // the tab order as well: if a box moves in that order, the text lands in the wrong control and
    // a later check fails.
    static void tab() { QTest::keyClick(focusWidget(), Qt::Key_Tab); }
    static void type(const QString& text) { QTest::keyClicks(focusWidget(), text); }
    // Puts the focus on a control and presses Space, as on a focused button or check box.
    static void pressKey(QWidget* w, const char* name, Qt::Key key = Qt::Key_Space)
    {
        auto* c = child<QWidget>(w, name);
        c->setFocus();
        QTest::keyClick(c, key);
    }
    static void focusOn(QWidget* w, const char* name) { child<QWidget>(w, name)->setFocus(); }
    // Moves to a row of a list by a key and chooses it with Space, as a user does.
    static void choose(QAbstractItemView* list, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key decides the row: Home the first, End the last. In a table plain Home only moves
        // within the row, so callers there add Ctrl to reach the top.
        list->setFocus();
        QTest::keyClick(list, key, mods);
        QTest::keyClick(list, Qt::Key_Space);
        // An EXPECT records the failure and lets the test run on, so the steps after a failed
        // choice act on a wrong row or on none.
        EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex()));
    }
    static QString text(QWidget* w, const char* name) { return child<QLineEdit>(w, name)->text(); }
    static QString chosen(QWidget* w, const char* name) { return child<QComboBox>(w, name)->currentText(); }
    // The rows of a small list, cells joined by '|'.
    static QStringList rowsOf(QTreeWidget* list)
    {
        // Only top-level items are read, and an empty cell leaves nothing between its bars: a line
        // without a bill number reads "MX 9||Hums".
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(u'|');
        }
        return out;
    }
    // One line through the entry row of the request window: the item by its
    // number, then the other boxes in turn, and Save.
    static void addLine(frmCR* w, int itemNo, const QString& serial, const QString& bill, const QString& problem,
                        const QString& charges)
    {
        focusOn(w, "txtItemID");
        // Focus set by code does not select a line edit's old text as Tab does, and this box holds
        // "0" after a save. typeInto replaces the content, where plain typing could add to it.
        Ui::typeInto(child<QLineEdit>(w, "txtItemID"), QString::number(itemNo));
        tab(); // leaving the number chooses the item
        tab();
        type(serial);
        tab();
        type(bill);
        tab();
        type(problem);
        tab();
        type(charges);
        tab();
        // The tabs must have passed name, serial, bill, problem and charges to end here. A failed
        // ASSERT leaves only this helper, not the calling test, so the caller goes on without the
        // line.
        ASSERT_EQ(where(), QStringLiteral("cmdSave"));
        QTest::keyClick(focusWidget(), Qt::Key_Space);
    }
    // The request window's header: a type and a customer chosen by their first letters.
    static void header(frmCR* w, const QString& type, const QString& customer)
    {
        // An empty argument leaves its box untouched, which is how the refusal tests build a
        // request that lacks a type.
        if (!type.isEmpty()) {
            focusOn(w, "txtCRType");
            search(focusWidget(), type);
        }
        if (!customer.isEmpty()) {
            focusOn(w, "txtName");
            search(focusWidget(), customer);
        }
    }

    // Item ids given by the database in SetUp, so expected rows are built from them and not from
    // fixed numbers.
    int fan = 0, mixer = 0;
};

// ---------------------------------------------------------------- the request window

// The main path with the real message boxes, answered by keys.
TEST_F(RepairWindows, ARequestOfTwoLinesIsEnteredByKeys)
{
    // The scripted messages must go first, or they would answer in place of the real boxes this
    // test wants to see.
    messages.reset();
    RealMessageBoxes boxes;
    // One answer is queued for the one box expected, the refusal of the empty list near the end.
    // An unexpected box earlier would use it up, and the comparison of texts after the window
    // closes would show it.
    boxes.answer(Qt::Key_Return);
    withWindow<frmCR>(
        [&](frmCR* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("CR"));
            EXPECT_EQ(text(w, "txtCRID"), QStringLiteral("1"));
            EXPECT_FALSE(child<QLineEdit>(w, "txtCRID")->isEnabled());
            EXPECT_EQ(text(w, "txtItemIDNo"), QStringLiteral("1"));
            EXPECT_EQ(child<QDateEdit>(w, "txtDate")->date(), App().WorkingDate);
            EXPECT_EQ(chosen(w, "txtName"), QString());
            EXPECT_EQ(chosen(w, "txtCRType"), QString());
            auto* total = child<QLabel>(w, "lblTotalCharges");
            // Before any line is listed the label carries no figure at all; after a save empties
            // the list it reads "Rs. 0".
            EXPECT_EQ(total->text(), QStringLiteral("Total Expected Charges Rs."));
            EXPECT_EQ(where(), QStringLiteral("txtCRType"));

            search(focusWidget(), QStringLiteral("Rep"));
            EXPECT_EQ(chosen(w, "txtCRType"), QStringLiteral("Repair"));
            focusOn(w, "txtName");
            search(focusWidget(), QStringLiteral("Kap"));
            EXPECT_EQ(chosen(w, "txtName"), QStringLiteral("Kapoor & Sons"));
            tab();
            type(QStringLiteral("Two machines from the shop"));
            tab();
            // ASSERT and not EXPECT: with the focus elsewhere, all the typing below would go into
            // the wrong boxes.
            ASSERT_EQ(where(), QStringLiteral("txtItemID"));
            // The item by its number: leaving the box chooses it.
            type(QString::number(fan));
            tab();
            EXPECT_EQ(chosen(w, "txtItemName"), QStringLiteral("Table Fan"));
            EXPECT_EQ(where(), QStringLiteral("txtItemName"));
            tab();
            type(QStringLiteral("SN-1"));
            tab();
            type(QStringLiteral("B/77"));
            tab();
            type(QStringLiteral("No air"));
            tab();
            type(QStringLiteral("150"));
            tab();
            ASSERT_EQ(where(), QStringLiteral("cmdSave"));
            QTest::keyClick(focusWidget(), Qt::Key_Space);
            // The line is listed; the entry row is empty again with the next line id.
            EXPECT_EQ(text(w, "txtItemID"), QStringLiteral("0"));
            EXPECT_EQ(chosen(w, "txtItemName"), QString());
            EXPECT_EQ(text(w, "txtItemIDNo"), QStringLiteral("2"));
            EXPECT_EQ(total->text(), QStringLiteral("Total Expected Charges Rs. 150"));
            EXPECT_EQ(where(), QStringLiteral("txtItemID"));

            // The item by its name: the number follows.
            tab();
            search(focusWidget(), QStringLiteral("Mix"));
            EXPECT_EQ(text(w, "txtItemID"), QString::number(mixer));
            tab();
            type(QStringLiteral("MX 9"));
            // Two tabs in a row pass over the bill number, so this line is stored without one.
            tab();
            tab();
            type(QStringLiteral("Hums"));
            tab();
            type(QStringLiteral("99.5"));
            tab();
            QTest::keyClick(focusWidget(), Qt::Key_Space);
            // The total is the sum of the listed lines, 150 + 99.5, shown without padding zeros.
            EXPECT_EQ(total->text(), QStringLiteral("Total Expected Charges Rs. 249.5"));
            // The cells are line id, item id, item name, serial, bill, problem and charges.
            EXPECT_EQ(rowsOf(child<QTreeWidget>(w, "lvDetail")),
                      (QStringList{QStringLiteral("1|%1|Table Fan|SN-1|B/77|No air|150").arg(fan),
                                   QStringLiteral("2|%1|Mixer|MX 9||Hums|99.5").arg(mixer)}));
            Ui::screenshot(w, QStringLiteral("frmCR"));

            pressKey(w, "cmdSaveCR");
            // Ready for the next request of the same customer and type.
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(text(w, "txtCRID"), QStringLiteral("2"));
            EXPECT_EQ(child<QTreeWidget>(w, "lvDetail")->topLevelItemCount(), 0);
            EXPECT_EQ(total->text(), QStringLiteral("Total Expected Charges Rs. 0"));
            EXPECT_EQ(text(w, "txtItemIDNo"), QStringLiteral("3"));
            EXPECT_EQ(chosen(w, "txtName"), QStringLiteral("Kapoor & Sons"));
            EXPECT_EQ(chosen(w, "txtCRType"), QStringLiteral("Repair"));
            EXPECT_EQ(where(), QStringLiteral("txtItemID"));
            // Saving the empty list: a message box, answered by Enter.
            pressKey(w, "cmdSaveCR");
            EXPECT_TRUE(boxes.allAnswered());
            // The message box took the activation from the window; it has to be active again
            // before its focus can be checked.
            Ui::activate(w);
            EXPECT_EQ(where(), QStringLiteral("txtItemID"));
            press(w, Qt::Key_X, "cmdExit");
            EXPECT_FALSE(w->isVisible());
        },
        [] { ASSERT_TRUE(OpenWindow(Window::frmCR, nullptr, 0)); });
    // Exactly one text also shows that the save of the two good lines raised no message.
    EXPECT_EQ(boxes.texts, QStringList{kEnterItemDetailMessage});
    const QStringList made = repairTransactions();
    ASSERT_EQ(made.size(), 1);
    // The transaction id is the database's choice, so it is read from the stored row and then put
    // into the expected rows. It ties the request and the first status of each line to the same
    // transaction.
    const int t = made[0].section(u'|', 0, 0).toInt();
    EXPECT_EQ(made[0].section(u'|', 1), QStringLiteral("18|2026-08-14|2026-08-14"));
    EXPECT_EQ(requests(), QStringList{QStringLiteral("1|%1|1|%2|Two machines from the shop").arg(t).arg(kapoor)});
    EXPECT_EQ(crLines(), (QStringList{QStringLiteral("1|1|%1|SN-1|B/77|No air|150|0").arg(fan),
                                      QStringLiteral("2|1|%1|MX 9||Hums|99.5|0").arg(mixer)}));
    // The cells are line id, status code, notes and transaction. A new line starts with code 0,
    // which the status windows show as "In Office".
    EXPECT_EQ(statuses(), (QStringList{QStringLiteral("1|0||%1").arg(t), QStringLiteral("2|0||%1").arg(t)}));
}

TEST_F(RepairWindows, SaveCRRefusesWhatItCannotStore)
{
    // One refusal per entry: the keys that lead to it, the single message expected and the box
    // that must get the focus. Each runs in a window of its own.
    struct Case {
        const char* what;
        std::function<void()> before; // before the window opens
        std::function<void(frmCR*)> keys;
        QString message;
        const char* focus; // "" when it stays where it was
    };
    // The cases also fix the order of the checks. With nothing filled in, the customer is asked
    // for first; with a customer but neither lines nor type, the lines come next; the type is
    // asked for only once a line is listed. The case with the used-up numbers stays last, because
    // its row remains and leaves later windows without a request number.
    const Case cases[] = {
        {"no customer", {}, [](frmCR*) {}, kRepairSelectLedgerMessage, "txtName"},
        {"a customer, no lines", {}, [](frmCR* w) { header(w, {}, QStringLiteral("Kap")); }, kEnterItemDetailMessage,
         "txtItemID"},
        {"no type",
         {},
         [&](frmCR* w) {
             header(w, {}, QStringLiteral("Kap"));
             addLine(w, fan, QStringLiteral("S"), {}, QStringLiteral("P"), QStringLiteral("1"));
         },
         kSelectCRTypeMessage, "txtCRType"},
        {"an ID No listed twice",
         {},
         [&](frmCR* w) {
             header(w, QStringLiteral("Rep"), QStringLiteral("Kap"));
             addLine(w, fan, QStringLiteral("S"), {}, QStringLiteral("P"), QStringLiteral("1"));
             auto* list = child<QTreeWidget>(w, "lvDetail");
             choose(list, Qt::Key_Home);
             pressKey(w, "cmdModify");
             // This save writes row 1 and ends the change, but the entry row keeps its texts and
             // its ID No 1.
             pressKey(w, "cmdSave"); // the row changes
             pressKey(w, "cmdSave"); // and the same line is added again
             // The second save had no row to change, so it added one, and two rows now carry ID No
             // 1. The list accepts that; the refusal comes when the whole request is saved, with
             // the same message as for an empty list.
             EXPECT_EQ(list->topLevelItemCount(), 2);
         },
         kEnterItemDetailMessage, "txtItemID"},
        {"request numbers used up",
         [&] {
             // The request row needs a transaction to point to, so that is made first.
             const int t = transaction(TransTypeCode::CR);
             db().execute(QStringLiteral("INSERT INTO RR_CR (ID, T_ID) VALUES (32767, ?)"), {t});
         },
         [&](frmCR* w) {
             // 32767 is the largest signed 16-bit number. With it taken there is no next one, and
             // the box stays empty instead of wrapping round.
             EXPECT_EQ(text(w, "txtCRID"), QString());
             header(w, QStringLiteral("Rep"), QStringLiteral("Kap"));
             addLine(w, fan, QStringLiteral("S"), {}, QStringLiteral("P"), QStringLiteral("1"));
             focusOn(w, "txtDesc");
         },
         kEnterValidCRIDMessage, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty std::function tests as false; calling it would throw.
        if (c.before)
            c.before();
        // Taken after the preparation, so rows put in by the case itself count as already stored
        // and only a write by the window makes a difference.
        const QStringList stored = everything();
        // Assignment alone would build the new object while the old one still exists. The reset
        // makes sure that only one is alive at a time and that each case starts with no texts.
        messages.reset();
        messages = std::make_unique<ScriptedMessages>();
        withWindow<frmCR>(
            [&](frmCR* w) {
                c.keys(w);
                pressKey(w, "cmdSaveCR");
                EXPECT_EQ(messages->texts(), QStringList{c.message});
                // pressKey puts the focus on the button before pressing it, so a refusal that
                // moves nothing leaves it on cmdSaveCR.
                EXPECT_EQ(where(), *c.focus ? QString::fromLatin1(c.focus) : QStringLiteral("cmdSaveCR"));
                EXPECT_TRUE(w->isVisible());
            },
            [] { ShowCustomerRequest(nullptr); });
        EXPECT_EQ(everything(), stored);
    }
    // Charges that are no number never reach the list: the line's own save
    // refuses them, naming the box, and keeps the focus on it.
    const QStringList stored = everything();
    messages.reset();
    messages = std::make_unique<ScriptedMessages>();
    withWindow<frmCR>(
        [&](frmCR* w) {
            header(w, QStringLiteral("Rep"), QStringLiteral("Kap"));
            // A lone point can be typed into the box but is no number. addLine still reaches the
            // button, so the refusal comes from the save and not from leaving the box.
            addLine(w, fan, QStringLiteral("S"), {}, QStringLiteral("P"), QStringLiteral("."));
            EXPECT_EQ(messages->texts(), QStringList{NotAFigureMessage(QStringLiteral("Expected Charges"), QStringLiteral("."))});
            EXPECT_EQ(where(), QStringLiteral("txtExpCharge"));
            EXPECT_EQ(child<QTreeWidget>(w, "lvDetail")->topLevelItemCount(), 0);
        },
        [] { ShowCustomerRequest(nullptr); });
    EXPECT_EQ(everything(), stored);
}

TEST_F(RepairWindows, LineTextsAreKeptWithinTheirColumns)
{
    withWindow<frmCR>(
        [&](frmCR* w) {
            auto* bill = child<QLineEdit>(w, "txtBillNo");
            focusOn(w, "txtBillNo");
            type(QString(60, u'7'));
            EXPECT_EQ(bill->text(), QString(50, u'7')); // stopped at entry, never dropped at the save
            focusOn(w, "txtSrNo");
            // Serial numbers stop at 250 characters and bill numbers at 50, each cut while typing.
            type(QString(260, u's'));
            EXPECT_EQ(text(w, "txtSrNo").size(), 250);
            auto* problem = child<QPlainTextEdit>(w, "txtProblemDesc");
            problem->setFocus();
            // This box, unlike the two above, takes the text over its limit: all 251 characters go
            // in, and the line's save refuses them.
            type(QString(251, u'p'));
            pressKey(w, "cmdSave");
            EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Problem Description can hold at most 250 characters")});
            EXPECT_EQ(where(), QStringLiteral("txtProblemDesc"));
            EXPECT_EQ(child<QTreeWidget>(w, "lvDetail")->topLevelItemCount(), 0);
            // Removing one character leaves 250, which is accepted, so the limit itself is still
            // allowed.
            QTest::keyClick(problem, Qt::Key_Backspace);
            pressKey(w, "cmdSave");
            EXPECT_EQ(child<QTreeWidget>(w, "lvDetail")->topLevelItemCount(), 1);
        },
        [] { ShowCustomerRequest(nullptr); });
}

TEST_F(RepairWindows, ListedLinesAreChangedAndRemovedThroughTheEntryRow)
{
    withWindow<frmCR>(
        [&](frmCR* w) {
            auto* list = child<QTreeWidget>(w, "lvDetail");
            auto* total = child<QLabel>(w, "lblTotalCharges");
            // Modify and Remove without a chosen row do nothing.
            pressKey(w, "cmdModify");
            pressKey(w, "cmdRemove");
            addLine(w, fan, QStringLiteral("F-1"), QStringLiteral("B1"), QStringLiteral("Noise"), QStringLiteral("100"));
            addLine(w, mixer, QStringLiteral("M-2"), QString(), QStringLiteral("Hums"), QStringLiteral("50"));
            // Adding a line does not choose it, so Modify still has no row to work on, and the
            // entry row stays on the next new line, 3.
            pressKey(w, "cmdModify");
            EXPECT_EQ(list->topLevelItemCount(), 2);
            EXPECT_EQ(text(w, "txtItemIDNo"), QStringLiteral("3"));

            choose(list, Qt::Key_Home);
            pressKey(w, "cmdModify");
            EXPECT_EQ(text(w, "txtItemIDNo"), QStringLiteral("1"));
            EXPECT_EQ(chosen(w, "txtItemName"), QStringLiteral("Table Fan"));
            EXPECT_EQ(text(w, "txtBillNo"), QStringLiteral("B1"));
            Ui::typeInto(child<QLineEdit>(w, "txtBillNo"), QStringLiteral("B1/changed"));
            // After Modify the save writes back to the row it came from: the list still has two
            // rows and the id stays 1.
            pressKey(w, "cmdSave");
            EXPECT_EQ(rowsOf(list), (QStringList{QStringLiteral("1|%1|Table Fan|F-1|B1/changed|Noise|100").arg(fan),
                                                 QStringLiteral("2|%1|Mixer|M-2||Hums|50").arg(mixer)}));
            EXPECT_EQ(text(w, "txtBillNo"), QStringLiteral("B1/changed")); // the entry row keeps its texts

            choose(list, Qt::Key_End);
            pressKey(w, "cmdRemove");
            EXPECT_EQ(list->topLevelItemCount(), 1);
            EXPECT_EQ(total->text(), QStringLiteral("Total Expected Charges Rs. 100"));
            EXPECT_EQ(text(w, "txtBillNo"), QString());
            EXPECT_EQ(text(w, "txtItemIDNo"), QStringLiteral("2"));
        },
        [] { ShowCustomerRequest(nullptr); });
}

TEST_F(RepairWindows, ARequestThatCannotBeLoadedIsNotShown)
{
    bool shown = false;
    // Runs only if the window opens after all. It then closes it, so that a failure shows as a
    // failed check and not as a test waiting in a modal window.
    ui.whenModal<frmCR>([&](frmCR* w) {
        shown = true;
        w->reject();
    });
    ShowCustomerRequest(nullptr, true, 4242);
    EXPECT_FALSE(shown);
    EXPECT_EQ(messages->texts(), QStringList{kRepairErrorMessage});
}

// ---------------------------------------------------------------- service requests

TEST_F(RepairWindows, TickedLinesAreSentToTheVendor)
{
    store(request(QDate(2026, 8, 1), 1, kapoor, {},
                  {crLine(1, fan, QStringLiteral("F-1"), {}, QStringLiteral("Noise"), "0"),
                   crLine(2, mixer, QStringLiteral("M-2"), {}, {}, "0"), crLine(3, fan, QStringLiteral("F-3"), {}, {}, "0")}));
    withWindow<frmSR>(
        [&](frmSR* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("SR"));
            EXPECT_EQ(text(w, "txtSRID"), QStringLiteral("1"));
            EXPECT_FALSE(child<QLineEdit>(w, "txtSRID")->isEnabled());
            auto* list = child<QTreeWidget>(w, "lvDetail");
            EXPECT_EQ(rowsOf(list), (QStringList{QStringLiteral("1|Table Fan|F-1|"), QStringLiteral("2|Mixer|M-2|"),
                                                 QStringLiteral("3|Table Fan|F-3|")}));
            EXPECT_EQ(where(), QStringLiteral("txtName"));
            search(focusWidget(), QStringLiteral("Gup"));
            EXPECT_EQ(chosen(w, "txtName"), QStringLiteral("Gupta's Wholesale"));
            tab();
            type(QStringLiteral("Fans to the centre"));
            tab();
            ASSERT_EQ(where(), QStringLiteral("lvDetail"));
            // Home and End only move the current row. Space switches the tick of that row, and
            // ticks on other rows stay.
            QTest::keyClick(list, Qt::Key_Home);
            QTest::keyClick(list, Qt::Key_Space); // ticks line 1
            QTest::keyClick(list, Qt::Key_End);
            QTest::keyClick(list, Qt::Key_Space); // ticks line 3
            EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
            EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
            EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Checked);
            Ui::screenshot(w, QStringLiteral("frmSR"));
            tab();
            ASSERT_EQ(where(), QStringLiteral("cmdSave"));
            QTest::keyClick(focusWidget(), Qt::Key_Space);
            // Sent lines leave the list at once, and the unticked one stays for the next service
            // request. The vendor is kept, the description is not.
            EXPECT_EQ(rowsOf(list), QStringList{QStringLiteral("2|Mixer|M-2|")});
            EXPECT_EQ(text(w, "txtDesc"), QString());
            EXPECT_EQ(chosen(w, "txtName"), QStringLiteral("Gupta's Wholesale"));
            EXPECT_EQ(text(w, "txtSRID"), QStringLiteral("2"));
            EXPECT_EQ(where(), QStringLiteral("txtName"));
            pressKey(w, "cmdExit");
            EXPECT_FALSE(w->isVisible());
        },
        [] { ASSERT_TRUE(OpenWindow(Window::frmSR, nullptr)); });
    EXPECT_TRUE(messages->texts().isEmpty());
    const QStringList made = serviceRequests();
    ASSERT_EQ(made.size(), 1);
    const QString t = made[0].section(u'|', 1, 1);
    EXPECT_EQ(made[0], QStringLiteral("1|%1|%2|Fans to the centre").arg(t).arg(gupta));
    // Service lines point to the request through its transaction, not through the number shown in
    // the window.
    EXPECT_EQ(serviceLines(), (QStringList{QStringLiteral("1|%1|").arg(t), QStringLiteral("3|%1|").arg(t)}));
    // Sending a line sets its status to 1 and moves the status from the customer request's
    // transaction to that of the service request.
    EXPECT_EQ(statuses()[0], QStringLiteral("1|1||%1").arg(t));
    EXPECT_EQ(statuses()[2], QStringLiteral("3|1||%1").arg(t));
}

TEST_F(RepairWindows, AServiceRequestWithNothingListedIsRefused)
{
    withWindow<frmSR>(
        [&](frmSR* w) {
            pressKey(w, "cmdSave");
            // No vendor is chosen here either, yet the message is about the lines: an empty list
            // is reported first.
            EXPECT_EQ(messages->texts(), QStringList{kEnterItemDetailMessage});
            EXPECT_EQ(where(), QStringLiteral("txtName"));
        },
        [] { ShowServiceRequest(nullptr); });
    EXPECT_TRUE(serviceRequests().isEmpty());
}

// ---------------------------------------------------------------- statuses

TEST_F(RepairWindows, AStatusIsSetThenListedByStatus)
{
    store(request(QDate(2026, 8, 1), 1, kapoor, {},
                  {crLine(1, fan, QStringLiteral("F-1"), {}, {}, "0"), crLine(2, mixer, QStringLiteral("M-2"), {}, {}, "0")}));
    withWindow<frmCRStatusUpdate>(
        [&](frmCRStatusUpdate* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Update Status"));
            EXPECT_EQ(chosen(w, "txtStatus"), QString());
            EXPECT_EQ(where(), QStringLiteral("txtItemIDNo"));
            type(QStringLiteral("2"));
            pressKey(w, "cmdSave");
            EXPECT_EQ(messages->texts(), QStringList{kSelectStatusMessage});
            EXPECT_EQ(where(), QStringLiteral("txtStatus"));
            search(focusWidget(), QStringLiteral("Ret"));
            EXPECT_EQ(chosen(w, "txtStatus"), QStringLiteral("Returned"));
            tab();
            type(QStringLiteral("Owner's set, fixed"));
            Ui::screenshot(w, QStringLiteral("frmCRStatusUpdate"));
            tab();
            ASSERT_EQ(where(), QStringLiteral("cmdSave"));
            QTest::keyClick(focusWidget(), Qt::Key_Space);
            EXPECT_EQ(messages->texts().size(), 1); // saved without a word
            EXPECT_EQ(text(w, "txtItemIDNo"), QString());
            EXPECT_EQ(child<QPlainTextEdit>(w, "txtDesc")->toPlainText(), QString());
            // The status stays chosen while number and notes are emptied, so several lines can be
            // given the same status one after the other.
            EXPECT_EQ(chosen(w, "txtStatus"), QStringLiteral("Returned"));
            EXPECT_EQ(where(), QStringLiteral("txtItemIDNo"));
            // A line that does not exist.
            type(QStringLiteral("99"));
            pressKey(w, "cmdSave");
            // Only the start is compared, because the message may go on with details of the
            // failure. The number typed stays in its box to be corrected.
            EXPECT_TRUE(messages->texts().last().startsWith(kRepairErrorMessage));
            EXPECT_EQ(text(w, "txtItemIDNo"), QStringLiteral("99"));
            // The notes box keeps what its column holds.
            focusOn(w, "txtDesc");
            // Here the surplus is cut while typing, unlike the problem box of the request window,
            // which reports it at the save.
            type(QString(260, u'n'));
            EXPECT_EQ(child<QPlainTextEdit>(w, "txtDesc")->toPlainText(), QString(250, u'n'));
        },
        [] { ASSERT_TRUE(OpenWindow(Window::frmCRStatusUpdate, nullptr)); });
    // The apostrophe comes back as typed, so notes may contain quotes without harm to the stored
    // text. The transaction is left out of the comparison.
    EXPECT_EQ(statuses()[1].section(u'|', 0, 2), QStringLiteral("2|2|Owner's set, fixed"));

    withWindow<frmCRStatusDetail>(
        [&](frmCRStatusDetail* w) {
            // This window starts with a status chosen, where the update window starts with none.
            EXPECT_EQ(chosen(w, "txtStatus"), QStringLiteral("In Office"));
            auto* list = child<QTableView>(w, "lvDetail");
            pressKey(w, "cmdShow");
            EXPECT_EQ(Ui::allRowsShown(list), QStringList{QStringLiteral("1|Table Fan|F-1|")});
            focusOn(w, "txtStatus");
            search(focusWidget(), QStringLiteral("Ret"));
            pressKey(w, "cmdShow");
            EXPECT_EQ(Ui::allRowsShown(list), QStringList{QStringLiteral("2|Mixer|M-2|Owner's set, fixed")});
            QStringList heads;
            for (int c = 0; c < list->model()->columnCount(); ++c)
                heads << list->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(heads, (QStringList{QStringLiteral("ID"), QStringLiteral("Item"), QStringLiteral("Serial No"),
                                          QStringLiteral("Description")}));
            Ui::screenshot(w, QStringLiteral("frmCRStatusDetail"));
            focusOn(w, "txtStatus");
            QTest::keyClick(focusWidget(), Qt::Key_Up); // from "Returned" to "In Process"
            // No line has this status, so the rows of the previous search must disappear and not
            // stay behind.
            pressKey(w, "cmdShow");
            EXPECT_TRUE(Ui::allRowsShown(list).isEmpty());
        },
        [] { ASSERT_TRUE(OpenWindow(Window::frmCRStatusDetail, nullptr)); });
}

// ---------------------------------------------------------------- the request list

TEST_F(RepairWindows, TheRequestListOpensARequestForChangeAfterTheQuestion)
{
    // store returns the transaction id, which the checks at the end use to show that the change
    // kept the same transaction.
    const int a = store(request(QDate(2026, 8, 10), 1, kapoor, QStringLiteral("Fans"),
                                {crLine(1, fan, QStringLiteral("F-1"), QStringLiteral("B1"), QStringLiteral("Noise"), "100"),
                                 crLine(2, mixer, QStringLiteral("M-2"), QString(), QStringLiteral("Hums"), "50")}));
    store(request(QDate(2026, 8, 12), 2, gupta, QStringLiteral("Mixer"), {crLine(3, mixer, {}, {}, {}, "0")}));
    ASSERT_TRUE(modCR::UpdateCRLineStatus({CRLineStatusCode::Returned, QStringLiteral("Done"), 2, QDate(2026, 8, 13)}).saved);
    messages.reset();
    RealMessageBoxes boxes;
    boxes.answer(Qt::Key_Return);            // the question: Enter is No
    boxes.answer(Qt::Key_Y, Qt::AltModifier); // the question again: Yes
    // Each request gives one row with date, number, customer and description, followed by its
    // lines with an empty date cell. The bill number is not among the cells.
    const QStringList shown{QStringLiteral("10/08/26|1|Kapoor & Sons|Fans||"), QStringLiteral("|1|Table Fan|F-1|Noise|100"),
                            QStringLiteral("|2|Mixer|M-2|Hums|50"), QStringLiteral("12/08/26|2|Gupta's Wholesale|Mixer||"),
                            QStringLiteral("|3|Mixer|||0")};
    withWindow<frmCRDetail>(
        [&](frmCRDetail* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("CR Detail"));
            EXPECT_EQ(child<QDateEdit>(w, "txtDateFrom")->date(), QDate(2026, 4, 1));
            EXPECT_EQ(child<QDateEdit>(w, "txtDateTo")->date(), QDate(2027, 3, 31));
            auto* list = child<QTableView>(w, "lvDetail");
            EXPECT_EQ(list->model()->rowCount(), 0);
            pressKey(w, "cmdModify"); // nothing listed: nothing happens
            pressKey(w, "cmdShow");
            pressKey(w, "cmdModify"); // nothing chosen: nothing happens
            EXPECT_TRUE(boxes.texts.isEmpty());
            EXPECT_EQ(Ui::allRowsShown(list), shown);
            Ui::screenshot(w, QStringLiteral("frmCRDetail"));

            // The second line row of the first request; No leaves everything as it was.
            choose(list, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);
            pressKey(w, "cmdModify");
            // The box is answered from outside this function, so the test waits, up to a limit,
            // until its text has been recorded.
            EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 1; }, kWaitLimitMs));
            Ui::activate(w);

            // Yes opens the request it belongs to.
            ui.whenModal<frmCR>([&](frmCR* cr) {
                EXPECT_EQ(text(cr, "txtCRID"), QStringLiteral("1"));
                EXPECT_EQ(chosen(cr, "txtName"), QStringLiteral("Kapoor & Sons"));
                EXPECT_EQ(chosen(cr, "txtCRType"), QStringLiteral("Repair"));
                // A stored request shows its own date, not the working date that a new one gets.
                EXPECT_EQ(child<QDateEdit>(cr, "txtDate")->date(), QDate(2026, 8, 10));
                EXPECT_EQ(child<QLabel>(cr, "lblTotalCharges")->text(), QStringLiteral("Total Expected Charges Rs. 150"));
                EXPECT_EQ(text(cr, "txtItemIDNo"), QStringLiteral("4"));
                Ui::screenshot(cr, QStringLiteral("frmCR-Modify"));
                choose(child<QTreeWidget>(cr, "lvDetail"), Qt::Key_Home);
                pressKey(cr, "cmdModify");
                Ui::typeInto(child<QLineEdit>(cr, "txtBillNo"), QStringLiteral("B1/2"));
                pressKey(cr, "cmdSave");
                auto* date = child<QDateEdit>(cr, "txtDate");
                date->setFocus();
                date->setDate(QDate(2026, 8, 11));
                pressKey(cr, "cmdSaveCR");
                EXPECT_FALSE(cr->isVisible()); // a changed request's window closes
            });
            list->setFocus();
            // The row chosen before the first question is still current, so this asks about the
            // same request again.
            pressKey(w, "cmdModify");
            EXPECT_TRUE(boxes.allAnswered());
            // The list has read itself again without Show: the date is now the 11th. The line row
            // is unchanged because the new bill number is not a column.
            EXPECT_EQ(Ui::allRowsShown(list).mid(0, 2),
                      (QStringList{QStringLiteral("11/08/26|1|Kapoor & Sons|Fans||"), shown[1]}));
        },
        [] { ASSERT_TRUE(OpenWindow(Window::frmCRDetail, nullptr)); });
    EXPECT_EQ(boxes.texts, (QStringList{kModifyRequestQuestion, kModifyRequestQuestion}));
    EXPECT_EQ(requests()[0], QStringLiteral("1|%1|1|%2|Fans").arg(a).arg(kapoor));
    EXPECT_EQ(crLines()[0], QStringLiteral("1|1|%1|F-1|B1/2|Noise|100|0").arg(fan));
    // The returned line is back in the office.
    EXPECT_EQ(statuses()[1], QStringLiteral("2|0||%1").arg(a));
    // The first date follows the changed request, while the second keeps the 10th, the day it was
    // first stored under.
    EXPECT_EQ(repairTransactions()[0], QStringLiteral("%1|18|2026-08-11|2026-08-10").arg(a));
}

// ---------------------------------------------------------------- request types

TEST_F(RepairWindows, RequestTypesAreAddedInTheirList)
{
    withWindow<frmCRMaster>(
        [&](frmCRMaster* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("CR Master"));
            EXPECT_EQ(child<QLabel>(w, "DataGrid1Caption")->text(), QStringLiteral("CR Type"));
            auto* grid = child<QTableView>(w, "DataGrid1");
            EXPECT_EQ(Ui::rowsShown(grid), (QStringList{QStringLiteral("Repair"), QStringLiteral("Replacement")}));
            EXPECT_EQ(where(), QStringLiteral("txtName"));
            // An empty name: the focus stays in the box, nothing else.
            press(w, Qt::Key_S, "cmdSave");
            EXPECT_EQ(status(), QString());
            EXPECT_EQ(where(), QStringLiteral("txtName"));
            type(QStringLiteral("Owner's Warranty"));
            // Enter in the name box saves just as the button does.
            QTest::keyClick(focusWidget(), Qt::Key_Return);
            EXPECT_EQ(status(), QStringLiteral("CR Type Added"));
            EXPECT_EQ(text(w, "txtName"), QString());
            // Differs from the stored "Replacement" only in case, so names are compared without
            // regard to it.
            type(QStringLiteral("REPLACEMENT"));
            press(w, Qt::Key_S, "cmdSave");
            EXPECT_EQ(status(), QStringLiteral("Duplicate Entry"));
            // The refused name left no row, and the new one stands last: the list follows the
            // order of entry, not the alphabet.
            EXPECT_EQ(Ui::rowsShown(grid), (QStringList{QStringLiteral("Repair"), QStringLiteral("Replacement"),
                                                        QStringLiteral("Owner's Warranty")}));
            Ui::screenshot(w, QStringLiteral("frmCRMaster"));
            // The grid neither renames nor deletes.
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Home);
            QTest::keyClick(grid, Qt::Key_Delete);
            // A letter typed on a cell would start an edit if the grid allowed one.
            QTest::keyClick(grid, Qt::Key_X);
            EXPECT_EQ(Ui::rowsShown(grid).size(), 3);
            EXPECT_EQ(Ui::rowsShown(grid)[0], QStringLiteral("Repair"));
        },
        [] { ASSERT_TRUE(OpenWindow(Window::frmCRMaster, nullptr)); });
    EXPECT_EQ(status(), QString()); // closing empties the message line
    // This window reports its results, the duplicate included, on the message line and never in a
    // box.
    EXPECT_TRUE(messages->texts().isEmpty());
    // The new type got the next id after the two that were there. The request window reads the
    // types when it opens, so it must offer this one too.
    EXPECT_EQ(modCR::GetCRTypeName(3), QStringLiteral("Owner's Warranty"));
    // The request window offers it.
    withWindow<frmCR>(
        [&](frmCR* w) { EXPECT_GE(child<QComboBox>(w, "txtCRType")->findText(QStringLiteral("Owner's Warranty")), 0); },
        [] { ShowCustomerRequest(nullptr); });
}

} // namespace
} // namespace korvana::testing
