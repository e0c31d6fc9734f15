#pragma once
// The windows the program is made of: each subsystem's ui library attaches
// the openers of its catalogued windows (core/windowcatalogue.h) and its
// commands. The program calls it once at start-up; the catalogue's test
// calls it to see which entries the program leaves without a window.
namespace korvana {

void AttachProgramWindows();

} // namespace korvana
