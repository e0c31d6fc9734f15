#pragma once
// Work the user has to wait for before a window can come (the whole check of
// a company file, its kept tables filled again, a report's sums): one door,
// so that a wait of seconds never stands the program still. The program's
// windows install a runner (platform/ui/longworkwindow.h) that runs the work
// on a thread of its own while the window's thread keeps turning its event
// loop and a window says what is being done, shows how far it has come and
// keeps repainting, and takes no key or click of any other window meanwhile.
// A program without that runner (a test, a benchmark, a tool) runs the work
// where it is called.
#include <QString>
#include <functional>
#include <stdexcept>

namespace korvana {

// Whether the user may leave long work before it has ended (Escape, or the
// Cancel button of its window).
enum class Leaving {
    // Work that writes (an upgrade, a backup, the check before a close) is
    // never cut short.
    Refused,
    // Work that only reads for a report (the sums and tables a report window
    // reads before its first row or its print): left, it stops at once and
    // RunLongWork throws WorkLeft, its caller keeping nothing of it.
    Allowed,
};

// What the work tells the window while it runs; called from the thread the
// work runs on.
class WorkProgress {
public:
    virtual ~WorkProgress() = default;
    // The step now under way, with `done` of `steps` steps finished before it.
    virtual void step(const QString& text, int done, int steps) = 0;
    // Whether the user has left the work (Leaving::Allowed only): it stops as
    // soon as it can; whatever it then returns or throws, RunLongWork throws
    // WorkLeft.
    virtual bool left() const { return false; }
    // How the work is stopped once the user leaves it (an engine's statement
    // interrupted): called at once from the window's thread, and at once
    // here when the work was left already. Replaces the one set before;
    // `stop` must stay callable until the work has ended.
    virtual void onLeaving(std::function<void()> stop) { (void)stop; }
};

using LongWork = std::function<void(WorkProgress&)>;

// Thrown by RunLongWork when the user left the work (Leaving::Allowed): the
// caller keeps nothing the work read, and whoever asked for it stays as it
// was before it asked. Not a failure: nothing is told to the user. So it is
// no std::exception either: a handler that turns failures into words (a
// status with an error text, a message box) never catches it; it passes on
// to the window that asked, or to the event loop, which says nothing of it.
class WorkLeft {};

// Runs `work` and returns once it has ended, throwing what it threw (WorkLeft
// when the user left it); `title` says what is being done ("Checking the
// company file"). The work touches nothing the calling thread uses meanwhile
// (no window, no program state): whatever it is handed (a connection lent to
// it) the caller leaves alone until this returns.
void RunLongWork(const QString& title, const LongWork& work, Leaving leaving = Leaving::Refused);

// How long work is run: set once at start-up by the windows' runner (nullptr:
// where it is called).
using LongWorkRunner = std::function<void(const QString& title, const LongWork& work, Leaving leaving)>;
void SetLongWorkRunner(LongWorkRunner runner);

// Tests: while held, long work given to the installed runner waits before
// it begins (its window comes and stays); released, it goes on.
void HoldLongWorkForTests(bool hold);
// Tests: while held, long work given to the installed runner waits once it
// has ended, before its caller gets it back (its window stays); released, it
// goes on.
void HoldLongWorkEndForTests(bool hold);
// Tests: while held, long work that may be left waits at its first point in
// the middle of its work (LongWorkMidway), until released or left.
void HoldLongWorkMidwayForTests(bool hold);
// Called by the work, on its thread, at points in the middle of its work (an
// engine statement under way): returns at once unless a test holds it there.
void LongWorkMidway(const WorkProgress& progress);
// Whether a test holds long work in its middle (the work then looks for its
// middle at every step it can, so that even a short one reaches it).
bool LongWorkMidwayHeld();
// Tests: how many long works wait where a test holds them now.
int LongWorkWaitingForTests();

} // namespace korvana
