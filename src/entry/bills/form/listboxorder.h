#pragma once
// The order of a sorted list box, which the bill form's pick lists and
// drop-down lists keep whatever order their entries are added in: letter
// case ignored, and character by character punctuation and blanks first,
// then digits, then letters (so "<EOF>" stands before "10 Kg Bag" and
// "apple"). Texts equal but for case keep the order they were added in.
#include <QString>
#include <QStringList>

namespace korvana {

// a sorts before b.
bool ListBoxLess(const QString& a, const QString& b);
// Where `text` goes in `sorted` (kept in that order): after every entry that
// does not sort after it.
qsizetype ListBoxInsertPosition(const QStringList& sorted, const QString& text);
// `entries` in list-box order (stable).
QStringList ListBoxSorted(QStringList entries);
// The first entry equal to `text` without regard to case; -1 when none.
qsizetype ListBoxFind(const QStringList& entries, const QString& text);

} // namespace korvana
