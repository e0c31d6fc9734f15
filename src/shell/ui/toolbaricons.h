#pragma once
// The main window's toolbar pictures, drawn rather than shipped, 48 by 48,
// and the small picture buttons of the report windows.
#include <QKeySequence>
#include <QPixmap>
#include <QSize>
#include <QString>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace korvana {

// "NewLedger", "Modify", "LedgerDetail", "Password", "DayBook", "Help", "Exit",
// "Setting", "Payment", "Receipt", "Purchase", "Sale", and for the master
// lists "New", "Delete", "Print"; an empty picture for any other key.
QPixmap ToolbarImage(const QString& key, int size = 48);

// Writes `key` on the face of a button that shows no key of its own (a
// picture alone, "...", "<<"), after what it shows, and makes it the
// button's key: a picture or dots tell no one how to press it. The button is
// then as wide as it needs to be.
void ShowKeyOnFace(QAbstractButton* b, const QKeySequence& key);

// A button of fixed `size` named `name` showing toolbar picture `picture`
// `side` pixels square (no picture for an empty key), without caption; `tip`
// is its tool tip and its accessible name. Enter presses it only while it has
// the focus, never as the dialog's default button.
// With a `key`, the key presses it and stands on its face beside the picture
// ("Alt+P"); the button is then `size` high and as wide as picture and key
// need (`size` wide at least).
QPushButton* PictureButton(QWidget* parent, const char* name, const QString& picture, int side, QSize size,
                           const QString& tip, const QKeySequence& key = {});

} // namespace korvana
