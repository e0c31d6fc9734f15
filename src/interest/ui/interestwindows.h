#pragma once
namespace korvana {
// Makes the interest window reachable: frmInterest under Reports > Interest.
void RegisterInterestWindows();
} // namespace korvana
