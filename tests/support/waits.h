#pragma once
// How long a test waits for what it waits on (a window shown or made
// active, a button's click and the work it runs, a box answered, a line
// from another process) before it tells it as never come: many times what
// the slowest of them takes on a machine loaded far beyond its cores. Each
// wait ends on its event; the limit only turns one that never comes into a
// failure, within the test's own time limit (ctest's TIMEOUT) so that the
// failure says what never came. A test never waits a fixed time for an
// event instead.
namespace korvana::testing {

inline constexpr int kWaitLimitMs = 60000;

} // namespace korvana::testing
