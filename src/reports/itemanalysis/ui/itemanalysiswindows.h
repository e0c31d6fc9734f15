#pragma once
namespace korvana {
// Attaches the item analysis (frmItemAnalysis) to its catalogue entry, whose
// menu entry stays hidden as the main window keeps it.
void RegisterItemAnalysisWindows();
} // namespace korvana
