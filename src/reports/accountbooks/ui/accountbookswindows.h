#pragma once

namespace korvana {
// Attaches the book printing window to its catalogue entry.
void RegisterAccountBookWindows();
} // namespace korvana
