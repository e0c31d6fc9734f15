// What a user sees of the program's windows without touching the mouse, on
// the screen of a 1366 x 768 laptop, on a company with stock and bills:
// - every key that presses a button, a tool bar's button or an action of a
//   window stands where the user looks for it: on the button's face, as its
//   underlined letter, or in a menu beside its entry;
// - every button, the small ones beside the fields and those of the pages
//   behind included, shows on its face a key, and the key presses it alone;
// - every report window shows all of its columns at its opening size, with
//   no horizontal scroll bar.
#include "programbooks_fixture.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "shell/ui/frmviewer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace korvana::testing {
namespace {

// Before main() makes the application: offscreen, the screen is a laptop's
// 1366 x 768 (Qt's offscreen screen is 800 x 600 unless told). A display
// named by the caller (xvfb-run) is left as it is.
const bool laptopScreen = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KORVANA_LAPTOP_SCREEN);
    return true;
}();

// A key as the windows write it ("Alt+P", "Ctrl+End", "F1").
QString keyText(const QKeySequence& k) { return k.toString(QKeySequence::NativeText); }

// The key a tool tip names at its end ("Print (Alt+P)"); empty when none.
QKeySequence keyOfTip(const QString& tip)
{
    const auto m = QRegularExpression(QStringLiteral(R"(\(([^()]+)\)\s*$)")).match(tip);
    if (!m.hasMatch())
        return {};
    const QKeySequence k(m.captured(1), QKeySequence::NativeText);
    return k.count() == 1 && keyText(k) == m.captured(1) ? k : QKeySequence();
}

// A text without its spaces and the '+' of its keys: the key legends some
// windows carry write "Ctrl L" where a button writes "Ctrl+L".
QString squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral(R"([\s+])"))); }

// True when `text` shows `key`: written out, or as its underlined letter.
bool shows(const QString& text, const QKeySequence& key)
{
    return squeezed(text).contains(squeezed(keyText(key))) ||
           (!QKeySequence::mnemonic(text).isEmpty() && QKeySequence::mnemonic(text) == key);
}

bool shownIn(QWidget* window, QWidget* w) { return w == window || w->isVisibleTo(window); }

// The window's texts that a user reads: its labels' and its buttons'.
QStringList visibleTexts(QWidget* window)
{
    QStringList texts;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (shownIn(window, l))
            texts << l->text();
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (shownIn(window, b))
            texts << b->text();
    return texts;
}

// Every key of the window's controls that the window does not show, as
// "<control>: <key>"; empty when every one can be seen.
QStringList unseenKeys(QWidget* window)
{
    QStringList unseen;
    const QStringList texts = visibleTexts(window);
    auto anywhere = [&](const QKeySequence& k) {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return shows(t, k); });
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!shownIn(window, b) || qobject_cast<QToolButton*>(b) && qobject_cast<QToolBar*>(b->parentWidget()))
            continue; // a tool bar's buttons are its actions', below
        for (const QKeySequence& k : {b->shortcut(), keyOfTip(b->toolTip())})
            if (!k.isEmpty() && !shows(b->text(), k))
                unseen << b->objectName() + QStringLiteral(": ") + keyText(k);
    }
    for (QAction* a : window->findChildren<QAction*>()) {
        // Window-wide keys without a caption (F10 for the menu bar) press no button.
        if (a->shortcuts().isEmpty() || a->text().isEmpty() || !a->isVisible())
            continue;
        bool inMenu = false;
        QString face;
        for (QObject* o : a->associatedObjects()) {
            if (qobject_cast<QMenu*>(o))
                inMenu = true; // a menu writes the key beside the entry
            else if (auto* bar = qobject_cast<QToolBar*>(o); bar && bar->widgetForAction(a))
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
                    face = button->text();
        }
        if (inMenu)
            continue;
        const QKeySequence k = a->shortcuts().first();
        if (!shows(face, k) && !anywhere(k))
            unseen << a->objectName() + QStringLiteral(": ") + keyText(k);
    }
    for (QShortcut* s : window->findChildren<QShortcut*>())
        if (s->isEnabled() && !anywhere(s->key()))
            unseen << QStringLiteral("shortcut: ") + keyText(s->key());
    return unseen;
}

// The buttons a user presses: push buttons and tool buttons, on tool bars or
// not, but not the small buttons Qt puts inside its own controls (a tab
// bar's arrows, a tool bar's overflow, a box's clear button).
QList<QAbstractButton*> pressableButtons(QWidget* window)
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!shownIn(window, b) || b->objectName().startsWith(u"qt_") ||
            !(qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)))
            continue;
        bool inner = false;
        for (QWidget* p = b->parentWidget(); p && p != window && !inner; p = p->parentWidget())
            inner = qobject_cast<QTabBar*>(p) || qobject_cast<QLineEdit*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
                    qobject_cast<QCalendarWidget*>(p);
        if (!inner)
            buttons << b;
    }
    return buttons;
}

// The key a button shows on its face: its underlined letter, or the key of
// its own, of its action or named by its tip, written on it; none when its
// face shows no key.
QKeySequence faceKey(const QAbstractButton* b)
{
    const QString text = b->text();
    if (const QKeySequence m = QKeySequence::mnemonic(text); !m.isEmpty())
        return m;
    QList<QKeySequence> keys{b->shortcut(), keyOfTip(b->toolTip())};
    if (auto* t = qobject_cast<const QToolButton*>(b); t && t->defaultAction())
        keys << t->defaultAction()->shortcuts();
    for (const QKeySequence& k : keys)
        if (!k.isEmpty() && shows(text, k))
            return k;
    return {};
}

// Catches every shortcut that a key sets off, and keeps it from its
// receiver: a key is pressed to see what it would press, and nothing is.
class ShortcutProbe : public QObject {
public:
    ShortcutProbe() { qApp->installEventFilter(this); } // the last filter installed is asked first
    ~ShortcutProbe() override { qApp->removeEventFilter(this); }
    QList<std::pair<QObject*, bool>> caught; // receiver, ambiguous

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Shortcut)
            return false;
        caught << std::pair{o, static_cast<QShortcutEvent*>(e)->isAmbiguous()};
        return true;
    }
};

// Every button of the window whose face shows no key, or whose key does not
// press it alone (another control of the window shares it, or nothing takes
// it), as "<button>: <what>"; empty when every button can be pressed by the
// key on its face. A key that no shortcut takes (one the window's own key
// filter reads) is not pressed: it would do its work.
QStringList buttonsWithoutTheirKey(QWidget* window)
{
    QStringList missing;
    ShortcutProbe probe;
    for (QAbstractButton* b : pressableButtons(window)) {
        const QString name = b->objectName().isEmpty() ? b->text() : b->objectName();
        const QKeySequence key = faceKey(b);
        if (key.isEmpty()) {
            missing << name + QStringLiteral(": no key on its face");
            continue;
        }
        auto* tool = qobject_cast<QToolButton*>(b);
        QAction* action = tool ? tool->defaultAction() : nullptr;
        const bool registered = !QKeySequence::mnemonic(b->text()).isEmpty() || b->shortcut() == key ||
                                (action && action->shortcuts().contains(key));
        if (!registered || !b->isEnabled())
            continue;
        probe.caught.clear();
        QWidget* at = QApplication::focusWidget() && QApplication::focusWidget()->window() == window
                          ? QApplication::focusWidget()
                          : window;
        QTest::keyClick(at, Qt::Key(key[0].key()), key[0].keyboardModifiers());
        const bool pressed = probe.caught.size() == 1 && !probe.caught.front().second &&
                             (probe.caught.front().first == b || (action && probe.caught.front().first == action));
        if (!pressed)
            missing << name + QStringLiteral(": %1 %2").arg(keyText(key), probe.caught.isEmpty()                 ? QStringLiteral("presses nothing")
                                                                          : probe.caught.front().second ? QStringLiteral("is shared")
                                                                                                        : QStringLiteral("presses another"));
    }
    return missing;
}

// Every date box and button of the window squeezed narrower than what it
// shows (a date, a caption with its key), as "<control>: <width> for <need>",
// and every tool bar button pushed behind its bar's overflow.
QStringList squeezedControls(QWidget* window)
{
    QStringList squeezed;
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        if (!shownIn(window, bar))
            continue;
        for (QAction* a : bar->actions())
            if (QWidget* b = a->isSeparator() || !a->isVisible() ? nullptr : bar->widgetForAction(a); b && !b->isVisible())
                squeezed << QStringLiteral("%1: behind the overflow of %2").arg(a->objectName(), bar->objectName());
    }
    for (MaskedDateBox* box : window->findChildren<MaskedDateBox*>())
        if (shownIn(window, box) && box->width() < box->minimumSizeHint().width())
            squeezed << QStringLiteral("%1: %2 for %3").arg(box->objectName()).arg(box->width()).arg(box->minimumSizeHint().width());
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (!shownIn(window, b) || b->text().isEmpty())
            continue;
        QString caption = b->text();
        caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        int need = b->fontMetrics().horizontalAdvance(caption) + 4;
        if (!b->icon().isNull())
            need += b->iconSize().width() + 4;
        if (b->width() < need)
            squeezed << QStringLiteral("%1: %2 for %3").arg(b->objectName()).arg(b->width()).arg(need);
    }
    return squeezed;
}

// Every list of the window that shows its columns cut by its width, as
// "<list>: <columns' width> in <room>"; empty when all fit.
QStringList cutLists(QWidget* window)
{
    QStringList cut;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        if (!shownIn(window, v) || !v->isVisible())
            continue;
        QHeaderView* header = nullptr;
        if (auto* t = qobject_cast<QTableView*>(v))
            header = t->horizontalHeader();
        else if (auto* t = qobject_cast<QTreeView*>(v))
            header = t->header();
        const int room = v->viewport()->width();
        if (v->horizontalScrollBar()->isVisible() || (header && header->length() > room))
            cut << QStringLiteral("%1: %2 in %3").arg(v->objectName()).arg(header ? header->length() : -1).arg(room);
    }
    return cut;
}

// Every Alt letter the window gives more than once, as "Alt+X: <control>,
// <control>": its labels' (those with a buddy), its buttons' and check
// boxes', its group boxes', its tabs' and its menu bar's, of what it shows
// now. Empty when each letter goes to one control.
QStringList mnemonicsUsedTwice(QWidget* window)
{
    QMap<QString, QStringList> users;
    auto add = [&](const QString& text, const QString& who) {
        const QKeySequence m = QKeySequence::mnemonic(text);
        if (!m.isEmpty())
            users[keyText(m)] << who;
    };
    auto named = [](const QObject* o, const QString& text) { return o->objectName().isEmpty() ? text : o->objectName(); };
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && shownIn(window, l))
            add(l->text(), named(l, l->text()));
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (shownIn(window, b) && !b->objectName().startsWith(u"qt_"))
            add(b->text(), named(b, b->text()));
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (shownIn(window, g))
            add(g->title(), named(g, g->title()));
    for (QTabBar* tabs : window->findChildren<QTabBar*>())
        if (shownIn(window, tabs))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    add(tabs->tabText(i), named(tabs, tabs->tabText(i)) + u'[' + QString::number(i) + u']');
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (shownIn(window, bar))
            for (QAction* a : bar->actions())
                if (a->isVisible())
                    add(a->text(), named(a, a->text()));
    QStringList twice;
    for (auto it = users.cbegin(); it != users.cend(); ++it)
        if (it->size() > 1)
            twice << it.key() + QStringLiteral(": ") + it->join(QStringLiteral(", "));
    return twice;
}

class WindowFaces : public ProgramOnBooks {
protected:
    // Brings each page of the window's tabs behind the one shown to the
    // front in turn, looks at the window with it, and shows the first again.
    void eachPageBehind(QDialog* d, const std::function<void(const QString& page)>& look)
    {
        for (QTabWidget* tabs : d->findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(d))
                continue;
            const int shown = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                if (page == shown || !tabs->isTabEnabled(page))
                    continue;
                tabs->setCurrentIndex(page);
                settle();
                look(tabs->tabText(page));
            }
            tabs->setCurrentIndex(shown);
            settle();
        }
    }
};

// Every window of the catalogue, each page of its tabs in front in turn:
// no Alt letter is given to two of its controls, so that the letter goes
// where its caption says, wherever the focus is.
TEST_F(WindowFaces, NoWindowGivesAnAltLetterTwice)
{
    for (const WindowInfo& w : CatalogueWindows()) {
        if (w.id == Window::PrintLedgerList)
            continue; // prints at once, without a window of its own
        SCOPED_TRACE(w.name);
        openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
            EXPECT_EQ(mnemonicsUsedTwice(d), QStringList());
            eachPageBehind(d, [&](const QString& page) {
                EXPECT_EQ(mnemonicsUsedTwice(d), QStringList()) << "page " << page.toStdString();
            });
        });
    }
}

TEST_F(WindowFaces, TheScreenIsALaptops)
{
    if (QGuiApplication::platformName() != u"offscreen")
        GTEST_SKIP() << "the display's own screen";
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
}

// Every window of the catalogue: whatever key presses one of its buttons
// or actions can be read on the window, and every button has a key on its
// face that presses it.
TEST_F(WindowFaces, EveryWindowShowsTheKeysOfItsButtons)
{
    int looked = 0;
    for (const WindowInfo& w : CatalogueWindows()) {
        if (w.id == Window::PrintLedgerList)
            continue; // prints at once, without a window of its own
        SCOPED_TRACE(w.name);
        openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
            ++looked;
            EXPECT_EQ(unseenKeys(d), QStringList());
            EXPECT_EQ(buttonsWithoutTheirKey(d), QStringList());
            // The buttons of the pages behind, each page brought to the front.
            eachPageBehind(d, [&](const QString& page) {
                EXPECT_EQ(buttonsWithoutTheirKey(d), QStringList()) << "page " << page.toStdString();
            });
            EXPECT_EQ(squeezedControls(d), QStringList());
            screenshot(d, QStringLiteral("keys-") + QString::fromLatin1(w.name));
        });
    }
    EXPECT_GT(looked, 80);
}

// The report viewer on the laptop's screen: every button whole on its tool
// bar, none behind the bar's overflow, each with its key.
TEST_F(WindowFaces, TheReportViewerShowsEveryButtonWithItsKey)
{
    frmViewer v;
    v.ReportName = QStringLiteral("TrialBalance.rpt");
    v.show();
    activate(&v);
    settle();
    EXPECT_EQ(unseenKeys(&v), QStringList());
    auto* bar = v.findChild<QToolBar*>(QStringLiteral("tlbViewer"));
    ASSERT_NE(bar, nullptr);
    int buttons = 0;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator() || a->objectName().isEmpty())
            continue;
        SCOPED_TRACE(a->objectName().toStdString());
        QWidget* button = bar->widgetForAction(a);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        ++buttons;
    }
    EXPECT_GE(buttons, 11);
    screenshot(&v, QStringLiteral("viewer-laptop"));
    v.reject();
}

// Every report window at its opening size, once it lists these books: each
// list shows all its columns, and the window fits on the screen.
TEST_F(WindowFaces, EveryReportWindowShowsAllItsColumnsAtItsOpeningSize)
{
    const Window reports[] = {
        Window::frmTrialBalance,      Window::frmCashInHand,        Window::frmSearchVoucher,
        Window::frmAccountDetail,     Window::frmAreaBalance,       Window::frmSaleDetail,
        Window::frmSaleDaily,         Window::frmLedgerSaleSummary, Window::frmSaleRtnDetail,
        Window::frmPurchaseDetail,    Window::frmPurchaseDaily,     Window::frmLedgerPurchaseSummary,
        Window::frmPurchaseRtnDetail, Window::frmStockSummary,      Window::frmItemDetail,
        Window::frmDailyStockFlow,    Window::frmItemDetailDaily,   Window::frmStockRegister,
        Window::frmConsumptionDetail, Window::frmProductionDetail,  Window::frmItemAnalysis,
        Window::frmGroupAnalysis,     Window::frmLedgerAnalysis,    Window::frmBatchReport,
        Window::frmFreeReport,        Window::frmDayBook,           Window::frmCashBook,
        Window::frmUgrahi,            Window::frmInterest,          Window::frmMInterest,
        Window::frmInactiveLedgers,   Window::frmVat16,             Window::frmVat18,
        Window::frmVat19,             Window::frmVat23,             Window::frmVat24,
        Window::frmVatRJ7,            Window::frmVatRJ7New,         Window::frmVatRJ8,
        Window::frmVatRJ9,            Window::frmBalanceSheet,      Window::frmProfitLoss,
        Window::frmTradingAccount,    Window::frmCapitalAccount,    Window::frmAccountBooks,
        Window::frmDayBookKey,        Window::frm16A,
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Window report : reports) {
        SCOPED_TRACE(WindowName(report).toStdString());
        openAndLook(report, argumentOf(WindowInfoOf(report)), [&](QDialog* w) {
            if (!choose(w, ChoiceToList(report)))
                return;
            // The window's list made, as its first button makes it.
            for (const char* build : {"cmdOK", "cmdOk", "cmdShow", "cmdGo"})
                if (auto* b = w->findChild<QAbstractButton*>(QLatin1String(build)); b && b->isVisible() && b->isEnabled()) {
                    b->click();
                    settle();
                    break;
                }
            // The messages a build may give (nothing to list) are answered by script.
            EXPECT_LE(w->frameGeometry().width(), screen.width());
            EXPECT_LE(w->frameGeometry().height(), screen.height());
            EXPECT_EQ(cutLists(w), QStringList());
            screenshot(w, QStringLiteral("fit-") + WindowName(report));
        });
    }
}

// A firm of thousands of crores: the statements' amount columns widen to
// their amounts, and the windows with them, so every column stays in view.
TEST_F(WindowFaces, StatementsOfThousandsOfCroresShowEveryColumnWhole)
{
    postLine(2, -Currency::fromPaise(1234567890125), may(20)); // Sales A/c credited 12345678901.25
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (Window window : {Window::frmTradingAccount, Window::frmProfitLoss, Window::frmBalanceSheet}) {
        SCOPED_TRACE(WindowName(window).toStdString());
        openAndLook(window, {}, [&](QDialog* w) {
            const int opened = w->width();
            w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
            settle();
            auto* grid = w->findChild<QTableView*>(QStringLiteral("FGrid"));
            ASSERT_NE(grid, nullptr);
            bool shown = false;
            for (int r = 0; r < grid->model()->rowCount() && !shown; ++r)
                for (int c = 0; c < grid->model()->columnCount() && !shown; ++c)
                    shown = grid->model()->index(r, c).data().toString() == u"12345678901.25";
            EXPECT_TRUE(shown) << "the sales are not listed";
            EXPECT_GT(w->width(), opened);
            EXPECT_LE(w->frameGeometry().width(), screen.width());
            EXPECT_EQ(cutLists(w), QStringList());
            screenshot(w, QStringLiteral("crores-") + WindowName(window));
        });
    }
}

} // namespace
} // namespace korvana::testing
