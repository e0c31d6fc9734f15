#pragma once
// The windows' runner of long work (platform/longwork.h). The work runs on a
// thread of its own. Work that ends within a moment is waited for as any
// call is, and nothing is shown; longer work gets a window over the one the
// user is in (frmLongWork): what is being done, the step under way, a bar of
// the steps done and the seconds gone, repainted as it goes. The window is
// modal for the whole program and has no button: no key or click reaches any
// other window until the work has ended (a second Return on the company list
// cannot open the company twice), and Escape or closing it does nothing, since
// work that writes a file is not cut short. Installed once by main() and by
// the window tests' main().
class QDialog;

namespace korvana {

void InstallLongWorkWindow();

// How long work may run before its window is shown, in milliseconds.
inline constexpr int kLongWorkWindowAfterMs = 150;

} // namespace korvana
