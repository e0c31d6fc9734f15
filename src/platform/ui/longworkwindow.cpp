#include "longworkwindow.h"

#include "platform/longwork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace korvana {

namespace {

// What the work's thread and the window share.
struct Shared {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::exception_ptr error;
    QString text;
    int done = 0;
    int steps = 0;
};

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

private:
    Shared& s_;
};

// The window of work under way: what, which step, how far, how long.
class frmLongWork : public QDialog {
public:
    frmLongWork(const QString& title, Shared& shared, QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), shared_(shared)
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
        lay->addWidget(gone_);
        setMinimumWidth(460);
        clock_.start();
        refresh();
        auto* tick = new QTimer(this);
        tick->setInterval(100);
        connect(tick, &QTimer::timeout, this, &frmLongWork::refresh);
        tick->start();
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
        step_->setText(text);
        // Steps of one statement each: the bar moves a step at a time, the
        // seconds below it every second.
        if (steps > 0) {
            bar_->setRange(0, steps);
            bar_->setValue(done);
        } else {
            bar_->setRange(0, 0); // moving to and fro: under way, how far unknown
        }
        const qint64 seconds = clock_.elapsed() / 1000;
        gone_->setText(QStringLiteral("%1 s so far").arg(seconds));
    }

protected:
    // The work is never cut short: Escape and closing the window do nothing.
    void reject() override {}
    void closeEvent(QCloseEvent* e) override { e->ignore(); }

private:
    Shared& shared_;
    QLabel* step_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* gone_ = nullptr;
    QElapsedTimer clock_;
};

void runWithWindow(const QString& title, const LongWork& work)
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

    QEventLoop loop;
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
        shared.ended.notify_all();
        QMetaObject::invokeMethod(&waker, [&loop] { loop.exit(0); }, Qt::QueuedConnection);
    });
    const auto finished = [&] {
        std::lock_guard<std::mutex> lock(shared.mutex);
        return shared.finished;
    };
    // Work of a moment is waited for as any call is: nothing shown, no event
    // handled meanwhile.
    {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.ended.wait_for(lock, std::chrono::milliseconds(kLongWorkWindowAfterMs), [&] { return shared.finished; });
    }
    if (!finished()) {
        QWidget* over = QApplication::activeModalWidget();
        if (!over)
            over = QApplication::activeWindow();
        frmLongWork window(title, shared, over);
        window.show();
        while (!finished())
            loop.exec();
        window.hide();
    }
    worker.join();
    if (shared.error)
        std::rethrow_exception(shared.error);
}

} // namespace

void InstallLongWorkWindow() { SetLongWorkRunner(runWithWindow); }

} // namespace korvana
