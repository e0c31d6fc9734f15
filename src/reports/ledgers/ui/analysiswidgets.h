#pragma once
// Pieces the analysis windows share: their picture buttons, their sorted
// drop-down lists whose entries carry ids, and the main window's message line.
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <vector>

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace korvana {

class MaskedDateBox;

// A picture button (a toolbar picture, no caption) pressed by Alt + `key`,
// its tip the button's name.
QPushButton* AnalysisPictureButton(QWidget* parent, const char* name, const char* picture, const QString& tip, int key);

// The caption of a control (its shortcut letter moves to the control), kept
// whole beside it however short.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, QWidget* buddy);

// The two masked date boxes of a range, txtDateFrom and txtDateTo, with their
// captions Label2 "From" and Label3 "To", holding the accounting period.
struct DateRangeBoxes {
    QLabel* Label2;
    MaskedDateBox* txtDateFrom;
    QLabel* Label3;
    MaskedDateBox* txtDateTo;
};
DateRangeBoxes PeriodBoxes(QWidget* parent);

// A read-only grid of whole rows over `model`, with grid lines.
QTableView* ReportGrid(QWidget* parent, const char* name, QAbstractItemModel* model);

// Tab moves through the controls in this order (null entries are skipped).
void SetTabOrder(std::initializer_list<QWidget*> controls);

// One entry of a drop-down list: its text and what it stands for.
struct ListEntry {
    QString text;
    QVariant data;
};
// Fills a drop-down list (no typing) with the entries sorted by text, letter
// case aside, as a sorted list keeps them; nothing is chosen.
void FillSortedList(QComboBox* list, std::vector<ListEntry> entries);
// Every row of a query of two columns (id, name) as entries.
std::vector<ListEntry> EntriesOf(const QString& sql);

// Writes the main window's message line (panel 1 of its status bar).
void SayOnMessageLine(const QString& text);

} // namespace korvana
