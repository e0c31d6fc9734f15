/*
 * Runs long work through the installed runner, or directly on the calling thread when there is
 * none. With a runner, the work stands between two waits that tests can switch on, one before it
 * begins and one after it ends; a third is reached only if the work itself calls LongWorkMidway().
 * The flags behind these waits are changed under one mutex, and releasing one wakes the waiting
 * threads.
 */
#include "longwork.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace korvana {

namespace {

struct State {
    LongWorkRunner runner;
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool endHeld = false;
    // Atomic because LongWorkMidway() and LongWorkMidwayHeld() read it without the mutex; the
    // other two flags are read only under it.
    std::atomic<bool> midwayHeld{false};
    int waiting = 0; // works waiting where they are held
};

State& state()
{
    static State s;
    return s;
}

// Where nothing is drawn, nobody is told how far the work has come.
class Unseen : public WorkProgress {
public:
    void step(const QString&, int, int) override {}
};

template <typename Flag> void hold(Flag State::*which, bool on)
{
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.*which = on;
    }
    s.changed.notify_all();
}

// Waits while `which` is held, unless the work is left meanwhile.
template <typename Flag> void waitWhileHeld(Flag State::*which, const WorkProgress& progress)
{
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!(s.*which) || progress.left())
        return;
    ++s.waiting;
    // Leaving the work does not signal `changed`, so left() is asked again every 5 ms; a release
    // wakes the wait sooner.
    while (s.*which && !progress.left())
        s.changed.wait_for(lock, std::chrono::milliseconds(5));
    --s.waiting;
}

} // namespace

void RunLongWork(const QString& title, const LongWork& work, Leaving leaving)
{
    State& s = state();
    if (!s.runner) {
        Unseen progress;
        work(progress);
        return;
    }
    // `work` is captured by reference, so the runner must finish with it before returning. Work
    // that throws skips the wait at its end.
    s.runner(title, [&work](WorkProgress& progress) {
        waitWhileHeld(&State::held, progress);
        if (!progress.left())
            work(progress);
        waitWhileHeld(&State::endHeld, progress);
    }, leaving);
}

void SetLongWorkRunner(LongWorkRunner runner) { state().runner = std::move(runner); }

void HoldLongWorkForTests(bool on) { hold(&State::held, on); }

void HoldLongWorkEndForTests(bool on) { hold(&State::endHeld, on); }

void HoldLongWorkMidwayForTests(bool on) { hold(&State::midwayHeld, on); }

void LongWorkMidway(const WorkProgress& progress)
{
    if (state().midwayHeld)
        waitWhileHeld(&State::midwayHeld, progress);
}

bool LongWorkMidwayHeld() { return state().midwayHeld; }

int LongWorkWaitingForTests()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.waiting;
}

} // namespace korvana
