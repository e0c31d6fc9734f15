#pragma once
// What the batch and free report windows share: their OK and Exit buttons
// and layout, and the item list they open with, "<All>" first and chosen,
// then every item's name sorted without regard to letter case. With
// no item at all "No Item Defined" goes to the main window's message line and
// "<All>" stays alone; an item table that cannot be read is shown with its
// cause, and "<All>" stays alone too.
#include <QStringList>

class QComboBox;
class QDialog;
class QGridLayout;
class QPushButton;

namespace korvana {

void FillItemChoices(QComboBox* list);
// Adds `names` after a first "<All>" (the list emptied first), sorted
// without regard to letter case, and chooses "<All>".
void FillAllFirst(QComboBox* list, QStringList names);

// The two buttons of these windows: "&OK" (cmdOK, the default button) and
// "E&xit" (cmdExit), which closes the window.
struct OkExit {
    QPushButton* ok;
    QPushButton* exit;
};
OkExit OkAndExit(QDialog* window);
// The window's controls in `form` above, the buttons at the foot on the right.
void LayOut(QDialog* window, QGridLayout* form, const OkExit& buttons);

} // namespace korvana
