#pragma once
// The start procedure: the splash window, then (when it closes) the
// short-date check, the master log-in, the main window and the company list.
#include "frm_splash.h"

#include <functional>

namespace korvana {

class MainWindowMenus;

// Makes the program's main window; until the real one is installed here, a
// plain placeholder window is used. The window lives until the program ends.
void SetMainWindowFactory(std::function<MainWindowMenus*()> factory);

// Sets the program-wide start values and shows the splash window; the rest of
// start-up runs when the splash closes. `splashDelayMs` is how long the splash
// stays without a key.
void Main(int splashDelayMs = frm_Splash::kDefaultDelayMs);

// What runs when the splash closes: false when the program ends on the way.
bool ContinueStartup(QWidget* splash);

} // namespace korvana
