#pragma once
// The openers of the tax-return windows, for the main window's entries.

namespace korvana {

void RegisterTaxReturnWindows();

} // namespace korvana
