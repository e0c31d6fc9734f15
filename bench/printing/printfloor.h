#pragma once
// The floor of a print: the report engine's own pages, their page texts
// worked out beforehand, drawn by QPainter alone into a PDF of the same
// paper, with no engine in between.
#include "printing/reportrender.h"

#include <QString>

namespace korvana::bench {

// Every page of the report, "Page N of M" texts written in.
ReportLayout resolvedLayout(const Report& report);
// Draws the pages' texts and lines into an A4 portrait PDF at `path`.
void drawLayout(const ReportLayout& layout, const QString& path);

} // namespace korvana::bench
