#pragma once
// What the repair-desk windows make alike: drop-down lists of named ids,
// small lists in report view, a several-line box kept within its column,
// labels, and the message box of a refused or failed save.
#include "documents/repairforms.h"
#include "masters/inventory/itemattributes.h" // NamedId

#include <QStringList>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QWidget;

namespace korvana {

// A drop-down list (no typing) named `name`.
QComboBox* RepairList(const char* name, QWidget* parent);
// Fills it with the entries in their order, each carrying its id; with
// `blankFirst` an empty entry with id 0 comes first. Nothing is chosen.
void FillRepairList(QComboBox* list, const std::vector<NamedId>& entries, bool blankFirst = false);
// The id of the chosen entry; nothing when none is chosen.
std::optional<std::int32_t> ChosenId(const QComboBox* list);

// A list in report view named `name` with these column titles: whole rows,
// read-only, no tree lines.
QTreeWidget* RepairReportList(const char* name, const QStringList& columns, QWidget* parent);

// A box of several lines named `name` in which Tab moves on; with `width`
// > 0 it keeps at most that many characters, as a text box's length limit does.
QPlainTextEdit* RepairTextBox(const char* name, int width, QWidget* parent);

// A label for `buddy`.
QLabel* RepairLabel(const QString& text, QWidget* buddy, QWidget* parent);

// The id box's text: the id `next` proposes, or empty when it has none
// (the ids are used up) or cannot read it, so that the save refuses.
QString ProposedIdText(const std::function<std::optional<std::int32_t>()>& next);

// Shows a refusal's message, or "Error" with the cause on the next line.
void ShowRepairResult(const RepairFormResult& r);

} // namespace korvana
