/*
 * Builds a report layout in code from a DataReportDef, binds rows to it, and previews or prints
 * it. BuildDataReport first works out where the columns stand, then adds the sections from report
 * header to page footer, so that captions, fields and sums share the same positions.
 * OpenDataReport puts the rows in table 1 and sets the heading formulas. ShowDataReport goes
 * through showOpened, which builds the report inside RunPrintShown and makes it the current report
 * before showing it.
 */
#include "datareport.h"

#include "core/appstate.h"
#include "platform/db/recordset.h"

namespace korvana {

namespace {
constexpr int kRow = 300;    // twips: one 9-point line with air
constexpr int kIndent = 240; // each level steps in by this much

// Returns a reference so that the caller can set what the arguments do not cover, such as text,
// field or font. The section owns the object through a unique_ptr, so the reference stays good
// when later additions make the list grow.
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

// A line is an object of height 0, so it runs level from left over the given width.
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
    // Added without a value here; setHeading fills it in when the report is opened on its rows.
    r->addFormula(QStringLiteral("CompanyName"));
    r->addFormula(QStringLiteral("Title"), def.title);
    r->addFormula(QStringLiteral("Subtitle"), def.subtitle);
    // Groups are added outermost first, so level k here is group k + 1 in the section calls below.
    // Changing the order here would part the bands from their key columns.
    for (const auto& level : def.levels) {
        if (level.keyColumn.isEmpty())
            throw ReportError(QStringLiteral("a level of data report \"%1\" has no key column").arg(def.name));
        r->addGroup(level.keyColumn);
    }
    const int width = r->bodyWidth();
    const int levels = int(def.levels.size());

    // Where each detail column stands; the sums stand under their columns.
    QList<int> lefts;
    // Detail columns start to the right of all level indents: with two levels the first stands at
    // 2 * 240 = 480 twips, and a width of 1440 puts the next at 1920. A column with a left of its
    // own also moves those that follow it.
    int x = levels * kIndent;
    int firstSum = -1;
    int right = 0;
    for (const auto& c : def.details) {
        if (c.column.isEmpty())
            throw ReportError(QStringLiteral("a column of data report \"%1\" has no name").arg(def.name));
        if (c.left >= 0)
            x = c.left;
        // Keeps the left edge of the first summed column in list order; -1 means that no column is
        // summed. The captions of the sums end there.
        if (c.sum && firstSum < 0)
            firstSum = x;
        lefts << x;
        x += c.width;
        right = std::max(right, x);
    }
    // The levels' own columns, each level stepping in from the one before.
    QList<QList<int>> headerLefts;
    for (int k = 0; k < levels; ++k) {
        QList<int> at;
        int hx = k * kIndent;
        for (const auto& c : def.levels[k].header) {
            if (c.left >= 0)
                hx = c.left;
            at << hx;
            hx += c.width;
            right = std::max(right, hx);
        }
        headerLefts << at;
    }
    // The page rules and the page number end at right, so it is held within the body width.
    right = std::min(right, width);

    // Company name, title and subtitle, each on its line when it is there.
    int headerHeight = 120;
    // With a company name the title starts at 300 + 60 = 360, and with a subtitle too the band is
    // 120 + 360 + 300 + 300 = 1080 twips high. With neither it is 420.
    const int titleTop = def.companyName ? kRow + 60 : 0;
    headerHeight += titleTop + kRow + (def.subtitle.isEmpty() ? 0 : kRow);
    ReportSection& rh = r->addSection(QStringLiteral("ReportHeader"), SectionKind::ReportHeader, headerHeight);
    {
        if (def.companyName) {
            ReportObject& c = addObject(rh, QStringLiteral("fmlCompanyName"), ObjectKind::Formula, 0, 0, width, kRow + 60);
            c.formula = QStringLiteral("CompanyName");
            c.align = HAlign::Center;
            c.font.size = 12;
            c.font.bold = true;
        }
        ReportObject& t = addObject(rh, QStringLiteral("fmlTitle"), ObjectKind::Formula, 0, titleTop, width, kRow);
        t.formula = QStringLiteral("Title");
        t.align = HAlign::Center;
        t.font.size = 10;
        // Without a company name above it, the title takes over as the bold line of the heading.
        t.font.bold = !def.companyName;
        if (!def.subtitle.isEmpty()) {
            ReportObject& p = addObject(rh, QStringLiteral("fmlSubtitle"), ObjectKind::Formula, 0, titleTop + kRow, width, kRow);
            p.formula = QStringLiteral("Subtitle");
            p.align = HAlign::Center;
        }
    }

    ReportSection& ph = r->addSection(QStringLiteral("PageHeader"), SectionKind::PageHeader, kRow + 60);
    auto caption = [&](const DataReportColumn& c, int left) {
        ReportObject& l = addObject(ph, QStringLiteral("lbl") + c.column, ObjectKind::Text, left, 0, c.width, kRow);
        l.text = c.caption;
        l.align = c.align;
        l.font.bold = true;
    };
    // Level and detail captions share one line of the page header. A level's column with a blank
    // caption gets no label there, which leaves the place free for a detail caption.
    for (int k = 0; k < levels; ++k)
        for (int i = 0; i < def.levels[k].header.size(); ++i)
            if (!def.levels[k].header[i].caption.isEmpty())
                caption(def.levels[k].header[i], headerLefts[k][i]);
    for (int i = 0; i < def.details.size(); ++i)
        caption(def.details[i], lefts[i]);
    addLine(ph, QStringLiteral("linPageHeader"), 0, kRow + 20, right);

    for (int k = 0; k < levels; ++k) {
        const auto& level = def.levels[k];
        // A ruled header is 300 + 40 = 340 twips high, which leaves room for the lines drawn at
        // 320 under the fields.
        ReportSection& gh = r->addSection(QStringLiteral("GroupHeader%1").arg(k + 1), SectionKind::GroupHeader,
                                          kRow + (level.ruleBelow ? 40 : 0), k + 1);
        for (int i = 0; i < level.header.size(); ++i) {
            const auto& c = level.header[i];
            ReportObject& f =
                addObject(gh, QStringLiteral("fld") + c.column, ObjectKind::Field, headerLefts[k][i], 0, c.width, kRow);
            f.field = c.column;
            f.align = c.align;
            f.format = c.format;
            f.dateFormat = c.dateFormat;
            f.font.bold = true;
            if (level.ruleBelow)
                addLine(gh, QStringLiteral("lin") + c.column, headerLefts[k][i], kRow + 20, c.width);
        }
    }

    ReportSection& det = r->addSection(QStringLiteral("Details"), SectionKind::Details, kRow);
    for (int i = 0; i < def.details.size(); ++i) {
        const auto& c = def.details[i];
        ReportObject& f = addObject(det, QStringLiteral("fld") + c.column, ObjectKind::Field, lefts[i], 0, c.width, kRow);
        f.field = c.column;
        f.align = c.align;
        f.format = c.format;
        f.dateFormat = c.dateFormat;
    }

    // Puts a caption and the sums into a footer band. The caption runs from the indent to the
    // first sum: with an indent of 240 and the first sum at 4000 it is 3760 wide. With no sums it
    // runs to the right edge, and a sum left of the indent gives width 0, not a negative one.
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
            // The prefix keeps names apart between bands, as in linLevel1Amount and
            // linTotalAmount. The rule stands at 20, just above its sum at 40.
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
    // Footers are added innermost first, the reverse of the headers, because inner groups close
    // before the ones around them. A level without a footer caption gets no band, and so no sums.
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
    // The box is 2400 wide and right-aligned, so the page text ends where the rules end: with
    // right at 9000 it starts at 6600.
    ReportObject& page = addObject(pf, QStringLiteral("spcPage"), ObjectKind::Special, right - 2400, 60, 2400, kRow);
    page.special = Special::PageNofM;
    page.align = HAlign::Right;
    page.font.size = 8;
    // Runs last, when all sections and objects exist to be changed. OpenDataReport sets
    // CompanyName and Subtitle after this, so values given to those two formulas here are
    // replaced; a changed Title stays.
    if (def.finish)
        def.finish(*r);
    return r;
}

namespace {
void setHeading(Report& r, const DataReportDef& def)
{
    r.SetFormula(QStringLiteral("CompanyName"), App().CompanyName);
    r.SetFormula(QStringLiteral("Subtitle"), def.subtitle);
}
} // namespace

std::unique_ptr<Report> OpenDataReport(const DataReportDef& def, const Recordset& rows)
{
    auto r = BuildDataReport(def);
    r->SetDataSource(1, rows);
    setHeading(*r, def);
    return r;
}

std::unique_ptr<Report> OpenDataReport(const DataReportDef& def, std::shared_ptr<const ReportData> rows)
{
    auto r = BuildDataReport(def);
    r->Tables(1).data = std::move(rows);
    setHeading(*r, def);
    return r;
}

namespace {
// The layout is built inside the callback, so that a ReportError from BuildDataReport arises where
// RunPrintShown can turn it into a result. A report that fails while being built is not assigned
// to CurrentReport. The report is stored there before it is shown, and r refers to that stored
// report.
PrintResult showOpened(const DataReportDef& def, const std::function<std::unique_ptr<Report>()>& open, bool preview,
                       QWidget* parent)
{
    return RunPrintShown(def.name, [&] {
        CurrentReport() = open();
        ViewerReportName() = def.name;
        Report& r = *CurrentReport();
        if (preview)
            ShowReport(r, true);
        else
            r.PrintOutWithDialog(parent);
    });
}
} // namespace

PrintResult ShowDataReport(const DataReportDef& def, std::shared_ptr<const ReportData> rows, bool preview, QWidget* parent)
{
    // The lambda moves rows away, so it may run only once; showOpened calls it a single time.
    return showOpened(def, [&] { return OpenDataReport(def, std::move(rows)); }, preview, parent);
}

PrintResult ShowDataReport(const DataReportDef& def, const Recordset& rows, bool preview, QWidget* parent)
{
    return showOpened(def, [&] { return OpenDataReport(def, rows); }, preview, parent);
}

} // namespace korvana
