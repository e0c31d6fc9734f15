#include "longwork.h"

#include <condition_variable>
#include <mutex>

namespace korvana {

namespace {

struct State {
    LongWorkRunner runner;
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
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

} // namespace

void RunLongWork(const QString& title, const LongWork& work)
{
    State& s = state();
    if (!s.runner) {
        Unseen progress;
        work(progress);
        return;
    }
    s.runner(title, [&work, &s](WorkProgress& progress) {
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.changed.wait(lock, [&s] { return !s.held; });
        }
        work(progress);
    });
}

void SetLongWorkRunner(LongWorkRunner runner) { state().runner = std::move(runner); }

void HoldLongWorkForTests(bool hold)
{
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.held = hold;
    }
    s.changed.notify_all();
}

} // namespace korvana
