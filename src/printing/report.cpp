/*
 * Holds a report's tables, formulas, sections and paper, and turns them into counted pages, a PDF
 * or a print. A table is given a ReportData, which hands out a fresh cursor for a pass over its
 * rows: from memory, from a query, or from a private copy of a work table. Output runs through
 * render, which pulls pages from a ReportPageStream and paints them on a device. The long-work
 * entry points wrap it in drawElsewhere, which lends out the connections the rows are read through
 * while the drawing lasts. Numbers given to the lookups count from 1, and a wrong one throws
 * ReportError.
 */
#include "report.h"

#include "reportengine.h"
#include "reportrender.h"
#include "platform/db/filegate.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <limits>

namespace korvana {

namespace {
// Case is ignored; of two columns with the same name the first wins, and an unknown name gives -1.
int indexOfColumn(const QStringList& columns, QStringView name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Rows held by the report.
class MemoryData : public ReportData {
public:
    explicit MemoryData(ReportRows rows) : rows_(std::move(rows)) {}
    QStringList columns() const override { return rows_.columns; }
    const ReportRows* inMemory() const override { return &rows_; }
    std::unique_ptr<ReportCursor> open() const override
    {
        class Cursor : public ReportCursor {
        public:
            explicit Cursor(const ReportRows& r) : r_(r) {}
            bool next() override { return ++at_ < r_.rows.size(); }
            const std::vector<QVariant>& row() const override { return r_.rows[at_]; }

        private:
            // Refers to the rows inside the MemoryData, which must therefore outlive its cursors.
            const ReportRows& r_;
            // The largest size_t, so the first ++at_ wraps round to row 0. With no rows the test 0
            // < 0 ends the reading at once. row() may be called only after next() has returned
            // true.
            size_t at_ = size_t(-1);
        };
        return std::make_unique<Cursor>(rows_);
    }

private:
    ReportRows rows_;
};

// Rows of a query, stepped through while the report is laid out.
class QueryData : public ReportData {
public:
    explicit QueryData(ReportQuery q) : q_(std::move(q))
    {
        // Refused when the query is handed over, since columns() and open() use the connection
        // without a further check.
        if (!q_.connection)
            throw ReportError(QStringLiteral("a query handed to a report has no connection"));
        // Keys are lowered here and column names are lowered in open(), so the kinds match
        // whatever the case.
        for (auto it = q_.kinds.begin(); it != q_.kinds.end(); ++it)
            kinds_.insert(it.key().toLower(), it.value());
    }
    Connection* connection() const override { return q_.connection; }
    QStringList columns() const override
    {
        // Prepared only for its column names: no parameters are bound and no row is read.
        auto st = q_.connection->prepare(q_.sql);
        QStringList out;
        for (int i = 0; i < st->columnCount(); ++i)
            out << st->columnName(i);
        st->reset();
        return out;
    }
    std::unique_ptr<ReportCursor> open() const override
    {
        class Cursor : public ReportCursor {
        public:
            Cursor(std::shared_ptr<Statement> st, std::vector<ColumnKind> kinds) : st_(std::move(st)), kinds_(std::move(kinds))
            {
                row_.resize(kinds_.size());
            }
            // A layout may stop before the last row; the reset ends the statement's read even
            // then, and even if someone else still shares the statement.
            ~Cursor() override { st_->reset(); }
            bool next() override
            {
                // The end is remembered because SQLite may start a finished statement over when it
                // is stepped again, which would repeat the rows.
                if (done_ || !st_->step()) {
                    done_ = true;
                    return false;
                }
                for (size_t i = 0; i < kinds_.size(); ++i)
                    row_[i] = st_->value(int(i), kinds_[i]);
                return true;
            }
            const std::vector<QVariant>& row() const override { return row_; }

        private:
            std::shared_ptr<Statement> st_;
            std::vector<ColumnKind> kinds_;
            std::vector<QVariant> row_;
            bool done_ = false;
        };
        auto st = q_.connection->prepare(q_.sql);
        st->bindAll(q_.params);
        std::vector<ColumnKind> kinds;
        // A kind named in the query wins; a column it does not mention is read by the kind the
        // statement itself reports.
        for (int i = 0; i < st->columnCount(); ++i)
            kinds.push_back(kinds_.value(st->columnName(i).toLower(), st->columnKind(i)));
        return std::make_unique<Cursor>(std::move(st), std::move(kinds));
    }

protected:
    ReportQuery q_;
    QHash<QString, ColumnKind> kinds_;
};

// A copy of a work table in a TEMP table of the report's own.
class WorkTableCopy : public QueryData {
public:
    // The generation is read through the base's q_, because the parameter q has already been moved
    // from. It marks the opening on which the copy was made, for the destructor to compare.
    WorkTableCopy(ReportQuery q, QString table) : QueryData(std::move(q)), table_(std::move(table)), generation_(q_.connection->generation()) {}
    ~WorkTableCopy() override
    {
        Connection& c = *q_.connection;
        if (!c.isOpen() || c.generation() != generation_)
            return; // gone with its connection
        // A destructor must not throw, so a DbError from either statement is swallowed. At worst
        // the copy stays until SQLite drops its TEMP tables as the connection closes.
        try {
            c.execute(QStringLiteral("DROP TABLE IF EXISTS temp.\"%1\"").arg(table_));
        } catch (const DbError&) {
            try {
                // A statement still reading keeps the table; its rows go at least.
                c.execute(QStringLiteral("DELETE FROM temp.\"%1\"").arg(table_));
            } catch (const DbError&) {
            }
        }
    }

private:
    QString table_;
    quint64 generation_;
};
} // namespace

int ReportRows::columnIndex(QStringView name) const { return indexOfColumn(columns, name); }
int ReportData::columnIndex(QStringView name) const { return indexOfColumn(columns(), name); }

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

// The width belongs to the report that addSection recorded as owner; a section without one is 0
// wide.
int ReportSection::width() const { return owner_ ? owner_->bodyWidth() : 0; }

// ---------------------------------------------------------------------- Report

Report::Report() = default;
Report::~Report() = default;

int Report::tableIndex(int n) const
{
    // Turns the caller's number, counted from 1, into an index from 0. The setters call it before
    // they read or copy rows, so a wrong number costs no work and changes nothing.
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
    // The cells are copied now, so the record set can change or close later without altering the
    // report, at the price of holding its rows in memory.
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
    tables_[size_t(i)].data = std::make_shared<const MemoryData>(std::move(rows));
}

void Report::SetDataSource(int n, ReportRows rows)
{
    tables_[size_t(tableIndex(n))].data = std::make_shared<const MemoryData>(std::move(rows));
}

void Report::SetDataSource(int n, ReportQuery query)
{
    const int i = tableIndex(n);
    tables_[size_t(i)].data = std::make_shared<const QueryData>(std::move(query));
}

void Report::SetWorkTable(int n, Connection& c, const QString& table)
{
    const int i = tableIndex(n);
    // One counter serves every report, so two previews open on the same connection read different
    // tables, such as korvana_print_1 and korvana_print_2. The private copy lets a window refill
    // its work table while an earlier print of it is still shown.
    static quint64 copies = 0;
    const QString copy = QStringLiteral("korvana_print_%1").arg(++copies);
    c.createTempTableLike(copy, QStringLiteral("temp"), table);
    QString quoted = table;
    // A quote inside a quoted SQL name is doubled: a"b is written as "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    try {
        // A year's rows take seconds to copy on big books: on a thread of
        // its own, under the progress window once it lasts.
        c.executeAsLongWork(QStringLiteral("Preparing the print"),
                            QStringLiteral("INSERT INTO temp.\"%1\" SELECT * FROM temp.\"%2\" ORDER BY rowid").arg(copy, quoted));
    } catch (...) {
        // Nothing owns the copy yet, as the WorkTableCopy that drops it is made only further down.
        // Without this, a fill that fails or is left would leave the table behind.
        c.execute(QStringLiteral("DROP TABLE temp.\"%1\"").arg(copy));
        throw;
    }
    // The copy was filled in the source's rowid order, and reading it by rowid keeps that order.
    // SQL promises no order without the clause.
    ReportQuery q{&c, QStringLiteral("SELECT * FROM temp.\"%1\" ORDER BY rowid").arg(copy), {}, {}};
    // Replacing the table's data releases what it held before; an earlier copy is dropped here if
    // nothing else still holds it.
    tables_[size_t(i)].data = std::make_shared<const WorkTableCopy>(std::move(q), copy);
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
    // The search changes nothing and its result goes out as const again, so one loop serves both
    // forms.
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
    // Sections are searched in order and the first match wins when two of them hold an object of
    // the same name. Objects inside subreports are not looked at.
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
    // ReportSection::width() reads through this plain pointer, so a report has to stay at its
    // address once it has sections. The section itself sits on the heap, and the reference
    // returned survives later additions.
    s->owner_ = this;
    sections_.push_back(std::move(s));
    return *sections_.back();
}

// ------------------------------------------------------------------ page set-up

namespace {
// paperPoints and render use the result without testing it. They rely on setPaperSize, which
// refuses a code that gives nothing here; a new size has to be added to this switch before it can
// be set.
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
    // A custom width above 0 wins over the code in paperPoints, so it has to be cleared for the
    // standard size to take effect.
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
    // A point is 20 twips, so a custom width of 4000 twips gives 200 points. Testing the width
    // alone is enough, because setCustomPaper accepts no size with a zero side.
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
    // Landscape swaps the two sides. A4 is 210 mm wide, or 595.276 points, which gives 11906 twips
    // upright; turned, the width comes from 297 mm and is 16838.
    return qRound((orientation_ == 2 ? p.height() : p.width()) * 20);
}

int Report::pageHeight() const
{
    const QSizeF p = paperPoints(paperSize_, customWidth_, customHeight_);
    return qRound((orientation_ == 2 ? p.width() : p.height()) * 20);
}

// ----------------------------------------------------------------------- output

int Report::pageCount() const { return countReportPages(*this); }

namespace {
const QString kCountingText = QStringLiteral("Counting the pages: %1");

// Lays the report out without painting, telling `progress` how far it has
// come; stops (WorkLeft) once the user has left the work.
int countPages(const Report& report, WorkProgress* progress)
{
    if (!progress)
        return countReportPages(report);
    ReportPageStream pages(report);
    progress->step(kCountingText.arg(0), 0, 0);
    while (pages.next()) {
        // Asked once for each page, so leaving takes effect at the next page boundary. The
        // exception also keeps a partial count from being taken for the total.
        if (progress->left())
            throw WorkLeft();
        progress->step(kCountingText.arg(pages.pagesDone()), 0, 0);
    }
    return pages.pagesDone();
}
} // namespace

// Collects each open connection once, those of subreports included. The list must hold no
// duplicates, because drawElsewhere nests one lending per entry and would otherwise lend a
// connection that is already lent.
void Report::collectConnections(std::vector<Connection*>& out) const
{
    // A closed one is not lent: its rows fail as they are read, as ever.
    for (const ReportTable& t : tables_)
        if (Connection* c = t.data ? t.data->connection() : nullptr;
            c && c->isOpen() && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    for (const auto& section : sections_)
        for (const auto& o : section->objects)
            if (o->subreport)
                o->subreport->collectConnections(out);
}

void Report::drawElsewhere(const QString& title, const std::function<void(WorkProgress&)>& work) const
{
    // Meanwhile a preview of the report reads none of its rows: the
    // connections are the drawing's.
    ++drawnElsewhere_;
    // Takes the count back however the work ends, also when WorkLeft or an error is thrown. A
    // count rather than a flag lets drawings of the same report overlap without the first to
    // finish clearing the mark for the others.
    struct Back {
        std::atomic<int>& n;
        ~Back() { --n; }
    } back{drawnElsewhere_};
    std::vector<Connection*> connections;
    collectConnections(connections);
    // Rows held in memory need no lending, so the work runs as plain long work.
    if (connections.empty()) {
        RunLongWork(title, work, Leaving::Allowed);
        return;
    }
    // Each connection lent in turn, the last lending's work drawing; what
    // the user does is told to the first lending's progress, the window's.
    WorkProgress* window = nullptr;
    // With connections A and B, lend(0) lends A, whose work calls lend(1), which lends B, whose
    // work draws. The inner lending returns first, so both stay lent for the whole drawing. The
    // locals are captured by reference, which relies on lendToLongWork not returning before its
    // work has ended. It is a std::function because the lambda has to call itself by name.
    std::function<void(size_t)> lend = [&](size_t i) {
        connections[i]->lendToLongWork(title, [&, i](sqlite3*, WorkProgress& progress) {
            if (!window)
                window = &progress;
            if (i + 1 < connections.size())
                lend(i + 1);
            else
                work(*window);
        }, false, Leaving::Allowed);
    };
    lend(0);
}

int Report::pageCountAsLongWork() const
{
    int pages = 0;
    // The result is set by the work and read only once drawElsewhere has returned.
    drawElsewhere(QStringLiteral("Counting the report's pages"), [&](WorkProgress& progress) { pages = countPages(*this, &progress); });
    return pages;
}

int Report::renderAsLongWork(QPagedPaintDevice& device, const QString& title, int first, int last, int pageTotal,
                             const std::function<void()>& abandon) const
{
    int pages = 0;
    drawElsewhere(title, [&](WorkProgress& progress) { pages = render(device, first, last, pageTotal, &progress, abandon); });
    return pages;
}

int Report::render(QPagedPaintDevice& device, int first, int last, int pageTotal, WorkProgress* progress,
                   const std::function<void()>& abandon) const
{
    // A total from the caller is used as it is, even 0. Otherwise the report is laid out once more
    // just to count it, but only if it needs the total; if not, 0 stands for unknown.
    const int total = pageTotal >= 0 ? pageTotal : reportNeedsPageTotal(*this) ? countPages(*this, progress) : 0;
    // How far it has come: pages drawn of the pages it draws, when known.
    const int drawing = total > 0 ? std::min(total, last == std::numeric_limits<int>::max() ? total : last + 1) - first : 0;
    // `drawing` counts the pages to come: with total 10, first 2 and last 5 it is min(10, 6) - 2 =
    // 4. An open-ended last is not raised by one, which would overflow. Without a known total, or
    // with first beyond it, the progress names only the page drawn.
    auto tell = [&](int drawn) {
        if (!progress)
            return;
        if (drawing > 0)
            progress->step(QStringLiteral("Page %1 of %2 drawn").arg(drawn).arg(drawing), std::min(drawn, drawing), drawing);
        else
            progress->step(QStringLiteral("Page %1 drawn").arg(drawn), 0, 0);
    };
    tell(0);
    const QSizeF paper = paperPoints(paperSize_, customWidth_, customHeight_);
    const QPageSize size = customWidth_ > 0 ? QPageSize(paper, QPageSize::Point, QStringLiteral("Custom"))
                                            : QPageSize(*pageSizeOfCode(paperSize_));
    // A roll's page is as long as what is printed on it.
    auto pageLayoutOf = [&](int height) {
        const QPageSize pageSize = height > 0 ? QPageSize(QSizeF(paper.width(), height / 20.0), QPageSize::Point,
                                                          QStringLiteral("Custom"))
                                              : size;
        return QPageLayout(pageSize, orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0));
    };
    ReportPageStream stream(*this);
    QPainter painter;
    double scale = 1;
    // The device starts on the first page's own size, so a roll's first
    // page is as long as its lines too.
    auto start = [&](int height) {
        device.setPageLayout(pageLayoutOf(height));
        if (!painter.begin(&device))
            throw ReportError(QStringLiteral("the printer could not be started"));
        // Pages are laid out in twips, 1440 to the inch, and this is the device's dots per twip.
        // At the 1200 dpi of renderPdf it is about 0.833, so 1440 twips cover 1200 dots.
        scale = painter.device()->logicalDpiX() / 1440.0;
    };
    int drawn = 0;
    try {
        // Both bounds count from 0 and `last` is included. The stream only runs forward, so pages
        // before `first` are still laid out and then skipped unpainted.
        for (int i = 0; i <= last; ++i) {
            if (progress && progress->left())
                throw WorkLeft();
            if (!stream.next())
                break;
            if (i < first)
                continue;
            // The painter starts with the first page really drawn, when its height is known. For
            // later pages the layout has to be set before newPage(), as it applies to the page
            // begun after it.
            if (drawn == 0) {
                start(stream.page().height);
            } else {
                device.setPageLayout(pageLayoutOf(stream.page().height));
                device.newPage();
            }
            ++drawn;
            // Saved and restored around each page, because scale() multiplies what is already set:
            // a second page at 0.833 would otherwise come out at about 0.694.
            painter.save();
            painter.scale(scale, scale);
            // The page's index in the whole report is passed, not the number drawn: printing from
            // the third page passes i = 2 while `drawn` is 1, so its page number stays right.
            paintReportPage(painter, stream.page(), stream.fonts(), stream.images(), i, total);
            painter.restore();
            if (progress) {
                tell(drawn);
                DrawingPageDone(drawn, *progress);
            }
        }
        // The loop can end without asking again after its last page; a user who left during that
        // page must not get a finished document.
        if (progress && progress->left())
            throw WorkLeft();
        if (drawn == 0)
            start(0); // an empty document still comes out as a blank page
    } catch (...) {
        // Runs while the painter is still active, because end() completes the document on the
        // device. The caller thus gets its chance to cancel the job first.
        if (abandon)
            abandon();
        if (painter.isActive())
            painter.end();
        throw;
    }
    painter.end();
    return drawn;
}

int Report::renderPdf(const QString& path, int pageTotal) const
{
    // A file named at a user's word: never one of the books, whatever the
    // dialog that named it let through, nor whatever a link at the name
    // leads to meanwhile. Written as a new file, which takes the name only
    // once it is whole.
    try {
        UsersFileWrite out(path);
        QFile file;
        // The descriptor belongs to `out`, so closing the QFile must leave it open for
        // putInPlace().
        if (!file.open(out.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            throw ReportError(QStringLiteral("'%1' cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        int pages = 0;
        // The pages are drawn on a thread of their own, the window's thread
        // turning its loop meanwhile; left, the new file goes unnamed.
        drawElsewhere(QStringLiteral("Writing the report to \"%1\"").arg(QFileInfo(path).fileName()), [&](WorkProgress& progress) {
            // Local to the work, so the writer is gone before the file it writes to is closed.
            QPdfWriter pdf(&file);
            pdf.setResolution(1200);
            pdf.setTitle(fileName_);
            pdf.setCreator(QStringLiteral("Korvana"));
            pages = render(pdf, 0, std::numeric_limits<int>::max(), pageTotal, &progress);
        });
        // Closing flushes what is still buffered, so a full disk may show only now. The error is
        // tested before putInPlace(), which keeps a cut-off file from taking the name.
        file.close();
        if (file.error() != QFileDevice::NoError)
            throw ReportError(QStringLiteral("'%1' cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        out.putInPlace();
        return pages;
    } catch (const DbError& e) {
        // Database errors, whether from the new file or from reading rows, leave as ReportError,
        // so a caller of the export has one kind to handle for both.
        throw ReportError(e.text());
    }
}

void Report::ExportPdf(const QString& path, int pageTotal) const
{
    NoteOutputBegun();
    renderPdf(path, pageTotal);
}

void Report::PrintOut()
{
    NoteOutputBegun();
    // Asked before the file for tests is looked up, so that file too is written only when direct
    // printing is possible.
    if (!CanPrintDirectly())
        throw ReportError(QStringLiteral("no printer is installed"));
    const QString toFile = DirectPrintFileForTests();
    if (!toFile.isEmpty()) {
        lastPrintedPages_ = renderPdf(toFile);
        return;
    }
    const ReportPrinter& printer = InstalledReportPrinter();
    if (!printer.print)
        throw ReportError(QStringLiteral("no printer is installed"));
    lastPrintedPages_ = printer.print(*this, printerName);
}

bool Report::PrintOutWithDialog(QWidget* parent, int pageTotal)
{
    NoteOutputBegun();
    const ReportPrinter& printer = InstalledReportPrinter();
    if (!printer.printWithDialog)
        throw ReportError(QStringLiteral("no printer is installed"));
    const std::optional<int> pages = printer.printWithDialog(*this, printerName, parent, pageTotal);
    // An empty answer means no print came of the dialog; the page count of the last print is kept.
    if (!pages)
        return false;
    lastPrintedPages_ = *pages;
    return true;
}

// Only the page count is cleared; tables, formulas and sections keep what they were given.
void Report::DiscardSavedData() { lastPrintedPages_ = 0; }

} // namespace korvana
