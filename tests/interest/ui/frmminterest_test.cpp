// The manual-interest book and its interest window driven by keys, offscreen:
// the book opens on its first account by ID, the controls of its three
// states, accounts added, renamed, cancelled, browsed and deleted, entries
// saved, changed (with another row selected before "&Save") and removed,
// each message with its focus, and the stored rows afterwards; the interest
// window opened by "Interest" for the shown account, its presets, Enter
// chain and Escape, both runs over that account alone (stored rows equal to
// the engine's), an account without entries, and the PDFs of both reports;
// the road from the main window's menu with the real message boxes.
#include "interest_ui_helpers.h"
#include "masters/accounts/accounts_fixture.h"
#include "support/ui/windows.h"

#include "core/appstate.h"
#include "core/dates.h"
#include "interest/interestform.h"
#include "interest/interestruns.h"
#include "interest/manualinterest.h"
#include "interest/postingsource.h"
#include "interest/ui/frmminterest.h"
#include "interest/ui/frmminterestrpt.h"
#include "interest/ui/interestparameterform.h"
#include "interest/ui/interestwindows.h"
#include "printing/reportpresenter.h"
#include "shell/tools.h"
#include "shell/ui/frmmain.h"
#include "core/windowcatalogue.h"
#include "support/refusals.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>

namespace korvana::testing {
namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Presses a button as a keyboard user does: Tab to it, Space.
void press(QPushButton* b)
{
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, Qt::Key_Space);
}

void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

// Presses a button by its Alt key (the click comes a moment later, as on screen).
void altKey(QWidget* window, Qt::Key key, QPushButton* b) { WindowHelpers::pressByKey(window, b, key); }

// OK of the interest window by its key.
void ok(frmMInterestRpt* r) { altKey(r, Qt::Key_O, r->form()->cmdOK); }

class ManualInterestBook : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        setInterestCompany();
        App().BooksFrom = d(2024, 1, 1);
    }
    void TearDown() override
    {
        w.reset();
        DetachWindowOpener(Window::frmMInterest);
        DetachWindowOpener(Window::frmInterest);
        AccountsTest::TearDown();
    }

    static void account(int id, const QString& name)
    {
        db().execute(QStringLiteral("INSERT INTO mLedger (ID, Name) VALUES (?, ?)"), {id, name});
    }
    static void entry(int tid, int lid, const QDate& date, const QString& desc, const char* debit, const char* credit = "0")
    {
        db().execute(QStringLiteral(R"(INSERT INTO mInterest (TID, TDate, "Desc", Debit, Credit, LID) VALUES (?, ?, ?, ?, ?, ?))"),
                     {tid, date, desc, QVariant::fromValue(money(debit)), QVariant::fromValue(money(credit)), lid});
    }
    static QStringList accounts() { return rowsOf(db(), QStringLiteral("SELECT ID, Name FROM mLedger ORDER BY ID")); }
    // Every stored entry: TID|LID|TDate|Desc|Debit|Credit, amounts as stored (ten-thousandths).
    static QStringList stored()
    {
        return rowsOf(db(), QStringLiteral(R"(SELECT TID, LID, TDate, "Desc", Debit, Credit FROM mInterest ORDER BY TID)"));
    }

    frmMInterest* open()
    {
        w = std::make_unique<frmMInterest>();
        Ui::activate(w.get());
        return w.get();
    }
    // The grid as shown: Date|Narration|Debit|Credit per row.
    QStringList grid() const
    {
        QStringList out;
        for (int r = 0; r < w->FGrid1->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < w->FGrid1->columnCount(); ++c)
                cells << w->FGrid1->item(r, c)->text();
            out << cells.join(u'|');
        }
        return out;
    }
    // Selects a grid row by keys: into the grid, to its top, down.
    void selectRow(int row)
    {
        w->FGrid1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->FGrid1, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(w->FGrid1, Qt::Key_Down);
        ASSERT_EQ(w->FGrid1->currentRow(), row);
    }
    // Types an entry by keys along the Enter chain, ending with Enter on "&Save".
    void typeEntry(const QString& date, const QString& narration, const QString& debit, const QString& credit)
    {
        Ui::typeInto(w->txtDate, date);
        enter();
        EXPECT_EQ(focusName(), QStringLiteral("txtDesc"));
        QTest::keyClicks(w->txtDesc, narration);
        enter();
        EXPECT_EQ(focusName(), QStringLiteral("txtDebit"));
        QTest::keyClicks(w->txtDebit, debit);
        enter();
        EXPECT_EQ(focusName(), QStringLiteral("txtCredit"));
        QTest::keyClicks(w->txtCredit, credit);
        enter();
        EXPECT_EQ(focusName(), QStringLiteral("cmdSaveEntry"));
        enter();
    }
    QString shownName() const { return w->txtName->text(); }
    int shownId() const { return w->shownAccount() ? w->shownAccount()->id : -1; }

    std::unique_ptr<frmMInterest> w;
};

// ------------------------------------------------------------------ the book

TEST_F(ManualInterestBook, OpensOnTheFirstAccountByIdASingleOneToo)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> accounts;
        QString shown;
        QStringList grid;
        const char* focus;
    };
    const Case cases[] = {
        {"an empty book", {}, QString(), {}, "cmdAdd"},
        {"a single account", {{7, "Bank's FD"}}, QStringLiteral("Bank's FD"), {"01-Apr-2024|Opened|50000|0"}, "txtDate"},
        // Entries by date whatever their numbers.
        {"several accounts", {{9, "Mu"}, {7, "Bank's FD"}, {5, "Alpha"}}, QStringLiteral("Alpha"),
         {"15-Mar-2024|Early|0|120.5", "02-Apr-2024|Late|10|0"}, "txtDate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("DELETE FROM mLedger"));
        for (const auto& [id, name] : c.accounts)
            account(id, QString::fromUtf8(name));
        if (!c.accounts.empty()) {
            entry(1, 7, d(2024, 4, 1), QStringLiteral("Opened"), "50000");
            if (c.accounts.size() > 1) {
                entry(2, 5, d(2024, 4, 2), QStringLiteral("Late"), "10");
                entry(3, 5, d(2024, 3, 15), QStringLiteral("Early"), "0", "120.5");
            }
        }
        open();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Manual Interest"));
        EXPECT_EQ(w->state(), frmMInterest::State::Browse);
        EXPECT_EQ(shownName(), c.shown);
        EXPECT_EQ(grid(), c.grid);
        EXPECT_EQ(focusName(), QLatin1String(c.focus));
        if (c.accounts.size() > 1)
            Ui::screenshot(w.get(), QStringLiteral("frmMInterest-open"));
    }
    EXPECT_EQ(w->FGrid1->horizontalHeaderItem(2)->text(), QStringLiteral("Debit"));
}

TEST_F(ManualInterestBook, EachStateEnablesItsOwnControls)
{
    account(1, QStringLiteral("Bank FD"));
    open();
    struct Case {
        const char* state;
        std::function<void()> reach;
        frmMInterest::State expected;
        bool name, entryPart, browse, addModify, saveCancel, del;
    };
    const Case cases[] = {
        {"browsing, as opened", [] {}, frmMInterest::State::Browse, false, true, true, true, false, true},
        {"adding", [&] { press(w->cmdAdd); }, frmMInterest::State::Adding, true, false, false, false, true, true},
        {"browsing after Cancel", [&] { press(w->cmdCancel); }, frmMInterest::State::Browse, false, true, true, true,
         false, true},
        {"renaming", [&] { press(w->cmdModify); }, frmMInterest::State::Renaming, true, false, false, false, true, true},
        {"browsing after Save", [&] { press(w->cmdSave); }, frmMInterest::State::Browse, false, true, true, true, false,
         true},
        // Deleting the last account begins a new one.
        {"adding after the last account's Delete", [&] { press(w->cmdDelete); }, frmMInterest::State::Adding, true, false,
         false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.reach();
        EXPECT_EQ(w->state(), c.expected);
        EXPECT_EQ(w->txtName->isEnabled(), c.name);
        for (QWidget* e : std::initializer_list<QWidget*>{w->txtDate, w->txtDesc, w->txtDebit, w->txtCredit,
                                                          w->cmdSaveEntry, w->FGrid1, w->cmdModifyEntry, w->cmdRemove,
                                                          w->cmdInterest})
            EXPECT_EQ(e->isEnabled(), c.entryPart) << e->objectName().toStdString();
        for (QPushButton* b : {w->cmdFirst, w->cmdPrevious, w->cmdNext, w->cmdLast})
            EXPECT_EQ(b->isEnabled(), c.browse) << b->objectName().toStdString();
        for (QPushButton* b : {w->cmdAdd, w->cmdModify})
            EXPECT_EQ(b->isEnabled(), c.addModify) << b->objectName().toStdString();
        for (QPushButton* b : {w->cmdSave, w->cmdCancel})
            EXPECT_EQ(b->isEnabled(), c.saveCancel) << b->objectName().toStdString();
        EXPECT_EQ(w->cmdDelete->isEnabled(), c.del);
    }
    EXPECT_TRUE(accounts().isEmpty());
    EXPECT_EQ(shownName(), QString());
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
}

TEST_F(ManualInterestBook, AccountsAddedRenamedAndCancelledByKeys)
{
    account(1, QStringLiteral("Bank FD"));
    entry(1, 1, d(2024, 4, 1), QStringLiteral("Opened"), "50000");
    open();
    ASSERT_EQ(grid().size(), 1);

    // Add: an empty name box and an empty grid; Save with no name is refused.
    press(w->cmdAdd);
    EXPECT_EQ(shownName(), QString());
    EXPECT_TRUE(grid().isEmpty());
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    press(w->cmdSave);
    EXPECT_EQ(messages->texts(), QStringList{kManualNameMessage});
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    EXPECT_EQ(w->state(), frmMInterest::State::Adding);
    QTest::keyClicks(w->txtName, QStringLiteral("   "));
    press(w->cmdSave);
    EXPECT_EQ(messages->texts(), (QStringList{kManualNameMessage, kManualNameMessage}));
    // A name with an apostrophe; Enter in the name box reaches Save.
    Ui::typeInto(w->txtName, QStringLiteral("Sharma's FD"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("cmdSave"));
    enter();
    EXPECT_EQ(accounts(), (QStringList{"1|Bank FD", "2|Sharma's FD"}));
    EXPECT_EQ(w->state(), frmMInterest::State::Browse);
    EXPECT_EQ(shownId(), 2);
    EXPECT_EQ(focusName(), QStringLiteral("txtDate"));

    // Renaming, cancelled: the stored name comes back.
    press(w->cmdModify);
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    EXPECT_TRUE(w->txtName->hasSelectedText());
    QTest::keyClicks(w->txtName, QStringLiteral("Wrong"));
    press(w->cmdCancel);
    EXPECT_EQ(shownName(), QStringLiteral("Sharma's FD"));
    EXPECT_EQ(w->state(), frmMInterest::State::Browse);
    // Renaming, saved: the grid stays.
    press(w->cmdLast);
    press(w->cmdFirst);
    press(w->cmdModify);
    QTest::keyClicks(w->txtName, QStringLiteral("Bank's FD"));
    press(w->cmdSave);
    EXPECT_EQ(accounts(), (QStringList{"1|Bank's FD", "2|Sharma's FD"}));
    EXPECT_EQ(grid(), QStringList{"01-Apr-2024|Opened|50000|0"});

    // An Add cancelled shows the account shown before, with its grid; Delete
    // while adding does nothing.
    press(w->cmdAdd);
    QTest::keyClicks(w->txtName, QStringLiteral("Half typed"));
    press(w->cmdDelete);
    EXPECT_EQ(accounts(), (QStringList{"1|Bank's FD", "2|Sharma's FD"}));
    EXPECT_EQ(w->state(), frmMInterest::State::Adding);
    press(w->cmdCancel);
    EXPECT_EQ(shownId(), 1);
    EXPECT_EQ(shownName(), QStringLiteral("Bank's FD"));
    EXPECT_EQ(grid(), QStringList{"01-Apr-2024|Opened|50000|0"});

    // A name another account bears is accepted.
    press(w->cmdAdd);
    QTest::keyClicks(w->txtName, QStringLiteral("Bank's FD"));
    press(w->cmdSave);
    EXPECT_EQ(accounts(), (QStringList{"1|Bank's FD", "2|Sharma's FD", "3|Bank's FD"}));
    EXPECT_EQ(messages->texts().size(), 2);

    // With no account stored, Cancel leaves no name to type entries for.
    db().execute(QStringLiteral("DELETE FROM mLedger"));
    open();
    press(w->cmdAdd);
    QTest::keyClicks(w->txtName, QStringLiteral("Never saved"));
    press(w->cmdCancel);
    EXPECT_EQ(shownName(), QString());
    EXPECT_FALSE(w->shownAccount());
    Ui::typeInto(w->txtDate, QStringLiteral("010424"));
    Ui::typeInto(w->txtDebit, QStringLiteral("100"));
    altKey(w.get(), Qt::Key_S, w->cmdSaveEntry);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(messages->texts().size(), 2);
}

TEST_F(ManualInterestBook, TheFourBrowseButtonsGoByIdAndStopAtTheEnds)
{
    account(5, QStringLiteral("Five"));
    account(2, QStringLiteral("Two"));
    account(9, QStringLiteral("Nine"));
    entry(1, 9, d(2024, 4, 1), QStringLiteral("Nine's"), "9");
    entry(2, 5, d(2024, 4, 1), QStringLiteral("Five's"), "5");
    open();
    struct Step {
        const char* how;
        std::function<void()> act;
        int shown;
    };
    const Step steps[] = {
        {"as opened", [] {}, 2},
        {"&< at the first", [&] { altKey(w.get(), Qt::Key_Less, w->cmdPrevious); }, 2},
        {"&>", [&] { altKey(w.get(), Qt::Key_Greater, w->cmdNext); }, 5},
        {"&> again", [&] { press(w->cmdNext); }, 9},
        {"&> at the last", [&] { press(w->cmdNext); }, 9},
        {"<<", [&] { press(w->cmdFirst); }, 2},
        {">>", [&] { press(w->cmdLast); }, 9},
        {"&<", [&] { press(w->cmdPrevious); }, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.how);
        s.act();
        EXPECT_EQ(shownId(), s.shown);
    }
    EXPECT_EQ(shownName(), QStringLiteral("Five"));
    EXPECT_EQ(grid(), QStringList{"01-Apr-2024|Five's|5|0"});
}

TEST_F(ManualInterestBook, DeleteTakesTheAccountWithItsEntriesAndShowsTheNext)
{
    for (int id : {1, 2, 3, 4})
        account(id, QStringLiteral("Account %1").arg(id));
    entry(1, 1, d(2024, 4, 1), QStringLiteral("One's"), "1");
    entry(2, 2, d(2024, 4, 1), QStringLiteral("Two's"), "2");
    entry(3, 4, d(2024, 4, 1), QStringLiteral("Four's"), "4");
    open();
    struct Step {
        const char* how;
        std::function<void()> before;
        int shownAfter; // -1: none, a new account begun
        QStringList accountsAfter;
        QStringList tidsAfter;
    };
    const Step steps[] = {
        // At once, without a question; the next account by ID is shown.
        {"the first", [] {}, 2, {"2|Account 2", "3|Account 3", "4|Account 4"}, {"2", "3"}},
        // The highest: the last one left is shown.
        {"the highest", [&] { press(w->cmdLast); }, 3, {"2|Account 2", "3|Account 3"}, {"2"}},
        {"another", [&] { press(w->cmdFirst); }, 3, {"3|Account 3"}, {}},
        {"the last", [] {}, -1, {}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.how);
        s.before();
        press(w->cmdDelete);
        EXPECT_EQ(shownId(), s.shownAfter);
        EXPECT_EQ(accounts(), s.accountsAfter);
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT TID FROM mInterest ORDER BY TID")), s.tidsAfter);
        EXPECT_TRUE(messages->texts().isEmpty());
    }
    EXPECT_EQ(w->state(), frmMInterest::State::Adding);
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    // The ID of the highest deleted account is given again: the new account holds nothing.
    QTest::keyClicks(w->txtName, QStringLiteral("Fresh"));
    press(w->cmdSave);
    EXPECT_EQ(accounts(), QStringList{"1|Fresh"});
    press(w->cmdFirst);
    EXPECT_TRUE(grid().isEmpty());
}

TEST_F(ManualInterestBook, EntriesSavedChangedAndRemovedByKeys)
{
    account(1, QStringLiteral("Verma's loan"));
    account(2, QStringLiteral("Verma's loan")); // one name, two accounts
    entry(1, 1, d(2024, 4, 1), QStringLiteral("First's"), "70");
    open();
    press(w->cmdNext);
    ASSERT_EQ(shownId(), 2);
    ASSERT_TRUE(grid().isEmpty());

    // Saved by the Enter chain: the amounts emptied, the date and narration kept.
    typeEntry(QStringLiteral("100424"), QStringLiteral("Lent"), QStringLiteral("1000.50"), QString());
    EXPECT_EQ(stored(), (QStringList{"1|1|2024-04-01|First's|700000|0", "2|2|2024-04-10|Lent|10005000|0"}));
    EXPECT_EQ(grid(), QStringList{"10-Apr-2024|Lent|1000.5|0"});
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("10/04/24"));
    EXPECT_EQ(w->txtDesc->text(), QStringLiteral("Lent"));
    EXPECT_EQ(w->txtDebit->text(), QString());
    EXPECT_EQ(w->txtCredit->text(), QString());
    EXPECT_EQ(focusName(), QStringLiteral("txtDate"));
    EXPECT_TRUE(w->txtDate->hasSelectedText());

    // A minus is refused as it is typed (the other box is the other side),
    // saying so; the figures after it go on, and the save asks about it.
    Ui::typeInto(w->txtCredit, QStringLiteral("-25.25"));
    EXPECT_EQ(w->txtCredit->text(), QStringLiteral("25.25"));
    EXPECT_EQ(status(), QStringLiteral("Credit takes no negative figure: a minus means nothing here."));
    // An amount in one box empties the other.
    messages->push(MsgAnswer::Yes);
    typeEntry(QStringLiteral("010324"), QStringLiteral("Repaid"), QStringLiteral("5"), QStringLiteral("25.25"));
    ASSERT_EQ(messages->asked().size(), 1);
    EXPECT_TRUE(messages->asked().constLast().text.contains(QStringLiteral("Credit: \"-\" was refused; it now holds 25.25")))
        << messages->asked().constLast().text.toStdString();
    Messages::clearLog();
    EXPECT_EQ(stored().last(), QStringLiteral("3|2|2024-03-01|Repaid|0|252500"));
    // Before the period, yet at the grid's end until it is read again.
    EXPECT_EQ(grid(), (QStringList{"10-Apr-2024|Lent|1000.5|0", "01-Mar-2024|Repaid|0|25.25"}));

    // Refusals: each message and where the focus goes; nothing stored.
    struct Refusal {
        const char* name;
        QString date, debit, credit;
        QString message;
        const char* focus;
    };
    const Refusal refusals[] = {
        {"a day June lacks", QStringLiteral("310624"), QStringLiteral("5"), QString(), kManualDateMessage, "txtDate"},
        {"a half-typed date", QStringLiteral("0106"), QStringLiteral("5"), QString(), kManualDateMessage, "txtDate"},
        {"no amount", QStringLiteral("010624"), QString(), QString(), kManualAmountMessage, "txtDebit"},
        {"amounts of 0", QStringLiteral("010624"), QStringLiteral("0.00"), QStringLiteral("0"), kManualAmountMessage,
         "txtDebit"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Ui::typeInto(w->txtDate, r.date);
        Ui::typeInto(w->txtDebit, r.debit);
        Ui::typeInto(w->txtCredit, r.credit);
        altKey(w.get(), Qt::Key_S, w->cmdSaveEntry);
        EXPECT_EQ(Refusals(messages->texts().mid(messages->texts().size() - 1)), QStringList{r.message});
        EXPECT_EQ(focusName(), QLatin1String(r.focus));
        EXPECT_EQ(stored().size(), 3);
    }
    EXPECT_EQ(messages->texts().size(), 4);

    // "&Modify" takes the first row; another row is selected before "&Save":
    // the entry taken is changed, and its own row.
    selectRow(0);
    altKey(w.get(), Qt::Key_M, w->cmdModifyEntry);
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("10/04/24"));
    EXPECT_EQ(w->txtDesc->text(), QStringLiteral("Lent"));
    EXPECT_EQ(w->txtDebit->text(), QStringLiteral("1000.5"));
    EXPECT_EQ(w->txtCredit->text(), QStringLiteral("0"));
    EXPECT_EQ(focusName(), QStringLiteral("txtDate"));
    selectRow(1);
    Ui::typeInto(w->txtDebit, QStringLiteral("1200"));
    Ui::typeInto(w->txtDesc, QStringLiteral("Lent more"));
    altKey(w.get(), Qt::Key_S, w->cmdSaveEntry);
    EXPECT_EQ(stored(), (QStringList{"1|1|2024-04-01|First's|700000|0", "2|2|2024-04-10|Lent more|12000000|0",
                                     "3|2|2024-03-01|Repaid|0|252500"}));
    EXPECT_EQ(grid(), (QStringList{"10-Apr-2024|Lent more|1200|0", "01-Mar-2024|Repaid|0|25.25"}));
    // The change is done: the next save adds an entry.
    typeEntry(QStringLiteral("300624"), QStringLiteral("Interest due"), QStringLiteral("12"), QString());
    EXPECT_EQ(stored().size(), 4);
    EXPECT_EQ(grid().size(), 3);

    // "&Remove" of the row selected; the other account's entry stays.
    selectRow(1);
    altKey(w.get(), Qt::Key_R, w->cmdRemove);
    EXPECT_EQ(stored(), (QStringList{"1|1|2024-04-01|First's|700000|0", "2|2|2024-04-10|Lent more|12000000|0",
                                     "4|2|2024-06-30|Interest due|120000|0"}));
    EXPECT_EQ(grid(), (QStringList{"10-Apr-2024|Lent more|1200|0", "30-Jun-2024|Interest due|12|0"}));
    // Read again, the grid is by date.
    press(w->cmdFirst);
    EXPECT_EQ(grid(), QStringList{"01-Apr-2024|First's|70|0"});
    press(w->cmdNext);
    EXPECT_EQ(grid(), (QStringList{"10-Apr-2024|Lent more|1200|0", "30-Jun-2024|Interest due|12|0"}));

    // Escape leaves the book open.
    for (QWidget* f : std::initializer_list<QWidget*>{w->txtDate, w->FGrid1, w->cmdDelete}) {
        f->setFocus();
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible()) << f->objectName().toStdString();
    }
    Ui::screenshot(w.get(), QStringLiteral("frmMInterest-entries"));
}

// After a refusal in the book, Remove (which deletes the stored entry at
// once) and Interest (which runs it) ask about the refusal first, with the
// real box answered by keys: No removes and opens nothing and goes back to
// the box refused; Yes removes the one entry selected, or opens the
// interest window once, and nothing more.
TEST_F(ManualInterestBook, RemoveAndInterestAskAboutARefusalFirst)
{
    constexpr int kLimit = 60000; // a loaded machine's waits, far beyond what they take
    account(1, QStringLiteral("Verma's loan"));
    entry(1, 1, d(2024, 4, 1), QStringLiteral("First's"), "70");
    entry(2, 1, d(2024, 4, 10), QStringLiteral("Lent"), "1000");
    const QStringList both{"1|1|2024-04-01|First's|700000|0", "2|1|2024-04-10|Lent|10000000|0"};
    messages.reset(); // the real box, answered by keys
    RealMessageBoxes boxes;
    // Every interest window that opens is counted and closed.
    int interestWindows = 0;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* r = qobject_cast<frmMInterestRpt*>(QApplication::activeModalWidget())) {
            ++interestWindows;
            r->reject();
        }
    });
    closer.start();
    open();
    const auto refuse = [&] {
        Ui::typeInto(w->txtCredit, QStringLiteral("-5"));
        ASSERT_EQ(w->txtCredit->text(), QStringLiteral("5"));
    };
    const auto clickInterest = [&] {
        QPushButton* b = w->cmdInterest;
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, b->mapTo(w.get(), b->rect().center()));
    };
    struct Press {
        const char* name;
        std::function<void()> press;
    };
    const Press presses[] = {
        {"Alt+R", [&] { QTest::keyClick(w.get(), Qt::Key_R, Qt::AltModifier); }},
        {"Alt+I", [&] { QTest::keyClick(w.get(), Qt::Key_I, Qt::AltModifier); }},
        {"a click on Interest", clickInterest},
    };
    refuse();
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        selectRow(1);
        boxes.answer(Qt::Key_N);
        p.press();
        ASSERT_TRUE(boxes.allAnswered(kLimit));
        EXPECT_TRUE(boxes.texts.constLast().contains(QStringLiteral("Credit: \"-\" was refused; it now holds 5")))
            << boxes.texts.constLast().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([] { return focusName() == QLatin1String("txtCredit"); }, kLimit))
            << "back in the box refused";
        EXPECT_EQ(stored(), both);
        EXPECT_EQ(grid().size(), 2);
        EXPECT_EQ(interestWindows, 0);
    }
    EXPECT_EQ(boxes.texts.size(), 3);

    // Yes: the entry selected is removed, the other stays; no window opens.
    selectRow(1);
    boxes.answer(Qt::Key_Y);
    QTest::keyClick(w.get(), Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(boxes.allAnswered(kLimit));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored().size() == 1; }, kLimit));
    EXPECT_EQ(stored(), QStringList{both.first()});
    EXPECT_EQ(grid(), QStringList{"01-Apr-2024|First's|70|0"});
    EXPECT_EQ(interestWindows, 0);

    // Answered, the refusal asks no more: Interest opens its window at once.
    clickInterest();
    EXPECT_TRUE(QTest::qWaitFor([&] { return interestWindows == 1; }, kLimit));
    EXPECT_EQ(boxes.texts.size(), 4);

    // Another refusal, then Interest by a click, Yes: its window, once; nothing removed.
    refuse();
    boxes.answer(Qt::Key_Y);
    clickInterest();
    ASSERT_TRUE(boxes.allAnswered(kLimit));
    EXPECT_TRUE(QTest::qWaitFor([&] { return interestWindows == 2; }, kLimit));
    EXPECT_EQ(boxes.texts.size(), 5);
    EXPECT_EQ(stored(), QStringList{both.first()});
}

TEST_F(ManualInterestBook, AnEntryTakenForAChangeEndsWithItsGrid)
{
    account(1, QStringLiteral("One"));
    account(2, QStringLiteral("Two"));
    entry(1, 1, d(2024, 4, 1), QStringLiteral("One's"), "10");
    entry(2, 1, d(2024, 4, 2), QStringLiteral("One's second"), "20");
    open();
    // Taken, then another account shown: the save adds to that account and
    // leaves the entry taken where it was.
    selectRow(0);
    press(w->cmdModifyEntry);
    press(w->cmdNext);
    Ui::typeInto(w->txtDebit, QStringLiteral("30"));
    press(w->cmdSaveEntry);
    EXPECT_EQ(stored(), (QStringList{"1|1|2024-04-01|One's|100000|0", "2|1|2024-04-02|One's second|200000|0",
                                     "3|2|2024-04-01|One's|300000|0"}));
    // Taken, then removed: the next save adds one.
    press(w->cmdFirst);
    selectRow(1);
    press(w->cmdModifyEntry);
    press(w->cmdRemove);
    press(w->cmdSaveEntry);
    EXPECT_EQ(stored(), (QStringList{"1|1|2024-04-01|One's|100000|0", "3|2|2024-04-01|One's|300000|0",
                                     "4|1|2024-04-02|One's second|200000|0"}));
    EXPECT_TRUE(messages->texts().isEmpty());
}

// ------------------------------------------------------------------ the interest window

class ManualInterestWindow : public ManualInterestBook {
protected:
    void SetUp() override
    {
        ManualInterestBook::SetUp();
        // D'Souza's deposit (ID 2): 10,000 lent before April, 5,000 more on
        // 15 May, 8,000 repaid on 10 June. Account 1 bears the same name and
        // entries of its own, which no run over account 2 may read.
        account(1, QStringLiteral("D'Souza's deposit"));
        account(2, QStringLiteral("D'Souza's deposit"));
        account(3, QStringLiteral("Quiet account"));
        entry(1, 1, d(2024, 4, 5), QStringLiteral("Not this account"), "99999");
        entry(2, 2, d(2024, 3, 10), QStringLiteral("Lent"), "10000");
        entry(3, 2, d(2024, 5, 15), QStringLiteral("Lent more"), "5000");
        entry(4, 2, d(2024, 6, 10), QStringLiteral("Repaid"), "0", "8000");
        entry(5, 3, d(2024, 3, 1), QStringLiteral("Before the range"), "100");
    }

    // The book on account `id`, its Interest pressed; `act` runs on the interest window.
    void onInterestWindow(int id, std::function<void(frmMInterestRpt*)> act)
    {
        open();
        while (shownId() != id && w->cmdNext->isEnabled() && shownId() < id)
            press(w->cmdNext);
        ASSERT_EQ(shownId(), id);
        bool ran = false;
        Ui::whenModal<frmMInterestRpt>([&](frmMInterestRpt* r) {
            ran = true;
            act(r);
            if (r->isVisible())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        press(w->cmdInterest);
        EXPECT_TRUE(ran);
    }
    // The stored rows of the product method, and the engine's for the same account.
    static QStringList storedProduct()
    {
        return rowsOf(db(), QStringLiteral("SELECT SN, Date1, TDate, Voucher, Amount, Days, round(Interest, 9) "
                                           "FROM InterestDetail ORDER BY rowid"));
    }
    static QStringList productText(const ProductInterest& r)
    {
        QStringList out;
        for (const InterestDetailRow& x : r.rows)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(x.sn)
                       .arg(x.date1.toString(Qt::ISODate), x.tDate.toString(Qt::ISODate), x.voucher)
                       .arg(x.amount.raw())
                       .arg(x.days)
                       .arg(std::round(x.interest * 1e9) / 1e9, 0, 'g', 15);
        return out;
    }
    static QStringList storedBillwise()
    {
        return rowsOf(db(), QStringLiteral("SELECT SN, IDate, TDate, Debit, Credit, Days, IntAmount, round(Interest, 9) "
                                           "FROM CInterest ORDER BY rowid"));
    }
    static QStringList billwiseText(const BillwiseInterest& r)
    {
        QStringList out;
        auto money = [](const std::optional<Currency>& m) { return m ? QString::number(m->raw()) : QStringLiteral("<null>"); };
        for (const SettlementRow& x : r.rows)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(x.sn)
                       .arg(x.iDate.toString(Qt::ISODate), x.tDate.toString(Qt::ISODate), money(x.debit), money(x.credit))
                       .arg(x.days)
                       .arg(x.intAmount.raw())
                       .arg(std::round(x.interest * 1e9) / 1e9, 0, 'g', 15);
        return out;
    }
    static InterestParameters parameters(int id, CompoundingPeriod period)
    {
        InterestParameters p;
        p.account = {InterestBook::Manual, id};
        p.from = d(2024, 4, 1);
        p.to = d(2024, 6, 30);
        p.rate = 12;
        p.period = period;
        p.daysInYear = YearDays::Days365;
        return p;
    }
};

TEST_F(ManualInterestWindow, OpensForTheShownAccountWithThePresetsTheChainAndEscape)
{
    QStringList chain;
    onInterestWindow(2, [&](frmMInterestRpt* r) {
        EXPECT_EQ(r->windowTitle(), QStringLiteral("Interest"));
        EXPECT_EQ(r->lblName->text(), QStringLiteral("D'Souza's deposit"));
        EXPECT_EQ(r->LID, 2);
        InterestParameterForm* f = r->form();
        EXPECT_EQ(f->txtRate->text(), QString());
        EXPECT_EQ(f->txtCIP->currentIndex(), -1);
        EXPECT_TRUE(f->txtCIP->isVisible());
        EXPECT_TRUE(f->lblCIP->isVisible());
        EXPECT_EQ(r->txtDateFrom->date(), d(2024, 4, 1));
        EXPECT_EQ(r->txtDateTo->date(), d(2024, 6, 30));
        EXPECT_EQ(r->txtDateFrom->text(), QStringLiteral("01-Apr-2024"));
        // Nothing before the books' start can be picked; a later To can.
        EXPECT_EQ(r->txtDateFrom->minimumDate(), d(2024, 1, 1));
        EXPECT_EQ(r->txtDateTo->minimumDate(), d(2024, 1, 1));
        EXPECT_GE(r->txtDateTo->maximumDate(), d(9999, 1, 1));
        EXPECT_EQ(f->txtGrace->text(), QString());
        EXPECT_EQ(f->txtDrCr->currentText(), QStringLiteral("Dr"));
        EXPECT_EQ(f->txtDays->currentText(), QStringLiteral("360"));
        EXPECT_EQ(f->txtType->currentText(), QStringLiteral("Normal"));
        EXPECT_EQ(focusName(), QStringLiteral("txtRate"));
        EXPECT_EQ(r->lblName->focusPolicy(), Qt::NoFocus);
        Ui::screenshot(r, QStringLiteral("frmMInterestRpt-open"));
        // The Enter chain from Rate ends on OK without pressing it.
        for (int i = 0; i < 8; ++i) {
            enter();
            chain << focusName();
        }
        EXPECT_TRUE(r->isVisible());
        // Typed values do not survive a closing.
        Ui::typeInto(f->txtRate, QStringLiteral("18"));
        pick(f->txtType, QStringLiteral("C"));
        EXPECT_FALSE(f->txtCIP->isVisible());
        // A year before the books' start cannot be stepped to.
        r->txtDateFrom->setFocus(Qt::TabFocusReason);
        r->txtDateFrom->setCurrentSection(QDateTimeEdit::YearSection);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(r->txtDateFrom, Qt::Key_Down);
        EXPECT_GE(r->txtDateFrom->date(), d(2024, 1, 1));
        QTest::keyClick(r->txtDateFrom, Qt::Key_Escape);
        EXPECT_FALSE(r->isVisible());
    });
    EXPECT_EQ(chain, (QStringList{"txtCIP", "txtDateFrom", "txtDateTo", "txtGrace", "txtDrCr", "txtDays", "txtType", "cmdOK"}));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(w->isVisible());

    // Escape from every field closes it; reopened, the presets are back.
    for (const char* field : {"txtRate", "txtCIP", "txtDateFrom", "txtDateTo", "txtGrace", "txtDrCr", "txtDays", "txtType",
                              "cmdOK", "cmdExit"}) {
        SCOPED_TRACE(field);
        bool closed = false;
        Ui::whenModal<frmMInterestRpt>([&](frmMInterestRpt* r) {
            EXPECT_EQ(r->form()->txtRate->text(), QString());
            EXPECT_EQ(r->form()->txtType->currentText(), QStringLiteral("Normal"));
            QWidget* f = Ui::child<QWidget>(r, field);
            f->setFocus();
            QTest::keyClick(f, Qt::Key_Escape);
            closed = !r->isVisible();
        });
        press(w->cmdInterest);
        EXPECT_TRUE(closed);
    }
    // EXIT by its key.
    bool exited = false;
    Ui::whenModal<frmMInterestRpt>([&](frmMInterestRpt* r) {
        QTest::keyClick(r, Qt::Key_X, Qt::AltModifier);
        exited = QTest::qWaitFor([&] { return !r->isVisible(); }, kWaitLimitMs);
    });
    press(w->cmdInterest);
    EXPECT_TRUE(exited);
}

TEST_F(ManualInterestWindow, OkRunsBothMethodsOverTheShownAccountAndPrintsBothReports)
{
    QTemporaryDir pdfs;
    RecordingReportPresenter presenter(pdfs.path());
    onInterestWindow(2, [&](frmMInterestRpt* r) {
        InterestParameterForm* f = r->form();
        Ui::typeInto(f->txtRate, QStringLiteral("12"));
        pick(f->txtCIP, QStringLiteral("O")); // One Month
        pick(f->txtDays, QStringLiteral("365"));
        Ui::screenshot(r, QStringLiteral("frmMInterestRpt-filled"));
        ok(r);
        EXPECT_EQ(f->txtGrace->text(), QStringLiteral("0"));
        pick(f->txtType, QStringLiteral("C"));
        ok(r);
        EXPECT_TRUE(r->isVisible());
    });
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(status().isEmpty());
    ASSERT_EQ(presenter.reports().size(), 2u);

    // The stored rows are the engine's over account 2 alone.
    ManualPostings source(db(), 2);
    const ProductInterest product = ProductMethodInterest(source, parameters(2, CompoundingPeriod::OneMonth));
    EXPECT_EQ(storedProduct(), productText(product));
    EXPECT_EQ(product.rows.size(), 3u + 2u); // three monthly openings, the two entries in range
    EXPECT_EQ(product.opening, money("10000"));
    const BillwiseInterest billwise = BillwiseSettlementInterest(source, parameters(2, CompoundingPeriod::Simple));
    EXPECT_EQ(storedBillwise(), billwiseText(billwise));
    ASSERT_EQ(billwise.rows.size(), 5u);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InterestDetail WHERE Voucher = 'Not this account'")), 0);

    // The product method's report: the account's name as shown, apostrophe and all.
    const PresentedReport& normal = presenter.reports()[0];
    EXPECT_EQ(normal.reportName, QStringLiteral("mInterest.rpt"));
    EXPECT_EQ(normal.formula(14), QStringLiteral("D'Souza's deposit"));
    EXPECT_FALSE(normal.hasFormula(QStringLiteral("Balance")));
    pagesAsPng(normal.pdf, QStringLiteral("mInterest"));
    const QStringList lines = pdfLines(pdfText(normal.pdf));
    for (const char* heading : {"Sharma's Traders", "12, Mall Road", "Subject to 'Ludhiana' jurisdiction",
                                "Rate 12% Grace 0 On Dr", "D'Souza's deposit 01-Apr-2024 TO 30-Jun-2024"})
        EXPECT_TRUE(lines.contains(QLatin1String(heading))) << heading << "\n" << lines.join(u'\n').toStdString();
    double total = 0;
    for (const InterestDetailRow& x : product.rows) {
        const QString line = QStringLiteral("%1 %2 %3 %4 %5 %6")
                                 .arg(Dates::formatDdMmmYyyy(x.date1), Dates::formatDdMmmYyyy(x.tDate), x.voucher,
                                      x.amount.toString2(), QString::number(x.days), QString::number(x.interest, 'f', 2));
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join(u'\n').toStdString();
        total += x.interest;
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Interest %1").arg(QString::number(total, 'f', 2))))
        << lines.join(u'\n').toStdString();
    // To the paisa, as worked by hand: 10,000 from 1 April and the two entries,
    // compounded monthly at 12% on 365 days.
    EXPECT_EQ(QString::number(total, 'f', 2), QStringLiteral("322.10"));

    // The bill-wise report: the same name, its rows and total.
    const PresentedReport& cross = presenter.reports()[1];
    EXPECT_EQ(cross.reportName, QStringLiteral("CInterest.rpt"));
    EXPECT_EQ(cross.formula(7), QStringLiteral("D'Souza's deposit"));
    pagesAsPng(cross.pdf, QStringLiteral("CInterest-manual"));
    const QStringList crossLines = pdfLines(pdfText(cross.pdf));
    EXPECT_TRUE(crossLines.contains(QStringLiteral("D'Souza's deposit 01-Apr-2024 TO 30-Jun-2024")))
        << crossLines.join(u'\n').toStdString();
    double crossTotal = 0;
    for (const SettlementRow& x : billwise.rows)
        crossTotal += x.interest;
    EXPECT_TRUE(crossLines.contains(QStringLiteral("Total Interest %1").arg(QString::number(crossTotal, 'f', 2))))
        << crossLines.join(u'\n').toStdString();
    // Each row: its dates, the amounts that are not 0, days and interest.
    for (const SettlementRow& x : billwise.rows) {
        QStringList cells = {Dates::formatDdMmmYyyy(x.iDate), Dates::formatDdMmmYyyy(x.tDate)};
        for (const Currency& m : {x.debit.value_or(Currency()), x.credit.value_or(Currency()), x.intAmount})
            if (!m.isZero())
                cells << m.toString2();
        cells << QString::number(x.days) << QString::number(x.interest, 'f', 2);
        const QString line = cells.join(u' ');
        EXPECT_TRUE(crossLines.contains(line)) << line.toStdString() << "\n" << crossLines.join(u'\n').toStdString();
    }
}

TEST_F(ManualInterestWindow, RefusalsFailuresAndAnAccountWithoutEntriesInRange)
{
    RecordingReportPresenter presenter;
    onInterestWindow(3, [&](frmMInterestRpt* r) {
        InterestParameterForm* f = r->form();
        Ui::typeInto(f->txtRate, QStringLiteral("12"));
        // Bill-wise over an account without entries in the range: nothing shown, nothing said.
        pick(f->txtType, QStringLiteral("C"));
        ok(r);
        EXPECT_TRUE(presenter.reports().empty());
        EXPECT_TRUE(messages->texts().isEmpty());
        EXPECT_TRUE(r->isVisible());
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CInterest")), 1); // the opening row alone

        // From after To: a box for the bill-wise run, the status line for the product method.
        r->txtDateFrom->setFocus(Qt::TabFocusReason);
        r->txtDateFrom->setCurrentSection(QDateTimeEdit::YearSection);
        QTest::keyClick(r->txtDateFrom, Qt::Key_Up);
        ASSERT_EQ(r->txtDateFrom->date(), d(2025, 4, 1));
        ok(r);
        EXPECT_EQ(messages->texts(), QStringList{kCheckDateMessage});
        EXPECT_EQ(status(), QString());
        EXPECT_EQ(focusName(), QStringLiteral("txtDateFrom")); // where it was
        pick(f->txtType, QStringLiteral("N"));
        pick(f->txtCIP, QStringLiteral("S"));
        ok(r);
        EXPECT_EQ(status(), kCheckDateMessage);
        EXPECT_EQ(messages->texts().size(), 1);

        // A rate that is no number ends in the failure box; the focus stays.
        r->txtDateFrom->setFocus(Qt::TabFocusReason);
        r->txtDateFrom->setCurrentSection(QDateTimeEdit::YearSection);
        QTest::keyClick(r->txtDateFrom, Qt::Key_Down);
        ASSERT_EQ(r->txtDateFrom->date(), d(2024, 4, 1));
        Ui::typeInto(f->txtRate, QStringLiteral("12%"));
        EXPECT_EQ(f->txtRate->text(), QStringLiteral("12")) << "the sign is no figure";
        f->txtRate->setText(QStringLiteral("12%")); // a text the box holds that the request reads
        f->txtType->setFocus(Qt::TabFocusReason);
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("cmdOK"));
        messages->push(MsgAnswer::Yes); // OK asks about the refused sign first
        enter();
        ASSERT_EQ(messages->asked().size(), 3);
        EXPECT_TRUE(messages->asked().value(1).readFirst);
        EXPECT_EQ(messages->asked().last().title, kInterestErrorTitle);
        EXPECT_TRUE(messages->asked().last().text.startsWith(kInterestErrorText));
        EXPECT_EQ(focusName(), QStringLiteral("cmdOK"));
        EXPECT_TRUE(presenter.reports().empty());
        EXPECT_TRUE(r->isVisible());
    });

    // With no account stored the window opens for no account: an empty name and -1.
    db().execute(QStringLiteral("DELETE FROM mLedger"));
    open();
    bool ran = false;
    Ui::whenModal<frmMInterestRpt>([&](frmMInterestRpt* r) {
        ran = true;
        EXPECT_EQ(r->lblName->text(), QString());
        EXPECT_EQ(r->LID, -1);
        QTest::keyClick(r, Qt::Key_Escape);
    });
    press(w->cmdInterest);
    EXPECT_TRUE(ran);
}

TEST_F(ManualInterestBook, FromTheMainWindowByKeysWithTheRealMessageBoxes)
{
    messages.reset(); // the real boxes, answered by keys
    RegisterInterestWindows();
    SetTipsAtStartup(false);
    RecordingReportPresenter presenter;
    frmMain main;
    SetMainWindow(&main);
    main.refreshMenuStates();
    Ui::activate(&main);
    RealMessageBoxes boxes;
    boxes.answer(Qt::Key_Return);
    boxes.answer(Qt::Key_Return);
    bool ran = false;
    Ui::whenModal<frmMInterest>([&](frmMInterest* book) {
        ran = true;
        EXPECT_EQ(focusName(), QStringLiteral("cmdAdd"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // No name: "Enter Valid Name", answered by Enter; the focus back in the name box.
        press(book->cmdSave);
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusName() == QLatin1String("txtName"); }, kWaitLimitMs));
        QTest::keyClicks(book->txtName, QStringLiteral("Gupta's FD"));
        press(book->cmdSave);
        // An entry without an amount: "Enter Amount", the focus on Debit.
        Ui::typeInto(book->txtDate, QStringLiteral("150424"));
        altKey(book, Qt::Key_S, book->cmdSaveEntry);
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusName() == QLatin1String("txtDebit"); }, kWaitLimitMs));
        QTest::keyClicks(book->txtDebit, QStringLiteral("2500"));
        altKey(book, Qt::Key_S, book->cmdSaveEntry);
        // The interest window on it, a bill-wise run to its report.
        Ui::whenModal<frmMInterestRpt>([&](frmMInterestRpt* r) {
            EXPECT_EQ(r->lblName->text(), QStringLiteral("Gupta's FD"));
            Ui::typeInto(r->form()->txtRate, QStringLiteral("10"));
            pick(r->form()->txtType, QStringLiteral("C"));
            ok(r);
            QTest::keyClick(r, Qt::Key_Escape);
        });
        press(book->cmdInterest);
        Ui::screenshot(book, QStringLiteral("frmMInterest-from-menu"));
        book->close(); // the title bar's close button
    });
    openFromReportsMenu(main, QStringLiteral("mnuManualInterest"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, kWaitLimitMs));
    SetMainWindow(&window);
    EXPECT_TRUE(boxes.allAnswered());
    EXPECT_EQ(boxes.texts, (QStringList{kManualNameMessage, kManualAmountMessage}));
    EXPECT_EQ(accounts(), QStringList{"1|Gupta's FD"});
    EXPECT_EQ(stored(), QStringList{"1|1|2024-04-15||25000000|0"});
    ASSERT_EQ(presenter.reports().size(), 1u);
    EXPECT_EQ(presenter.reports()[0].formula(7), QStringLiteral("Gupta's FD"));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT IDate, Debit, Days, IntAmount FROM CInterest ORDER BY rowid")),
              (QStringList{"2024-04-15|25000000|0|0", "2024-06-30|0|75|25000000"}));
}

} // namespace
} // namespace korvana::testing
