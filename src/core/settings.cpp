/*
 * Reads and writes the open company's settings as text rows in GenVar and converts them to and
 * from the typed fields of AppState. The catalogue is built once from the macro lists and ties
 * each key to its field, its default and a pair of conversion functions. Loading goes from the
 * row's text through the entry's assign function into the state; storing checks the conversion,
 * writes the row, then assigns what was written. A text that does not convert raises
 * SettingConversionError.
 */
#include "settings.h"

#include "converters.h"
#include "dates.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"

#include <QDir>
#include <QLocale>
#include <cmath>
#include <limits>

namespace korvana {

// Reading can write: a key without a row is inserted with the default. Where several rows differ
// only in the case of their names, the one with the lowest rowid is read.
QString GetCompanySetting(Connection& c, const QString& key, const QString& defaultValue)
{
    auto st = c.prepare(QStringLiteral("SELECT Value FROM GenVar WHERE Name = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"));
    st->bindAll({key});
    if (st->step()) {
        const QVariant v = st->value(0);
        st->reset();
        return v.isNull() ? QString() : v.toString();
    }
    // The finished SELECT is reset before the same table is written.
    st->reset();
    c.execute(QStringLiteral("INSERT INTO GenVar (Name, Value) VALUES (?, ?)"), {key, defaultValue});
    return defaultValue;
}

QString SaveCompanySetting(Connection& c, const QString& key, const QString& value)
{
    // Only the UPDATE uses the cut text; the INSERT below stores the value whole. With the width
    // of 250, a new key given 300 characters keeps all 300, and saving the same text again cuts it
    // to 250.
    const QString kept = CutToWidth(value, kTextColumnWidth);
    // The count of changed rows tells whether the key exists, so no separate lookup is needed.
    // Rows whose names differ only in case are all updated.
    const int n = c.execute(QStringLiteral("UPDATE GenVar SET Value = ? WHERE Name = ? COLLATE NOCASE"), {kept, key});
    if (n > 0)
        return kept;
    c.execute(QStringLiteral("INSERT INTO GenVar (Name, Value) VALUES (?, ?)"), {key, value});
    return value;
}

QString GetCompanySetting(const QString& key, const QString& defaultValue)
{
    return GetCompanySetting(DataEnv().Connection1(), key, defaultValue);
}

QString SaveCompanySetting(const QString& key, const QString& value)
{
    return SaveCompanySetting(DataEnv().Connection1(), key, value);
}

// ------------------------------------------------------------- conversions

namespace {
// Parses with the C locale, so the decimal sign is a point whatever the user's regional settings
// are. Blank text fails to convert, and infinities and NaN are refused even where the parser
// accepts them.
double readNumber(const QString& text, const char* what)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(d))
        throw SettingConversionError(QStringLiteral("Type mismatch: '%1' is not a %2").arg(text, QLatin1String(what)));
    return d;
}

// Rounds first and checks the range afterwards. For a 16-bit value "2.5" gives 2 and "3.5" gives
// 4; "32767.4" gives 32767, but "32767.5" rounds to 32768 and throws instead of wrapping round in
// the cast.
template <typename T> T readWhole(const QString& text)
{
    const double d = std::nearbyint(readNumber(text, "number")); // halves to even
    if (d < double(std::numeric_limits<T>::min()) || d > double(std::numeric_limits<T>::max()))
        throw SettingConversionError(QStringLiteral("Overflow: '%1'").arg(text));
    return T(d);
}

// Fifteen significant digits hide binary rounding noise: the sum of 0.1 and 0.2 is written as 0.3.
QString numberText(double d) { return QLocale::c().toString(d, 'g', 15); }
} // namespace

std::int16_t SettingToI16(const QString& text) { return readWhole<std::int16_t>(text); }
std::int32_t SettingToI32(const QString& text) { return readWhole<std::int32_t>(text); }
double SettingToReal(const QString& text) { return readNumber(text, "number"); }

QDate SettingToDate(const QString& text)
{
    if (auto d = Dates::parseDate(text))
        return *d;
    throw SettingConversionError(QStringLiteral("Type mismatch: '%1' is not a date").arg(text));
}

// --------------------------------------------------------------- catalogue

namespace {
// The lists in settingslist.h use these two words in the default column. Both become null
// pointers, so both kinds of key start with hasDefault false; buildCatalogue then sets it for
// BackupPath.
#define NONE nullptr
#define APP_BACKUP nullptr

void assignValue(std::int16_t& m, const QString& t) { m = SettingToI16(t); }
void assignValue(std::int32_t& m, const QString& t) { m = SettingToI32(t); }
void assignValue(double& m, const QString& t) { m = SettingToReal(t); }
void assignValue(QDate& m, const QString& t) { m = SettingToDate(t); }
void assignValue(QString& m, const QString& t) { m = t; }
QString valueText(std::int16_t m) { return QString::number(m); }
QString valueText(std::int32_t m) { return QString::number(m); }
QString valueText(double m) { return numberText(m); }
QString valueText(const QDate& m) { return Dates::formatDdMmmYyyy(m); }
QString valueText(const QString& m) { return m; }

std::vector<SettingEntry> buildCatalogue()
{
    std::vector<SettingEntry> v;
// The overloads of assignValue and valueText are chosen by the field's C++ type in AppState, while
// StoreSetting checks by the type column. The two must agree for each row, or the check tests a
// different conversion from the one that assigns. The lambdas capture nothing, which lets them be
// stored as plain function pointers.
#define KORVANA_ENTRY(member, key, type, def, first)                                                     \
    v.push_back(SettingEntry{#member, key, SettingType::type, (def) != nullptr, (def), first,           \
                             [](AppState& s, const QString& t) { assignValue(s.member, t); },           \
                             [](const AppState& s) { return valueText(s.member); }});
#define KORVANA_FIRST(member, key, type, def) KORVANA_ENTRY(member, key, type, def, true)
#define KORVANA_SECOND(member, key, type, def) KORVANA_ENTRY(member, key, type, def, false)
    KORVANA_SETTINGS_FIRST_HALF(KORVANA_FIRST)
    KORVANA_SETTINGS_SECOND_HALF(KORVANA_SECOND)
#undef KORVANA_FIRST
#undef KORVANA_SECOND
#undef KORVANA_ENTRY
    // The backup folder's default depends on where the program runs.
    for (auto& e : v)
        if (qstrcmp(e.key, "BackupPath") == 0)
            e.hasDefault = true;
    return v;
}
#undef NONE
#undef APP_BACKUP
} // namespace

const std::vector<SettingEntry>& SettingsCatalogue()
{
    static const std::vector<SettingEntry> c = buildCatalogue();
    return c;
}

// The pointer leads into the static catalogue, so it stays valid while the program runs; an
// unknown key gives nullptr.
const SettingEntry* FindSettingEntry(const QString& key)
{
    for (const auto& e : SettingsCatalogue())
        if (key.compare(QLatin1String(e.key), Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QString SettingDefault(const SettingEntry& e)
{
    if (qstrcmp(e.key, "BackupPath") == 0)
        return QDir::toNativeSeparators(AppFolder::backupDir());
    return e.defaultText ? QString::fromUtf8(e.defaultText) : QString();
}

void LoadSetting(const SettingEntry& e, AppState& state)
{
    const QString text = GetCompanySetting(QString::fromLatin1(e.key), SettingDefault(e));
    // The conversion throws before the field is assigned, so the old value stays. The error is
    // raised again with the key's name, which the conversion itself does not know.
    try {
        e.assign(state, text);
    } catch (const SettingConversionError& err) {
        throw SettingConversionError(QStringLiteral("Setting %1: %2").arg(QLatin1String(e.key), err.text()));
    }
}

void StoreSetting(const SettingEntry& e, AppState& state, const QString& text)
{
    // Convert first, so a text that does not convert changes nothing.
    switch (e.type) {
    case SettingType::I16: SettingToI16(text); break;
    case SettingType::I32: SettingToI32(text); break;
    case SettingType::REAL: SettingToReal(text); break;
    case SettingType::DATE: SettingToDate(text); break;
    case SettingType::TEXT: break;
    }
    // The table is written before the state, so a database error leaves the program-wide value as
    // it was.
    e.assign(state, SaveCompanySetting(QString::fromLatin1(e.key), text));
}

} // namespace korvana
