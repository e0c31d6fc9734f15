/*
 * Stores strings in one INI file, with each call opening its own QSettings on the current path.
 * Reads go straight to the file, while every change passes through write(), which sets the file's
 * mode before and after it. Registry values sit in groups under "Registry/" and program settings
 * under "Korvana/", so the two cannot overwrite each other.
 */
#include "registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace korvana::Registry {

namespace {
QString& overridePath()
{
    static QString p;
    return p;
}

QString rootName(Root r) { return r == Root::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER") : QStringLiteral("HKEY_LOCAL_MACHINE"); }

// Registry paths use backslashes; INI groups use slashes.
QString groupOf(Root root, const QString& subKey)
{
    // For CurrentUser, "Control Panel\International\" becomes "Registry/HKEY_CURRENT_USER/Control
    // Panel/International"; with trailing slashes cut, both spellings reach one group.
    QString k = subKey;
    k.replace(u'\\', u'/');
    while (k.endsWith(u'/'))
        k.chop(1);
    return QStringLiteral("Registry/") + rootName(root) + u'/' + k;
}

// QSettings cannot be copied: the returned temporary becomes the caller's object directly, which
// needs C++17.
QSettings open() { return QSettings(filePath(), QSettings::IniFormat); }

// The file holds remembered log-ins: it is made readable by its owner only
// before anything is written to it, and kept so (a rewrite keeps the mode).
void ownerOnly()
{
    const QString path = filePath();
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // NewOnly makes the open fail if the file has appeared since the check, so existing
        // content is not truncated.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            f.close();
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// Writes through QSettings into the owner-only file.
template <typename F> void write(F&& change)
{
    ownerOnly();
    QSettings s = open();
    change(s);
    // Flushes now; left to the destructor, the write would come after the last ownerOnly().
    s.sync();
    ownerOnly();
}
} // namespace

QString filePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config");
    return dir + QStringLiteral("/Korvana/korvana.ini");
}

void setFilePath(const QString& path) { overridePath() = path; }

std::optional<QString> value(Root root, const QString& subKey, const QString& name)
{
    QSettings s = open();
    s.beginGroup(groupOf(root, subKey));
    // Tells a missing value from a stored empty string, which toString() alone would not.
    if (!s.contains(name))
        return std::nullopt;
    return s.value(name).toString();
}

void setValue(Root root, const QString& subKey, const QString& name, const QString& v)
{
    write([&](QSettings& s) {
        s.beginGroup(groupOf(root, subKey));
        s.setValue(name, v);
    });
}

QString getSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s = open();
    s.beginGroup(QStringLiteral("Korvana/") + section);
    return s.value(key, defaultValue).toString();
}

void saveSetting(const QString& section, const QString& key, const QString& v)
{
    write([&](QSettings& s) {
        s.beginGroup(QStringLiteral("Korvana/") + section);
        s.setValue(key, v);
    });
}

void deleteSetting(const QString& section, const QString& key)
{
    write([&](QSettings& s) {
        s.beginGroup(QStringLiteral("Korvana/") + section);
        s.remove(key);
    });
}

} // namespace korvana::Registry
