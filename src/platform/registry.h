#pragma once
// The per-user settings store that stands in for the Windows registry: one INI
// file holding registry values (by root key, sub-key and value name) and the
// program's own per-user settings (by section and key). Tests point it at a
// temporary file. The file is readable and writable by its owner only.
#include <QString>
#include <QVariant>
#include <optional>

namespace korvana::Registry {

enum class Root : quint32 { CurrentUser = 0x80000001u, LocalMachine = 0x80000002u };

QString filePath();
void setFilePath(const QString& path); // empty: the default per-user file

// A registry value; nothing when the sub-key or value is missing.
std::optional<QString> value(Root root, const QString& subKey, const QString& name);
void setValue(Root root, const QString& subKey, const QString& name, const QString& value);

// The program's own per-user settings (remembered log-ins, tip switch).
QString getSetting(const QString& section, const QString& key, const QString& defaultValue = {});
void saveSetting(const QString& section, const QString& key, const QString& value);
void deleteSetting(const QString& section, const QString& key);

// Where the short-date format of the user is kept, and the value a fresh
// install is seeded with.
inline const QString kInternationalKey = QStringLiteral("Control Panel\\International");
inline const QString kShortDateValue = QStringLiteral("sShortDate");
inline const QString kDefaultShortDate = QStringLiteral("dd/MM/yy");

} // namespace korvana::Registry
