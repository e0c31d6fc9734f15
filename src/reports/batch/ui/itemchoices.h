#pragma once
// The item list the batch and free reports open with: "<All>" first and
// chosen, then every item's name sorted without regard to letter case. With
// no item at all "No Item Defined" goes to the main window's message line and
// "<All>" stays alone; an item table that cannot be read is shown with its
// cause, and "<All>" stays alone too.
#include <QStringList>

class QComboBox;

namespace korvana {

void FillItemChoices(QComboBox* list);
// Adds `names` after a first "<All>" (the list emptied first), sorted
// without regard to letter case, and chooses "<All>".
void FillAllFirst(QComboBox* list, QStringList names);

} // namespace korvana
