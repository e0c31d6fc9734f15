#pragma once
// Work the user has to wait for before a window can come (the whole check of
// a company file, its kept tables filled again): one door, so that a wait of
// seconds never stands the program still. The program's windows install a
// runner (platform/ui/longworkwindow.h) that runs the work on a thread of its
// own while a window says what is being done, shows how far it has come and
// keeps repainting, and takes no key or click of any other window meanwhile.
// A program without that runner (a test, a benchmark, a tool) runs the work
// where it is called.
#include <QString>
#include <functional>

namespace korvana {

// What the work tells the window while it runs; called from the thread the
// work runs on.
class WorkProgress {
public:
    virtual ~WorkProgress() = default;
    // The step now under way, with `done` of `steps` steps finished before it.
    virtual void step(const QString& text, int done, int steps) = 0;
};

using LongWork = std::function<void(WorkProgress&)>;

// Runs `work` and returns once it has ended, throwing what it threw; `title`
// says what is being done ("Checking the company file"). The work touches
// nothing the calling thread uses meanwhile (no window, no program state):
// whatever it is handed (a connection lent to it) the caller leaves alone
// until this returns.
void RunLongWork(const QString& title, const LongWork& work);

// How long work is run: set once at start-up by the windows' runner (nullptr:
// where it is called).
using LongWorkRunner = std::function<void(const QString& title, const LongWork& work)>;
void SetLongWorkRunner(LongWorkRunner runner);

// Tests: while held, long work given to the installed runner waits before
// it begins (its window comes and stays); released, it goes on.
void HoldLongWorkForTests(bool hold);

} // namespace korvana
