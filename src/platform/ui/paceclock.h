#pragma once
// A clock of the pace of keys, in milliseconds since its first reading: the
// pause between two keys that begins a new name, how long a key waits for a
// window, how long a person takes to see a refusal. Tests set a clock of
// their own in its place, so that no test waits for the real one.
#include <QElapsedTimer>
#include <QtGlobal>
#include <functional>

namespace korvana {

class PaceClock {
public:
    qint64 now() const
    {
        if (test_)
            return test_();
        if (!since_.isValid())
            since_.start();
        return since_.elapsed();
    }
    // nullptr: the real clock again.
    void setForTests(std::function<qint64()> msecs) { test_ = std::move(msecs); }

private:
    std::function<qint64()> test_;
    mutable QElapsedTimer since_;
};

} // namespace korvana
