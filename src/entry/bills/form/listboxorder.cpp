/*
 * Sorts, inserts into and searches the entries of a sorted list box. Sorting and insertion share
 * one comparison, so a list built by either suits the other; the search scans linearly and needs
 * no order.
 */
#include "listboxorder.h"

#include <algorithm>

namespace korvana {

namespace {
// Punctuation, symbols and blanks; digits; letters and everything else.
int rank(QChar c)
{
    if (c.isDigit())
        return 1;
    if (c.isLetter() || c.isMark())
        return 2;
    if (c.isPunct() || c.isSymbol() || c.isSpace() || c.unicode() < 0x80)
        return 0;
    return 2;
}
} // namespace

bool ListBoxLess(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = a[i], y = b[i];
        // The class decides before the character code does: "_" (0x5F) goes before "1" (0x31)
        // because rank 0 is below rank 1.
        const int rx = rank(x), ry = rank(y);
        if (rx != ry)
            return rx < ry;
        const char16_t fx = x.toCaseFolded().unicode(), fy = y.toCaseFolded().unicode();
        if (fx != fy)
            return fx < fy;
    }
    // A prefix goes first: "Box" before "Box 2".
    return a.size() < b.size();
}

qsizetype ListBoxInsertPosition(const QStringList& sorted, const QString& text)
{
    return std::upper_bound(sorted.begin(), sorted.end(), text, ListBoxLess) - sorted.begin();
}

QStringList ListBoxSorted(QStringList entries)
{
    std::stable_sort(entries.begin(), entries.end(), ListBoxLess);
    return entries;
}

qsizetype ListBoxFind(const QStringList& entries, const QString& text)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace korvana
