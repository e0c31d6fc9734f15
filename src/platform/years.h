#pragma once
// How a year typed or written with two digits is read, wherever it is: 00-68
// are 2000-2068 and 69-99 are 1969-1999 (the POSIX rule). A box that shows
// two digits of the year holds those hundred years alone.
namespace korvana {

inline constexpr int kFirstTwoDigitYear = 1969;
inline constexpr int kLastTwoDigitYear = 2068;

constexpr int ExpandTwoDigitYear(int yy) { return yy <= kLastTwoDigitYear % 100 ? 2000 + yy : 1900 + yy; }

} // namespace korvana
