#pragma once
// The company settings store (table GenVar of the open company: one row per
// key, keys matched regardless of case) and the catalogue of its fixed keys.
#include "appstate.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace korvana {

class Connection;

// The key's value; a missing key is added once with `defaultValue`, which is
// returned. A stored Null reads as "". Database errors throw DbError.
QString GetCompanySetting(const QString& key, const QString& defaultValue);
// Writes the key: an existing key takes at most 250 characters of the value
// (cut at a character boundary); a new key is stored whole. Returns the text
// stored, which is what a program-wide copy of the value must hold. Database
// errors throw DbError.
QString SaveCompanySetting(const QString& key, const QString& value);

// The same on a given connection (the company dialog's own, tests).
QString GetCompanySetting(Connection& c, const QString& key, const QString& defaultValue);
QString SaveCompanySetting(Connection& c, const QString& key, const QString& value);

enum class SettingType { I16, I32, REAL, DATE, TEXT };

class SettingConversionError : public std::runtime_error {
public:
    explicit SettingConversionError(const QString& t) : std::runtime_error(t.toStdString()), text_(t) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

struct SettingEntry {
    const char* member;   // the program-wide value's name
    const char* key;      // the key in GenVar
    SettingType type;
    bool hasDefault;      // false: the key must exist in the template
    const char* defaultText;
    bool firstHalf;       // read before the loader's error-tolerant half
    // Converts `text` into the program-wide value; throws
    // SettingConversionError when the text does not convert.
    void (*assign)(AppState&, const QString& text);
    // The program-wide value as it is stored.
    QString (*current)(const AppState&);
};

// Every fixed key, in loading order.
const std::vector<SettingEntry>& SettingsCatalogue();
const SettingEntry* FindSettingEntry(const QString& key); // case-insensitive

// The default a missing key is created with ("" for the keys without one).
QString SettingDefault(const SettingEntry& e);
// Reads one key through the store and converts it into App().
void LoadSetting(const SettingEntry& e, AppState& state);
// Writes a program-wide value back to the table and keeps what was stored in App().
void StoreSetting(const SettingEntry& e, AppState& state, const QString& text);

// Conversions of stored text (numbers: halves to the even whole number).
std::int16_t SettingToI16(const QString& text);
std::int32_t SettingToI32(const QString& text);
double SettingToReal(const QString& text);
QDate SettingToDate(const QString& text);

} // namespace korvana
