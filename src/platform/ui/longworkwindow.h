#pragma once
// The windows' runner of long work (platform/longwork.h). The work runs on a
// thread of its own while this thread keeps turning its event loop: windows
// repaint and timers run all along, and no key or click reaches any window
// but the work's own. Work that ends within a moment is waited for as any
// call is: nothing is shown. Longer work gets a window over the one the
// user is in (frmLongWork): what is being done, the step under way, a bar of
// the steps done (moving slowly to and fro where how far is unknown) and the
// seconds gone. The window is modal for the whole program (a click on the
// company list cannot open the company twice). Work that writes cannot be
// left: the window has no button, and Escape or closing it does nothing.
// Work that only reads for a report (Leaving::Allowed) has a Cancel button,
// and Escape, the button (clicked, or its letter) or closing the window
// leaves it: the work is stopped at once and RunLongWork throws WorkLeft.
// The window has no default button: a Return never leaves work. Every other
// key typed while the work runs, before its window came or after, waits and
// is typed into the window the user was in once the work has ended, in the
// order typed (platform/ui/typeahead.h). Installed once by main() and by the
// window tests' main().
namespace korvana {

void InstallLongWorkWindow();

// How long work may run before its window is shown, in milliseconds.
inline constexpr int kLongWorkWindowAfterMs = 150;

} // namespace korvana
