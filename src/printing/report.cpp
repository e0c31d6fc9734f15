#include "report.h"

#include "reportengine.h"
#include "reportrender.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace korvana {

int ReportRows::columnIndex(QStringView name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ReportObject::ReportObject() = default;
ReportObject::~ReportObject() = default;

bool ReportObject::isFieldOrText() const
{
    return kind == ObjectKind::Text || kind == ObjectKind::Field || kind == ObjectKind::Formula ||
           kind == ObjectKind::Special;
}

ReportObject& ReportSection::ReportObjects(int n)
{
    if (n < 1 || n > objectCount())
        throw ReportError(QStringLiteral("section \"%1\" has no object %2").arg(name).arg(n));
    return *objects[size_t(n - 1)];
}

ReportObject& ReportSection::ReportObjects(const QString& objectName)
{
    if (auto* o = findObject(objectName))
        return *o;
    throw ReportError(QStringLiteral("section \"%1\" has no object \"%2\"").arg(name, objectName));
}

ReportObject* ReportSection::findObject(const QString& objectName) const
{
    for (const auto& o : objects)
        if (o->name.compare(objectName, Qt::CaseInsensitive) == 0)
            return o.get();
    return nullptr;
}

int ReportSection::width() const { return owner_ ? owner_->bodyWidth() : 0; }

// ---------------------------------------------------------------------- Report

Report::Report() = default;
Report::~Report() = default;

int Report::tableIndex(int n) const
{
    if (n < 1 || n > tableCount())
        throw ReportError(QStringLiteral("the report has no table %1").arg(n));
    return n - 1;
}

ReportTable& Report::Tables(int n) { return tables_[size_t(tableIndex(n))]; }

ReportTable& Report::Tables(const QString& name)
{
    for (auto& t : tables_)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    throw ReportError(QStringLiteral("the report has no table \"%1\"").arg(name));
}

void Report::SetDataSource(int n, const Recordset& rs)
{
    const int i = tableIndex(n);
    if (!rs.isOpen())
        throw ReportError(QStringLiteral("the record set for table %1 is closed").arg(n));
    ReportRows rows;
    const int cols = rs.fieldCount();
    for (int c = 0; c < cols; ++c)
        rows.columns << rs.fieldName(c);
    const int count = rs.RecordCount();
    rows.rows.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        std::vector<QVariant> row(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c)
            row[size_t(c)] = rs.valueAt(r, c);
        rows.rows.push_back(std::move(row));
    }
    tables_[size_t(i)].data = std::make_shared<const ReportRows>(std::move(rows));
}

void Report::SetDataSource(int n, ReportRows rows)
{
    tables_[size_t(tableIndex(n))].data = std::make_shared<const ReportRows>(std::move(rows));
}

FormulaField& Report::FormulaFields(int n)
{
    if (n < 1 || n > formulaCount())
        throw ReportError(QStringLiteral("the report has no formula field %1").arg(n));
    return formulas_[size_t(n - 1)];
}

FormulaField& Report::FormulaFields(const QString& name)
{
    if (auto* f = findFormula(name))
        return *f;
    throw ReportError(QStringLiteral("the report has no formula field \"%1\"").arg(name));
}

FormulaField* Report::findFormula(const QString& name)
{
    for (auto& f : formulas_)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const FormulaField* Report::findFormula(const QString& name) const
{
    return const_cast<Report*>(this)->findFormula(name);
}

QString Report::formulaText(const QString& name) const
{
    if (const FormulaField* f = findFormula(name))
        return f->text;
    throw ReportError(QStringLiteral("the report has no formula field \"%1\"").arg(name));
}

ReportSection& Report::Sections(int n)
{
    if (n < 1 || n > sectionCount())
        throw ReportError(QStringLiteral("the report has no section %1").arg(n));
    return *sections_[size_t(n - 1)];
}

ReportSection& Report::Sections(const QString& name)
{
    if (auto* s = findSection(name))
        return *s;
    throw ReportError(QStringLiteral("the report has no section \"%1\"").arg(name));
}

ReportSection* Report::findSection(const QString& name) const
{
    for (const auto& s : sections_)
        if (s->name.compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

ReportObject* Report::findObject(const QString& name) const
{
    for (const auto& s : sections_)
        if (auto* o = s->findObject(name))
            return o;
    return nullptr;
}

ReportObject& Report::object(const QString& name)
{
    if (auto* o = findObject(name))
        return *o;
    throw ReportError(QStringLiteral("the report has no object \"%1\"").arg(name));
}

Report& Report::OpenSubreport(const QString& name)
{
    ReportObject* o = findObject(name);
    if (!o || o->kind != ObjectKind::Subreport || !o->subreport)
        throw ReportError(QStringLiteral("the report has no subreport \"%1\"").arg(name));
    return *o->subreport;
}

ReportTable& Report::addTable(const QString& name)
{
    tables_.push_back(ReportTable{name, {}, {}, {}});
    return tables_.back();
}

FormulaField& Report::addFormula(const QString& name, const QString& text)
{
    formulas_.push_back({name, text});
    return formulas_.back();
}

ReportSection& Report::addSection(const QString& name, SectionKind kind, int height, int group)
{
    auto s = std::make_unique<ReportSection>();
    s->name = name;
    s->kind = kind;
    s->height = height;
    s->group = group;
    s->owner_ = this;
    sections_.push_back(std::move(s));
    return *sections_.back();
}

// ------------------------------------------------------------------ page set-up

namespace {
std::optional<QPageSize::PageSizeId> pageSizeOfCode(int code)
{
    switch (code) {
    case 0: case 9: return QPageSize::A4;
    case 1: return QPageSize::Letter;
    case 5: return QPageSize::Legal;
    case 8: return QPageSize::A3;
    case 11: return QPageSize::A5;
    default: return std::nullopt;
    }
}
} // namespace

void Report::setPaperOrientation(int o)
{
    if (o != 1 && o != 2)
        throw ReportError(QStringLiteral("paper orientation %1 is neither 1 (portrait) nor 2 (landscape)").arg(o));
    orientation_ = o;
}

void Report::setPaperSize(int code)
{
    if (!pageSizeOfCode(code))
        throw ReportError(QStringLiteral("paper size %1 is not known").arg(code));
    paperSize_ = code;
    customWidth_ = customHeight_ = 0;
}

void Report::setCustomPaper(int widthTwips, int heightTwips)
{
    if (widthTwips <= 0 || heightTwips <= 0)
        throw ReportError(QStringLiteral("the paper must have a width and a height"));
    customWidth_ = widthTwips;
    customHeight_ = heightTwips;
}

namespace {
QSizeF paperPoints(int code, int customW, int customH)
{
    if (customW > 0)
        return QSizeF(customW / 20.0, customH / 20.0);
    // From the size's own definition: Qt's point sizes are whole points (A4 would lose 6 twips).
    const QPageSize size(*pageSizeOfCode(code));
    const QSizeF d = size.definitionSize();
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter: return d * (72.0 / 25.4);
    case QPageSize::Inch: return d * 72.0;
    default: return size.size(QPageSize::Point);
    }
}
} // namespace

int Report::pageWidth() const
{
    const QSizeF p = paperPoints(paperSize_, customWidth_, customHeight_);
    return qRound((orientation_ == 2 ? p.height() : p.width()) * 20);
}

int Report::pageHeight() const
{
    const QSizeF p = paperPoints(paperSize_, customWidth_, customHeight_);
    return qRound((orientation_ == 2 ? p.width() : p.height()) * 20);
}

// ----------------------------------------------------------------------- output

int Report::pageCount() const { return int(layOutReport(*this).pages.size()); }

void Report::render(QPrinter& printer) const
{
    const ReportLayout layout = layOutReport(*this);
    const QSizeF paper = paperPoints(paperSize_, customWidth_, customHeight_);
    const QPageSize size = customWidth_ > 0 ? QPageSize(paper, QPageSize::Point, QStringLiteral("Custom"))
                                            : QPageSize(*pageSizeOfCode(paperSize_));
    // A roll's page is as long as what is printed on it.
    auto pageLayoutOf = [&](int page) {
        const int height = layout.pages[size_t(page)].height;
        const QPageSize pageSize = height > 0 ? QPageSize(QSizeF(paper.width(), height / 20.0), QPageSize::Point,
                                                          QStringLiteral("Custom"))
                                              : size;
        return QPageLayout(pageSize, orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0));
    };
    printer.setFullPage(true);
    int first = 0, last = int(layout.pages.size()) - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() - 1);
    }
    if (first <= last)
        printer.setPageLayout(pageLayoutOf(first));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("the printer could not be started"));
    const double scale = painter.device()->logicalDpiX() / 1440.0;
    bool started = false;
    for (int i = first; i <= last; ++i) {
        if (started) {
            printer.setPageLayout(pageLayoutOf(i));
            printer.newPage();
        }
        started = true;
        painter.save();
        painter.scale(scale, scale);
        paintReportPage(painter, layout, i);
        painter.restore();
    }
    painter.end();
}

void Report::ExportPdf(const QString& path) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(fileName_);
    printer.setCreator(QStringLiteral("Korvana"));
    render(printer);
}

void Report::PrintOut()
{
    const QString toFile = DirectPrintFileForTests();
    if (!toFile.isEmpty()) {
        ExportPdf(toFile);
        lastPrintedPages_ = pageCount();
        return;
    }
    if (QPrinterInfo::availablePrinters().isEmpty())
        throw ReportError(QStringLiteral("no printer is installed"));
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setDocName(fileName_);
    render(printer);
    lastPrintedPages_ = pageCount();
}

bool Report::PrintOutWithDialog(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setDocName(fileName_);
    printer.setFromTo(1, pageCount());
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printerName = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : printerName;
    render(printer);
    int pages = pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        pages = std::max(0, std::min(pages, printer.toPage()) - printer.fromPage() + 1);
    lastPrintedPages_ = pages;
    return true;
}

void Report::DiscardSavedData() { lastPrintedPages_ = 0; }

} // namespace korvana
