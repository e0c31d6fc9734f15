// The program's own windows behind the catalogue: every window and every
// menu entry of a window has the opener the program attaches, and every
// window opens from its menu entry, reached by keys, as the real window.
// Closed by Esc, each gives the keys back to the window beneath it; no Alt
// key types a letter into any of their boxes.
#include "app/programwindows.h"
#include "core/windowcatalogue.h"
#include "shell/ui/mainwindow_fixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>

namespace korvana::testing {
namespace {

class ProgramWindows : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        AttachProgramWindows();
    }
    void TearDown() override
    {
        for (const WindowInfo& w : CatalogueWindows())
            DetachWindowOpener(w.id);
        ShellTest::TearDown();
    }

    void openCompany()
    {
        makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"), QStringLiteral("PUNJAB"),
                    {{QStringLiteral("ShowFormType"), QStringLiteral("1")},
                     {QStringLiteral("UseBatchNumber"), QStringLiteral("1")},
                     {QStringLiteral("ShowDayBookSecurity"), QStringLiteral("1")}});
        openInWindow(QStringLiteral("Test.sdb"));
    }

    // The menu entries that open a window, shown in these books' menus. The
    // account list prints at once, without a window (the accounts' tests
    // follow it into its preview).
    QList<MenuEntry> windowEntries() const
    {
        QList<MenuEntry> entries;
        for (const MenuEntry& e : CatalogueMenus())
            if (e.kind == MenuKind::Window && HasWindowOpener(e.window) && e.window != Window::PrintLedgerList &&
                e.parent && reachable(e))
                entries << e;
        return entries;
    }

    // What a window is opened with when nothing else chose it: a new
    // document, a receipt, a list that may be changed.
    static std::optional<QVariant> argumentFor(const WindowInfo& w)
    {
        switch (w.arg) {
        case WindowArg::None: return QVariant();
        case WindowArg::VoucherType: return QVariant(2);
        case WindowArg::FlagModify: return QVariant(0);
        case WindowArg::CanModify: return QVariant(-1);
        case WindowArg::ItemId: return QVariant(0);
        case WindowArg::VatVariant: return QVariant(QStringLiteral("Punjab"));
        case WindowArg::TransactionId: return std::nullopt; // a stored document of its own
        }
        return std::nullopt;
    }
};

// Esc typed in a window that came up, once it has the keyboard.
void escape(QWidget* w)
{
    WindowHelpers::activate(w);
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
}

// Closes a window that came up: a dialog as by its Cancel.
void shut(QWidget* w)
{
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

// ---- keys

// The Alt letters the controls a window shows claim: buttons, captions and
// frames with a letter of their own, menus on its bar, pages of its tabs,
// shortcuts of its actions.
QSet<int> claimedAltLetters(QWidget* window)
{
    QSet<int> keys;
    auto add = [&](const QKeySequence& s) {
        if (s.count() == 1 && s[0].keyboardModifiers() == Qt::AltModifier)
            keys.insert(s[0].key());
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window))
            add(b->shortcut());
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(window))
            add(QKeySequence::mnemonic(l->text()));
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (g->isVisibleTo(window))
            add(QKeySequence::mnemonic(g->title()));
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            add(QKeySequence::mnemonic(a->text()));
    for (QTabWidget* t : window->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            add(QKeySequence::mnemonic(t->tabText(i)));
    for (QAction* a : window->findChildren<QAction*>())
        for (const QKeySequence& s : a->shortcuts())
            add(s);
    for (QShortcut* s : window->findChildren<QShortcut*>())
        add(s->key());
    return keys;
}

// A box a user types into, as it stands (a list box: its choice).
bool isTypingBox(QWidget* w, QWidget* window)
{
    if (!w->isVisibleTo(window) || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
        return false;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return !e->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget()) &&
               !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<QAbstractSpinBox*>(w))
        return !e->isReadOnly();
    return qobject_cast<QComboBox*>(w) != nullptr;
}

// Every Alt letter that no control of the page claims, typed into every box
// of every page of `window`: what a box shows afterwards is what it showed.
// Boxes that took a letter are added to `typed`.
void typeAltLettersEverywhere(QWidget* window, QStringList& typed, int& boxes)
{
    QSet<QWidget*> done;
    QList<std::pair<QTabWidget*, int>> pages{{nullptr, -1}};
    for (QTabWidget* t : window->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            pages.append({t, i});
    for (const auto& [tabs, index] : pages) {
        if (tabs) {
            if (!tabs->isVisibleTo(window) || !tabs->isTabEnabled(index))
                continue;
            tabs->setCurrentIndex(index);
        }
        const QSet<int> claimed = claimedAltLetters(window);
        for (QWidget* box : window->findChildren<QWidget*>()) {
            if (done.contains(box) || !isTypingBox(box, window))
                continue;
            done.insert(box);
            box->setFocus();
            if (QApplication::focusWidget() != box)
                continue;
            ++boxes;
            const QString before = WindowHelpers::shownIn(box);
            QString letters;
            for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) {
                if (claimed.contains(k))
                    continue;
                QTest::keyClick(box, Qt::Key(k), Qt::AltModifier);
                letters += QChar(k);
                if (!window->isVisible())
                    return; // a window that closes on an Alt key of its own: nothing more to type into
            }
            if (WindowHelpers::shownIn(box) != before)
                typed << QStringLiteral("%1 %2 (Alt+%3): \"%4\" became \"%5\"")
                             .arg(window->objectName(), box->objectName(), letters, before, WindowHelpers::shownIn(box));
        }
    }
}

TEST_F(ProgramWindows, EveryWindowAndMenuEntryHasItsOpener)
{
    for (const WindowInfo& w : CatalogueWindows()) {
        SCOPED_TRACE(w.name);
        EXPECT_TRUE(HasWindowOpener(w.id));
    }
    for (const MenuEntry& e : CatalogueMenus())
        if (e.kind == MenuKind::Window)
            EXPECT_TRUE(HasWindowOpener(e.window)) << MenuPath(e).toStdString();
}

TEST_F(ProgramWindows, EveryBuiltWindowOpensFromItsMenuEntryByKeys)
{
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"), QStringLiteral("PUNJAB"),
                {{QStringLiteral("ShowFormType"), QStringLiteral("1")},
                 {QStringLiteral("UseBatchNumber"), QStringLiteral("1")},
                 {QStringLiteral("ShowDayBookSecurity"), QStringLiteral("1")}});
    openInWindow(QStringLiteral("Test.sdb"));
    // Whatever comes up modally is noted and closed.
    QStringList shown;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        shown << w->objectName();
        shut(w);
    });
    closer.start();
    int count = 0;
    for (const MenuEntry& e : windowEntries()) {
        SCOPED_TRACE(MenuPath(e).toStdString());
        shown.clear();
        openByKeys(e);
        QTest::qWaitFor([&] { return !shown.isEmpty(); }, kWaitLimitMs);
        ASSERT_FALSE(shown.isEmpty()) << "nothing opened";
        EXPECT_EQ(shown.first(), WindowName(e.window));
        ++count;
    }
    EXPECT_GT(count, 40);
}

TEST_F(ProgramWindows, NoAltKeyTypesALetterIntoABoxOfAnyWindow)
{
    openCompany();
    QStringList typed;
    int windows = 0, boxes = 0;
    for (const WindowInfo& info : CatalogueWindows()) {
        const std::optional<QVariant> arg = argumentFor(info);
        if (!HasWindowOpener(info.id) || info.id == Window::PrintLedgerList || !arg)
            continue;
        SCOPED_TRACE(info.name);
        bool busy = false, ran = false;
        QTimer keys;
        keys.setInterval(5);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || (busy && m->objectName() == QLatin1String(info.name)))
                return;
            if (!ran && m->objectName() == QLatin1String(info.name)) {
                busy = ran = true;
                activate(m);
                typeAltLettersEverywhere(m, typed, boxes);
                busy = false;
            }
            shut(m); // the window itself once typed into, and whatever else comes up
        });
        keys.start();
        OpenWindow(info.id, window.get(), *arg);
        QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWaitLimitMs);
        keys.stop();
        windows += ran ? 1 : 0;
    }
    EXPECT_TRUE(typed.isEmpty()) << typed.join(u'\n').toStdString();
    EXPECT_GT(windows, 60);
    EXPECT_GT(boxes, 200);
}

TEST_F(ProgramWindows, EveryWindowClosedByEscGivesTheMainWindowItsKeysBack)
{
    openCompany();
    messages->fallback = MsgAnswer::Yes; // "leave the form?" and the like
    QStringList keysLost;
    QString shownName;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !shownName.isEmpty())
            return;
        shownName = w->objectName();
        for (int tries = 0; tries < 3 && w->isVisible(); ++tries) {
            escape(w);
            settle();
        }
        if (w->isVisible()) // a bill form, the interest book: Esc never throws them away
            shut(w);
    });
    closer.start();
    activate(window.get());
    QString before = QStringLiteral("the start");
    int count = 0;
    for (const MenuEntry& e : windowEntries()) {
        SCOPED_TRACE(MenuPath(e).toStdString());
        shownName.clear();
        // The main window takes Alt and its menu's letter as it stands
        // after the last window closed (by Esc, or where Esc is no way out,
        // by its Cancel); where it does not, that is said and the menu is
        // opened for it.
        if (QApplication::activeWindow() != window.get() || !openByAltKeys(e)) {
            keysLost << before;
            openByKeys(e);
        }
        QTest::qWaitFor([&] { return !shownName.isEmpty() && !QApplication::activeModalWidget(); }, kWaitLimitMs);
        EXPECT_EQ(shownName, WindowName(e.window));
        settle();
        before = MenuPath(e);
        ++count;
    }
    EXPECT_TRUE(keysLost.isEmpty()) << "no keys after: " << keysLost.join(u", ").toStdString();
    EXPECT_GT(count, 40);
}

// The master lists open their forms by keys, New (Ctrl+N) and Modify
// (Enter); closed by Esc, the form gives the keys back to the list.
TEST_F(ProgramWindows, AMasterListTakesItsKeysBackWhenItsFormCloses)
{
    openCompany();
    for (Window list : {Window::frmListGroup, Window::frmListLedger, Window::frmListItem}) {
        SCOPED_TRACE(WindowName(list).toStdString());
        bool ran = false;
        whenModal<QDialog>([&](QDialog* w) {
            ran = true;
            auto* rows = w->findChild<QTableView*>(QStringLiteral("lvDetail"));
            ASSERT_NE(rows, nullptr);
            rows->setFocus();
            for (const QKeyCombination& opens : {QKeyCombination(Qt::CTRL, Qt::Key_N), QKeyCombination(Qt::Key_Return)}) {
                const int row = rows->currentIndex().row();
                // Nothing to change in an empty list: Enter opens no form to wait for.
                const bool nothingToChange = rows->model()->rowCount() == 0 && opens.key() == Qt::Key_Return;
                QString form;
                QTimer esc;
                QObject::connect(&esc, &QTimer::timeout, [&] {
                    QWidget* m = QApplication::activeModalWidget();
                    if (!m || m == w || !form.isEmpty())
                        return;
                    form = m->objectName();
                    escape(m);
                });
                esc.start(5);
                QTest::keyClick(rows, opens.key(), opens.keyboardModifiers());
                if (!nothingToChange)
                    QTest::qWaitFor([&] { return !form.isEmpty() && QApplication::activeModalWidget() == w; },
                                    kWaitLimitMs);
                esc.stop();
                settle();
                if (nothingToChange)
                    continue;
                EXPECT_FALSE(form.isEmpty()) << "no form by " << QKeySequence(opens).toString().toStdString();
                EXPECT_EQ(QApplication::activeWindow(), w);
                EXPECT_EQ(QApplication::focusWidget(), rows);
                if (QApplication::focusWidget() == rows && rows->model()->rowCount() > row + 1) {
                    QTest::keyClick(rows, Qt::Key_Down);
                    EXPECT_EQ(rows->currentIndex().row(), row + 1) << "Down moves the list";
                }
            }
            escape(w);
        });
        OpenWindow(list, window.get(), QVariant(-1));
        EXPECT_TRUE(ran);
        settle();
    }
}

} // namespace
} // namespace korvana::testing
