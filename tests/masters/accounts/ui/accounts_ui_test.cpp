// The account-master windows driven by keys, offscreen: groups, the ledger
// form and list, inactive ledgers and the name lists, with the stored rows
// checked afterwards and the list prints read back from PDF.
#include "masters/accounts/accounts_fixture.h"
#include "masters/accounts/ui/accountwindows.h"
#include "masters/accounts/ui/frmgroups.h"
#include "masters/accounts/ui/frminactiveledgers.h"
#include "masters/accounts/ui/frmledger.h"
#include "masters/accounts/ui/frmlistledger.h"
#include "masters/accounts/ui/frmnamelist.h"
#include "core/windowcatalogue.h"
#include "platform/ui/nulrefusal.h"
#include "support/ui/windows.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <deque>

namespace korvana::testing {
namespace {

// Every window here is modal, so a test first hands whenModal the steps to run inside it and then
// makes the call that opens it, which returns once the window is closed. The steps set a local
// flag near their end. An ASSERT inside them leaves only the lambda, so checking the flag after
// the opening call is what makes the test itself fail if the window never came up or its steps
// broke off.
class AccountWindowsTest : public WithWindows<AccountsTest> {
protected:
    template <class T> static T* child(QWidget* w, const char* name) { return Ui::child<T>(w, name); }
    static void enter(QWidget* w) { key(w, Qt::Key_Return); }
    // Alt+S, and the wait for the click of the button it names (a moment later).
    static void save(QWidget* w)
    {
        // The button is found by its label, "&S", whose marked letter is the one Alt+S triggers.
        // The loop runs to the end, so if several labels match, the last one found is pressed.
        QPushButton* button = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text().startsWith(QLatin1String("&S")))
                button = b;
        ASSERT_NE(button, nullptr);
        pressByKey(w, button, Qt::Key_S);
    }
    // The rows a list shows, cells joined by '|'.
    static QStringList shown(QTableView* v) { return Ui::rowsShown(v); }
    // Column 1 is the name in the group and ledger lists. With no current row the result is an
    // empty string, which goTo treats as a row that does not match.
    static QString chosenRow(QTableView* v)
    {
        const QModelIndex i = v->currentIndex();
        return i.isValid() ? v->model()->index(i.row(), 1).data().toString() : QString();
    }
    // Moves the list's current row to the one whose second column is `name`, by arrow keys.
    static void goTo(QTableView* v, const QString& name)
    {
        // Ctrl+Home gives a known start whatever row was current. The row count is asked again on
        // each pass, so rows that a list loads while the cursor moves down are still reached, and
        // the loop ends even if the name is absent; the check after it then reports that. Where a
        // name occurs twice, the first one from the top is taken.
        v->setFocus();
        key(v, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < v->model()->rowCount() && chosenRow(v) != name; ++i)
            key(v, Qt::Key_Down);
        EXPECT_EQ(chosenRow(v), name);
    }
};

// ------------------------------------------------------------------ groups

TEST_F(AccountWindowsTest, GroupsAreCreatedChangedAndKeptWhileInUse)
{
    bool ran = false;
    // The steps for inner windows are handed over in the same way from inside the outer ones, each
    // just before the key that opens the inner window.
    ui.whenModal<frmListGroup>([&](frmListGroup* list) {
        QTableView* lv = list->listView();
        EXPECT_EQ(shown(lv).first(), QStringLiteral("1|Current Assets||Assets"));
        Ui::screenshot(list, QStringLiteral("frmListGroup"));

        // ---- New: Enter walks the boxes, the window stays for the next group
        ui.whenModal<frmGroup>([&](frmGroup* g) {
            auto* name = child<QLineEdit>(g, "txtName");
            auto* type = child<QComboBox>(g, "lstType");
            EXPECT_EQ(type->currentText(), QStringLiteral("Assets"));
            Ui::screenshot(g, QStringLiteral("frmGroup"));
            // The blanks around the name are dropped when the group is stored, while the blank
            // before the description typed below is kept; the list rows checked after this window
            // closes show both.
            typeInto(name, QStringLiteral("  Branch Debtors "));
            enter(name);
            EXPECT_EQ(focused(), QStringLiteral("lstType"));
            key(type, Qt::Key_Up); // "Liabilities"
            enter(type);
            QTest::keyClicks(child<QLineEdit>(g, "txtDesc"), QStringLiteral(" north zone"));
            enter(child<QLineEdit>(g, "txtDesc"));
            // A priority is a whole number: a decimal point is refused as it is
            // typed, saying so, and the keys typed after it go on; Accept asks
            // about it before anything is stored, and No goes back to it.
            auto* priority = child<QLineEdit>(g, "txtPriority");
            // The keys are judged one at a time: 1 and 2 go in, the point would make "12." and is
            // refused, and the 5 then joins what is left, giving 125. That is why the question
            // later quotes "12." and names 125 as the value now held.
            QTest::keyClicks(priority, QStringLiteral("12.5"));
            EXPECT_EQ(priority->text(), QStringLiteral("125"));
            EXPECT_EQ(status(), QStringLiteral("Priority In Balance Sheet takes whole numbers only."));
            enter(priority);
            EXPECT_EQ(focused(), QStringLiteral("cmdAccept"));
            // No answer has been queued for this question, and the checks that follow expect the
            // course of a No: nothing is created, the focus returns to the priority, and its text
            // is selected so that the next typing replaces it.
            enter(child<QPushButton>(g, "cmdAccept"));
            ASSERT_TRUE(messages->asked().constLast().readFirst);
            EXPECT_TRUE(messages->asked().constLast().text.contains(
                QStringLiteral("Priority In Balance Sheet: \"12.\" was refused; it now holds 125")))
                << messages->asked().constLast().text.toStdString();
            EXPECT_EQ(focused(), QStringLiteral("txtPriority")) << "not taken back to the slip";
            EXPECT_EQ(priority->selectedText(), QStringLiteral("125"));
            EXPECT_NE(status(), QStringLiteral("Group Created"));
            typeInto(priority, QStringLiteral("12"));
            enter(priority);
            EXPECT_EQ(focused(), QStringLiteral("cmdAccept"));
            messages->push(MsgAnswer::Yes);
            enter(child<QPushButton>(g, "cmdAccept"));
            EXPECT_EQ(status(), QStringLiteral("Group Created"));
            // After a group is created the name and description are emptied and the type goes back
            // to Assets, although Liabilities was chosen, but the priority stays at 12. The second
            // group therefore needs nothing but a name, and the list shows it under Assets without
            // a description.
            EXPECT_EQ(name->text(), QString());
            EXPECT_EQ(child<QLineEdit>(g, "txtDesc")->text(), QString());
            EXPECT_EQ(type->currentText(), QStringLiteral("Assets"));
            EXPECT_EQ(child<QLineEdit>(g, "txtPriority")->text(), QStringLiteral("12"));
            EXPECT_EQ(focused(), QStringLiteral("txtName"));

            QTest::keyClicks(name, QStringLiteral("Branch Creditors"));
            save(g);
            EXPECT_EQ(status(), QStringLiteral("Group Created"));
            // Refusals keep every box as typed.
            QTest::keyClicks(name, QStringLiteral("branch DEBTORS"));
            save(g);
            EXPECT_EQ(status(), QStringLiteral("Duplicate Name"));
            EXPECT_EQ(name->text(), QStringLiteral("branch DEBTORS"));
            typeInto(name, QStringLiteral("   "));
            save(g);
            EXPECT_EQ(status(), QStringLiteral("Name can't be null"));
            // Alt+X closes the group window. Without it the key that opened the window would not
            // return to the list's steps.
            QTest::keyClick(g, Qt::Key_X, Qt::AltModifier);
        });
        lv->setFocus();
        key(lv, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(status(), QString()) << "the window took its message with it";
        Ui::activate(list);
        // The 27 seeded groups take positions 0 to 26, so mid(27) leaves just the new ones, which
        // get the keys 28 and 29. The list writes the type as "Liability" where the box to choose
        // it says "Liabilities".
        EXPECT_EQ(shown(lv).mid(27), (QStringList{QStringLiteral("28|Branch Debtors| north zone|Liability"),
                                                  QStringLiteral("29|Branch Creditors||Assets")}));

        // ---- Modify: Enter on the row; a refused change keeps the window open
        goTo(lv, QStringLiteral("Branch Debtors"));
        // The first save is refused and must leave the window open for the second. The second one
        // closes it, as the steps end without closing the window themselves.
        ui.whenModal<frm_ModGroup>([&](frm_ModGroup* m) {
            auto* name = child<QLineEdit>(m, "txtName");
            EXPECT_EQ(name->text(), QStringLiteral("Branch Debtors"));
            EXPECT_EQ(child<QComboBox>(m, "lstType")->currentText(), QStringLiteral("Liabilities"));
            EXPECT_EQ(child<QLineEdit>(m, "txtPriority")->text(), QStringLiteral("12"));
            Ui::screenshot(m, QStringLiteral("frm_ModGroup"));
            typeInto(name, QStringLiteral("Branch Creditors"));
            save(m);
            EXPECT_EQ(status(), QStringLiteral("Duplicate Name"));
            EXPECT_TRUE(m->isVisible());
            typeInto(name, QStringLiteral("Debtors (Branch)"));
            // The reverse of the Up key used when the group was made: Liabilities stands just
            // above Assets in the box.
            key(child<QComboBox>(m, "lstType"), Qt::Key_Down); // "Assets"
            save(m);
        });
        enter(lv);
        EXPECT_EQ(status(), QStringLiteral("Group Modified"));
        Ui::activate(list);
        // The change keeps the key 28 and so the position 27; the description, which was not
        // touched, is kept with its leading blank.
        EXPECT_EQ(shown(lv)[27], QStringLiteral("28|Debtors (Branch)| north zone|Assets"));

        // ---- Delete: a group with a ledger stays, an empty one goes
        ledger(QStringLiteral("Kapoor & Sons"), QStringLiteral("Debtors (Branch)"));
        goTo(lv, QStringLiteral("Debtors (Branch)"));
        Messages::clearLog(); // the questions about the priority's slip above
        // The answer is queued before the key, because the question comes up while that key is
        // being handled. A refused deletion leaves two texts in the log, the question and then the
        // reason.
        messages->push(MsgAnswer::Yes);
        key(lv, Qt::Key_Delete);
        EXPECT_EQ(messages->texts().mid(0, 2),
                  (QStringList{QStringLiteral("You want to delete item Debtors (Branch)"),
                               QStringLiteral("Sorry Can't delete!\nLedgers belong to this group.")}));
        goTo(lv, QStringLiteral("Sales Accounts"));
        messages->push(MsgAnswer::Yes);
        key(lv, Qt::Key_Delete);
        // Texts 0 and 1 belong to the group with a ledger and 2 is the question for this one, so
        // the reason is at 3. value() gives an empty string for a log that is too short, which
        // fails the check without reading past the end.
        EXPECT_EQ(messages->texts().value(3), QStringLiteral("Sorry Can't delete!\nThe program relies on this group."));
        goTo(lv, QStringLiteral("Branch Creditors"));
        messages->push(MsgAnswer::No);
        key(lv, Qt::Key_Delete);
        // 27 seeded groups and 2 new ones make 29; the No leaves them all, and the Yes that
        // follows takes it to 28.
        EXPECT_EQ(lv->model()->rowCount(), 29);
        messages->push(MsgAnswer::Yes);
        key(lv, Qt::Key_Delete);
        EXPECT_EQ(lv->model()->rowCount(), 28);

        // ---- Print
        key(lv, Qt::Key_P, Qt::ControlModifier);
        ran = true;
        list->reject();
    });
    ShowGroupList(nullptr);
    ASSERT_TRUE(ran);
    // One row is expected above 27 because 29 has been deleted. The type is stored twice, as the
    // number 2 and as the word Assets, and both must have followed the change from Liabilities.
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT Group_ID, Name, Description, GroupType, Priority, "Type" FROM Group1
                                             WHERE Group_ID > 27)")),
              QStringList{QStringLiteral("28|Debtors (Branch)| north zone|2|12|Assets")});
    ASSERT_EQ(previews, QStringList{QStringLiteral("Group.rpt")});
    pagesAsPng(previewPdfs.first(), QStringLiteral("Group"));
    // The report has its own column order, with the priority before the description, and its
    // closing count is 28: the 27 seeded groups, plus two, less the deleted one. The lines are
    // compared as text, so the gaps between columns come out as single blanks.
    const QStringList lines = pdfLines(pdfText(previewPdfs.first()));
    for (const char* l : {"Sharma's Traders", "List of Account Groups", "ID Name Type Priority Description",
                          "3 Capital Account Liability 10", "28 Debtors (Branch) Assets 12 north zone", "Groups 28"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(l))) << l << "\n" << lines.join(u'\n').toStdString();
}

// ------------------------------------------------------------------ ledger form

TEST_F(AccountWindowsTest, ANewLedgerIsTypedAcrossItsPagesAndSavedWithItsOpeningBalance)
{
    // Rows written straight to the database are followed by refresh() before a window opens, here
    // so that the form can offer these two cities.
    db().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Model Town'), (2, 'Civil Lines')"));
    refresh();
    bool ran = false;
    ui.whenModal<frmLedger>([&](frmLedger* f) {
        auto* pages = f->findChild<QStackedWidget*>();
        const char* pageNames[] = {"LedgerDetail", "ContactDetail", "AccountDetail", "Notes"};
        // The pages are walked from the last to the first, so the loop ends on the page where the
        // typing starts, and Back must then be disabled.
        for (int p = 3; p >= 0; --p) {
            f->showPage(p);
            Ui::screenshot(f, QStringLiteral("frmLedger-%1-%2").arg(p + 1).arg(QLatin1String(pageNames[p])));
        }
        EXPECT_FALSE(child<QPushButton>(f, "cmdBack")->isEnabled());
        auto* name = child<QLineEdit>(f, "txtName");
        auto* group = child<QComboBox>(f, "txtGroup");
        auto* side = child<QComboBox>(f, "txtDrCr");
        EXPECT_EQ(side->currentText(), QStringLiteral("Cr"));
        EXPECT_EQ(group->findText(QStringLiteral("Profit & Loss")), -1) << "primary groups are not offered";

        // The blanks matter to the end of the test. The second name box mirrors them while they
        // are typed and the alias takes them over on Enter. The stored name is trimmed but the
        // alias is not, and that decides whether the same name in capitals is accepted later.
        QTest::keyClicks(name, QStringLiteral(" Kapoor & Sons "));
        EXPECT_EQ(child<QLineEdit>(f, "txtNameDup")->text(), QStringLiteral(" Kapoor & Sons "));
        enter(name);
        EXPECT_EQ(child<QLineEdit>(f, "txtName1")->text(), QStringLiteral(" Kapoor & Sons ")) << "the alias follows the name as typed";
        EXPECT_EQ(focused(), QStringLiteral("txtGroup"));
        // Typing in the box selects the first entry that begins with the letters, so "Sundry"
        // lands on Sundry Creditors and one step down is needed for Sundry Debtors.
        QTest::keyClicks(group, QStringLiteral("Sundry")); // "Sundry Creditors"
        key(group, Qt::Key_Down);
        EXPECT_EQ(group->currentText(), QStringLiteral("Sundry Debtors"));
        enter(group);
        // Amounts are stored in ten-thousandths: 1,500.50 typed here, on the side Dr chosen next,
        // becomes 15005000 in the Debit column and leaves 0 in Credit.
        QTest::keyClicks(child<QLineEdit>(f, "txtOpenBal"), QStringLiteral("1,500.50"));
        enter(child<QLineEdit>(f, "txtOpenBal"));
        key(side, Qt::Key_Up); // "Dr"
        enter(side);
        EXPECT_EQ(pages->currentIndex(), frmLedger::ContactDetail) << "Enter moves on to the next page";
        QTest::keyClicks(child<QLineEdit>(f, "txtAdd1"), QStringLiteral("14, Civil Lines"));
        enter(child<QLineEdit>(f, "txtAdd1"));
        auto* add2 = child<QPlainTextEdit>(f, "txtAdd2");
        QTest::keyClicks(add2, QStringLiteral("Near Clock Tower"));
        // Enter belongs to the text in this box, so it cannot be used to move on and Tab is
        // pressed after the second line. The stored address holds both lines with a line break
        // between them.
        enter(add2); // a new line in the address
        QTest::keyClicks(add2, QStringLiteral("Chaura Bazar"));
        key(add2, Qt::Key_Tab);
        QTest::keyClicks(child<QLineEdit>(f, "txtAdd3"), QStringLiteral("Ludhiana"));
        enter(child<QLineEdit>(f, "txtAdd3"));
        QTest::keyClicks(child<QComboBox>(f, "txtArea"), QStringLiteral("Model"));
        enter(child<QComboBox>(f, "txtArea"));
        // Each pass checks the focus before it types, so the loop proves that Enter visits the
        // boxes in exactly this order. The fax has no text and is crossed by Enter alone. The page
        // turns on the way: the loop starts on ContactDetail and AccountDetail is showing when it
        // ends.
        for (const auto& [box, text] : std::vector<std::pair<const char*, const char*>>{
                 {"txtPin", "141001"}, {"txtPhone", "0161-2345678"}, {"txtFax", ""}, {"txtEMail", "kapoor@example.in"},
                 {"txtContact", "R. Kapoor"}, {"txtITN", "AAAPK1234C"}, {"txtCST", "03987654321"}}) {
            EXPECT_EQ(focused(), QLatin1String(box));
            QTest::keyClicks(child<QLineEdit>(f, box), QString::fromLatin1(text));
            enter(child<QLineEdit>(f, box));
        }
        EXPECT_EQ(pages->currentIndex(), frmLedger::AccountDetail);
        key(child<QComboBox>(f, "cmbLedgerType"), Qt::Key_Down); // "OutSide State"
        enter(child<QComboBox>(f, "cmbLedgerType"));
        // A letter is refused at its key, the box keeping its figures, and
        // the save asks about it before the ledger is stored.
        QTest::keyClicks(child<QLineEdit>(f, "txtGroupAmount"), QStringLiteral("2500abc"));
        // All three letters are refused, but the question at the save quotes the first, "2500a".
        // The 2500 that remains is stored as 25000000, in ten-thousandths like the balances.
        EXPECT_EQ(child<QLineEdit>(f, "txtGroupAmount")->text(), QStringLiteral("2500"));
        enter(child<QLineEdit>(f, "txtGroupAmount"));
        key(child<QCheckBox>(f, "chkLocked"), Qt::Key_Space);
        enter(child<QCheckBox>(f, "chkLocked"));
        EXPECT_EQ(pages->currentIndex(), frmLedger::Notes);
        QTest::keyClicks(child<QPlainTextEdit>(f, "txtDesc"), QStringLiteral("Pays by cheque"));
        // Answered No, the user is back at the amount, its page turned to.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        // The save was asked for from the Notes page, so going back to the amount means turning
        // the page as well as moving the focus.
        EXPECT_TRUE(messages->asked().constLast().text.contains(QStringLiteral("\"2500a\" was refused; it now holds 2500")))
            << messages->asked().constLast().text.toStdString();
        EXPECT_EQ(pages->currentIndex(), frmLedger::AccountDetail);
        EXPECT_EQ(focused(), QStringLiteral("txtGroupAmount"));
        // Next enabled together with Back disabled is the state of the first page. Finding it here
        // would mean that the page changed and its buttons did not.
        EXPECT_FALSE(child<QPushButton>(f, "cmdNext")->isEnabled() && !child<QPushButton>(f, "cmdBack")->isEnabled())
            << "the page's buttons not those of the page shown";
        messages->push(MsgAnswer::Yes);
        save(f);
        EXPECT_EQ(status(), QStringLiteral("Ledger Created"));
        // Ready for the next ledger of the same kind.
        EXPECT_EQ(pages->currentIndex(), frmLedger::LedgerDetail);
        // What belongs to one ledger is emptied: the name, the opening balance and the lock. The
        // group, the side and the city stay as chosen, so a run of similar ledgers needs little
        // more than names.
        EXPECT_EQ(name->text(), QString());
        EXPECT_EQ(child<QLineEdit>(f, "txtOpenBal")->text(), QString());
        EXPECT_FALSE(child<QCheckBox>(f, "chkLocked")->isChecked());
        EXPECT_EQ(group->currentText(), QStringLiteral("Sundry Debtors"));
        EXPECT_EQ(side->currentText(), QStringLiteral("Dr"));
        EXPECT_EQ(child<QComboBox>(f, "txtArea")->currentText(), QStringLiteral("Model Town"));
        EXPECT_EQ(focused(), QStringLiteral("txtName"));

        // Refusals: the message, the box at fault, everything kept.
        QTest::keyClicks(name, QStringLiteral("KAPOOR & SONS"));
        save(f);
        EXPECT_EQ(status(), QStringLiteral("Ledger Created")) << "an alias with blanks around it is another look-up name";
        QTest::keyClicks(name, QStringLiteral("Mehta Bros"));
        // A letter is refused as it is typed; figures that make no number by the save.
        QTest::keyClicks(child<QLineEdit>(f, "txtOpenBal"), QStringLiteral("12x"));
        EXPECT_EQ(child<QLineEdit>(f, "txtOpenBal")->text(), QStringLiteral("12"));
        // The box lets a comma in at its key, because a comma may be part of a well-formed amount.
        // Whether it stands in the right place can be judged only on the whole text, so "12,5"
        // gets as far as the save.
        typeInto(child<QLineEdit>(f, "txtOpenBal"), QStringLiteral("12,5"));
        messages->push(MsgAnswer::Yes); // asked about the letter first
        save(f);
        EXPECT_EQ(status(), QStringLiteral("Opening Balance is not a numeral"));
        EXPECT_EQ(focused(), QStringLiteral("txtOpenBal"));
        // The emptied box reads 0 after the next save, even though that save is refused for want
        // of a group: an empty opening balance is turned into a figure before the group is looked
        // at.
        typeInto(child<QLineEdit>(f, "txtOpenBal"), QString());
        // The new-group button refills the list without a choice.
        ui.whenModal<frmGroup>([&](frmGroup* g) {
            QTest::keyClicks(child<QLineEdit>(g, "txtName"), QStringLiteral("Transporters"));
            save(g);
            QTest::keyClick(g, Qt::Key_X, Qt::AltModifier);
        });
        child<QPushButton>(f, "cmdNewGroup")->click();
        Ui::activate(f);
        EXPECT_EQ(group->currentIndex(), -1);
        EXPECT_NE(group->findText(QStringLiteral("Transporters")), -1);
        messages->push(MsgAnswer::Yes); // asked about the figure the save refused
        save(f);
        EXPECT_EQ(status(), QStringLiteral("Select Group"));
        EXPECT_EQ(child<QLineEdit>(f, "txtOpenBal")->text(), QStringLiteral("0"));
        EXPECT_EQ(focused(), QStringLiteral("txtGroup"));
        ran = true;
        f->close();
    });
    ShowLedgerForm(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(status(), QString());
    // Four ledgers are seeded, so the first one made here has the key 5. The row shows how the
    // choices are stored: 9 for Sundry Debtors, 1 for Model Town, 1 for the ledger type one step
    // down in its box, and 1 for the lock.
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT Name, Name1, Group_ID, Debit, Credit, Address1, Address2, Address3, Area,
                                                    Pin, Phone, Fax, Email, Contact, ITN, CST, "Type", GroupAmount, Locked,
                                                    Description FROM Ledger WHERE Ledger_ID = 5)")),
              QStringList{QStringLiteral("Kapoor & Sons| Kapoor & Sons |9|15005000|0|14, Civil Lines|Near Clock Tower\nChaura Bazar|"
                                         "Ludhiana|1|141001|0161-2345678||kapoor@example.in|R. Kapoor|AAAPK1234C|03987654321|1|"
                                         "25000000|1|Pays by cheque")});
    // The opening balance is kept in two places, on the ledger and as a line of its own under a
    // transaction of type 8 dated 1901-01-01. The two amounts have to agree.
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT D.Debit, D.Credit, D.Description, T.Trans_Type, T.Date1 FROM Ledger_detail D
                                             JOIN "Transaction" T USING (T_ID) WHERE D.Ledger_ID = 5)")),
              QStringList{QStringLiteral("15005000|0|New Ledger|8|1901-01-01")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger WHERE Name = 'KAPOOR & SONS'")), 1);
}

// A ledger's opening balance as a person reads it: a minus (the side is Dr
// or Cr), a fifth decimal and a comma where no group ends are refused, the
// save kept from the figure until it is written anew; 1,00,000.50 pasted
// by the context menu is stored as 1,00,000.50 on the side chosen.
TEST_F(AccountWindowsTest, ALedgersOpeningBalanceIsStoredAsAPersonReadsIt)
{
    bool ran = false;
    ui.whenModal<frmLedger>([&](frmLedger* f) {
        auto* opening = child<QLineEdit>(f, "txtOpenBal");
        QTest::keyClicks(child<QLineEdit>(f, "txtName"), QStringLiteral("Bansal Traders"));
        auto* group = child<QComboBox>(f, "txtGroup");
        group->setFocus();
        QTest::keyClicks(group, QStringLiteral("Sundry"));
        key(group, Qt::Key_Down); // "Sundry Debtors"
        key(child<QComboBox>(f, "txtDrCr"), Qt::Key_Up); // "Dr"
        // A slip refused at its key leaves the figures typed after it, and
        // the save asks about it first (answered No: back to the box); a
        // comma where no group ends keeps the box, said again at the save.
        const struct {
            // One row is one attempt: the keys typed, what the box holds afterwards, and the
            // message expected. atTheKey says when that message comes, while typing for the first
            // two rows and only at the save for the third. In "-5" the minus is dropped and the 5
            // goes in; in "0.00005" four decimals fit and the fifth, the 5, is dropped.
            const char* typed;
            const char* shown;
            const char* why;
            bool atTheKey;
        } refused[] = {
            {"-5", "5", "Opening Balance takes no negative figure: a minus means nothing here.", true},
            {"0.00005", "0.0000", "Opening Balance keeps 4 decimals: a figure past them would be lost.", true},
            {"1,5", "1,5", "Opening Balance: \"1,5\" is no amount. A comma stands only between groups of figures, as "
                           "1,00,000.50 or 100,000.50; a decimal is written with a point, as 1.5.", false},
        };
        for (const auto& r : refused) {
            SCOPED_TRACE(r.typed);
            window.panels.remove(1);
            typeInto(opening, QString::fromLatin1(r.typed));
            settle();
            EXPECT_EQ(opening->text(), QLatin1String(r.shown));
            if (r.atTheKey)
                EXPECT_EQ(status(), QLatin1String(r.why));
            // The log is emptied in each round, so the size check counts only the questions raised
            // by the save that follows.
            Messages::clearLog();
            QTest::keyClick(opening, Qt::Key_S, Qt::AltModifier); // SAVE, typed where the focus is
            settle();
            if (r.atTheKey) {
                ASSERT_EQ(messages->asked().size(), 1);
                // The question quotes "-" in the second round too, although the key refused there
                // was the 5 of 0.00005. The first slip was never answered with Yes and typing over
                // the box does not clear it, so it is still the one reported, next to the value
                // the box holds now.
                EXPECT_TRUE(messages->asked().constLast().text.contains(
                    QStringLiteral("Opening Balance: \"-\" was refused; it now holds %1").arg(QLatin1String(r.shown))))
                    << messages->asked().constLast().text.toStdString();
            } else {
                // The misplaced comma raises no question. The save stops at the figure itself and
                // gives its reason on the status line, and the box keeps "1,5" as typed.
                EXPECT_EQ(status(), QLatin1String(r.why));
                EXPECT_TRUE(messages->asked().isEmpty());
            }
            EXPECT_EQ(focused(), QStringLiteral("txtOpenBal"));
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger WHERE Name = 'Bansal Traders'")), 0);
        }
        opening->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("1,00,000.50"));
        // The menu does not exist yet at this point. The timer is queued now and fires when the
        // event loop next runs, by which time the menu should be up to take the key. If none is
        // open nothing is sent, and the text check further down fails.
        QTimer::singleShot(0, [] {
            if (QWidget* menu = QApplication::activePopupWidget())
                QTest::keyClick(menu, Qt::Key_P); // Paste
        });
        // The event is built as the keyboard's menu key would raise it, with the centre of the box
        // given both in its own coordinates and in those of the screen. The whole text was
        // selected beforehand, so the paste replaces it.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, opening->rect().center(),
                                  opening->mapToGlobal(opening->rect().center()));
        QApplication::sendEvent(opening, &menuKey);
        (void)QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, kWaitLimitMs);
        EXPECT_EQ(opening->text(), QStringLiteral("1,00,000.50"));
        Ui::activate(f); // the window has the keyboard again once its menu is gone
        opening->setFocus();
        messages->push(MsgAnswer::Yes); // what the box holds now is meant
        save(f);
        EXPECT_EQ(status(), QStringLiteral("Ledger Created"));
        ran = true;
        f->close();
    });
    ShowLedgerForm(nullptr);
    ASSERT_TRUE(ran);
    // 1,00,000.50 is one hundred thousand and a half, which in ten-thousandths is 1000005000. With
    // the commas misread as decimal marks or the text cut at the first of them, the figure would
    // be far smaller.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Debit, Credit FROM Ledger WHERE Name = 'Bansal Traders'")),
              QStringList{QStringLiteral("1000005000|0")});
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT D.Debit, D.Credit FROM Ledger_detail D JOIN Ledger L USING (Ledger_ID)
                                             WHERE L.Name = 'Bansal Traders')")),
              QStringList{QStringLiteral("1000005000|0")});
}

// The pages turned by keys as quick hands do, no pause between the keys:
// Alt+N, Name's own letter, keeps the name and the page; Next by Enter or
// by its own Alt+X leaves the typing in the new page's boxes; all of it is
// saved.
TEST_F(AccountWindowsTest, TheLedgerFormsPagesTurnedByKeysKeepWhatIsTyped)
{
    bool ran = false;
    ui.whenModal<frmLedger>([&](frmLedger* f) {
        auto* pages = f->findChild<QStackedWidget*>();
        auto* name = child<QLineEdit>(f, "txtName");
        auto* next = child<QPushButton>(f, "cmdNext");
        QTest::keyClicks(name, QStringLiteral("Kapoor Stores"));
        // Alt+N is sent twice, the second time to whatever has the focus by then. A letter that
        // was taken for Next, or typed into the name, would show in the page number or in the
        // text.
        QTest::keyClick(name, Qt::Key_N, Qt::AltModifier);
        QTest::keyClick(focus(), Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(pages->currentIndex(), frmLedger::LedgerDetail) << "Name's letter only moves the focus";
        EXPECT_EQ(focus(), name);
        EXPECT_EQ(name->text(), QStringLiteral("Kapoor Stores"));
        // The group is set directly and not by keys, since this test is about turning pages; a
        // ledger without a group could not be saved at the end.
        child<QComboBox>(f, "txtGroup")->setCurrentIndex(child<QComboBox>(f, "txtGroup")->findText(QStringLiteral("Sundry Debtors")));
        next->setFocus();
        QTest::keyClick(next, Qt::Key_Return);
        EXPECT_EQ(pages->currentIndex(), frmLedger::ContactDetail);
        // The focus is asked for again for each key, because turning the page moves it. Keys sent
        // to a widget remembered from before would miss the fault looked for here, text landing on
        // the button and not in the new page.
        QTest::keyClicks(focus(), QStringLiteral("Mall Road"));
        EXPECT_EQ(child<QLineEdit>(f, "txtAdd1")->text(), QStringLiteral("Mall Road")) << "typed into the page, not on Next";
        child<QLineEdit>(f, "txtEMail")->setFocus();
        QTest::keyClicks(focus(), QStringLiteral("k@example.in"));
        // In this form Alt+X is the letter of Next, whereas in the group window it closes the
        // window. Two Tabs from the box that has the focus after the turn lead to txtCST.
        QTest::keyClick(focus(), Qt::Key_X, Qt::AltModifier);
        QTest::keyClick(focus(), Qt::Key_Tab);
        QTest::keyClick(focus(), Qt::Key_Tab);
        QTest::keyClicks(focus(), QStringLiteral("03ABC12345"));
        EXPECT_EQ(pages->currentIndex(), frmLedger::AccountDetail);
        EXPECT_EQ(focused(), QStringLiteral("txtCST"));
        save(f);
        EXPECT_EQ(status(), QStringLiteral("Ledger Created"));
        ran = true;
        f->close();
    });
    ShowLedgerForm(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, Address1, Email, CST FROM Ledger WHERE Name = 'Kapoor Stores'")),
              QStringList{QStringLiteral("Kapoor Stores|Mall Road|k@example.in|03ABC12345")});
}

// The ledger form's line and multi-line boxes, and a list's cell being
// renamed, refuse NUL pasted or sent with a key; what is stored holds none.
TEST_F(AccountWindowsTest, NoBoxOfTheAccountWindowsTakesNul)
{
    bool ran = false;
    ui.whenModal<frmLedger>([&](frmLedger* f) {
        auto* name = child<QLineEdit>(f, "txtName");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Mehta"));
        typeNul(name);
        QTest::keyClicks(name, QStringLiteral(" Stores"));
        // A line box refuses the whole of what holds a NUL, so nothing from it stands between the
        // two typed parts. The multi-line box below drops the NULs and keeps the letters around
        // them, which is why it ends up with "Near abc".
        EXPECT_EQ(name->text(), QStringLiteral("Mehta Stores"));
        auto* group = child<QComboBox>(f, "txtGroup");
        group->setCurrentIndex(group->findText(QStringLiteral("Sundry Debtors")));
        f->showPage(frmLedger::ContactDetail);
        auto* add2 = child<QPlainTextEdit>(f, "txtAdd2");
        add2->setFocus();
        QTest::keyClicks(add2, QStringLiteral("Near "));
        typeNul(add2);
        EXPECT_EQ(add2->toPlainText(), QStringLiteral("Near abc")) << "the NULs of what was put in are dropped";
        save(f);
        EXPECT_EQ(status(), QStringLiteral("Ledger Created"));
        ran = true;
        f->close();
    });
    ShowLedgerForm(nullptr);
    ASSERT_TRUE(ran);
    // Each box that is tried gives two refusals, one for the paste and one for the key. Two boxes
    // make 4 here, and the cell editor further down brings the log to 6.
    EXPECT_EQ(messages->texts(), QStringList(4, kNulRefusedMessage));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, Name1, Address2 FROM Ledger WHERE Name = 'Mehta Stores'")),
              QStringList{QStringLiteral("Mehta Stores|Mehta Stores|Near abc")});
    // instr looks for the character with code 0 anywhere in the joined text. The ifnull is needed
    // because one NULL would make the whole concatenation NULL, and the ledger would then drop out
    // of the count unchecked.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger WHERE instr(Name || Name1 || ifnull(Address2, ''), char(0)) > 0")), 0);

    // A name list's cell, renamed in the list itself.
    RegisterAccountWindows();
    const NameList& areas = NameLists().front();
    ran = false;
    ui.whenModal<frmNameList>([&](frmNameList* w) {
        auto* name = child<QLineEdit>(w, "txtName");
        QTest::keyClicks(name, QStringLiteral("Model Town"));
        enter(name);
        QTableView* grid = w->grid();
        grid->setFocus();
        key(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // F2 should have opened an editor in the cell. The name box is a QLineEdit as well, so the
        // cast alone does not prove it: the focus must also have left that box.
        ASSERT_TRUE(editor && editor != name);
        // End puts the cursor behind the old name and clears any selection, so " East" is added to
        // the text and does not replace it.
        key(editor, Qt::Key_End);
        typeNul(editor);
        QTest::keyClicks(editor, QStringLiteral(" East"));
        enter(editor);
        ran = true;
        w->reject();
    });
    ASSERT_TRUE(OpenWindow(areas.id, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_EQ(messages->texts(), QStringList(6, kNulRefusedMessage));
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT Name FROM "%1" WHERE Name LIKE 'Model Town%')").arg(QLatin1String(areas.table))),
              QStringList{QStringLiteral("Model Town East")});
}

TEST_F(AccountWindowsTest, TheCityAndGroupChosenAreTheOnesStoredAndAMissingGroupIsChosenAgain)
{
    // Two cities of one name in two districts.
    db().execute(QStringLiteral("INSERT INTO Area (ID, Name, DISTRICTID) VALUES (1, 'Khanna', 10), (2, 'Khanna', 20)"));
    // The city is passed by its key, 2, because the name "Khanna" fits both rows and a look-up by
    // name could not tell which one is meant.
    const int kapoor = modTransaction::AddLedgerWithOpeningInArea(
        [] {
            LedgerFields f;
            f.name = f.name1 = QStringLiteral("Kapoor & Sons");
            return f;
        }(),
        QStringLiteral("Sundry Debtors"), 2);
    ASSERT_GT(kapoor, 0);
    // A ledger whose group row is gone, and the cash ledger (reserved)
    // likewise, as a file from before the keys were checked has them.
    const int orphan = ledger(QStringLiteral("Mehta Bros"));
    // With foreign keys enforced, the database would reject both a ledger that points to the
    // absent group 99 and the deletion of a group that still has ledgers. They are switched on
    // again before any window opens.
    db().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db().execute(QStringLiteral("UPDATE Ledger SET Group_ID = 99 WHERE Ledger_ID = ?"), {orphan});
    db().execute(QStringLiteral("DELETE FROM Group1 WHERE Group_ID = (SELECT Group_ID FROM Ledger WHERE Ledger_ID = 1)"));
    db().execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    refresh();
    const struct {
        // groupKeys is null where the ledger still has its group; otherwise it holds the letters
        // typed to choose a new one. The typing selects the first match, so "Sundry" ends on
        // Sundry Creditors.
        int id;
        const char* groupKeys;
        QString group;
    } cases[] = {{kapoor, nullptr, QStringLiteral("Sundry Debtors")},
                 {orphan, "Sundry", QStringLiteral("Sundry Creditors")},
                 {1, "Indirect", QStringLiteral("Indirect Expenses")}};
    for (const auto& c : cases) {
        bool ran = false;
        ui.whenModal<frmLedger>([&](frmLedger* f) {
            auto* group = child<QComboBox>(f, "txtGroup");
            auto* area = child<QComboBox>(f, "txtArea");
            if (c.groupKeys) {
                EXPECT_EQ(group->currentIndex(), -1) << c.id;
                // This matters for ledger 1, whose group box is normally locked because the ledger
                // is reserved. With the group row missing the box has to open, or the ledger could
                // not be given a group and saved.
                EXPECT_TRUE(group->isEnabled()) << "its group is chosen again";
                group->setFocus();
                QTest::keyClicks(group, QString::fromLatin1(c.groupKeys));
            } else {
                // Its own Khanna: the second.
                EXPECT_EQ(area->currentIndex(), 2);
                // Both cities show the same text, so only the key carried as the entry's data
                // tells them apart. One step up gives key 1, and the last check of the test finds
                // 1 stored for this ledger.
                EXPECT_EQ(area->currentData().toInt(), 2);
                // The first Khanna, by keys.
                area->setFocus();
                key(area, Qt::Key_Up);
                EXPECT_EQ(area->currentData().toInt(), 1);
            }
            EXPECT_EQ(group->currentText(), c.group);
            save(f);
            // A form opened to change a ledger closes by itself after a good save, unlike one for
            // a new ledger, which empties itself for the next. A form still visible means that the
            // save was refused, so the status text is printed as the reason.
            EXPECT_FALSE(f->isVisible()) << status().toStdString();
            ran = true;
        });
        ShowLedgerForm(nullptr, true, c.id);
        ASSERT_TRUE(ran);
        EXPECT_EQ(status(), QString()) << c.id;
        EXPECT_EQ(value(QStringLiteral("SELECT G.Name FROM Ledger L JOIN Group1 G USING (Group_ID) WHERE L.Ledger_ID = ?"), {c.id})
                      .toString(),
                  c.group);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT Area FROM Ledger WHERE Ledger_ID = ?"), {kapoor}).toInt(), 1);
}

// ------------------------------------------------------------------ ledger list

TEST_F(AccountWindowsTest, TheLedgerListSortsOpensForChangeDeletesUnderItsRulesAndPrints)
{
    const int kapoor = ledger(QStringLiteral("Kapoor & Sons"), QStringLiteral("Sundry Debtors"), money("1500.50"));
    const int aarti = ledger(QStringLiteral("Aarti Stores"), QStringLiteral("Sundry Creditors"), {}, money("75"));
    const int busy = ledger(QStringLiteral("Busy Party"));
    postLine(busy, money("10"), QDate(2026, 5, 4));
    db().execute(QStringLiteral("UPDATE Ledger SET Phone = '98140 12345', CST = '03111', ITN = 'PAN9', Address1 = 'Mall Road' "
                                "WHERE Ledger_ID = ?"),
                 {kapoor});
    refresh();
    bool ran = false;
    ui.whenModal<frmListLedger>([&](frmListLedger* list) {
        QTableView* lv = list->listView();
        // The list opens in key order and the keys run from 1 without gaps, so the row index is
        // the key less one. The two empty cells at the end are the other address lines.
        EXPECT_EQ(shown(lv)[kapoor - 1], QStringLiteral("%1|Kapoor & Sons|98140 12345|03111|PAN9|Mall Road||").arg(kapoor));
        EXPECT_EQ(chosenRow(lv), QStringLiteral("Cash"));
        Ui::screenshot(list, QStringLiteral("frmListLedger"));

        // ---- sorting: only the name header, and it stays
        QHeaderView* header = lv->horizontalHeader();
        const auto clickHeader = [&](int section) {
            // The click lands five pixels inside the left edge of the section, using the position
            // in the viewport, so it hits the header that is meant and keeps off the middle of the
            // column.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
        };
        clickHeader(2);
        EXPECT_EQ(shown(lv).first().section(u'|', 1, 1), QStringLiteral("Cash"));
        clickHeader(1);
        EXPECT_EQ(shown(lv).first().section(u'|', 1, 1), QStringLiteral("Aarti Stores"));
        EXPECT_TRUE(list->sortedByName());

        // ---- Modify: Enter on the row opens the form with the stored values
        goTo(lv, QStringLiteral("Kapoor & Sons"));
        ui.whenModal<frmLedger>([&](frmLedger* f) {
            EXPECT_EQ(child<QLineEdit>(f, "txtName")->text(), QStringLiteral("Kapoor & Sons"));
            EXPECT_EQ(child<QComboBox>(f, "txtDrCr")->currentText(), QStringLiteral("Dr"));
            // The balance comes back as 1500.5: trailing zeros are not kept in the box. The ledger
            // was made with a debit, and this is what sets the side to Dr.
            EXPECT_EQ(child<QLineEdit>(f, "txtOpenBal")->text(), QStringLiteral("1500.5"));
            EXPECT_EQ(child<QComboBox>(f, "txtGroup")->currentText(), QStringLiteral("Sundry Debtors"));
            EXPECT_TRUE(child<QComboBox>(f, "txtGroup")->isEnabled());
            typeInto(child<QLineEdit>(f, "txtOpenBal"), QStringLiteral("2000"));
            key(child<QComboBox>(f, "txtDrCr"), Qt::Key_Down); // "Cr"
            save(f);
        });
        enter(lv);
        EXPECT_EQ(status(), QString()) << "the form closed after its change and took its message along";
        Ui::activate(list);
        // A reserved ledger opens with its group locked.
        goTo(lv, QStringLiteral("Cash"));
        ui.whenModal<frmLedger>([&](frmLedger* f) {
            EXPECT_FALSE(child<QComboBox>(f, "txtGroup")->isEnabled());
            EXPECT_EQ(child<QComboBox>(f, "txtGroup")->currentText(), QStringLiteral("Cash-in-Hand"));
            Ui::screenshot(f, QStringLiteral("frmLedger-reserved"));
            f->close();
        });
        enter(lv);
        Ui::activate(list);
        // The profit-transfer ledger is never edited.
        goTo(lv, QStringLiteral("Profit & Loss A/c"));
        // No steps are handed over for a form, because none may open here; the refusal appears on
        // the status line alone.
        enter(lv);
        EXPECT_EQ(status(), QStringLiteral("Can't Edit this Ledger"));

        // ---- Delete under the rules
        goTo(lv, QStringLiteral("Busy Party"));
        messages->push(MsgAnswer::Yes);
        key(lv, Qt::Key_Delete);
        goTo(lv, QStringLiteral("Cash"));
        messages->push(MsgAnswer::Yes);
        key(lv, Qt::Key_Delete);
        goTo(lv, QStringLiteral("Aarti Stores"));
        messages->push(MsgAnswer::No);
        key(lv, Qt::Key_Delete);
        // Four seeded ledgers and the three made above are 7. Busy Party has a posted line and
        // Cash is reserved, so both stay despite the Yes, and Aarti Stores stays because of the
        // No. The second Yes for Aarti Stores brings the count to 6.
        EXPECT_EQ(lv->model()->rowCount(), 7);
        messages->push(MsgAnswer::Yes);
        key(lv, Qt::Key_Delete);
        EXPECT_EQ(lv->model()->rowCount(), 6);
        EXPECT_EQ(chosenRow(lv), QStringLiteral("Busy Party")) << "still in name order";
        EXPECT_EQ(messages->texts(),
                  (QStringList{QStringLiteral("You want to delete ledger Busy Party"), QStringLiteral("Sorry This account can't be deleted"),
                               QStringLiteral("You want to delete ledger Cash"), QStringLiteral("Sorry This account can't be deleted"),
                               QStringLiteral("You want to delete ledger Aarti Stores"),
                               QStringLiteral("You want to delete ledger Aarti Stores")}));

        // ---- Print, from the toolbar
        list->tlBar_ButtonClick(QStringLiteral("Print"));
        ran = true;
        list->reject();
    });
    ShowLedgerList(nullptr, true);
    ASSERT_TRUE(ran);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger WHERE Ledger_ID = ?"), {aarti}), 0);
    // The ledger was opened with 1500.50 on the debit side and changed to 2000 on the credit side,
    // 20000000 in ten-thousandths. The join gives one row, so the opening line was rewritten in
    // place and no second one added.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT L.Debit, L.Credit, D.Debit, D.Credit FROM Ledger L JOIN Ledger_detail D "
                                          "USING (Ledger_ID) WHERE Ledger_ID = %1").arg(kapoor)),
              QStringList{QStringLiteral("0|20000000|0|20000000")});

    ASSERT_EQ(previews, QStringList{QStringLiteral("LedgerList.rpt")});
    pagesAsPng(previewPdfs.first(), QStringLiteral("LedgerList"));
    // pdftotext gives the "fi" of the font as one letter.
    const QStringList lines = pdfLines(pdfText(previewPdfs.first()).replace(QChar(0xFB01), QStringLiteral("fi")));
    // The report keeps the ledgers' own keys, so Busy Party is still 7 although 6 has been
    // deleted, and the total counts the 6 that remain.
    for (const char* l : {"List of Ledgers", "1 Cash Cash-in-Hand", "4 Profit & Loss A/c Profit & Loss",
                          "5 Kapoor & Sons Sundry Debtors 98140 12345 03111 PAN9 Mall Road", "7 Busy Party Sundry Debtors",
                          "Ledgers 6"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(l))) << l << "\n" << lines.join(u'\n').toStdString();
}

TEST_F(AccountWindowsTest, TheLedgerListShowsThousandsOfLedgersAsTheBooksHoldThem)
{
    // 3000 ledgers more: names that repeat up to letter case (ties broken by
    // id), missing phones and addresses.
    db().execute(QStringLiteral(R"(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
        INSERT INTO Ledger (Ledger_ID, Name, Name1, Group_ID, Phone, CST, ITN, Address1, Address3)
        SELECT 100 + i, CASE i % 3 WHEN 0 THEN 'party ' WHEN 1 THEN 'Party ' ELSE 'PARTY ' END || (i * 7919 % 1000),
               'L' || i, 9, CASE WHEN i % 5 <> 0 THEN '98' || i END, 'V' || i, CASE WHEN i % 7 = 0 THEN 'P' || i END,
               CASE WHEN i % 4 = 0 THEN 'Street ' || i END, 'Ludhiana' FROM n)"));
    refresh();
    const QString columns = QStringLiteral("SELECT Ledger_ID, Name, Phone, CST, ITN, Address1, Address2, Address3 FROM Ledger ");
    bool ran = false;
    ui.whenModal<frmListLedger>([&](frmListLedger* list) {
        QTableView* lv = list->listView();
        EXPECT_LT(lv->model()->rowCount(), 3004) << "the list reads a page at a time";
        // The expected rows are read with plain SQL and not from the list, so a page skipped,
        // repeated or put in the wrong place would show. There are 3004: the four seeded ledgers
        // and the 3000 added.
        const QStringList byId = textRowsOf(db(), columns + QStringLiteral("ORDER BY Ledger_ID"));
        ASSERT_EQ(byId.size(), 3004);
        EXPECT_EQ(Ui::allRowsShown(lv), byId);
        EXPECT_EQ(chosenRow(lv), byId.last().section(u'|', 1, 1)) << "Ctrl+End went to the last ledger";

        list->lvDetail_ColumnClick(1);
        // The query spells out the order the list must follow: letter case is ignored and equal
        // names go by key. Without the second term the rows of three equal names could come in any
        // order and the comparison would not be stable.
        const QStringList byName = textRowsOf(db(), columns + QStringLiteral("ORDER BY Name COLLATE NOCASE, Ledger_ID"));
        EXPECT_EQ(Ui::allRowsShown(lv), byName);
        // The last ledger by name changes in the form; the list reads afresh
        // and reads on to it, still chosen.
        const QString last = byName.last().section(u'|', 1, 1);
        EXPECT_EQ(chosenRow(lv), last);
        ui.whenModal<frmLedger>([&](frmLedger* f) {
            EXPECT_EQ(child<QLineEdit>(f, "txtName")->text(), last);
            f->close();
        });
        enter(lv);
        Ui::activate(list);
        // Counted from 0, row 3003 is the last of 3004. The row number is needed as well as the
        // name, because two more ledgers share that name up to letter case. The form was closed
        // with nothing changed, and the list still has to find its way back to this row.
        EXPECT_EQ(lv->currentIndex().row(), 3003);
        EXPECT_EQ(chosenRow(lv), last);
        ran = true;
        list->reject();
    });
    ShowLedgerList(nullptr, true);
    ASSERT_TRUE(ran);
}

TEST_F(AccountWindowsTest, TheListsMainPathRunsWithRealMessageBoxes)
{
    const int lone = ledger(QStringLiteral("Only Opening"));
    const int busy = ledger(QStringLiteral("Busy Party"));
    postLine(busy, money("10"), QDate(2026, 5, 4));
    messages.reset(); // the real boxes from here on
    // Every box that comes up is answered by the next key, and its text kept.
    QStringList boxes;
    std::deque<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    QPointer<QMessageBox> answered; // a box closes a moment after its key
    QTimer answering;
    answering.setInterval(5);
    // A real message box blocks the call that shows it, so the answer has to come from a timer
    // that runs in the box's own event loop. A box is skipped while it is the one answered last,
    // since it stays active for a moment after its key. QPointer turns null when that box is
    // destroyed, so a later box at the same address is not mistaken for it.
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered || keys.empty())
            return;
        // The box is noted and its key taken off the queue before the key is sent, because
        // handling the key may run the event loop and fire this timer again. By then the queue
        // must already stand at the answer for the next box.
        answered = box;
        boxes << box->text();
        const auto [k, mods] = keys.front();
        keys.pop_front();
        Ui::activate(box);
        QTest::keyClick(box, k, mods);
    });
    answering.start();
    bool ran = false;
    ui.whenModal<frmListLedger>([&](frmListLedger* list) {
        QTableView* lv = list->listView();
        goTo(lv, QStringLiteral("Busy Party"));
        // The queue is filled before Delete is pressed, as the key does not return until the boxes
        // are closed. If the queue ran dry with a box still up, the box would stay open and the
        // test would hang there.
        keys = {{Qt::Key_Y, Qt::AltModifier}, {Qt::Key_Return, {}}}; // Yes, then OK on the refusal
        key(lv, Qt::Key_Delete);
        Ui::activate(list);
        goTo(lv, QStringLiteral("Only Opening"));
        keys = {{Qt::Key_Escape, {}}}; // leaving the question without a choice is No
        key(lv, Qt::Key_Delete);
        Ui::activate(list);
        goTo(lv, QStringLiteral("Only Opening"));
        keys = {{Qt::Key_Return, {}}}; // No is the default answer: Enter keeps the ledger
        key(lv, Qt::Key_Delete);
        Ui::activate(list);
        goTo(lv, QStringLiteral("Only Opening"));
        keys = {{Qt::Key_Y, Qt::AltModifier}};
        key(lv, Qt::Key_Delete);
        ran = true;
        list->reject();
    });
    ShowLedgerList(nullptr, true);
    answering.stop();
    ASSERT_TRUE(ran);
    // Five boxes in all: the question and the refusal for the ledger with a posted line, then the
    // same question three times for the one with just its opening, answered by Escape, Enter and
    // Yes. The accepted deletion brings up no further box.
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("You want to delete ledger Busy Party"),
                                  QStringLiteral("Sorry This account can't be deleted"),
                                  QStringLiteral("You want to delete ledger Only Opening"),
                                  QStringLiteral("You want to delete ledger Only Opening"),
                                  QStringLiteral("You want to delete ledger Only Opening")}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger WHERE Ledger_ID = ?"), {lone}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger WHERE Ledger_ID = ?"), {busy}), 1);
}

// ------------------------------------------------------------------ inactive ledgers

TEST_F(AccountWindowsTest, InactiveLedgersListWhatHasNoLineSinceTheDate)
{
    // The three ledgers lie on different sides of the proposed date, 15 May: the last line of one
    // is from 30 April, one has a line from 1 June, and one has nothing besides its opening
    // balance.
    const int seen = ledger(QStringLiteral("Last Seen In April"), QStringLiteral("Sundry Debtors"));
    postLine(seen, money("150.5"), QDate(2026, 4, 30));
    const int recent = ledger(QStringLiteral("Seen In June"), QStringLiteral("Sundry Debtors"), money("10"));
    postLine(recent, money("5"), QDate(2026, 6, 1));
    ledger(QStringLiteral("Old Creditor"), QStringLiteral("Sundry Creditors"), {}, money("200"));
    bool ran = false;
    ui.whenModal<frmInactiveLedgers>([&](frmInactiveLedgers* w) {
        auto* date = child<QDateEdit>(w, "txtDate");
        auto* group = child<QComboBox>(w, "txtGroup");
        auto* lv = child<QTableView>(w, "lvDetail");
        EXPECT_EQ(date->date(), QDate(2026, 5, 15)) << "three months before the working date";
        EXPECT_EQ(date->text(), QStringLiteral("15-May-2026"));
        EXPECT_EQ(group->currentText(), QStringLiteral("<ALL GROUPS>"));
        enter(group);
        EXPECT_EQ(focused(), QStringLiteral("txtDate"));
        enter(date);
        EXPECT_EQ(focused(), QStringLiteral("cmdGo"));
        enter(child<QPushButton>(w, "cmdGo"));
        // The columns are the name, the debit balance and the credit balance, and the side without
        // a balance holds a single blank. Seen In June is left out because of its line of 1 June,
        // and so is Cash, which took the other side of that entry.
        EXPECT_EQ(shown(lv), (QStringList{QStringLiteral("Last Seen In April|150.50| "), QStringLiteral("Old Creditor| |200.00")}));
        Ui::screenshot(w, QStringLiteral("frmInactiveLedgers"));
        enter(child<QPushButton>(w, "cmdGo"));
        // The rows have to be replaced on each Go. Adding to them would give 4.
        EXPECT_EQ(lv->model()->rowCount(), 2) << "Go again gives the same list";
        group->setFocus();
        QTest::keyClicks(group, QStringLiteral("Sundry"));
        EXPECT_EQ(group->currentText(), QStringLiteral("Sundry Creditors"));
        enter(group);
        enter(date);
        enter(child<QPushButton>(w, "cmdGo"));
        EXPECT_EQ(shown(lv), QStringList{QStringLiteral("Old Creditor| |200.00")});
        // One day after the last posting, no ledger has moved since the date. Seen In June comes
        // in with its opening 10 and the 5 posted, 15.00, and Cash with the other side of both
        // postings, 150.50 and 5, as 155.50. Index 0 of the group box is the entry for all groups.
        date->setDate(QDate(2026, 6, 2));
        group->setCurrentIndex(0);
        enter(child<QPushButton>(w, "cmdGo"));
        // The cash ledger, the other side of every entry, is quiet since 1 June too.
        EXPECT_EQ(shown(lv), (QStringList{QStringLiteral("Cash| |155.50"), QStringLiteral("Last Seen In April|150.50| "),
                                          QStringLiteral("Old Creditor| |200.00"), QStringLiteral("Seen In June|15.00| ")}));
        ran = true;
        w->reject();
    });
    ShowInactiveLedgers(nullptr);
    EXPECT_TRUE(ran);
}

// ------------------------------------------------------------------ name lists

TEST_F(AccountWindowsTest, EveryNameListAddsRenamesAndDeletes)
{
    RegisterAccountWindows();
    for (const NameList& l : NameLists()) {
        SCOPED_TRACE(l.window);
        // Some lists come with seeded names, so the counts further down are measured against this
        // number and not against zero.
        const int before = int(count(QStringLiteral(R"(SELECT count(*) FROM "%1")").arg(QLatin1String(l.table))));
        bool ran = false;
        ui.whenModal<frmNameList>([&](frmNameList* w) {
            EXPECT_EQ(w->objectName(), QLatin1String(l.window));
            EXPECT_EQ(w->windowTitle(), QLatin1String(l.caption));
            auto* name = child<QLineEdit>(w, "txtName");
            QTableView* grid = w->grid();
            EXPECT_EQ(focused(), QStringLiteral("txtName"));
            QTest::keyClicks(name, QStringLiteral("Gupta's 5% lot"));
            enter(name);
            EXPECT_EQ(status(), QLatin1String(l.addedMessage));
            EXPECT_EQ(name->text(), QString());
            EXPECT_EQ(grid->model()->rowCount(), before + 1);
            EXPECT_EQ(grid->currentIndex().data().toString(), QStringLiteral("Gupta's 5% lot"));
            QTest::keyClicks(name, QStringLiteral("Second"));
            // The first name was added with Enter in its box; the second goes in by the button, so
            // both ways of saving are used in each list.
            key(child<QPushButton>(w, "cmdSave"), Qt::Key_Space);
            Ui::screenshot(w, QLatin1String(l.window));
            // Rename in the grid: F2, the new text, Enter.
            grid->setFocus();
            // The row added last is the current one, so one step up from "Second" is the first
            // name. The new text replaces the old because everything in the cell editor is
            // selected with Ctrl+A.
            key(grid, Qt::Key_Up);
            key(grid, Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (editor) {
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editor, QStringLiteral("Gupta's 5% lot (old)"));
                enter(editor);
            } else {
                ADD_FAILURE() << "no editor";
            }
            // Pending events are worked off so that the editor has closed and its text has been
            // taken over before the next key goes to the grid.
            QApplication::processEvents();
            // A duplicate rename is refused and said so.
            key(grid, Qt::Key_Down);
            key(grid, Qt::Key_F2);
            // The row is now "Second", and its new text equals the renamed first row in all but
            // letter case. Item groups allow equal names, so for them the rename goes through and
            // no message is expected. The test on the name box keeps the text from being typed
            // there if no editor opened.
            if (auto* again = qobject_cast<QLineEdit*>(QApplication::focusWidget()); again && again != name) {
                QTest::keyClick(again, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(again, QStringLiteral("gupta's 5% LOT (old)"));
                enter(again);
            }
            QApplication::processEvents();
            if (!l.itemGroups) {
                EXPECT_EQ(status(), QStringLiteral("Duplicate Entry"));
            }
            // Delete with the Delete key, after Yes.
            messages->push(MsgAnswer::Yes);
            // The current row is still the one added second, whether its rename was refused or
            // accepted, so the same row goes in every list and the renamed first one stays.
            key(grid, Qt::Key_Delete);
            EXPECT_EQ(status(), QLatin1String(l.caption) + QStringLiteral(" Deleted"));
            ran = true;
            w->reject();
        });
        ASSERT_TRUE(OpenWindow(l.id, nullptr));
        ASSERT_TRUE(ran);
        EXPECT_EQ(status(), QString()) << "the window empties the message line when it closes";
        // The key column has a different name from table to table, so it is taken from the list's
        // own description. Two names were added and one deleted, which leaves one more than
        // before, with the renamed one last in key order.
        const QStringList names = rowsOf(db(), QStringLiteral(R"(SELECT Name FROM "%1" ORDER BY %2)")
                                                   .arg(QLatin1String(l.table), QLatin1String(l.key)));
        EXPECT_EQ(names.size(), before + 1);
        EXPECT_EQ(names.last(), QStringLiteral("Gupta's 5% lot (old)"));
    }
}

// ------------------------------------------------------------------ the main window's entries

TEST_F(AccountWindowsTest, TheWindowsAreRegisteredForTheMainWindow)
{
    // The openers have to be registered before OpenWindow or HasWindowOpener is asked for any of
    // these windows.
    RegisterAccountWindows();
    for (Window w : {Window::frmListGroup, Window::frmGroup, Window::frmListLedger, Window::frmLedger,
                     Window::frmInactiveLedgers, Window::PrintLedgerList, Window::frmNarration, Window::frmForm,
                     Window::frmVehicle, Window::frmCheque, Window::frmItemAttributes, Window::frmLOV,
                     Window::frmItemGroup})
        EXPECT_TRUE(HasWindowOpener(w)) << WindowName(w).toStdString();
    // The menu passes CanModify -1: the list then opens ledgers for change.
    bool canModify = false;
    ui.whenModal<frmListLedger>([&](frmListLedger* list) {
        // The value is copied out while the list is open, since the check comes after the opening
        // call has returned.
        canModify = list->CanModify;
        list->reject();
    });
    OpenWindow(Window::frmListLedger, nullptr, -1);
    EXPECT_TRUE(canModify);
    // This entry goes straight to the preview. No window comes up, so there are no steps to hand
    // over.
    OpenWindow(Window::PrintLedgerList, nullptr);
    EXPECT_EQ(previews, QStringList{QStringLiteral("LedgerList.rpt")});
    // The dot-matrix layouts serve while the printer type says so.
    App().PrinterType = 1;
    // The printer type is read when the report is opened, so the same entry now gives the other
    // layout. Its preview is added after the first one, which is why the last is looked at.
    OpenWindow(Window::PrintLedgerList, nullptr);
    EXPECT_EQ(previews.last(), QStringLiteral("dLedgerList.rpt"));
    EXPECT_TRUE(pdfText(previewPdfs.last()).contains(QStringLiteral("Profit & Loss A/c")));
}

} // namespace
} // namespace korvana::testing
