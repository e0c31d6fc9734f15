#pragma once
// Pieces of the benchmark programs that time a window's own path (they make a
// QApplication and install the long work's window).
#include <functional>

namespace korvana::bench {

// Runs `run` and, once the long work's window has stood `upMs` milliseconds,
// presses Escape on it; returns how long after the key `run` returned, or -1
// when it returned before (no Escape was pressed).
double escapeLongWorkAfter(int upMs, const std::function<void()>& run);

} // namespace korvana::bench
