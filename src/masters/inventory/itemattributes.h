#pragma once
// Item attributes apart from their windows: the look-ups of the attribute
// windows (modLOV), the attribute configuration of one item as its window
// shows and saves it (frmItemAttributeSetup), and the entries of the lists
// of values (frmLOVData).
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

namespace modLOV {
// The module's last failure; nothing clears it.
QString& ErrorText();
// The entries (Meaning) of a list of values, in the order they were added;
// empty for a list without entries. A failing read throws DbError.
QStringList GetLOVMeanings(std::int32_t lovId);
// An attribute's ID by its name (letter case ignored); -1 with "No Group"
// (no attribute at all), "No Such Attribute" or the failure's text.
std::int32_t GetAttributeId(const QString& name);
// A list's LOVID by its name; -1 with "No Group", "No Such LOV" or the failure's text.
std::int32_t GetLOVId(const QString& name);
} // namespace modLOV

// A name with the id it stands for (an item, a list of values).
struct NamedId {
    QString name;
    std::int32_t id = 0;
};
// Every item by name (sorted), every attribute name and every list of
// values, in table order. Failing reads throw DbError.
std::vector<NamedId> AttributeItemChoices();
QStringList AttributeNames();
std::vector<NamedId> LOVChoices();

// ------------------------------------------------ attribute configuration

inline const QString kYes = QStringLiteral("Yes");
inline const QString kNo = QStringLiteral("No");

// One row of the configuration grid: the stock-line column FieldN of the
// row's number.
struct AttributeSetting {
    QString attribute;   // the attribute's name; "" for an unused column
    QString lovRequired; // "Yes", "No" or ""
    QString lov;         // the list's name; "" for none
};
constexpr int kAttributeColumns = 30;
using AttributeSettings = std::array<AttributeSetting, kAttributeColumns>; // [0] is Field1

// The item's configuration; rows whose attribute is gone stay empty, and so
// does the list of a row whose list is gone or that takes no list. A failing
// read throws DbError.
AttributeSettings LoadItemAttributeConfig(std::int32_t itemNo);

struct AttributeSaveResult {
    bool saved = false;
    QString message; // why nothing was saved
};
// Replaces the item's configuration in one transaction: one row per grid
// row with an attribute and "Yes" or "No" (other rows are skipped); "Yes"
// stores the list's id (-1 for none found), "No" stores 0. Refused without
// an item or for an item that is gone; a failure keeps the earlier rows.
AttributeSaveResult SaveItemAttributeConfig(std::optional<std::int32_t> itemNo, const AttributeSettings& rows);

// ------------------------------------------------------ lists of values

// Each answers the failure's text when the store refuses; adding and
// changing do nothing for an empty or blank text. An entry is known by its
// list and its text; changing or deleting one acts on every entry of that
// text. Adding keeps the text also as the entry's Code, which a change leaves.
std::optional<QString> AddLOVEntry(std::int32_t lovId, const QString& text);
std::optional<QString> ModifyLOVEntry(std::int32_t lovId, const QString& oldText, const QString& newText);
std::optional<QString> DeleteLOVEntry(std::int32_t lovId, const QString& text);

} // namespace korvana
