#pragma once
#include "core/converters.h"
// Saved report layouts: per company, where each field and text object of a
// report stands, how large it is, whether it prints and in which font. Each
// value is one settings key (ReportLayoutKey: report file, section, object and
// property joined by points), read and written through the settings store.
#include <QString>
#include <QStringList>

namespace korvana {

class Report;
class ReportObject;

// "Sale.rpt" + "Details" + "fldName" + "Left" -> "Sale.rpt.Details.fldName.Left".
QString ReportLayoutKey(const QString& report, const QString& section, const QString& object, const QString& property);
// The ten properties of a laid-out object, in the order a section's keys are first read.
const QStringList& ReportLayoutProperties();
// An object's current value of a property, as it is stored.
QString ReportLayoutValue(const ReportObject& o, const QString& property);
// A stored switch: "True" (any case) or a number other than 0.
bool LayoutTruth(const QString& text);

// Sets the stored layout on every field and text object of the report; a key
// not stored yet is created with the object's current value, which it keeps.
// An empty report name does nothing. Database errors throw DbError.
void ApplyReportLayout(const QString& reportName, Report& report);
// Deletes every saved layout key of the report (the keys starting with its
// name and ".", letter case ignored, % and _ taken literally) and closes the
// settings record set. An empty name deletes nothing. Returns the number of
// keys deleted.
int ResetReportLayout(const QString& reportName);

} // namespace korvana
