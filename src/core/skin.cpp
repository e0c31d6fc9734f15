/*
 * Builds the list of skin settings with their defaults, reads each from the company's settings
 * table and keeps the results in one shared record. Defaults come partly from the main window's
 * look and partly from fixed texts. Colours are parsed into 32-bit numbers, and other values stay
 * as text. Since reading goes through GetCompanySetting, loading a skin also adds rows for keys
 * the company does not have yet.
 */
#include "skin.h"

#include "mainwindowmenus.h"
#include "settings.h"
#include "platform/db/dataenvironment.h"

#include <cmath>
#include <limits>

namespace korvana {

std::vector<SkinKey> SkinKeys(const SkinDefaults& d)
{
    // Indexed by a bool: false picks the first text and true the second.
    const QString boolText[] = {QStringLiteral("False"), QStringLiteral("True")};
    std::vector<SkinKey> k;
    auto add = [&](const QString& key, const QString& def, bool colour) { k.push_back({key, def, colour}); };
    add(QStringLiteral("Form.BackColor"), QString::number(d.formBackColor), true);
    for (const char* e : {"Label1", "Label2", "Label3", "Text", "Combo", "Option", "Check"})
        add(QLatin1String(e) + QStringLiteral(".ForeColor"), QStringLiteral("&H80000012"), true);
    for (const char* e : {"Text", "Combo", "Option", "Check", "Command"})
        add(QLatin1String(e) + QStringLiteral(".BackColor"), QStringLiteral("&H80000005"), true);
    for (const char* e : {"Label1", "Label2", "Label3"})
        add(QLatin1String(e) + QStringLiteral(".FontSize"), QStringLiteral("8"), false);
    add(QStringLiteral("Label1.FontBold"), QStringLiteral("True"), false);
    add(QStringLiteral("Label1.FontItalic"), QStringLiteral("False"), false);
    add(QStringLiteral("Label1.FontUnderline"), QStringLiteral("False"), false);
    add(QStringLiteral("Label3.FontBold"), QStringLiteral("True"), false);
    add(QStringLiteral("Label3.FontItalic"), QStringLiteral("False"), false);
    add(QStringLiteral("Label3.FontUnderline"), QStringLiteral("True"), false);
    // Label2 follows the window's font flags, while Label1 and Label3 above have fixed ones.
    add(QStringLiteral("Label2.FontBold"), boolText[d.fontBold], false);
    add(QStringLiteral("Label2.FontItalic"), boolText[d.fontItalic], false);
    add(QStringLiteral("Label2.FontUnderline"), boolText[d.fontUnderline], false);
    for (const char* e : {"Text", "Combo", "Option", "Check", "Command"}) {
        const QString el = QLatin1String(e);
        add(el + QStringLiteral(".FontSize"), d.fontSize, false);
        add(el + QStringLiteral(".FontBold"), boolText[d.fontBold], false);
        add(el + QStringLiteral(".FontItalic"), boolText[d.fontItalic], false);
        add(el + QStringLiteral(".FontUnderline"), boolText[d.fontUnderline], false);
    }
    for (const char* e : kSkinControlElements)
        add(QLatin1String(e) + QStringLiteral(".FontName"), d.fontName, false);
    for (const char* e : kSkinControlElements)
        add(QLatin1String(e) + QStringLiteral(".Appearance"), QStringLiteral("1"), false);
    return k;
}

SkinRecord& Skin()
{
    static SkinRecord r;
    return r;
}

// Accepts hexadecimal written as &H with an optional closing ampersand, or a plain decimal number.
// "&H00E0E0E0&" gives 14737632. Anything else gives no value, so the caller can keep what it has.
std::optional<std::int32_t> ParseSkinColour(const QString& text)
{
    QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(u'&'))
            t.chop(1);
        // Eight hexadecimal digits are the most that fit in 32 bits.
        if (t.isEmpty() || t.size() > 8)
            return std::nullopt;
        const quint32 v = t.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // The bits are kept and read as signed, so "&H80000012" becomes -2147483630 and is not
        // refused as too large.
        return std::int32_t(v);
    }
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(v);
}

void LoadSkinSettings(Connection& c)
{
    SkinRecord& r = Skin();
    for (const SkinKey& k : SkinKeys(MainWindow().skinDefaults())) {
        // The try block is inside the loop, so a database error on one key does not stop the rest
        // from loading. A colour that does not parse likewise leaves the record's entry untouched.
        try {
            const QString v = GetCompanySetting(c, k.key, k.defaultText);
            if (k.isColour) {
                if (auto colour = ParseSkinColour(v))
                    r.colours[k.key] = *colour;
            } else {
                r.texts[k.key] = v;
            }
        } catch (const DbError&) {
            // keeps the value of the previous load
        }
    }
}

void LoadSkinSettings() { LoadSkinSettings(DataEnv().Connection1()); }

// Falls evenly by 50 over the height: with 500 rows, row 0 gives 255, row 250 gives 230 and row
// 500 gives 205. A height of zero or less returns the starting value and avoids the division.
int GradientRed(int y, int innerHeight)
{
    if (innerHeight <= 0)
        return 255;
    // The whole value is rounded, halves to even: row 5 of 500 is 254.5, so 254.
    return int(std::nearbyint(255.0 - double(y) * 50.0 / double(innerHeight)));
}

} // namespace korvana
