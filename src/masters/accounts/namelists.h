#pragma once
// The one-column name lists without their windows: narrations, form types,
// vehicles, cheque/DD types, item attributes, list-of-values codes and item
// groups. Each is a key and a Name; new names are added at the end (the last
// key plus one), names are changed in place and deleted while nothing uses them.
#include <QString>
#include <cstdint>
#include <vector>

namespace korvana {

struct NameList {
    const char* window;      // "frmNarration"
    const char* caption;     // "Narration": the window's and the grid's caption
    const char* table;       // "Narration"
    const char* command;     // "tblNarration": the shared record set of the table
    const char* key;         // "ID" or "LOVID"
    const char* addedMessage;// "Narration Type Added"
    bool itemGroups = false; // added through the posting engine, without a duplicate test
    const char* title = nullptr; // the window's caption when it is not the grid's
    bool addOnly = false;    // the window only adds: its grid neither renames nor deletes
};

// The seven lists, in the order above.
const std::vector<NameList>& NameLists();
// The list kept by a window ("frmNarration", ...); nullptr for any other name.
const NameList* FindNameList(const QString& window);

struct NameEntry {
    std::int32_t key = 0;
    QString name;
};
// Every row of the list in key order. A failing read throws DbError.
std::vector<NameEntry> LoadNames(const NameList& list);

struct NameResult {
    bool ok = false;
    std::int32_t key = -1; // the new key of an add
    QString message;       // the status line's text
};

inline const QString kDuplicateEntryMessage = QStringLiteral("Duplicate Entry");
inline const QString kDuplicateOrOtherMessage = QStringLiteral("Duplicate Name or Other Error");

// Adds a name as typed (not trimmed). A name that is empty or only blanks is
// refused with "Name can't be null"; a name another row has (letter case
// ignored) with "Duplicate Entry", except for item groups, which are added
// through the posting engine with its text on failure. Any other failure:
// "Duplicate Name or Other Error", nothing added.
NameResult AddName(const NameList& list, const QString& name);
// Renames the row `key`, with the same tests as an add (the row itself apart).
NameResult RenameName(const NameList& list, std::int32_t key, const QString& name);
// Deletes the row `key` unless another table refers to it (a form of a sale or
// purchase type, an attribute or list of values of an item's configuration,
// a list's values, the group of an item, a cheque type of a bank detail).
NameResult DeleteName(const NameList& list, std::int32_t key);

} // namespace korvana
