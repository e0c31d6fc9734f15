// Clicks of the X server's own pointer (XTest) on a window's Save or OK
// after each refusal a person meets, on a real X server under the tests'
// window manager, the keys made by the server's keyboard at a person's pace:
// - the interest's Rate typed "1,5" and "-12", OK clicked: asked about the
//   refused key first, answered No, neither runs, no report is shown; the
//   rate typed anew runs once the question is answered Yes;
// - a new group's priority "2.5", Save clicked: asked, nothing stored; "2" is;
// - a new ledger's opening "-500" and "0.00005" (typed in one burst), Save
//   clicked: asked, nothing stored; 500 Dr is;
// - the trial balance and the stock summary with a From later than their
//   To, OK or Show clicked (the wheel turned over a list box too): the box
//   keeps the focus, nothing listed; the From typed anew lists;
// - New Company with its Books From refused: Save clicked keeps it; Alt+X,
//   Escape or a click on Exit closes the form, no company made.
// Each refusal stands on the message line; what is stored is read back from
// the company file.
//
// A program of its own, run on an Xvfb of its own by clickrefusals_test; it
// skips its tests elsewhere than X.
#include "programbooks_fixture.h"

#include "core/ui/frm_new_company.h"
#include "interest/interestform.h"
#include "platform/appfolder.h"
#include "platform/ui/keydelivery.h"
#include "platform/ui/linerefusal.h"
#include "platform/ui/refusalmarks.h"
#include "support/ui/clicksonx.h"
#include "support/ui/keysonx.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace korvana::testing {
namespace {

// A person's pace: a key each 60 ms, and a refusal read before the keys
// that answer it are typed.
constexpr int kKeyMs = 60;
constexpr int kReadMs = 800;

class ClicksOnX : public ProgramOnBooks {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "clicked on a real X server only";
        ProgramOnBooks::SetUp();
        stopModalWatchdog(); // each window gets the time it needs, closed below at a limit of its own
    }

    // Runs `act` in the next modal window once the X server's keyboard is
    // there; a window left open by a failure is closed after a limit far
    // beyond what its clicks and keys take on a loaded machine.
    void inWindow(const std::function<void()>& open, const std::function<void(QDialog*)>& act)
    {
        bool ran = false;
        whenModal<QDialog>([&](QDialog* d) {
            ran = true;
            QTimer::singleShot(4 * kXWaitLimitMs, d, [d] {
                if (!d->isVisible())
                    return;
                ADD_FAILURE() << "the window was left open";
                while (QWidget* m = QApplication::activeModalWidget())
                    m->close();
                d->close();
            });
            if (!QTest::qWaitFor([d] { return XInputFocus() == d->winId(); }, kXWaitLimitMs))
                ADD_FAILURE() << "the X server's keyboard never came to the window";
            else
                act(d);
            while (QWidget* m = QApplication::activeModalWidget()) {
                if (m == d)
                    break;
                m->close();
            }
            if (d->isVisible())
                d->reject();
        });
        open();
        EXPECT_TRUE(ran) << "nothing opened";
        settle();
    }
    void inCatalogueWindow(Window w, const std::function<void(QDialog*)>& act)
    {
        inWindow([&] { OpenWindow(w, nullptr, argumentOf(WindowInfoOf(w))); }, act);
    }

    // Keys made by the X server's keyboard at a person's pace (or `msApart`:
    // 0 is one burst), each handled (handed on one at a time, they come some
    // time after they are made).
    static void type(const XKeys& keys, int msApart = kKeyMs)
    {
        KeysFromServer fromServer;
        XTyping typing(keys, msApart);
        if (!QTest::qWaitFor([&] { return fromServer.events >= EventsOf(keys) && KeysAllHandled(); }, kXWaitLimitMs)) {
            QWidget* active = QApplication::activeWindow();
            ADD_FAILURE() << "keys made and never handled: " << fromServer.events << " of " << EventsOf(keys)
                          << " key events came, " << (KeysAllHandled() ? "none" : "some") << " held; the X focus on "
                          << XInputFocus() << ", the active window " << (active ? active->objectName().toStdString() : "none")
                          << " (" << (active ? active->winId() : 0) << ")";
        }
        settle(); // the work the last key queued
    }
    static void type(const std::string& text, int msApart = kKeyMs) { type(XKeys().text(text), msApart); }

    // A click with the X server's pointer at `at` of `w` (its middle), aimed
    // where the X server shows it and handled (clicksonx.h).
    static void clickAt(QWidget* w, const std::function<QPoint()>& at, unsigned button = 1)
    {
        ClickShownOnX(w, at, button);
        settle(); // the work the click queued
    }
    static void click(QWidget* w, unsigned button = 1)
    {
        clickAt(w, [w] { return w->rect().center(); }, button);
    }

    static bool hasFocus(const QWidget* box)
    {
        const QWidget* f = QApplication::focusWidget();
        return f && (f == box || box->isAncestorOf(f));
    }

    // Into `box` by a click, what it holds selected and `text` typed over it.
    static void typeInto(QWidget* box, const std::string& text, int msApart = kKeyMs)
    {
        click(box);
        EXPECT_TRUE(hasFocus(box)) << box->objectName().toStdString();
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        type(text, msApart);
    }
    // A list box's entry chosen with the mouse: the list opened by a click,
    // the entry whose name begins with `name` clicked.
    static void choose(QComboBox* list, const QString& name)
    {
        const int at = list->findText(name, Qt::MatchStartsWith);
        ASSERT_GE(at, 0) << name.toStdString();
        click(list);
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->view()->isVisible(); }, kXWaitLimitMs)) << "the list never opened";
        QAbstractItemView* view = list->view();
        const QModelIndex entry = view->model()->index(at, list->modelColumn());
        view->scrollTo(entry);
        QTest::qWait(kReadMs); // a person finds the entry (a click at once after the list opened is no choice)
        // Near the start of its name (the list may be narrower than its rows),
        // where the row stands once the list is laid out.
        clickAt(view->viewport(), [view, entry] {
            const QRect row = view->visualRect(entry);
            return QPoint(row.left() + 8, row.center().y());
        });
        EXPECT_TRUE(QTest::qWaitFor([list] { return !list->view()->isVisible(); }, kXWaitLimitMs)) << "the list stayed open";
        settle();
        EXPECT_EQ(list->currentIndex(), at);
    }

    // `save` clicked after a refusal of `box` that says `why`: said again,
    // the box keeping the focus with its text selected; `nothing` holds
    // (nothing stored, run or shown).
    void expectClickRefused(QDialog* d, QWidget* box, QAbstractButton* save, const QString& why,
                            const std::function<void()>& nothing)
    {
        SCOPED_TRACE(("clicked on " + save->objectName()).toStdString());
        QTest::qWait(kReadMs);
        window.panels.remove(1);
        click(save);
        EXPECT_TRUE(QTest::qWaitFor([&] { return status() == why; }, kXWaitLimitMs))
            << "said: " << status().toStdString() << "\nnot: " << why.toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(hasFocus(box)) << "the focus went to " << focusName().toStdString();
        if (auto* line = qobject_cast<QLineEdit*>(box))
            EXPECT_EQ(line->selectedText(), line->text()) << "not selected to be typed over";
        EXPECT_EQ(QApplication::activeModalWidget(), d) << "a window was opened from a refused box";
        screenshot(d, QStringLiteral("clicked-%1-%2").arg(d->objectName(), box->objectName()));
        nothing();
        QTest::qWait(kReadMs); // what the user types next answers the refusal
    }

    // `save` clicked after a key refused in `box`, which holds a figure:
    // asked about it first, answered No (the script's answer), the user back
    // in the box with its text selected; `nothing` holds.
    void expectClickAsked(QDialog* d, QWidget* box, QAbstractButton* save, const std::function<void()>& nothing)
    {
        SCOPED_TRACE(("clicked on " + save->objectName()).toStdString());
        QTest::qWait(kReadMs);
        Messages::clearLog();
        click(save);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Messages::log().isEmpty(); }, kXWaitLimitMs)) << "not asked";
        if (!Messages::log().isEmpty())
            EXPECT_TRUE(Messages::log().constLast().readFirst && Messages::log().constLast().text.contains(CaptionOf(box)))
                << Messages::log().constLast().text.toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(hasFocus(box)) << "the focus went to " << focusName().toStdString();
        if (auto* line = qobject_cast<QLineEdit*>(box))
            EXPECT_EQ(line->selectedText(), line->text()) << "not selected to be typed over";
        EXPECT_EQ(QApplication::activeModalWidget(), d) << "a window was opened after a refusal";
        screenshot(d, QStringLiteral("asked-%1-%2").arg(d->objectName(), box->objectName()));
        nothing();
        QTest::qWait(kReadMs);
    }

    static QStringList stored(const QString& sql) { return testing::rowsOf(db(), sql); }
};

template <class T> T* in(QDialog* d, const char* name)
{
    T* w = d->findChild<T*>(QLatin1String(name));
    if (!w)
        ADD_FAILURE() << "no " << name;
    return w;
}

TEST_F(ClicksOnX, TheInterestRunsAtNoRateTypedWithACommaOrAMinus)
{
    const auto nothingRun = [&] {
        EXPECT_TRUE(previews.isEmpty()) << "a report was shown: " << previews.join(u',').toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM InterestDetail")), QStringList{QStringLiteral("0")});
    };
    inCatalogueWindow(Window::frmInterest, [&](QDialog* d) {
        auto* rate = in<QLineEdit>(d, "txtRate");
        auto* ok = in<QPushButton>(d, "cmdOK");
        ASSERT_TRUE(rate && ok);
        choose(in<QComboBox>(d, "txtName"), QStringLiteral("Kapoor"));
        choose(in<QComboBox>(d, "txtCIP"), QStringLiteral("Simple"));
        const std::pair<const char*, QString> refused[] = {
            {"1,5", InterestRateTextMessage(QStringLiteral("1,"))},
            {"-12", QStringLiteral("Rate takes no negative figure: a minus means nothing here.")},
        };
        for (const auto& [typed, why] : refused) {
            SCOPED_TRACE(typed);
            typeInto(rate, typed);
            EXPECT_EQ(status(), why);
            expectClickAsked(d, rate, ok, nothingRun);
        }
        // Typed anew over the refused text, it runs once the question is answered Yes.
        type("12");
        messages->push(MsgAnswer::Yes);
        click(ok);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !previews.isEmpty(); }, kXWaitLimitMs)) << status().toStdString();
        EXPECT_EQ(rate->text(), QStringLiteral("12"));
    });
    EXPECT_NE(stored(QStringLiteral("SELECT count(*) FROM InterestDetail")), QStringList{QStringLiteral("0")});
}

TEST_F(ClicksOnX, AGroupIsStoredWithNoPriorityTypedWithAPoint)
{
    inCatalogueWindow(Window::frmGroup, [&](QDialog* d) {
        auto* priority = in<QLineEdit>(d, "txtPriority");
        auto* save = in<QPushButton>(d, "cmdAccept");
        ASSERT_TRUE(priority && save);
        typeInto(in<QLineEdit>(d, "txtName"), "Clicked Group");
        typeInto(priority, "2.5");
        EXPECT_EQ(status(), QStringLiteral("Priority In Balance Sheet takes whole numbers only."));
        expectClickAsked(d, priority, save, [&] {
            EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM Group1 WHERE Name = 'Clicked Group'")),
                      QStringList{QStringLiteral("0")});
        });
        type("2");
        messages->push(MsgAnswer::Yes);
        click(save);
    });
    EXPECT_EQ(stored(QStringLiteral("SELECT Name, Priority FROM Group1 WHERE Name = 'Clicked Group'")),
              QStringList{QStringLiteral("Clicked Group|2")});
}

TEST_F(ClicksOnX, ALedgerIsStoredWithNoOpeningTypedWithAMinusOrAFifthDecimal)
{
    inCatalogueWindow(Window::frmLedger, [&](QDialog* d) {
        auto* opening = in<QLineEdit>(d, "txtOpenBal");
        auto* save = in<QPushButton>(d, "cmdAccept");
        ASSERT_TRUE(opening && save);
        typeInto(in<QLineEdit>(d, "txtName"), "Clicked Traders");
        choose(in<QComboBox>(d, "txtGroup"), QStringLiteral("Sundry Debtors"));
        choose(in<QComboBox>(d, "txtDrCr"), QStringLiteral("Dr"));
        const struct {
            const char* typed;
            const char* why;
        } refused[] = {
            {"-500", "Opening Balance takes no negative figure: a minus means nothing here."},
            {"0.00005", "Opening Balance keeps 4 decimals: a figure past them would be lost."},
        };
        for (const auto& r : refused) {
            SCOPED_TRACE(r.typed);
            typeInto(opening, r.typed, 0); // in one burst
            EXPECT_EQ(status(), QString::fromLatin1(r.why));
            expectClickAsked(d, opening, save, [&] {
                EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM Ledger WHERE Name = 'Clicked Traders'")),
                          QStringList{QStringLiteral("0")});
            });
        }
        type("500");
        messages->push(MsgAnswer::Yes);
        click(save);
    });
    // 500 Dr, to the paisa.
    EXPECT_EQ(stored(QStringLiteral("SELECT Name, Debit, Credit FROM Ledger WHERE Name = 'Clicked Traders'")),
              QStringList{QStringLiteral("Clicked Traders|5000000|0")});
}

// A report of a range: its To typed, its From later than it, OK clicked (and
// the wheel turned over the window's list box); then the From typed anew.
class RangesOnX : public ClicksOnX {
protected:
    void fromLaterThanTo(Window w, const char* fromName, const char* okName)
    {
        inCatalogueWindow(w, [&](QDialog* d) {
            auto* from = in<QLineEdit>(d, fromName);
            auto* to = in<QLineEdit>(d, "txtDateTo");
            auto* ok = in<QPushButton>(d, okName);
            auto* list = in<QAbstractItemView>(d, "lvDetail");
            auto* group = in<QComboBox>(d, "txtGroup");
            ASSERT_TRUE(from && to && ok && list && group);
            const auto rows = [list] { return list->model() ? list->model()->rowCount() : 0; };
            ASSERT_EQ(rows(), 0);
            typeInto(to, "010526");
            typeInto(from, "150526");
            const int groupBefore = group->currentIndex();
            const auto nothingListed = [&] {
                EXPECT_EQ(rows(), 0) << "listed from a reversed range";
                EXPECT_EQ(group->currentIndex(), groupBefore);
            };
            const QString why = QStringLiteral("The From date 15-May-2026 is later than the To date 01-May-2026.");
            expectClickRefused(d, from, ok, why, nothingListed);
            // The wheel over the list box takes neither the focus nor a choice.
            window.panels.remove(1);
            click(group, 5);
            EXPECT_TRUE(hasFocus(from));
            nothingListed();
            type("010526");
            messages->push(MsgAnswer::Yes); // asked about the refused range first
            click(ok);
            EXPECT_TRUE(QTest::qWaitFor([&] { return rows() > 0; }, kXWaitLimitMs)) << status().toStdString();
        });
    }
};

TEST_F(RangesOnX, TheTrialBalanceListsNothingFromAFromLaterThanItsTo)
{
    fromLaterThanTo(Window::frmTrialBalance, "txtDateFrom", "cmdOk");
}

TEST_F(RangesOnX, TheStockSummaryListsNothingFromAFromLaterThanItsTo)
{
    fromLaterThanTo(Window::frmStockSummary, "txtDate", "cmdShow");
}

// New Company with its Books From refused (31 February): a click on Save
// keeps it; Alt+X, Escape or a click on Exit closes the form, and no company
// is made; the keys typed after it reach no form.
TEST_F(ClicksOnX, NewCompanyIsLeftFromARefusedBooksFromAndMakesNoCompany)
{
    const QString file = AppFolder::dataDir() + QStringLiteral("/clicked.sdb");
    const std::pair<const char*, std::function<void(QDialog*)>> leaving[] = {
        {"Alt+X", [](QDialog*) { type(XKeys().key('x', false, true)); }},
        {"Escape", [](QDialog*) { type(XKeys().escape()); }},
        {"a click on Exit", [](QDialog* d) { click(in<QPushButton>(d, "cmdExit")); }},
    };
    for (const auto& [name, leave] : leaving) {
        SCOPED_TRACE(name);
        bool closed = false;
        inWindow([] { frm_New_Company(0).exec(); }, [&](QDialog* d) {
            auto* books = in<QDateEdit>(d, "txtDate");
            auto* save = in<QPushButton>(d, "cmdOK");
            ASSERT_TRUE(books && save);
            const QDate before = books->date();
            typeInto(in<QLineEdit>(d, "txtName"), "Clicked Company");
            typeInto(in<QLineEdit>(d, "txtFileName"), "clicked");
            typeInto(books, "31022026");
            EXPECT_EQ(status(), QStringLiteral("February 2026 has no day 31."));
            expectClickRefused(d, books, save, QStringLiteral("February 2026 has no day 31."),
                               [&] { EXPECT_FALSE(QFile::exists(file)); });
            leave(d);
            closed = QTest::qWaitFor([d] { return !d->isVisible(); }, kXWaitLimitMs);
            EXPECT_TRUE(closed) << "kept in the form by " << status().toStdString();
            EXPECT_EQ(books->date(), before);
            EXPECT_EQ(d->result(), QDialog::Rejected);
        });
        EXPECT_TRUE(closed);
        EXPECT_FALSE(QFile::exists(file)) << "a company made on the way out";
        EXPECT_EQ(status(), QString()) << "the refusal outlived the form";
    }
}

} // namespace
} // namespace korvana::testing
