/*
 * Drives the program's widgets with made keys and lets the Qt event loop deliver what follows, so
 * a test goes through the handlers a user would. Answers to modal windows are set up before the
 * call that blocks: a timer fires inside the modal window's own loop and acts on it there. Message
 * boxes and refusals share one clock that stands still, moved on at the start of each test and
 * before each box is answered. A window or click that never comes is recorded as a failure that
 * does not stop the test, so callers carry on after it.
 */
#include "windows.h"

#include "platform/longwork.h"
#include "platform/ui/amountboxes.h"
#include "platform/ui/datetyping.h"
#include "platform/ui/keytime.h"
#include "platform/ui/linerefusal.h"
#include "platform/ui/listtyping.h"
#include "platform/ui/longworkwindow.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <deque>
#include <memory>
#include <utility>

namespace korvana::testing {

namespace {
void makeActive(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w, kWaitLimitMs))
        ADD_FAILURE() << "window did not become active";
}
} // namespace

void WindowHelpers::activate(QWidget* w) { makeActive(w); }

bool WindowHelpers::pressByKey(QWidget* window, QAbstractButton* button, Qt::Key key, Qt::KeyboardModifiers mods)
{
    // A person's key reaches the window only once it has the keyboard again
    // (after a window of the program's own, as long work's, gave it back):
    // the window system hands keys over after the activation it queued.
    if (!QTest::qWaitForWindowActive(window, kWaitLimitMs))
        ADD_FAILURE() << "the window of " << button->objectName().toStdString() << " never had the keyboard";
    // Made before the key is sent, so a click that comes while the key is still being delivered is
    // counted too.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(window, key, mods);
    // The count is looked at again only after the event processing that delivered the click
    // returns, so a handler connected directly, even one that runs a modal loop, has finished by
    // then.
    if (QTest::qWaitFor([&] { return clicked.count() > 0; }, kWaitLimitMs))
        return true;
    QWidget* active = QApplication::activeWindow();
    ADD_FAILURE() << "the key of " << button->objectName().toStdString() << " never clicked it ("
                  << (button->isEnabled() ? "enabled" : "disabled") << ", the active window "
                  << (active ? active->objectName().toStdString() : "none") << ")";
    return false;
}

QWidget* WindowHelpers::heldLongWorkWindow()
{
    QWidget* up = QApplication::activeModalWidget();
    const bool held = up && up->objectName() == QLatin1String("frmLongWork") && LongWorkWaitingForTests() > 0 &&
                      QGuiApplication::focusWindow() == up->windowHandle();
    return held ? up : nullptr;
}

void WindowHelpers::whenLongWorkHeld(std::function<void(QWidget*)> act)
{
    // Set at once, while the rest waits for the event loop: work the caller starts right after
    // this call is already held, and the loop then runs the lambda.
    HoldLongWorkForTests(true);
    QTimer::singleShot(0, [act = std::move(act)] {
        // Declared before the wait so that the early return lets the work go on as well; otherwise
        // work whose window never came would stay held.
        struct Going {
            ~Going() { HoldLongWorkForTests(false); }
        } going;
        if (!QTest::qWaitFor([] { return heldLongWorkWindow() != nullptr; }, kWaitLimitMs)) {
            ADD_FAILURE() << "the long work's window never came";
            return;
        }
        act(heldLongWorkWindow());
    });
}

bool NamedAsFigureBox(const QString& objectName)
{
    // Matches anywhere in the name and minds case. GP counts only at the end, as does M after
    // another capital: "txtKM" matches, "txtItem" does not. "txtMinor" matches too, through "Min".
    static const QRegularExpression name(QStringLiteral(
        "(Rate|Amount|Value|Qty|Quantity|Grace|Discount|Price|OpenStock|Debit|Credit|OpenBal|Charge|Surcharge|Cess|"
        "TotalTax|TaxAmount|MRP|GP$|UnitConv|Priority|Max|Min|PageFrom|Margin|[A-Z]M$|Hour|Minute)"));
    return name.match(objectName).hasMatch();
}

bool PlainLineBox(const QLineEdit* box)
{
    // The editor inside a list box or spin box is a QLineEdit whose direct parent is that box, so
    // the parent tells it apart.
    const QWidget* parent = box->parentWidget();
    return !qobject_cast<const QComboBox*>(parent) && !qobject_cast<const QAbstractSpinBox*>(parent) &&
           !MaskedDateBoxOf(const_cast<QLineEdit*>(box)) && box->inputMask().isEmpty();
}

namespace {

// Looks into each window of the program's own as it is shown.
class FigureBoxWatch : public QObject {
protected:
    // Installed on the application, so it sees the events of every object in the GUI thread; it
    // returns false throughout so that none is swallowed.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !QByteArray(w->metaObject()->className()).startsWith("korvana::"))
            return false;
        // The filter runs before the window's own showEvent, so boxes made there or later are
        // looked at only when the window is next shown.
        for (QLineEdit* box : w->findChildren<QLineEdit*>())
            if (PlainLineBox(box) && NamedAsFigureBox(box->objectName()) && !TakesFiguresOnly(box) && !box->isReadOnly())
                ADD_FAILURE() << box->objectName().toStdString() << " of " << w->objectName().toStdString()
                              << " is named as a box of figures and takes letters";
        return false;
    }
};

// Milliseconds; moves only through PassRefusalReadingTime().
qint64 refusalClockMs = 0;

} // namespace

// To be called once, after the QApplication exists: a second watch would tell each forgotten box
// twice.
void InstallFigureBoxWatch() { qApp->installEventFilter(new FigureBoxWatch); }

void InstallRefusalClockForTests()
{
    SetKeyClockForTests([] { return refusalClockMs; });
    // No test begins within the reaction time of a question shown in the one before.
    struct EachTestBeginsRead : ::testing::EmptyTestEventListener {
        // The listener list owns this object and calls it before the test's fixture is built.
        void OnTestStart(const ::testing::TestInfo&) override { PassRefusalReadingTime(); }
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestBeginsRead);
}

// One past the limit, so the next key falls outside the reading time even if the limit itself
// still counts as within it.
void PassRefusalReadingTime() { refusalClockMs += kRefusalReadingMs + 1; }

void TypeAtFocus(const QString& keys)
{
    // The focus is asked for again at each character: in "12\r5" the 5 goes to whichever control
    // Enter moved on to. The wait lets a queued focus move happen first.
    for (const QChar c : keys) {
        if (c == u'\r')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::qWait(10);
    }
}

void WindowHelpers::typeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    // Typing no letters would leave the old text selected but still there, so an empty text needs
    // Delete.
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, text);
}

void WindowHelpers::typeNewName(QComboBox* box, const QString& letters)
{
    if (QApplication::focusWidget() == box)
        QTest::qWait(kListTypingPauseMs + 30);
    else
        box->setFocus(); // coming into the box begins a name too
    QTest::keyClicks(box, letters);
}

void WindowHelpers::typeNul(QWidget* box)
{
    QApplication::clipboard()->setText(QStringLiteral("a") + QChar::Null + QStringLiteral("b"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("c") + QChar::Null, Qt::NoModifier);
    settle();
}

void WindowHelpers::settle()
{
    // A few passes, since handled events may queue more; work due later by a timer is not waited
    // for.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

QString WindowHelpers::focusName() { return focus() ? focus()->objectName() : QStringLiteral("<none>"); }

void WindowHelpers::key(Qt::Key k, Qt::KeyboardModifiers m)
{
    QTest::keyClick(focus(), k, m);
    settle();
}

void WindowHelpers::type(const QString& text)
{
    // The focus is looked up once, so all of the text goes to that control even if a letter moves
    // the focus; TypeAtFocus() follows it.
    QTest::keyClicks(focus(), text);
    settle();
}

QString WindowHelpers::shownIn(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(box))
        return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(box))
        return e->toPlainText();
    if (auto* e = qobject_cast<QAbstractSpinBox*>(box))
        return e->text();
    // A list box with nothing chosen gives "#-1".
    if (auto* e = qobject_cast<QComboBox*>(box))
        return e->currentText() + u'#' + QString::number(e->currentIndex());
    return {};
}

QStringList WindowHelpers::allRowsShown(QTableView* list)
{
    // Read on as a scroll down the list reads it (Ctrl+End would list only
    // its last screen), then Ctrl+End goes to the last row.
    QAbstractItemModel* m = list->model();
    list->setFocus();
    while (m->canFetchMore({})) {
        const int before = m->rowCount();
        m->fetchMore({});
        QApplication::processEvents();
        // A model that says it has more yet adds no row would keep this loop going for ever.
        if (m->rowCount() == before && m->canFetchMore({})) {
            ADD_FAILURE() << "the list stopped reading at row " << before;
            break;
        }
    }
    QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    return rowsShown(list);
}

QStringList WindowHelpers::rowsShown(QTableView* list)
{
    const QAbstractItemModel* m = list->model();
    QStringList out;
    // Read from the model, so hidden columns are included and an empty cell keeps its place, as in
    // "Salt||5".
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        out << cells.join(u'|');
    }
    return out;
}

void WindowHelpers::screenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KORVANA_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

void WindowHelpers::startModalWatchdog()
{
    watchdog_ = std::make_unique<QTimer>();
    watchdog_->setInterval(1000);
    // The modal window up at the last look, and since when: a window is left
    // open only when the same one stays up the whole limit, however slowly
    // a loaded machine runs the test that answers it.
    struct Seen {
        QPointer<QWidget> window;
        QElapsedTimer since;
    };
    auto seen = std::make_shared<Seen>();
    QObject::connect(watchdog_.get(), &QTimer::timeout, [seen] {
        QWidget* w = QApplication::activeModalWidget();
        // The QPointer turns null when its window is destroyed, so a new window at the same
        // address is timed afresh.
        if (w != seen->window) {
            seen->window = w;
            seen->since.start();
            return;
        }
        if (!w || seen->since.elapsed() < kWaitLimitMs)
            return;
        ADD_FAILURE() << "a modal window was left open: " << w->objectName().toStdString();
        // Forgotten so that a window that refuses to close is timed again and told once more after
        // another full limit.
        seen->window = nullptr;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(QDialog::Rejected);
        else
            w->close();
    });
    watchdog_->start();
}

struct RealMessageBoxes::State {
    std::deque<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    QPointer<QMessageBox> answered; // a box closes a moment after its key
    QTimer timer;
};

RealMessageBoxes::RealMessageBoxes() : s_(std::make_unique<State>())
{
    s_->timer.setInterval(5);
    QObject::connect(&s_->timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // An answered box can still be the active modal one at the next look, 5 ms later, and
        // would use up the key meant for the next box. With no key queued the box stays up.
        if (!box || box == s_->answered || s_->keys.empty())
            return;
        // Marked, and its key taken off, before the waits below run the event loop, so a look from
        // within them cannot answer it twice.
        s_->answered = box;
        texts << box->text();
        const auto [k, mods] = s_->keys.front();
        s_->keys.pop_front();
        makeActive(box);
        // A person answers once the box is on screen and read.
        QTest::qWaitFor([box] { return !box || (box->windowHandle() && box->windowHandle()->isExposed()); },
                        kWaitLimitMs);
        QCoreApplication::processEvents();
        // Moved on only once the box is up; time passed before that would not count as time spent
        // reading it.
        PassRefusalReadingTime();
        if (box)
            QTest::keyClick(box, k, mods);
    });
    s_->timer.start();
}

// Defined here because State is complete only in this file, and unique_ptr needs that to delete
// it.
RealMessageBoxes::~RealMessageBoxes() = default;

void RealMessageBoxes::answer(Qt::Key key, Qt::KeyboardModifiers mods) { s_->keys.emplace_back(key, mods); }

bool RealMessageBoxes::allAnswered(int ms)
{
    // True at once when no key was queued; a box that came without a key for it is not noticed
    // here.
    return QTest::qWaitFor([this] { return s_->keys.empty(); }, ms);
}

LongWorkTitles::LongWorkTitles()
{
    SetLongWorkRunner([this](const QString& title, const LongWork& work, Leaving) {
        struct Quiet : WorkProgress {
            void step(const QString&, int, int) override {}
        } progress;
        // Kept before the work runs, so work that starts other work lists its own title first.
        titles_ << title;
        work(progress);
    });
}

// Puts back the windows' runner, not the one found at the start: of two nested objects, the outer
// stops collecting once the inner goes.
LongWorkTitles::~LongWorkTitles() { InstallLongWorkWindow(); }

QStringList LongWorkTitles::take() { return std::exchange(titles_, {}); }

} // namespace korvana::testing
