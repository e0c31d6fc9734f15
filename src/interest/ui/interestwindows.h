#pragma once
namespace korvana {
// Makes the interest windows reachable: frmInterest under Reports > Interest,
// the manual-interest book frmMInterest under Reports > Manual Interest.
void RegisterInterestWindows();
} // namespace korvana
