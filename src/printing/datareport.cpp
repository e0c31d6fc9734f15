#include "datareport.h"

#include "core/appstate.h"
#include "platform/db/recordset.h"

namespace korvana {

namespace {
constexpr int kRow = 300;    // twips: one 9-point line with air
constexpr int kIndent = 240; // each level steps in by this much

ReportObject& addObject(ReportSection& s, const QString& name, ObjectKind kind, int left, int top, int width,
                        int height)
{
    auto o = std::make_unique<ReportObject>();
    o->name = name;
    o->kind = kind;
    o->left = left;
    o->top = top;
    o->width = width;
    o->height = height;
    o->valign = VAlign::Center;
    s.objects.push_back(std::move(o));
    return *s.objects.back();
}

ReportObject& addLine(ReportSection& s, const QString& name, int left, int top, int width)
{
    ReportObject& l = addObject(s, name, ObjectKind::Line, left, top, width, 0);
    l.penWidth = 10;
    return l;
}
} // namespace

std::unique_ptr<Report> BuildDataReport(const DataReportDef& def)
{
    if (def.details.isEmpty())
        throw ReportError(QStringLiteral("data report \"%1\" has no detail columns").arg(def.name));
    auto r = std::make_unique<Report>();
    r->setFileName(def.name);
    r->setPaperSize(def.paperSize);
    r->setPaperOrientation(def.orientation);
    r->addTable(QStringLiteral("Data"));
    r->addFormula(QStringLiteral("CompanyName"));
    r->addFormula(QStringLiteral("Title"), def.title);
    for (const auto& level : def.levels) {
        if (level.keyColumn.isEmpty())
            throw ReportError(QStringLiteral("a level of data report \"%1\" has no key column").arg(def.name));
        r->addGroup(level.keyColumn);
    }
    const int width = r->bodyWidth();
    const int levels = int(def.levels.size());

    // Where each detail column stands; the sums stand under their columns.
    QList<int> lefts;
    int x = levels * kIndent;
    int firstSum = -1;
    for (const auto& c : def.details) {
        if (c.column.isEmpty())
            throw ReportError(QStringLiteral("a column of data report \"%1\" has no name").arg(def.name));
        if (c.sum && firstSum < 0)
            firstSum = x;
        lefts << x;
        x += c.width;
    }
    const int right = std::min(x, width);

    ReportSection& rh = r->addSection(QStringLiteral("ReportHeader"), SectionKind::ReportHeader, 2 * kRow + 120);
    {
        ReportObject& c = addObject(rh, QStringLiteral("fmlCompanyName"), ObjectKind::Formula, 0, 0, width, kRow + 60);
        c.formula = QStringLiteral("CompanyName");
        c.align = HAlign::Center;
        c.font.size = 12;
        c.font.bold = true;
        ReportObject& t = addObject(rh, QStringLiteral("fmlTitle"), ObjectKind::Formula, 0, kRow + 60, width, kRow);
        t.formula = QStringLiteral("Title");
        t.align = HAlign::Center;
        t.font.size = 10;
    }

    ReportSection& ph = r->addSection(QStringLiteral("PageHeader"), SectionKind::PageHeader, kRow + 60);
    for (int i = 0; i < def.details.size(); ++i) {
        const auto& c = def.details[i];
        ReportObject& l = addObject(ph, QStringLiteral("lbl") + c.column, ObjectKind::Text, lefts[i], 0, c.width, kRow);
        l.text = c.caption;
        l.align = c.align;
        l.font.bold = true;
    }
    addLine(ph, QStringLiteral("linPageHeader"), 0, kRow + 20, right);

    for (int k = 0; k < levels; ++k) {
        const auto& level = def.levels[k];
        ReportSection& gh = r->addSection(QStringLiteral("GroupHeader%1").arg(k + 1), SectionKind::GroupHeader, kRow, k + 1);
        int hx = k * kIndent;
        for (const auto& c : level.header) {
            ReportObject& f = addObject(gh, QStringLiteral("fld") + c.column, ObjectKind::Field, hx, 0, c.width, kRow);
            f.field = c.column;
            f.align = c.align;
            f.format = c.format;
            f.font.bold = true;
            hx += c.width;
        }
    }

    ReportSection& det = r->addSection(QStringLiteral("Details"), SectionKind::Details, kRow);
    for (int i = 0; i < def.details.size(); ++i) {
        const auto& c = def.details[i];
        ReportObject& f = addObject(det, QStringLiteral("fld") + c.column, ObjectKind::Field, lefts[i], 0, c.width, kRow);
        f.field = c.column;
        f.align = c.align;
        f.format = c.format;
    }

    auto addSums = [&](ReportSection& s, const QString& prefix, const QString& caption, int indent, bool bold) {
        if (firstSum < 0 && caption.isEmpty())
            return;
        ReportObject& cap = addObject(s, QStringLiteral("lbl") + prefix, ObjectKind::Text, indent, 40,
                                      std::max(0, (firstSum < 0 ? right : firstSum) - indent), kRow);
        cap.text = caption;
        cap.font.bold = bold;
        for (int i = 0; i < def.details.size(); ++i) {
            const auto& c = def.details[i];
            if (!c.sum)
                continue;
            addLine(s, QStringLiteral("lin%1%2").arg(prefix, c.column), lefts[i], 20, c.width);
            ReportObject& f =
                addObject(s, QStringLiteral("sum%1%2").arg(prefix, c.column), ObjectKind::Field, lefts[i], 40, c.width, kRow);
            f.field = c.column;
            f.summary = Summary::Sum;
            f.align = c.align;
            f.format = c.format;
            f.font.bold = bold;
        }
    };
    for (int k = levels - 1; k >= 0; --k) {
        const auto& level = def.levels[k];
        if (level.footerCaption.isEmpty())
            continue;
        ReportSection& gf = r->addSection(QStringLiteral("GroupFooter%1").arg(k + 1), SectionKind::GroupFooter, kRow + 100, k + 1);
        addSums(gf, QStringLiteral("Level%1").arg(k + 1), level.footerCaption, k * kIndent, false);
    }
    if (!def.totalCaption.isEmpty()) {
        ReportSection& rf = r->addSection(QStringLiteral("ReportFooter"), SectionKind::ReportFooter, kRow + 100);
        addSums(rf, QStringLiteral("Total"), def.totalCaption, 0, true);
    }

    ReportSection& pf = r->addSection(QStringLiteral("PageFooter"), SectionKind::PageFooter, kRow + 60);
    addLine(pf, QStringLiteral("linPageFooter"), 0, 20, right);
    ReportObject& date = addObject(pf, QStringLiteral("spcPrintDate"), ObjectKind::Special, 0, 60, 2400, kRow);
    date.special = Special::PrintDate;
    date.font.size = 8;
    ReportObject& page = addObject(pf, QStringLiteral("spcPage"), ObjectKind::Special, right - 2400, 60, 2400, kRow);
    page.special = Special::PageNofM;
    page.align = HAlign::Right;
    page.font.size = 8;
    return r;
}

std::unique_ptr<Report> OpenDataReport(const DataReportDef& def, const Recordset& rows)
{
    auto r = BuildDataReport(def);
    r->SetDataSource(1, rows);
    r->SetFormula(QStringLiteral("CompanyName"), App().CompanyName);
    return r;
}

} // namespace korvana
