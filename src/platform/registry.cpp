#include "registry.h"

#include <QDir>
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
    QString k = subKey;
    k.replace(u'\\', u'/');
    while (k.endsWith(u'/'))
        k.chop(1);
    return QStringLiteral("Registry/") + rootName(root) + u'/' + k;
}

QSettings open() { return QSettings(filePath(), QSettings::IniFormat); }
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
    if (!s.contains(name))
        return std::nullopt;
    return s.value(name).toString();
}

void setValue(Root root, const QString& subKey, const QString& name, const QString& v)
{
    QSettings s = open();
    s.beginGroup(groupOf(root, subKey));
    s.setValue(name, v);
    s.sync();
}

QString getSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s = open();
    s.beginGroup(QStringLiteral("Korvana/") + section);
    return s.value(key, defaultValue).toString();
}

void saveSetting(const QString& section, const QString& key, const QString& v)
{
    QSettings s = open();
    s.beginGroup(QStringLiteral("Korvana/") + section);
    s.setValue(key, v);
    s.sync();
}

void deleteSetting(const QString& section, const QString& key)
{
    QSettings s = open();
    s.beginGroup(QStringLiteral("Korvana/") + section);
    s.remove(key);
    s.sync();
}

} // namespace korvana::Registry
