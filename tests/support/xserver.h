#pragma once
// An X server of a test's own (Xvfb, one of the program's set-up packages),
// and a test program run on it: the program's windows on a real X server,
// typed into by that server's own keyboard (xkeys.h).
#include <QProcess>
#include <QString>
#include <QStringList>

namespace korvana::testing {

class OwnXServer {
public:
    // A screen of the size most of the program's users have.
    OwnXServer();
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;
    // ":N"; empty when the server did not start.
    const QString& display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

struct XRun {
    bool finished = false; // within the time given
    int exitCode = -1;
    QString output; // standard output and error
};

// How the X server's keyboard focus moves between the program's windows.
enum class XFocus {
    ByProgram,  // no window manager: the program gives its windows the focus itself
    LateByWm,   // a window manager (reparenting, as openbox) gives it to each new window, and back, at once or late
    KeptByWm,   // a window manager gives it to the first window and never moves it
    GuardedByWm, // as LateByWm, and it never lets one program take the keyboard from another with an older request
};

// How long a test program run on an X server of its own may take before it
// is killed as hung: many times what its windows and keys take on a machine
// loaded far beyond its cores (each of its waits ends on its event; see
// kXWaitLimitMs). The ctest limit of such tests (TIMEOUT) is above it.
constexpr int kXRunLimitMs = 600000;

// Runs `program` with `args` on an X server of its own, its focus moved as
// `focus` says: DISPLAY names it, and the toolkit's platform is X
// (QT_QPA_PLATFORM=xcb). Waits at most `ms` (a program still running then
// is killed).
XRun RunOnOwnXServer(const QString& program, const QStringList& args, int ms, XFocus focus = XFocus::ByProgram);

// Runs the tests of the test program `program` that the test filter `filter`
// names, as RunOnOwnXServer does, and expects the run to end in time, with
// exit code 0 and `passed` tests passed; a failure shows the run's output.
void ExpectTestsPassOnX(const QString& program, const QString& filter, int passed, int ms, XFocus focus);

} // namespace korvana::testing
