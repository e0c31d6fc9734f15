/*
 * Moves report layouts between report objects and the company settings. ApplyReportLayout visits
 * the field and text objects of each section and replaces their properties with the stored texts,
 * offering the current values as defaults. ReportLayoutValue writes those texts, and LayoutTruth,
 * twipsOf and the C locale parser read them back, so both directions must keep the same format.
 * ResetReportLayout finds keys by their beginning, so ReportLayoutKey must keep the report name
 * and a point in front.
 */
#include "reportconfig.h"

#include "core/converters.h"
#include "core/settings.h"
#include "platform/db/dataenvironment.h"
#include "printing/report.h"

#include <QLocale>
#include <cmath>

namespace korvana {

QString ReportLayoutKey(const QString& report, const QString& section, const QString& object, const QString& property)
{
    return report + u'.' + section + u'.' + object + u'.' + property;
}

// These names must match the ones ReportLayoutValue compares and ApplyReportLayout reads; a new
// property has to be added in all three places.
const QStringList& ReportLayoutProperties()
{
    static const QStringList p = {QStringLiteral("Left"),       QStringLiteral("Width"),       QStringLiteral("Height"),
                                  QStringLiteral("Top"),        QStringLiteral("Suppress"),    QStringLiteral("Font.Bold"),
                                  QStringLiteral("Font.Size"),  QStringLiteral("Font.Italic"), QStringLiteral("Font.Underline"),
                                  QStringLiteral("Font.Name")};
    return p;
}

namespace {
QString truth(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
} // namespace

QString ReportLayoutValue(const ReportObject& o, const QString& property)
{
    if (property == QLatin1String("Left")) return QString::number(o.left);
    if (property == QLatin1String("Width")) return QString::number(o.width);
    if (property == QLatin1String("Height")) return QString::number(o.height);
    if (property == QLatin1String("Top")) return QString::number(o.top);
    if (property == QLatin1String("Suppress")) return truth(o.suppress);
    if (property == QLatin1String("Font.Bold")) return truth(o.font.bold);
    if (property == QLatin1String("Font.Italic")) return truth(o.font.italic);
    if (property == QLatin1String("Font.Underline")) return truth(o.font.underline);
    // The C locale keeps the decimal point whatever the user's language, as ApplyReportLayout
    // expects: 8.25 is stored as "8.25" and 10 as "10".
    if (property == QLatin1String("Font.Size")) return QLocale::c().toString(o.font.size, 'g', 6);
    if (property == QLatin1String("Font.Name")) return o.font.name;
    return {};
}


bool LayoutTruth(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    // Other text is judged by its number, so "-1" is true and "0" is false.
    return LeadingNumber(t) != 0;
}

namespace {
int twipsOf(const QString& text)
{
    // Clamping comes before rounding so that the result fits an int: "120.5" gives 121 and
    // "5000000" gives 1000000.
    return int(std::lround(std::clamp(LeadingNumber(text), -1e6, 1e6)));
}
} // namespace

void ApplyReportLayout(const QString& reportName, Report& report)
{
    if (reportName.isEmpty())
        return;
    // Sections are numbered from 1.
    for (int s = 1; s <= report.sectionCount(); ++s) {
        ReportSection& section = report.Sections(s);
        for (auto& op : section.objects) {
            ReportObject& o = *op;
            if (!o.isFieldOrText())
                continue;
            // The default is taken from the object at the moment of reading, so each property must
            // be read before it is overwritten.
            auto read = [&](const char* property) {
                const QString p = QLatin1String(property);
                return GetCompanySetting(ReportLayoutKey(reportName, section.name, o.name, p), ReportLayoutValue(o, p));
            };
            o.left = twipsOf(read("Left"));
            o.width = twipsOf(read("Width"));
            o.height = twipsOf(read("Height"));
            o.top = twipsOf(read("Top"));
            o.suppress = LayoutTruth(read("Suppress"));
            o.font.bold = LayoutTruth(read("Font.Bold"));
            o.font.underline = LayoutTruth(read("Font.Underline"));
            o.font.italic = LayoutTruth(read("Font.Italic"));
            bool ok = false;
            const double size = QLocale::c().toDouble(read("Font.Size").trimmed(), &ok);
            // A size that is no number, is not above 0 or exceeds 400 leaves the object's font
            // size as it was.
            if (ok && size > 0 && size <= 400)
                o.font.size = size;
            const QString name = read("Font.Name").trimmed();
            if (!name.isEmpty())
                o.font.name = name;
        }
    }
}

int ResetReportLayout(const QString& reportName)
{
    if (reportName.isEmpty())
        return 0;
    // Only the report's own keys: its name and the separator, so that
    // "Purchase.rpt" leaves "PurchaseRtn.rpt..." alone and no report name
    // ever reaches an ordinary setting ("Period" and "PeriodFrom").
    QString pattern = reportName + u'.';
    // The backslash must be replaced first, or the ones added for % and _ would themselves be
    // doubled. "My_Rep.rpt." becomes "My\_Rep.rpt.", and the % appended afterwards remains a
    // wildcard.
    pattern.replace(u'\\', QLatin1String("\\\\")).replace(u'%', QLatin1String("\\%")).replace(u'_', QLatin1String("\\_"));
    const int n = DataEnv().Connection1().execute(QStringLiteral("DELETE FROM GenVar WHERE Name LIKE ? ESCAPE '\\'"),
                                                  {pattern + u'%'});
    return n;
}

} // namespace korvana
