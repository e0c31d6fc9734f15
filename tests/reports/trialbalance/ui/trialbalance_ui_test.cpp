// The trial balance window driven by keys, offscreen, on the fixture
// company: its opening state, the group list and Print enabled and disabled,
// OK with heading rows bold and the totals, Menu > Account Detail and back,
// bad dates, a failed build, and Print to PDF in each mode (pdftotext).
#include "reports/trialbalance/trialbalance_fixture.h"

#include "platform/db/pagedmodel.h"
#include "reports/ledgers/ui/frmaccountdetail.h"
#include "reports/trialbalance/ui/frmtrialbalance.h"
#include "reports/trialbalance/ui/trialbalancewindows.h"
#include "core/windowcatalogue.h"
#include "support/ui/windows.h"
#include "support/refusals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace korvana::testing {
namespace {

// Each test gets a fresh frmTrialBalance on the fixture company, presses its keys and reads back
// what a user would see. SetUp builds the window into w once the base fixture is ready, and
// TearDown destroys it before the base goes. The helpers find widgets by object name; shown()
// turns the list into comparable strings and printed() does the same for the newest preview PDF.
// Messages are answered from the scripted messages object unless a test resets it and takes
// RealMessageBoxes. Answers and modal handlers are set before the key press that needs them, since
// a modal dialog blocks the code that opened it.
class TrialBalanceWindow : public WithWindows<TrialBalanceTest> {
protected:
    void SetUp() override
    {
        WithWindows<TrialBalanceTest>::SetUp();
        open();
    }
    void TearDown() override
    {
        // Left to the member's own destructor, the window would outlive the base's TearDown and
        // whatever that takes down.
        w.reset();
        WithWindows<TrialBalanceTest>::TearDown();
    }
    void open()
    {
        w = std::make_unique<frmTrialBalance>();
        Ui::activate(w.get());
    }

    template <class T> T* child(const char* name) { return Ui::child<T>(w.get(), name); }
    QTableView* list() { return child<QTableView>("lvDetail"); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    bool enabled(const char* name) { return child<QWidget>(name)->isEnabled(); }
    // Focus often sits in an inner widget, such as a table's viewport, that has no name or one Qt
    // gave it with a "qt_" prefix. Walking up to the first parent with a name of its own gives the
    // control the test knows, or an empty string when nothing has focus.
    static QString focusName()
    {
        QWidget* f = QApplication::focusWidget();
        while (f && (f->objectName().isEmpty() || f->objectName().startsWith(QLatin1String("qt_"))))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }
    // Alt + the letter, as a user presses a caption's underlined letter.
    void alt(Qt::Key letter) { QTest::keyClick(w.get(), letter, Qt::AltModifier); }
    // Alt + the letter of an option or a check box, and the wait for its
    // click (a button's underlined letter clicks it a moment later).
    template <class T> void tick(Qt::Key letter, const char* name) { pressByKey(w.get(), child<T>(name), letter); }
    // Waits for the click as tick does, so the checks after it see what the button did.
    void press(Qt::Key letter, const char* button) { pressByKey(w.get(), child<QPushButton>(button), letter); }
    // Six digits are day, month and year: "100526" is 10 May 2026. From is typed before To, so the
    // focus ends up having passed through both boxes.
    void dates(const QString& from, const QString& to)
    {
        typeInto(child<QLineEdit>("txtDateFrom"), from);
        typeInto(child<QLineEdit>("txtDateTo"), to);
    }
    // Every row as shown, cells joined by '|', a heading row marked "*".
    QStringList shown()
    {
        QStringList out;
        for (const QString& r : allRowsShown(list())) {
            // The size before the append is the index of the row being added, which keeps the text
            // and the font lookup on the same row.
            const int row = int(out.size());
            // A row whose model gives no font yields a default QFont, which is not bold, so it
            // counts as a ledger row.
            const bool bold = list()->model()->index(row, 0).data(Qt::FontRole).value<QFont>().bold();
            out << (bold ? QStringLiteral("*") : QString()) + r;
        }
        return out;
    }
    // The last preview's lines, blanks squeezed and the font's ligatures (ff, fi) undone.
    QString printed() const
    {
        // Without a preview the text is empty and the caller's contains() check fails with a
        // message, where last() on an empty list would stop the whole run.
        if (previewPdfs.isEmpty())
            return {};
        return pdfLines(pdfText(previewPdfs.last()))
            .join(u'\n')
            .replace(QChar(0xFB00), QLatin1String("ff"))
            .replace(QChar(0xFB01), QLatin1String("fi"));
    }

    std::unique_ptr<frmTrialBalance> w;
};

TEST_F(TrialBalanceWindow, OpensClosingLedgersOfEveryGroupOverThePeriod)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Trial Balance"));
    EXPECT_TRUE(child<QRadioButton>("opnClosingBal")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("opnLedger")->isChecked());
    EXPECT_TRUE(enabled("txtGroup"));
    EXPECT_TRUE(enabled("lblGroup"));
    QComboBox* groups = child<QComboBox>("txtGroup");
    EXPECT_EQ(groups->currentText(), QString());
    // The blank first entry stands for every group; the names proper start at index 1, which is
    // why the loop below does too.
    EXPECT_EQ(groups->itemText(0), QString());
    QStringList names;
    for (int i = 1; i < groups->count(); ++i)
        names << groups->itemText(i);
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, sorted);
    // Sorted order alone would not notice a missing group, so the number of names is held against
    // the table.
    EXPECT_EQ(names.size(), count(QStringLiteral("SELECT count(*) FROM Group1")));
    for (const char* box : {"txtMaxDrAmount", "txtMaxCrAmount", "txtMinDrAmount", "txtMinCrAmount"})
        EXPECT_EQ(child<QLineEdit>(box)->text(), QString()) << box;
    EXPECT_TRUE(child<QCheckBox>("chkShowNullAccount")->isChecked());
    EXPECT_EQ(child<QCheckBox>("chkShowNullAccount")->text().remove(u'&'), QStringLiteral("Show Nill Accounts"));
    EXPECT_FALSE(child<QCheckBox>("chkShowPhone")->isChecked());
    EXPECT_EQ(child<QLineEdit>("txtDateFrom")->text(), QStringLiteral("01/Apr/2026"));
    EXPECT_EQ(child<QLineEdit>("txtDateTo")->text(), QStringLiteral("31/Mar/2027"));
    EXPECT_EQ(list()->model()->rowCount(), 0);
    // Until a build the total labels hold the captions Dr and Cr. A build replaces them with
    // figures, and a failed one leaves them empty.
    EXPECT_EQ(label("lblTotalDebit"), QStringLiteral("Dr"));
    EXPECT_EQ(label("lblTotalCredit"), QStringLiteral("Cr"));
    EXPECT_EQ(label("lblOpenDiff"), QString());
    EXPECT_TRUE(enabled("cmdPrint"));
    QMenu* menu = w->findChild<QMenu*>(QStringLiteral("mnuOptions"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title().remove(u'&'), QStringLiteral("Menu"));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->objectName(), QStringLiteral("mnuTBAccountDetails"));
    EXPECT_EQ(menu->actions()[0]->text().remove(u'&'), QStringLiteral("Account Detail"));
    // Print is enabled here although nothing is built: an untouched window may print, and it then
    // prints an empty report.
    EXPECT_FALSE(w->built());
}

// The main path by keys, with the real message boxes (none comes up).
TEST_F(TrialBalanceWindow, BuildsListsAndPrintsByKeysWithRealMessageBoxes)
{
    // The scripted answers are dropped first so that a message would come up as a real box, which
    // the boxes object records.
    messages.reset();
    RealMessageBoxes boxes;
    LongWorkTitles works;
    press(Qt::Key_O, "cmdOk");
    // The ledgers' balances and the opening stock: one wait on big books.
    EXPECT_EQ(works.take(), QStringList{QStringLiteral("Adding up the ledgers and the stock for the period")});
    EXPECT_EQ(focusName(), QStringLiteral("lvDetail"));
    // A heading carries its group's net balance on one side. Loan A's 400.00 Cr and Loan B's
    // 400.00 Dr cancel, so the Loans heading is blank while both ledgers are still listed. A nil
    // balance shows as a blank, never as 0.00, in these rows.
    EXPECT_EQ(shown(), (QStringList{
                           "*Bank Accounts| | | 5000.00| ",
                           "Bank of Punjab| | | 5000.00| ",
                           "*Cash-in-Hand| | | | 6620.35",
                           "Cash| | | | 6620.35",
                           "*Indirect Expenses| | | 1300.00| ",
                           "Rent A/c| | | 1300.00| ",
                           "*Loans (Liability)| | | | ",
                           "Loan A| | | | 400.00",
                           "Loan B| | | 400.00| ",
                           "*Sundry Creditors| | | | 1150.25",
                           "Gupta's Wholesale| | | | 1150.25",
                           "*Sundry Debtors| | | 1520.60| ",
                           "Kapoor & Sons| | | 1520.60| ",
                           "Zero Ledger| | | | ",
                           "*Opening Stock| | | 200.00| ",
                           "Opening Stock| | | 200.00| ",
                           "*Opening Balance Difference| | | | 250.00",
                           "Opening Balance Difference| | | | 250.00",
                       }));
    QStringList titles;
    for (int c = 0; c < list()->model()->columnCount(); ++c)
        titles << list()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Name", "Debit", "Credit", "Balance Dr", "Balance Cr"}));
    // The totals add the headings, not the ledgers: 5000.00 + 1300.00 + 1520.60 + 200.00 = 8020.60
    // Dr, and 6620.35 + 1150.25 + 250.00 = 8020.60 Cr. Adding the ledger rows would count the two
    // loans as well and give 8420.60 a side. The 250.00 opening difference is what makes the sides
    // agree.
    EXPECT_EQ(label("lblTotalDebit"), QStringLiteral("8020.60"));
    EXPECT_EQ(label("lblTotalCredit"), QStringLiteral("8020.60"));
    EXPECT_TRUE(enabled("cmdPrint"));
    Ui::screenshot(w.get(), QStringLiteral("frmTrialBalance"));

    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews, QStringList{QStringLiteral("TrialBalance.rpt")});
    // Blanks are squeezed, so a name and its amount can be looked for as one string whatever the
    // column widths.
    const QString text = printed();
    for (const char* t : {"Sharma's Traders", "Trial Balance", "Closing Balance On 31-Mar-27", "Bank Accounts 5000.00",
                          "Gupta's Wholesale 1150.25", "Opening Balance Difference 250.00", "Total 8020.60 8020.60"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    pagesAsPng(previewPdfs.last(), QStringLiteral("TrialBalance"));
    EXPECT_TRUE(boxes.allAnswered());
    EXPECT_EQ(boxes.texts, QStringList());
}

TEST_F(TrialBalanceWindow, GroupsGreyTheGroupListAndAChoiceOrANewFromWaitsForOk)
{
    tick<QRadioButton>(Qt::Key_R, "opnOnlyGroup");
    EXPECT_TRUE(child<QRadioButton>("opnOnlyGroup")->isChecked());
    EXPECT_FALSE(enabled("txtGroup"));
    EXPECT_FALSE(enabled("lblGroup"));
    tick<QRadioButton>(Qt::Key_L, "opnLedger");
    EXPECT_TRUE(enabled("txtGroup"));

    // A group chosen by keys: Print waits for the next OK.
    QApplication::setKeyboardInputInterval(400);
    child<QComboBox>("txtGroup")->setFocus();
    // The wait is longer than the 400 ms input interval, so letters typed earlier are forgotten
    // and "Sundry" starts a new search in the list.
    QTest::qWait(450);
    // The search stops at the first match, Sundry Creditors, and Down moves one on to Sundry
    // Debtors. Another fixture group sorted between the two would break this step.
    QTest::keyClicks(child<QComboBox>("txtGroup"), QStringLiteral("Sundry"));
    QTest::keyClick(child<QComboBox>("txtGroup"), Qt::Key_Down);
    EXPECT_EQ(child<QComboBox>("txtGroup")->currentText(), QStringLiteral("Sundry Debtors"));
    EXPECT_FALSE(enabled("cmdPrint"));
    tick<QRadioButton>(Qt::Key_R, "opnOnlyGroup"); // the list greyed, its text kept and ignored
    EXPECT_EQ(child<QComboBox>("txtGroup")->currentText(), QStringLiteral("Sundry Debtors"));
    press(Qt::Key_O, "cmdOk");
    EXPECT_TRUE(enabled("cmdPrint"));
    // Bank Accounts coming first shows that the group still held in the greyed box did not narrow
    // the build.
    EXPECT_EQ(shown().first(), QStringLiteral("*Bank Accounts| | | 5000.00| "));
    EXPECT_EQ(shown().size(), 5 + 4);

    tick<QRadioButton>(Qt::Key_L, "opnLedger");
    press(Qt::Key_O, "cmdOk");
    // With one group chosen the opening stock and the opening difference are left out, so the
    // sides need not agree: 1520.60 Dr stands against a blank credit total.
    EXPECT_EQ(shown(), (QStringList{"*Sundry Debtors| | | 1520.60| ", "Kapoor & Sons| | | 1520.60| ", "Zero Ledger| | | | "}));
    EXPECT_EQ(label("lblTotalDebit"), QStringLiteral("1520.60"));
    EXPECT_EQ(label("lblTotalCredit"), QString());

    // Another From date: Print waits again.
    typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("010526"));
    // The rows on show belong to the old From date, so Print stays off until OK builds them again.
    EXPECT_FALSE(enabled("cmdPrint"));
    press(Qt::Key_O, "cmdOk");
    EXPECT_TRUE(enabled("cmdPrint"));
}

TEST_F(TrialBalanceWindow, TheIntervalModeListsEachLedgersMovement)
{
    tick<QRadioButton>(Qt::Key_I, "OpnInterval");
    EXPECT_TRUE(child<QRadioButton>("OpnInterval")->isChecked());
    dates(QStringLiteral("100526"), QStringLiteral("300626"));
    // This limit works on the Balance Dr column and on the ledger rows. Bank of Punjab at exactly
    // 5000.00 stays, while Rent A/c at 1200.00 and Kapoor & Sons at 1520.60 go and their headings
    // remain. Credit balances and the opening stock's 200.00 are not touched by it.
    typeInto(child<QLineEdit>("txtMinDrAmount"), QStringLiteral("5000"));
    tick<QCheckBox>(Qt::Key_H, "chkShowPhone");
    EXPECT_TRUE(child<QCheckBox>("chkShowPhone")->isChecked());
    tick<QCheckBox>(Qt::Key_S, "chkShowNullAccount");
    EXPECT_FALSE(child<QCheckBox>("chkShowNullAccount")->isChecked());
    press(Qt::Key_O, "cmdOk");
    // Ledger names end in blanks because chkShowPhone is on; headings and the two opening entries
    // are unchanged by it. With nil accounts off, the Loans group, whose net is nil, is missing
    // altogether.
    EXPECT_EQ(shown(), (QStringList{
                           "*Bank Accounts| | | 5000.00| ",
                           "Bank of Punjab   | | | 5000.00| ",
                           "*Cash-in-Hand| | | | 6520.35",
                           "Cash   | | 320.35| | 6520.35",
                           "*Indirect Expenses| | | 1200.00| ",
                           "*Sundry Creditors| | | | 1150.25",
                           "Gupta's Wholesale   | | 300.25| | 1150.25",
                           "*Sundry Debtors| | | 1520.60| ",
                           "*Opening Stock| | | 200.00| ",
                           "Opening Stock| | | 200.00| ",
                           "*Opening Balance Difference| | | | 250.00",
                           "Opening Balance Difference| | | | 250.00",
                       }));
    // Ledgers hidden by the limit still count: 5000.00 + 1200.00 + 1520.60 + 200.00 = 7920.60.
    EXPECT_EQ(label("lblTotalDebit"), QStringLiteral("7920.60"));

    // The print is headed with the build's interval, whatever the boxes say now.
    tick<QRadioButton>(Qt::Key_E, "opnOpeningBal");
    // Unlike a new From date, a new mode or To date leaves Print enabled, so the report must take
    // its heading from the build and not from the boxes.
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("310327"));
    press(Qt::Key_P, "cmdPrint");
    const QString text = printed();
    EXPECT_TRUE(text.contains(QStringLiteral("10-May-26 - 30-Jun-26"))) << text.toStdString();
    // Empty cells vanish when blanks are squeezed, so the debit of 320.35 and the credit balance
    // of 6520.35 end up side by side.
    EXPECT_TRUE(text.contains(QStringLiteral("Cash 320.35 6520.35"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total 7920.60 7920.60"))) << text.toStdString();
    pagesAsPng(previewPdfs.last(), QStringLiteral("TrialBalanceInterval"));

    // The opening mode's own build and heading.
    press(Qt::Key_O, "cmdOk");
    press(Qt::Key_P, "cmdPrint");
    EXPECT_TRUE(printed().contains(QStringLiteral("Opening Balance On 10-May-26"))) << printed().toStdString();
    EXPECT_TRUE(printed().contains(QStringLiteral("Total 7300.00 7300.00"))) << printed().toStdString();
}

// Before any build Print gives an empty trial balance under the boxes' mode and dates.
TEST_F(TrialBalanceWindow, PrintBeforeAnyBuildIsEmptyUnderTheBoxes)
{
    BuildTrialBalance(options(TrialBalanceMode::Closing)); // another build's rows stay out
    tick<QRadioButton>(Qt::Key_E, "opnOpeningBal");
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("310127"));
    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews.size(), 1);
    const QString text = printed();
    // The opening mode is headed with the From date, still 01-Apr-26, so the To date typed above
    // does not appear in this heading.
    EXPECT_TRUE(text.contains(QStringLiteral("Opening Balance On 01-Apr-26"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Bank Accounts"))) << text.toStdString();
}

TEST_F(TrialBalanceWindow, ABadDateBuildsAndPrintsNothing)
{
    // Two digits do not make a date. With no build to print from, Print has to read the boxes and
    // so meets the bad one.
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("31"));
    press(Qt::Key_P, "cmdPrint");
    EXPECT_EQ(RefusalOnLine(status()), QStringLiteral("Enter Valid Date"));
    EXPECT_EQ(focusName(), QStringLiteral("txtDateTo"));
    EXPECT_TRUE(previews.isEmpty());

    // Both refusals have the same text, so the panels are cleared to keep the second check from
    // passing on the first one's message.
    window.panels.clear();
    // April has no 32nd day. From is now the bad box and To is good again, so the focus must go to
    // the other box this time.
    dates(QStringLiteral("320426"), QStringLiteral("310327"));
    messages->push(MsgAnswer::Yes); // OK asks about the refused date first
    press(Qt::Key_O, "cmdOk");
    EXPECT_TRUE(messages->asked().constLast().readFirst);
    EXPECT_EQ(RefusalOnLine(status()), QStringLiteral("Enter Valid Date"));
    EXPECT_EQ(focusName(), QStringLiteral("txtDateFrom"));
    EXPECT_FALSE(w->built());
    EXPECT_EQ(list()->model()->rowCount(), 0);
}

// Account Detail opens the ledger statement; when it closes the trial
// balance is built with the boxes as they stand (here none was built before).
TEST_F(TrialBalanceWindow, AccountDetailAndBackBuildsAgain)
{
    bool statement = false;
    // Armed before the menu is used, because the statement is modal and the test gets no turn of
    // its own while it is open.
    whenModal<frmAccountDetail>([&](frmAccountDetail* d) {
        statement = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Account Detail"));
        // A receipt deleted there would change the balances; here one is added.
        postLine(kapoor, money("-20.60"), QDate(2026, 12, 1));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    alt(Qt::Key_M);
    QWidget* popup = nullptr;
    // The menu's popup opens after the key is handled, and the A must go to the popup itself, so
    // the test waits for it and stops here if it never comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }, kWaitLimitMs));
    QTest::keyClick(popup, Qt::Key_A);
    // built() is empty until the first build, so its getting a value marks the end of the rebuild
    // that follows the closed statement.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->built().has_value(); }, kWaitLimitMs));
    EXPECT_TRUE(statement);
    // The line posted in the handler falls inside the open period and lowers the balance: 1520.60
    // - 20.60 = 1500.00. The old figure would mean the rebuild ran before the statement closed.
    EXPECT_TRUE(shown().contains(QStringLiteral("Kapoor & Sons| | | 1500.00| ")));

    // With a bad date the rebuild does not happen.
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("00"));
    whenModal<frmAccountDetail>([](frmAccountDetail* d) { QTest::keyClick(d, Qt::Key_Escape); });
    // Called directly, the slot returns after the statement has closed, so the checks can follow
    // without a wait.
    w->mnuTBAccountDetails_Click();
    EXPECT_EQ(RefusalOnLine(status()), QStringLiteral("Enter Valid Date"));
    // A refused date leaves the earlier build's rows in place, unlike a build that fails, which
    // empties the list.
    EXPECT_TRUE(shown().contains(QStringLiteral("Kapoor & Sons| | | 1500.00| ")));
}

// A build that fails shows one message, empties the list and the totals, and
// the window stays usable (the real box, answered by Enter).
TEST_F(TrialBalanceWindow, AFailedBuildEmptiesTheWindow)
{
    // A good build comes first; without rows and totals on show, their being emptied would prove
    // nothing.
    press(Qt::Key_O, "cmdOk");
    ASSERT_GT(list()->model()->rowCount(), 0);
    messages.reset();
    RealMessageBoxes boxes;
    // With the table renamed, the build's query fails in the database, and its error text names
    // Group1.
    db().execute(QStringLiteral("ALTER TABLE Group1 RENAME TO Unreadable"));
    boxes.answer(Qt::Key_Return);
    press(Qt::Key_O, "cmdOk");
    EXPECT_TRUE(boxes.allAnswered());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Group1"))) << boxes.texts[0].toStdString();
    EXPECT_EQ(list()->model()->rowCount(), 0);
    EXPECT_EQ(label("lblTotalDebit"), QString());
    EXPECT_FALSE(enabled("cmdPrint"));
    db().execute(QStringLiteral("ALTER TABLE Unreadable RENAME TO Group1"));
    // The message box took the activation, so the window is made active again before it gets more
    // keys.
    Ui::activate(w.get());
    press(Qt::Key_O, "cmdOk");
    EXPECT_EQ(label("lblTotalDebit"), QStringLiteral("8020.60"));
    EXPECT_TRUE(enabled("cmdPrint"));
}

// The main window's Reports > Trial Balance opens it through its registered opener.
TEST_F(TrialBalanceWindow, IsRegisteredUnderItsName)
{
    // The fixture's own window goes first, leaving the one made by the opener as the window the
    // handler meets.
    w.reset();
    RegisterTrialBalanceWindows();
    EXPECT_TRUE(HasWindowOpener(Window::frmTrialBalance));
    bool opened = false;
    whenModal<frmTrialBalance>([&](frmTrialBalance* t) {
        opened = true;
        QTest::keyClick(t, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow(Window::frmTrialBalance, nullptr));
    EXPECT_TRUE(opened);
    // The registration outlives the window, so it is taken back here to keep it from reaching
    // later tests.
    DetachWindowOpener(Window::frmTrialBalance);
}

} // namespace
} // namespace korvana::testing
