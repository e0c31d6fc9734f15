#pragma once
// A report: the layout read from a report file of the Reports folder (format
// in README.md beside this file) plus the data and values a print routine
// gives it. Print routines reach tables, formula fields, sections, objects,
// subreports and the page set-up through it, then preview, print or export.
// Every failure (a file that cannot be read, a formula, section, object or
// table the layout lacks, a field the bound rows lack) throws ReportError.
#include "platform/db/connection.h"
#include "platform/longwork.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QPagedPaintDevice;
class QWidget;

namespace korvana {

class Recordset;

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Rows handed to a report table: a copy, so the report owns them and later
// changes to the record set they came from never reach a print.
struct ReportRows {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
    int columnIndex(QStringView name) const; // case-insensitive; -1 when absent
};

// Rows read by a cursor each time the report is laid out, a page at a time,
// so that a long list never stands in memory whole. The connection must stay
// open while the report is shown or printed.
struct ReportQuery {
    Connection* connection = nullptr;
    QString sql;                       // one SELECT; its order is the print's order
    QVariantList params;
    QHash<QString, ColumnKind> kinds;  // kinds of computed columns (money sums, dates)
};

// A forward pass over the rows of a report table.
class ReportCursor {
public:
    virtual ~ReportCursor() = default;
    // Moves to the next row; false after the last one.
    virtual bool next() = 0;
    virtual const std::vector<QVariant>& row() const = 0;
};

// What a report table reads: rows in memory or a query.
class ReportData {
public:
    virtual ~ReportData() = default;
    virtual QStringList columns() const = 0;
    virtual std::unique_ptr<ReportCursor> open() const = 0;
    // The rows when they are held in memory (null for a query).
    virtual const ReportRows* inMemory() const { return nullptr; }
    // The connection the rows are read through (null for rows in memory).
    virtual Connection* connection() const { return nullptr; }
    int columnIndex(QStringView name) const; // case-insensitive; -1 when absent
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Details, GroupFooter, PageFooter, ReportFooter };
enum class ObjectKind { Text, Field, Formula, Special, Line, Box, Picture, Subreport };
enum class Summary { None, Sum, Count };
enum class Special { PageNumber, TotalPages, PageNofM, PrintDate, RecordNumber };
enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

struct ReportFont {
    QString name = QStringLiteral("DejaVu Sans");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class Report;

// One object of a section. Positions and sizes are twips from the section's
// top-left corner (the left page margin).
class ReportObject {
public:
    ReportObject();
    ~ReportObject();

    QString name;
    ObjectKind kind = ObjectKind::Text;
    int left = 0, top = 0, width = 0, height = 0;
    bool suppress = false;
    // Hidden as well while the named formula field, or the named field of the
    // row printing, holds `suppressIfValue` (with `suppressIfNot`: holds another).
    QString suppressIfFormula, suppressIfField, suppressIfValue;
    bool suppressIfNot = false;
    ReportFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool canGrow = false;

    QString text;          // Text
    QString field;         // Field: "Table.Column" or "Column" of the detail table
    Summary summary = Summary::None;
    QString formula;       // Formula: the formula field's name
    Special special = Special::PageNumber;
    QString offsetFormula; // Special page numbers: plus this formula's whole number
    QString format;        // Field/Formula: "", "amount", "money", "drcr", "number"
    int decimals = 2;      // "number"
    QString dateFormat;    // "dd-MMM-yyyy" (default), "dd-MMM-yy", "dd/MM/yy", "dd/MMM/yyyy", "d. MMMM yyyy"
    int penWidth = 10;     // Line, Box
    QString pictureFile;   // Picture: relative to the report file's folder
    std::unique_ptr<Report> subreport; // Subreport

    // Text objects: the text printed (no quoting of any kind).
    void SetText(const QString& t) { text = t; }
    // Field and text objects are the ones a user may lay out.
    bool isFieldOrText() const;
};

class ReportSection {
public:
    QString name;
    SectionKind kind = SectionKind::Details;
    int group = 0;      // group headers and footers: 1 is the outermost group
    int height = 0;     // twips
    bool suppress = false;
    QString suppressIfFormula, suppressIfField, suppressIfValue; // as an object's
    bool suppressIfNot = false;
    std::vector<std::unique_ptr<ReportObject>> objects;

    int objectCount() const { return int(objects.size()); }
    ReportObject& ReportObjects(int n);              // 1-based, in the file's order
    ReportObject& ReportObjects(const QString& name);
    ReportObject* findObject(const QString& name) const;
    // The width objects are placed in: the page between its margins.
    int width() const;

private:
    friend class Report;
    const Report* owner_ = nullptr;
};

struct FormulaField {
    QString name;
    QString text; // the value printed, as given
};

struct ReportTable {
    QString name;
    // Optional look-up: the first row whose `linkColumn` equals the value of
    // the field `linkTo` (in the row being printed) stands for this table.
    QString linkColumn, linkTo;
    std::shared_ptr<const ReportData> data; // null: never given rows
};

struct ReportGroup {
    QString field; // a change of its value starts a new group
};

// Paper sizes by their printer codes: 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5
// (0 is the A4 default); a custom paper has its own width and height.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Reads a report file; throws ReportError naming the file and the reason.
    static std::unique_ptr<Report> load(const QString& path);
    // Reads a layout from JSON text; `origin` names it in errors.
    static std::unique_ptr<Report> fromJson(const QByteArray& json, const QString& origin, const QString& folder = {});

    QString fileName() const { return fileName_; } // without folder
    QString folder() const { return folder_; }

    // -- data ----------------------------------------------------------------
    int tableCount() const { return int(tables_.size()); }
    ReportTable& Tables(int n);                       // 1-based, in the file's order
    ReportTable& Tables(const QString& name);
    // Gives table n (1-based) the visible rows of a record set, in its order.
    void SetDataSource(int n, const Recordset& rs);
    void SetDataSource(int n, ReportRows rows);
    // Gives table n the rows of a query, read again at each layout.
    void SetDataSource(int n, ReportQuery query);
    // Gives table n the rows of a TEMP work table (rowid order) as they stand
    // now: copied set-based into a table of this report's own on the same
    // connection, not into memory, so a later refill of the work table does
    // not reach this report. Dropped when the report lets the rows go.
    void SetWorkTable(int n, Connection& c, const QString& table);
    QString detailTable() const { return detailTable_; }
    const ReportTable& tableAt(int index) const { return tables_[size_t(index)]; } // 0-based

    // -- formula fields --------------------------------------------------------
    int formulaCount() const { return int(formulas_.size()); }
    FormulaField& FormulaFields(int n);               // 1-based
    FormulaField& FormulaFields(const QString& name);
    FormulaField* findFormula(const QString& name);
    const FormulaField* findFormula(const QString& name) const;
    void SetFormula(int n, const QString& value) { FormulaFields(n).text = value; }
    // The formula's text; throws when the report has no such formula.
    QString formulaText(const QString& name) const;
    void SetFormula(const QString& name, const QString& value) { FormulaFields(name).text = value; }

    // -- sections and objects ----------------------------------------------------
    int sectionCount() const { return int(sections_.size()); }
    ReportSection& Sections(int n);                   // 1-based, in the file's order
    ReportSection& Sections(const QString& name);
    ReportSection* findSection(const QString& name) const;
    const ReportSection& sectionAt(int index) const { return *sections_[size_t(index)]; } // 0-based
    ReportObject& object(const QString& name);        // any section
    ReportObject* findObject(const QString& name) const;
    // The report of the subreport object `name` (its tables, formulas, sections).
    Report& OpenSubreport(const QString& name);
    const std::vector<ReportGroup>& groups() const { return groups_; }

    // -- page set-up ----------------------------------------------------------------
    int LeftMargin = 360, RightMargin = 360, TopMargin = 720, BottomMargin = 720; // twips
    int PaperOrientation() const { return orientation_; } // 1 portrait, 2 landscape
    void setPaperOrientation(int o);
    int PaperSize() const { return paperSize_; }
    void setPaperSize(int code);
    void setCustomPaper(int widthTwips, int heightTwips);
    bool hasCustomPaper() const { return customWidth_ > 0; }
    // Roll paper (a custom paper only): each page ends after its last printed
    // line instead of at the paper's height, which is then the longest a page gets.
    void setRollPaper(bool roll) { rollPaper_ = roll; }
    bool isRollPaper() const { return rollPaper_ && customWidth_ > 0 && orientation_ == 1; }
    // The paper as placed (orientation applied), in twips.
    int pageWidth() const;
    int pageHeight() const;
    // The width between the margins: the width of every section.
    int bodyWidth() const { return bodyWidthOverride_ > 0 ? bodyWidthOverride_ : pageWidth() - LeftMargin - RightMargin; }
    void setBodyWidth(int twips) { bodyWidthOverride_ = twips; }

    // -- output ---------------------------------------------------------------------
    // Lays the report out and returns its number of pages.
    int pageCount() const;
    // pageCount() as long work (platform/longwork.h), as the drawing below.
    int pageCountAsLongWork() const;
    // Draws pages `first` to `last` (counted from 0; every page by default)
    // onto a paged device (a printer in full-page mode, a PDF writer), giving
    // each page its own page layout, laying out and painting one page at a
    // time; returns the pages drawn. `pageTotal`: the report's page count when
    // already known; otherwise, when the report prints its page total, the
    // pages are counted by a layout first. With `progress`, each page is
    // told to it as it is drawn, and the drawing stops (WorkLeft) at the
    // page where the user has left it. `abandon` is called on any failure
    // or leaving, before the device is let go (a printer's job aborted).
    int render(QPagedPaintDevice& device, int first = 0, int last = std::numeric_limits<int>::max(),
               int pageTotal = -1, WorkProgress* progress = nullptr, const std::function<void()>& abandon = {}) const;
    // render() as long work that may be left (platform/longwork.h): on a
    // thread of its own, under the long-work window titled `title` once it
    // lasts, the connections the report's rows are read through lent to it
    // meanwhile. Left, it throws WorkLeft; the device is then let go
    // unfinished (after `abandon`). The device is the drawing's until this
    // returns.
    int renderAsLongWork(QPagedPaintDevice& device, const QString& title, int first = 0,
                         int last = std::numeric_limits<int>::max(), int pageTotal = -1,
                         const std::function<void()>& abandon = {}) const;
    // Whether the report is being laid out or drawn away from the windows'
    // thread now (a print or an export under way): its rows are not to be
    // read meanwhile, and a preview of it waits.
    bool drawnElsewhere() const { return drawnElsewhere_ > 0; }
    // Writes every page as a PDF file at `path`, as long work (left:
    // WorkLeft, nothing written); ReportError when the file gate refuses the
    // file (platform/db/filegate.h: its words, nothing written) or the file
    // cannot be written. `pageTotal` as render's.
    void ExportPdf(const QString& path, int pageTotal = -1) const;
    // One print-out of all pages on the report's own printer, without a dialog
    // (through the installed report printer, reportengine.h).
    void PrintOut();
    // The print dialog, then the print-out; false when the user cancels.
    // `pageTotal`: the report's page count when already known (the dialog
    // offers its pages); otherwise it is counted first.
    bool PrintOutWithDialog(QWidget* parent, int pageTotal = -1);
    // Pages of the last print-out made by PrintOut / PrintOutWithDialog.
    int PrintingStatusNumberOfPages() const { return lastPrintedPages_; }
    // The report's own printer ("" the system default), as Printer Setup leaves it.
    QString printerName;
    // Forgets what was worked out for an earlier showing.
    void DiscardSavedData();

    // Layout building in code (built-in data reports).
    ReportTable& addTable(const QString& name);
    FormulaField& addFormula(const QString& name, const QString& text = {});
    ReportSection& addSection(const QString& name, SectionKind kind, int height, int group = 0);
    void addGroup(const QString& field) { groups_.push_back({field}); }
    void setDetailTable(const QString& name) { detailTable_ = name; }
    void setFileName(const QString& name) { fileName_ = name; }

private:
    friend class ReportLoader;
    int tableIndex(int n) const;
    int renderPdf(const QString& path, int pageTotal = -1) const;
    // Runs `work` as long work that may be left, the connections the rows
    // are read through lent to it (see renderAsLongWork).
    void drawElsewhere(const QString& title, const std::function<void(WorkProgress&)>& work) const;
    void collectConnections(std::vector<Connection*>& out) const;

    QString fileName_, folder_;
    int bodyWidthOverride_ = 0; // subreports: the width of their object
    std::vector<ReportTable> tables_;
    QString detailTable_;
    std::vector<FormulaField> formulas_;
    std::vector<std::unique_ptr<ReportSection>> sections_;
    std::vector<ReportGroup> groups_;
    int orientation_ = 1;
    int paperSize_ = 9;
    int customWidth_ = 0, customHeight_ = 0;
    bool rollPaper_ = false;
    int lastPrintedPages_ = 0;
    mutable std::atomic<int> drawnElsewhere_{0};
};

} // namespace korvana
