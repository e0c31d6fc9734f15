#include "longworkwindow.h"

#include "platform/longwork.h"
#include "platform/ui/keydelivery.h"
#include "platform/ui/ownaccord.h"
#include "platform/ui/typeahead.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace korvana {

namespace {

// What the work's thread and the window share.
struct Shared {
    std::mutex mutex;
    bool finished = false;
    std::exception_ptr error;
    QString text;
    int done = 0;
    int steps = 0;
    std::atomic<bool> left{false};
    std::function<void()> stop; // how the work is stopped once it is left
};

// Leaves the work: it is stopped at once (under the lock, so that the work
// cannot drop its way of being stopped meanwhile).
void leave(Shared& s)
{
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.left.exchange(true))
        return;
    if (s.stop)
        s.stop();
}

class Reporter : public WorkProgress {
public:
    explicit Reporter(Shared& s) : s_(s) {}
    void step(const QString& text, int done, int steps) override
    {
        std::lock_guard<std::mutex> lock(s_.mutex);
        s_.text = text;
        s_.done = done;
        s_.steps = steps;
    }
    bool left() const override { return s_.left; }
    void onLeaving(std::function<void()> stop) override
    {
        std::lock_guard<std::mutex> lock(s_.mutex);
        s_.stop = std::move(stop);
        if (s_.left && s_.stop)
            s_.stop();
    }

private:
    Shared& s_;
};

// The window of work under way: what, which step, how far, how long. It is
// looked at, not watched: it repaints a few times a second at most, so that
// a wait of a minute costs the processor next to nothing beside the work.
class frmLongWork : public QDialog {
public:
    frmLongWork(const QString& title, Shared& shared, Leaving leaving, QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), shared_(shared),
          leavable_(leaving == Leaving::Allowed)
    {
        setObjectName(QStringLiteral("frmLongWork"));
        setWindowTitle(QStringLiteral("Korvana"));
        setWindowModality(Qt::ApplicationModal);
        auto* lay = new QVBoxLayout(this);
        auto* what = new QLabel(title, this);
        what->setObjectName(QStringLiteral("lblWork"));
        QFont bold = what->font();
        bold.setBold(true);
        what->setFont(bold);
        step_ = new QLabel(this);
        step_->setObjectName(QStringLiteral("lblStep"));
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("prgWork"));
        bar_->setTextVisible(false);
        gone_ = new QLabel(this);
        gone_->setObjectName(QStringLiteral("lblElapsed"));
        lay->addWidget(what);
        lay->addWidget(step_);
        lay->addWidget(bar_);
        if (leavable_) {
            // Pressed by a click or by its own letter, never by a Return
            // typed for the window behind: no default button, no focus.
            cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
            cancel_->setObjectName(QStringLiteral("cmdCancel"));
            cancel_->setAutoDefault(false);
            cancel_->setFocusPolicy(Qt::NoFocus);
            connect(cancel_, &QPushButton::clicked, this, &frmLongWork::leaveWork);
            auto* row = new QHBoxLayout;
            row->addWidget(gone_, 1);
            row->addWidget(cancel_);
            lay->addLayout(row);
        } else {
            lay->addWidget(gone_);
        }
        setMinimumWidth(460);
        clock_.start();
        refresh();
        auto* tick = new QTimer(this);
        tick->setInterval(kTickMs);
        connect(tick, &QTimer::timeout, this, &frmLongWork::refresh);
        tick->start();
    }

    // The keys that are this window's own, typed while it is up: Escape,
    // and its Cancel's letter. Each leaves work that may be left and does
    // nothing else; every other key waits for the window behind.
    bool ownKey(const QKeyEvent& k)
    {
        const bool escape = k.key() == Qt::Key_Escape && (k.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool cancel = cancel_ && QKeySequence(k.keyCombination()) == QKeySequence::mnemonic(cancel_->text());
        if (!escape && !cancel)
            return false;
        if (k.type() == QEvent::KeyPress && !k.isAutoRepeat())
            reject();
        return true;
    }

    void refresh()
    {
        QString text;
        int done = 0, steps = 0;
        {
            std::lock_guard<std::mutex> lock(shared_.mutex);
            text = shared_.text;
            done = shared_.done;
            steps = shared_.steps;
        }
        if (shared_.left)
            text = QStringLiteral("Stopping; nothing of it is kept.");
        if (step_->text() != text)
            step_->setText(text);
        // Steps of one statement each: the bar moves a step at a time. Where
        // how far is unknown it goes slowly to and fro, a step every few
        // ticks, in place of the style's busy bar, which is drawn again
        // dozens of times a second for as long as the work lasts.
        if (steps > 0) {
            setBar(0, steps, done, false);
        } else {
            const int k = int(clock_.elapsed() / kSweepStepMs) % (2 * kSweepSteps);
            setBar(0, kSweepSteps, k < kSweepSteps ? k + 1 : 2 * kSweepSteps - k, k >= kSweepSteps);
        }
        const QString gone = QStringLiteral("%1 s so far").arg(clock_.elapsed() / 1000);
        if (gone_->text() != gone)
            gone_->setText(gone);
    }

protected:
    // Work that writes is never cut short: Escape and closing the window do
    // nothing. Work that only reads is left by them.
    void reject() override
    {
        if (leavable_)
            leaveWork();
    }
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (leavable_)
            leaveWork();
    }

private:
    static constexpr int kTickMs = 100;
    static constexpr int kSweepStepMs = 200;
    static constexpr int kSweepSteps = 10;

    void leaveWork()
    {
        leave(shared_);
        if (cancel_)
            cancel_->setEnabled(false);
        refresh();
    }

    void setBar(int minimum, int maximum, int value, bool inverted)
    {
        if (bar_->minimum() != minimum || bar_->maximum() != maximum)
            bar_->setRange(minimum, maximum);
        if (bar_->value() != value)
            bar_->setValue(value);
        if (bar_->invertedAppearance() != inverted)
            bar_->setInvertedAppearance(inverted);
    }

    Shared& shared_;
    const bool leavable_;
    QLabel* step_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* gone_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QElapsedTimer clock_;
};

// Every key typed while long work runs waits: no key reaches a window that
// was there before it began, and none is lost. The work's window takes its
// own keys (Escape, its Cancel's letter); the rest are typed, in the order
// typed, into the window the user was in once the work has ended. No
// shortcut acts meanwhile (the key comes as a key and waits), and a click
// reaches none of those windows. A window that comes while the work runs (a
// reminder a timer shows) is on top of it all and takes its keys and clicks.
class KeysWaiting : public QObject {
public:
    KeysWaiting()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                there_.push_back(w);
        qApp->installEventFilter(this); // asked before the filters installed earlier
    }
    ~KeysWaiting() override { qApp->removeEventFilter(this); }

    void windowUp(frmLongWork* w) { window_ = w; }
    // The window the first key held was typed at, the work's own aside.
    QWidget* typedAt() const { return typedAt_; }
    std::deque<std::unique_ptr<QKeyEvent>> take() { return std::move(keys_); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!IsUserInput(e->type()) || !waits(o))
            return false;
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            e->accept(); // claimed as a key: it waits with the others
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (inWindow(o) && window_->ownKey(*k))
                return true;
            keys_.push_back(KeptKey(*k));
            if (!typedAt_ && !inWindow(o))
                typedAt_ = topOf(o);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return !inWindow(o);
        default:
            return false;
        }
    }

private:
    // The top-level window of a control, or of a window system's window.
    static QWidget* topOf(const QObject* o)
    {
        if (o->isWidgetType())
            return static_cast<const QWidget*>(o)->window();
        if (o->isWindowType())
            for (QWidget* top : QApplication::topLevelWidgets())
                if (static_cast<const QObject*>(top->windowHandle()) == o)
                    return top;
        return nullptr;
    }

    // Whether what reaches `o` waits for the work (or is the work window's).
    bool waits(const QObject* o) const
    {
        const QWidget* top = topOf(o);
        if (!top || top == window_)
            return true;
        return std::any_of(there_.begin(), there_.end(), [&](const QPointer<QWidget>& w) { return w == top; });
    }

    bool inWindow(const QObject* o) const { return window_ && topOf(o) == window_; }

    QPointer<frmLongWork> window_;
    std::vector<QPointer<QWidget>> there_; // the windows up when the work began
    QPointer<QWidget> typedAt_;
    std::deque<std::unique_ptr<QKeyEvent>> keys_;
};

void runWithWindow(const QString& title, const LongWork& work, Leaving leaving)
{
    static bool running = false;
    Shared shared;
    Reporter progress(shared);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread() || running) {
        // Off the windows' thread, or inside other long work: here and now.
        work(progress);
        return;
    }
    running = true;
    struct Reset {
        ~Reset() { running = false; }
    } reset;
    // The window the keys typed meanwhile are for: the one the user is in
    // (where the program is between two windows, the one they were typed at).
    QPointer<QWidget> typedFor = QApplication::activeModalWidget();
    if (!typedFor)
        typedFor = QApplication::activeWindow();
    auto waiting = std::make_unique<KeysWaiting>();

    QEventLoop loop;
    const auto finished = [&] {
        std::lock_guard<std::mutex> lock(shared.mutex);
        return shared.finished;
    };
    // Wakes the loop once the work has ended; looks again now and then in
    // case a loop run inside this one (a message a timer shows) took the
    // wake-up.
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (finished())
            loop.exit(0);
    });
    QObject waker; // destroyed before the loop: a wake-up left pending goes with it
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            shared.error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.finished = true;
        }
        QMetaObject::invokeMethod(&waker, [&loop] { loop.exit(0); }, Qt::QueuedConnection);
    });
    look.start();
    // Work of a moment is waited for as any call is, nothing shown: keys and
    // clicks wait for its end (they then go where they were meant to), while
    // the loop turns for everything else, so that the windows repaint and
    // their timers run. Longer work gets its window, shown from the loop
    // itself (so that a timer's own wait within it does not hold it back),
    // and the loop then takes every event: the window is modal.
    std::unique_ptr<frmLongWork> window;
    QPointer<QWidget> wasActive;
    QTimer moment;
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, &loop, [&] {
        if (finished())
            return;
        // Keys typed before the window comes are the window behind's: they
        // wait for it with the rest, none is taken for this window's own.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (finished())
            return;
        QWidget* over = QApplication::activeModalWidget();
        if (!over)
            over = QApplication::activeWindow();
        wasActive = QApplication::activeWindow();
        window = std::make_unique<frmLongWork>(title, shared, leaving, over);
        // Where the user went on in another program meanwhile, it is shown
        // there without taking the keyboard.
        ShowOfOwnAccord(window.get());
        waiting->windowUp(window.get());
        loop.exit(0);
    });
    moment.start(kLongWorkWindowAfterMs);
    while (!finished())
        loop.exec(window ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    moment.stop();
    if (window) {
        window->hide();
        // The keys go back to the window the user was in, unless the user
        // went to another program meanwhile.
        if (wasActive)
            HandKeyboardTo(wasActive->windowHandle());
    }
    look.stop();
    worker.join();
    std::deque<std::unique_ptr<QKeyEvent>> typed = waiting->take();
    QWidget* to = typedFor ? typedFor.data() : waiting->typedAt();
    waiting.reset();
    TypeWhenHandled(to, std::move(typed));
    if (shared.left)
        throw WorkLeft();
    if (shared.error)
        std::rethrow_exception(shared.error);
}

} // namespace

void InstallLongWorkWindow() { SetLongWorkRunner(runWithWindow); }

} // namespace korvana
