#pragma once
// The keeping of sale types and purchase types from their twin windows
// (frmSaleType, frmPurchaseType) apart from them: the statutory forms a type
// may call for, the listed types, the one save and the refused delete.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

enum class TypeBook { Sale, Purchase };

// One listed type with the name of its form.
struct TypeRow {
    std::int32_t id = 0;
    QString type;
    QString form;
};

// What a type window hands over when the user saves.
struct TypeForm {
    std::optional<std::int32_t> id; // the type being changed; none: a new one
    QString name;                   // as typed
    QString formName;               // the chosen form; empty: none chosen
};

struct TypeSaveResult {
    enum class Field { None, Name, Form };
    bool saved = false;
    QString message;           // the window's message, or why nothing was saved
    Field field = Field::None; // the field at fault
};

// The names of every statutory form, sorted alphabetically. A failing read
// throws DbError.
QStringList StatutoryFormNames();
// The types whose form exists, by id. A failing read throws DbError.
std::vector<TypeRow> TypeRows(TypeBook book);

// "Sale Type Added" / "Purchase Type Added": said after adding and changing.
QString TypeSavedMessage(TypeBook book);

// An empty name or no form is refused without a message (field only); a
// blank name with "Invalid Name"; a name another type of the book has with
// "Duplicate Entry"; otherwise the type is added or changed.
TypeSaveResult SaveType(TypeBook book, const TypeForm& form);

// Why a type cannot be deleted (stored bills name it), or nothing. A failing
// read throws DbError.
std::optional<QString> TypeInUse(TypeBook book, std::int32_t id);
// Deletes a type that no bill names; the reason when nothing was deleted.
std::optional<QString> DeleteType(TypeBook book, std::int32_t id);

} // namespace korvana
