#include "reportrender.h"

#include "core/converters.h"
#include "core/dates.h"
#include "platform/currency.h"
#include "platform/db/recordset.h"
#include "fonts.h"

#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QTextOption>
#include <cmath>
#include <deque>
#include <memory>

namespace korvana {

namespace {

bool isCurrency(const QVariant& v) { return v.typeId() == qMetaTypeId<Currency>(); }

// Fixed decimals of an exact amount, halves to even.
QString currencyFixed(Currency c, int decimals)
{
    decimals = std::clamp(decimals, 0, 4);
    const Currency r = c.rounded(decimals, Rounding::HalfEven);
    const std::int64_t raw = r.raw() < 0 ? -r.raw() : r.raw();
    std::int64_t unit = 1;
    for (int i = 0; i < 4 - decimals; ++i)
        unit *= 10;
    QString s = (r.isNegative() ? QStringLiteral("-") : QString()) + QString::number(raw / Currency::kScale);
    if (decimals > 0)
        s += u'.' + QStringLiteral("%1").arg((raw % Currency::kScale) / unit, decimals, 10, QChar(u'0'));
    return s;
}

QString dateText(const QDate& d, const QString& format)
{
    if (format == QLatin1String("dd-MMM-yy"))
        return Dates::formatDdMmmYy(d);
    if (format == QLatin1String("dd/MM/yy"))
        return Dates::formatShort(d);
    if (format == QLatin1String("dd/MMM/yyyy"))
        return Dates::formatWorkingDate(d);
    if (format == QLatin1String("d. MMMM yyyy"))
        return Dates::formatDayMonthYear(d);
    return Dates::formatDdMmmYyyy(d);
}

// The leading whole number of a text ("4", " 12 pages"); 0 when it has none.
int leadingInt(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    int j = i;
    while (j < t.size() && t[j].isDigit())
        ++j;
    return j > i ? t.left(j).toInt() : 0;
}

struct FieldRef {
    int table = -1;
    int column = -1; // -1 with table >= 0: the table has no rows given
};

struct Band {
    int height = 0;
    std::vector<DrawItem> items;
    // Where the band may go on over a page break (between the rows of a
    // subreport it holds), from its top, in order.
    std::vector<int> breaks;
};

// How wrapping text breaks: between words, and inside a word only where the
// word alone is wider than its box, so a long word prints whole over several
// lines rather than cut at the box's edge. Layout and painting both use it.
QTextOption wrapOption(int flags)
{
    QTextOption option(Qt::Alignment(flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Draws an item's text in its box: wrapped when its flags say so.
void drawItemText(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    if (flags & Qt::TextWordWrap)
        painter.drawText(rect, text, wrapOption(flags));
    else
        painter.drawText(rect, flags, text);
}

// The fonts and images of one layout, shared by a report and its subreports.
struct Resources {
    Resources() { UseIndianScriptFonts(); }

    std::vector<QFont> fonts;
    QHash<QString, int> fontIndex;
    std::vector<std::unique_ptr<QFontMetricsF>> metrics;
    QHash<QString, int> imageIndex;
    std::vector<QImage> images;

    // The box that wrapped text takes at a width: measured by the painter's
    // own text layout, so what grows here is what is painted.
    QRectF wrappedBounds(int font, qreal width, int flags, const QString& text)
    {
        if (!measurer.isActive()) {
            measureDevice = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            measurer.begin(&measureDevice);
        }
        measurer.setFont(fonts[size_t(font)]);
        return measurer.boundingRect(QRectF(0, 0, width, 1e7), text, wrapOption(flags | Qt::TextWordWrap));
    }
    QImage measureDevice;
    QPainter measurer;

    int font(const ReportFont& f)
    {
        const QString key = QStringLiteral("%1|%2|%3%4%5").arg(f.name).arg(f.size).arg(f.bold).arg(f.italic).arg(f.underline);
        auto it = fontIndex.constFind(key);
        if (it != fontIndex.constEnd())
            return *it;
        QFont q(f.name);
        // The painter works in twips: a point is 20 of them.
        q.setPixelSize(std::max(1, int(std::lround(f.size * 20))));
        q.setBold(f.bold);
        q.setItalic(f.italic);
        q.setUnderline(f.underline);
        q.setHintingPreference(QFont::PreferNoHinting);
        const int idx = add(q);
        fontIndex.insert(key, idx);
        return idx;
    }

    // The font `font` drawn `pixels` twips high (a text shrunk to fit its box).
    int scaled(int font, int pixels)
    {
        const quint64 key = (quint64(quint32(font)) << 32) | quint32(pixels);
        auto it = scaledIndex.constFind(key);
        if (it != scaledIndex.constEnd())
            return *it;
        QFont q = fonts[size_t(font)];
        q.setPixelSize(pixels);
        const int idx = add(q);
        scaledIndex.insert(key, idx);
        return idx;
    }
    QHash<quint64, int> scaledIndex;

    // The width of a one-line text. A plain ASCII text is first bounded by
    // the sum of its characters' advances (kept per font), which settles the
    // common short cell without shaping it; `limit` is the width it must keep to.
    qreal textWidth(int font, const QString& text, qreal limit)
    {
        std::vector<float>& advances = asciiAdvances[size_t(font)];
        bool ascii = true;
        qreal bound = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < 32 || u > 126) {
                ascii = false;
                break;
            }
            if (advances.empty()) {
                advances.resize(95);
                for (char16_t c = 32; c <= 126; ++c)
                    advances[c - 32] = float(metrics[size_t(font)]->horizontalAdvance(QChar(c)));
            }
            bound += advances[u - 32];
        }
        // Kerning moves a pair by far less than this margin.
        if (ascii && bound * 1.05 <= limit)
            return bound;
        return metrics[size_t(font)]->horizontalAdvance(text);
    }
    std::vector<std::vector<float>> asciiAdvances;

    // The height wrapped text takes when it is plain ASCII on one line that
    // fits `width` with room to spare: the font's own one line, the same for
    // every such text (no other font stands in for a glyph). 0 for any other
    // text, which has to be laid out.
    qreal oneLineHeight(int font, const QString& text, qreal width)
    {
        for (const QChar ch : text)
            if (ch.unicode() < 32 || ch.unicode() > 126)
                return 0;
        // A twip short of the edge: where the text would just touch it, the
        // layout decides.
        if (textWidth(font, text, width - 1) > width - 1)
            return 0;
        qreal& h = lineHeights[size_t(font)];
        if (h <= 0)
            h = wrappedBounds(font, 1e7, Qt::AlignLeft, QStringLiteral("X")).height();
        return h;
    }
    std::vector<qreal> lineHeights;

private:
    int add(const QFont& q)
    {
        fonts.push_back(q);
        metrics.push_back(std::make_unique<QFontMetricsF>(q));
        asciiAdvances.emplace_back();
        lineHeights.push_back(0);
        return int(fonts.size()) - 1;
    }
};

// The smallest size a text is shrunk to in order to fit its box: six
// points, below which a printed word is no longer read with certainty.
constexpr int kSmallestFitPixels = 120;
// The room a text leaves free on the side of its box away from its
// alignment (both sides when centred): two points, so that the texts of
// neighbouring boxes never run together, even where the boxes touch.
constexpr int kTextRoom = 40;

// The part of an object's box its text is placed in.
QRectF textRect(const ReportObject& o)
{
    const qreal room = std::min(kTextRoom, o.width / 5);
    switch (o.align) {
    case HAlign::Left: return QRectF(o.left, o.top, o.width - room, o.height);
    case HAlign::Right: return QRectF(o.left + room, o.top, o.width - room, o.height);
    case HAlign::Center:
    case HAlign::Justify: break;
    }
    return QRectF(o.left + room, o.top, o.width - 2 * room, o.height);
}

// A figure: a word of digits and the marks that go with them (a sign, a
// point, separators, a per cent, the strokes of a date). A figure broken over
// two lines reads as two figures, so it is never broken.
bool isFigure(QStringView word)
{
    bool digit = false;
    for (const QChar c : word) {
        if (c.isDigit())
            digit = true;
        else if (!QStringView(u"-+.,%/()").contains(c))
            return false;
    }
    return digit;
}

// The largest size, at most `pixels`, in which every figure among `words`
// fits `width` on its own.
int figuresFit(Resources& res, int font, int pixels, const QStringList& words, qreal width)
{
    const int base = res.fonts[size_t(font)].pixelSize();
    auto sized = [&](int p) { return p == base ? font : res.scaled(font, p); };
    for (const QString& word : words) {
        if (!isFigure(word))
            continue;
        // From the size the width allows in proportion, a pixel less while still too wide.
        const qreal full = res.textWidth(font, word, 0);
        int p = std::max(1, std::min(pixels, int(base * width / full)));
        while (p > 1 && res.textWidth(sized(p), word, width) > width)
            --p;
        pixels = p;
    }
    return pixels;
}

// How a text is drawn in its object's box so that every character of it
// prints: in the object's font when it fits; else in a smaller size of that
// font, down to six points; else wrapped at six points, the object growing
// downwards by `growth` to hold the lines. A box that grows by itself
// (`canGrow`) wraps in its own size, as it always has. Lines break between
// words, and inside a word only where it is wider than the box alone; a
// figure never breaks: one wider than its box at six points is drawn smaller
// still, whole on one line.
struct TextFit {
    int font = -1;
    int flags = 0;
    int growth = 0;
};

TextFit fitText(Resources& res, const ReportObject& o, qreal width, int font, int flags, const QString& text)
{
    TextFit fit{font, flags, 0};
    if (text.isEmpty() || width <= 0)
        return fit;
    auto wrappedHeight = [&](int f, int fl) {
        return int(std::ceil(res.wrappedBounds(f, width, fl, text).height()));
    };
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const int base = res.fonts[size_t(font)].pixelSize();
    const bool oneLine = !text.contains(u'\n');
    if (!o.canGrow && oneLine && res.textWidth(font, text, width) <= width)
        return fit;
    // Most growing boxes hold a short plain text on one line that fits: its
    // height is the font's one line, with no need to lay the text out.
    if (o.canGrow) {
        if (const qreal line = res.oneLineHeight(font, text, width); line > 0) {
            fit.growth = std::max(0, int(std::ceil(line)) - o.height);
            return fit;
        }
    }
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    if (o.canGrow) {
        const bool digits = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
        const int pixels = digits ? figuresFit(res, font, base, words, width) : base;
        if (pixels < base)
            fit.font = res.scaled(font, pixels);
        fit.growth = std::max(0, wrappedHeight(fit.font, flags) - o.height);
        return fit;
    }
    const int smallest = std::min(base, kSmallestFitPixels);
    // Below six points only for a figure that is wider than the box at six.
    const int floor = figuresFit(res, font, smallest, words, width);
    if ((flags & Qt::TextWordWrap) || !oneLine) {
        // A box of several lines, or a text of several: it fits when its lines
        // fit the box's height and none of its words is wider than the box.
        fit.flags |= Qt::TextWordWrap;
        auto fits = [&](int f) {
            for (const QString& word : words)
                if (res.textWidth(f, word, width) > width)
                    return false;
            return wrappedHeight(f, fit.flags) <= o.height;
        };
        if (fits(font))
            return fit;
        int lo = smallest, hi = base - 1, best = -1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(res.scaled(font, mid))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        fit.font = res.scaled(font, best > 0 ? best : floor);
        if (best <= 0)
            fit.growth = std::max(0, wrappedHeight(fit.font, fit.flags) - o.height);
        return fit;
    }
    // One line: the size that the text's width allows, then a pixel less
    // while the measure says it is still too wide.
    int pixels = std::max(floor, std::min(base - 1, int(base * width / res.textWidth(font, text, 0))));
    for (;; --pixels) {
        fit.font = res.scaled(font, pixels);
        if (res.textWidth(fit.font, text, width) <= width || pixels <= std::max(floor, 1))
            break;
    }
    if (res.textWidth(fit.font, text, width) > width) {
        fit.flags |= Qt::TextWordWrap;
        fit.growth = std::max(0, wrappedHeight(fit.font, fit.flags) - o.height);
    }
    return fit;
}

// A sum and a count of one column over rows taken in print order: money adds
// up exactly, other numbers as floating point.
struct Tally {
    int count = 0;
    bool money = false;
    Currency exact;
    double plain = 0;

    void add(const QVariant& v)
    {
        if (v.isNull())
            return;
        ++count;
        if (isCurrency(v)) {
            money = true;
            exact += v.value<Currency>();
        } else {
            plain += v.toDouble();
        }
    }
    QVariant result(Summary s) const
    {
        if (s == Summary::Count)
            return count;
        if (money)
            return QVariant::fromValue(plain != 0 ? exact + Currency::fromDouble(plain) : exact);
        return plain;
    }
};
using Tallies = QHash<int, Tally>; // by column of the detail table

// Which rows a summary covers where a section prints.
struct Scope {
    enum Kind {
        AllAhead,  // every row of the report, known before they print (report and page header, page footer)
        AllSoFar,  // every row, once all have printed (report footer)
        GroupAhead,// the rows of the group that starts (group header)
        GroupSoFar,// the rows of the group that ends (group footer)
        Row        // the row that prints (details)
    } kind = AllAhead;
    int level = 0;
};

// Lays a report out. Paged: into pages handed out one at a time as they
// fill. Continuous (subreports): into one band of any height.
class Paginator {
public:
    Paginator(const Report& r, Resources& res, bool paged) : r_(r), res_(res), paged_(paged) { prepare(); }

    // Paged: the next finished page; false after the last one.
    bool nextPage(ReportPage& out);
    Band runContinuous();

private:
    struct ObjInfo {
        int font = -1;
        int flags = 0;
        FieldRef ref;
        int offset = 0;
        int image = -1;
    };
    enum class Stage { Start, Rows, Finish, Footers, Done };

    void prepare();
    const ReportRows* tableRows(int table);
    FieldRef resolve(const QString& field);
    QVariant fieldValue(const FieldRef& ref, int depth = 0);
    QVariant summarize(const ReportObject& o, const FieldRef& ref, const Scope& scope);
    const ObjInfo& info(const ReportObject& o);
    template <class T> bool hidden(const T& t) { return t.suppress || hiddenBy(t); }
    template <class T> bool hiddenBy(const T& t);
    QString objectText(const ReportObject& o, const ObjInfo& inf, const Scope& scope);
    Band layOutSection(const ReportSection& s, const Scope& scope);
    void layOutSections(const std::vector<const ReportSection*>& list, const Scope& scope, std::vector<Band>& out);

    void place(Band&& b, bool body = true);
    void placeOnPage(Band&& b, bool body = true);
    void placeOverPages(Band& b);
    void placeAll(std::vector<Band>& bands);
    void newPage();
    void finishPage();
    void emitPageHeader();

    // Rows: a cursor over the detail table, the row printing and the one before it.
    bool fetchRow();
    void keysOf(const std::vector<QVariant>& row, std::vector<QVariant>& keys);
    int changedLevel(const std::vector<QVariant>& before, const std::vector<QVariant>& now) const;
    void useRow(const std::vector<QVariant>* row, qint64 number)
    {
        row_ = row;
        rowNumber_ = number;
    }
    void lookAhead();
    void advance();
    void start();
    void flowRow();
    void finish();
    void keepTogether(const std::vector<Band>& bands);

    // A report footer section holding only a subreport whose rows run past
    // a page (a year's VAT 7 list) has its rows laid out as the pages fill,
    // not all before the first page is out: its subreport, run continuous
    // as far as a page already, and how much of its flow has gone onto pages.
    struct Footer {
        Band band;                  // a footer laid out whole; or
        std::unique_ptr<Paginator> rows;
        int left = 0;               // where its subreport stands
        int taken = 0;              // how far down its flow has gone onto pages
        int below = 0;              // the section's height below the subreport
    };
    std::unique_ptr<Paginator> streamedRows(const ReportSection& s, Footer& f);
    Band takeRows(Footer& f);
    // Places the next footer, or the next rows of a streamed one; false once
    // every footer is placed.
    bool placeFooter();
    void endReport();

    const Report& r_;
    Resources& res_;
    bool paged_;
    Stage stage_ = Stage::Start;

    int detail_ = -1;
    const ReportData* detailData_ = nullptr;
    std::unique_ptr<ReportCursor> cursor_;
    std::vector<QVariant> current_, previous_;
    std::vector<QVariant> currentKeys_, previousKeys_;
    bool haveRow_ = false;
    qint64 rowsSeen_ = 0;                   // rows fetched so far
    const std::vector<QVariant>* row_ = nullptr; // the row fields print from
    qint64 rowNumber_ = -1;                 // its number from 0; -1 none
    std::vector<FieldRef> groupRefs_;

    // Summaries: what has printed so far, and what is known ahead.
    QList<int> tallied_; // columns of the detail table that some summary adds up
    Tallies all_;
    std::vector<Tallies> group_;
    bool needAhead_ = false;
    Tallies allAhead_;
    std::vector<std::vector<Tallies>> groupAhead_; // [level][occurrence]
    std::vector<int> occurrence_;                  // [level]: the group printing now

    std::vector<const ReportSection*> rh_, ph_, det_, pf_, rf_;
    std::vector<std::vector<const ReportSection*>> gh_, gf_;

    int originX_ = 0;
    int y_ = 0;
    int bodyBottom_ = 0;
    bool pageHasBody_ = false;
    bool headerOnNewPages_ = false;
    bool pageOpen_ = false;
    int pagesStarted_ = 0;
    ReportPage page_;
    std::deque<ReportPage> ready_;
    Band flow_;
    std::deque<Footer> footers_; // the report footers still to place

    QHash<QString, FieldRef> refs_;
    std::vector<QStringList> columns_;              // per table
    std::vector<std::unique_ptr<ReportRows>> read_; // rows of query tables read whole (looked-up tables)
    std::vector<std::unique_ptr<QHash<QString, int>>> linkIndex_;
    QHash<const ReportObject*, ObjInfo> info_;
    std::vector<Band> scratch_;
};

void Paginator::prepare()
{
    const int groups = int(r_.groups().size());
    gh_.resize(size_t(groups));
    gf_.resize(size_t(groups));
    for (int i = 1; i <= r_.sectionCount(); ++i) {
        const ReportSection& s = r_.sectionAt(i - 1);
        switch (s.kind) {
        case SectionKind::ReportHeader: rh_.push_back(&s); break;
        case SectionKind::PageHeader: ph_.push_back(&s); break;
        case SectionKind::Details: det_.push_back(&s); break;
        case SectionKind::PageFooter: pf_.push_back(&s); break;
        case SectionKind::ReportFooter: rf_.push_back(&s); break;
        case SectionKind::GroupHeader:
        case SectionKind::GroupFooter: {
            if (s.group < 1 || s.group > groups)
                throw ReportError(QStringLiteral("section \"%1\" belongs to group %2, which the report does not have")
                                      .arg(s.name)
                                      .arg(s.group));
            (s.kind == SectionKind::GroupHeader ? gh_ : gf_)[size_t(s.group - 1)].push_back(&s);
            break;
        }
        }
    }
    linkIndex_.resize(size_t(r_.tableCount()));
    read_.resize(size_t(r_.tableCount()));
    columns_.resize(size_t(r_.tableCount()));
    for (int t = 0; t < r_.tableCount(); ++t)
        if (const ReportData* data = r_.tableAt(t).data.get())
            columns_[size_t(t)] = data->columns();

    if (r_.tableCount() > 0) {
        const QString name = r_.detailTable();
        detail_ = 0;
        if (!name.isEmpty())
            for (int t = 0; t < r_.tableCount(); ++t)
                if (r_.tableAt(t).name.compare(name, Qt::CaseInsensitive) == 0)
                    detail_ = t;
        detailData_ = r_.tableAt(detail_).data.get();
    }
    for (int g = 0; g < groups; ++g)
        groupRefs_.push_back(resolve(r_.groups()[size_t(g)].field));
    group_.resize(size_t(groups));
    occurrence_.assign(size_t(groups), -1);

    // The detail columns that summaries add up, and whether any is needed before its rows print.
    auto scan = [&](const std::vector<const ReportSection*>& list, bool ahead) {
        for (const ReportSection* s : list)
            for (const auto& o : s->objects) {
                if (o->kind != ObjectKind::Field || o->summary == Summary::None)
                    continue;
                const FieldRef ref = resolve(o->field);
                if (ref.table != detail_ || ref.column < 0)
                    continue;
                if (!tallied_.contains(ref.column))
                    tallied_ << ref.column;
                needAhead_ = needAhead_ || ahead;
            }
    };
    scan(rh_, true);
    scan(ph_, true);
    scan(pf_, true);
    scan(rf_, false);
    for (int g = 0; g < groups; ++g) {
        scan(gh_[size_t(g)], true);
        scan(gf_[size_t(g)], false);
    }
    originX_ = paged_ ? r_.LeftMargin : 0;
}

const ReportRows* Paginator::tableRows(int table)
{
    const ReportData* data = r_.tableAt(table).data.get();
    if (!data)
        return nullptr;
    if (const ReportRows* rows = data->inMemory())
        return rows;
    // A table looked up by the rows printing (a master, a company row) is read once, whole.
    auto& read = read_[size_t(table)];
    if (!read) {
        read = std::make_unique<ReportRows>();
        read->columns = columns_[size_t(table)];
        auto cursor = data->open();
        while (cursor->next())
            read->rows.push_back(cursor->row());
    }
    return read.get();
}

FieldRef Paginator::resolve(const QString& field)
{
    auto it = refs_.constFind(field);
    if (it != refs_.constEnd())
        return *it;
    FieldRef ref;
    const int dot = field.lastIndexOf(u'.');
    QString column = field;
    if (dot >= 0) {
        const QString table = field.left(dot);
        column = field.mid(dot + 1);
        for (int t = 0; t < r_.tableCount(); ++t)
            if (r_.tableAt(t).name.compare(table, Qt::CaseInsensitive) == 0)
                ref.table = t;
        if (ref.table < 0)
            throw ReportError(QStringLiteral("field \"%1\" names a table the report does not have").arg(field));
    } else {
        ref.table = detail_;
        if (ref.table < 0)
            throw ReportError(QStringLiteral("field \"%1\" needs a table and the report has none").arg(field));
    }
    if (r_.tableAt(ref.table).data) {
        const QStringList& columns = columns_[size_t(ref.table)];
        for (int i = 0; i < columns.size() && ref.column < 0; ++i)
            if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
                ref.column = i;
        if (ref.column < 0)
            throw ReportError(QStringLiteral("field \"%1\" is not among the columns of table \"%2\"")
                                  .arg(column, r_.tableAt(ref.table).name));
    }
    refs_.insert(field, ref);
    return ref;
}

QVariant Paginator::fieldValue(const FieldRef& ref, int depth)
{
    if (ref.table < 0 || ref.column < 0)
        return {};
    if (ref.table == detail_)
        return row_ ? (*row_)[size_t(ref.column)] : QVariant();
    const ReportTable& t = r_.tableAt(ref.table);
    const ReportRows* data = tableRows(ref.table);
    if (!data || data->rows.empty())
        return {};
    int at = 0;
    if (!t.linkColumn.isEmpty()) {
        if (depth > 8)
            throw ReportError(QStringLiteral("the links of table \"%1\" go round in a circle").arg(t.name));
        auto& index = linkIndex_[size_t(ref.table)];
        if (!index) {
            const int col = data->columnIndex(t.linkColumn);
            if (col < 0)
                throw ReportError(QStringLiteral("table \"%1\" has no column \"%2\" to link by").arg(t.name, t.linkColumn));
            index = std::make_unique<QHash<QString, int>>();
            for (int i = int(data->rows.size()) - 1; i >= 0; --i)
                index->insert(NullToText(data->rows[size_t(i)][size_t(col)]), i);
        }
        const QVariant key = fieldValue(resolve(t.linkTo), depth + 1);
        if (key.isNull())
            return {};
        at = index->value(NullToText(key), -1);
        if (at < 0)
            return {};
    }
    return data->rows[size_t(at)][size_t(ref.column)];
}

QVariant Paginator::summarize(const ReportObject& o, const FieldRef& ref, const Scope& scope)
{
    const ReportData* source = ref.table >= 0 ? r_.tableAt(ref.table).data.get() : nullptr;
    if (!source || ref.column < 0)
        return o.summary == Summary::Count ? QVariant(0) : QVariant();
    if (ref.table != detail_) {
        // A looked-up table's summaries cover all its rows.
        Tally t;
        for (const auto& row : tableRows(ref.table)->rows)
            t.add(row[size_t(ref.column)]);
        return t.result(o.summary);
    }
    const Tallies* from = nullptr;
    switch (scope.kind) {
    case Scope::Row: {
        Tally t;
        if (row_)
            t.add((*row_)[size_t(ref.column)]);
        return t.result(o.summary);
    }
    case Scope::AllAhead: from = &allAhead_; break;
    case Scope::AllSoFar: from = &all_; break;
    case Scope::GroupSoFar: from = &group_[size_t(scope.level)]; break;
    case Scope::GroupAhead: {
        const auto& list = groupAhead_[size_t(scope.level)];
        const int at = occurrence_[size_t(scope.level)];
        from = at >= 0 && at < int(list.size()) ? &list[size_t(at)] : nullptr;
        break;
    }
    }
    return (from ? from->value(ref.column) : Tally()).result(o.summary);
}

const Paginator::ObjInfo& Paginator::info(const ReportObject& o)
{
    auto it = info_.find(&o);
    if (it != info_.end())
        return *it;
    ObjInfo inf;
    if (o.isFieldOrText()) {
        inf.font = res_.font(o.font);
        int flags = 0;
        switch (o.align) {
        case HAlign::Left: flags |= Qt::AlignLeft; break;
        case HAlign::Center: flags |= Qt::AlignHCenter; break;
        case HAlign::Right: flags |= Qt::AlignRight; break;
        case HAlign::Justify: flags |= Qt::AlignJustify; break;
        }
        switch (o.valign) {
        case VAlign::Top: flags |= Qt::AlignTop; break;
        case VAlign::Center: flags |= Qt::AlignVCenter; break;
        case VAlign::Bottom: flags |= Qt::AlignBottom; break;
        }
        // A box that holds two lines or more wraps its text; a one-line box keeps one line.
        if (o.canGrow || o.height >= 2 * res_.metrics[size_t(inf.font)]->lineSpacing())
            flags |= Qt::TextWordWrap;
        inf.flags = flags;
    }
    if (o.kind == ObjectKind::Field)
        inf.ref = resolve(o.field);
    if (o.kind == ObjectKind::Special && !o.offsetFormula.isEmpty())
        inf.offset = leadingInt(r_.formulaText(o.offsetFormula));
    if (o.kind == ObjectKind::Picture) {
        const QString path = QDir(r_.folder()).filePath(o.pictureFile);
        auto pi = res_.imageIndex.constFind(path);
        if (pi == res_.imageIndex.constEnd()) {
            QImage img(path);
            if (img.isNull())
                throw ReportError(QStringLiteral("picture \"%1\" of object \"%2\" cannot be read").arg(o.pictureFile, o.name));
            res_.images.push_back(img);
            pi = res_.imageIndex.insert(path, int(res_.images.size()) - 1);
        }
        inf.image = *pi;
    }
    return *info_.insert(&o, inf);
}

// A section's or an object's condition: its formula field's text, or the
// printing row's field, equal to the value (or, negated, another).
template <class T> bool Paginator::hiddenBy(const T& t)
{
    QString text;
    if (!t.suppressIfField.isEmpty()) {
        text = NullToText(fieldValue(resolve(t.suppressIfField)));
    } else if (!t.suppressIfFormula.isEmpty()) {
        const FormulaField* f = r_.findFormula(t.suppressIfFormula);
        if (!f)
            return false;
        text = f->text;
    } else {
        return false;
    }
    return (text.trimmed() == t.suppressIfValue) != t.suppressIfNot;
}

QString Paginator::objectText(const ReportObject& o, const ObjInfo& inf, const Scope& scope)
{
    switch (o.kind) {
    case ObjectKind::Text: return o.text;
    case ObjectKind::Formula: return r_.formulaText(o.formula);
    case ObjectKind::Field:
        if (o.summary != Summary::None)
            return formatReportValue(summarize(o, inf.ref, scope), o);
        return formatReportValue(fieldValue(inf.ref), o);
    case ObjectKind::Special:
        if (o.special == Special::PrintDate)
            return Dates::formatDdMmmYyyy(QDate::currentDate());
        if (o.special == Special::RecordNumber)
            return rowNumber_ >= 0 ? QString::number(rowNumber_ + 1) : QString();
        return {};
    default: return {};
    }
}

Band Paginator::layOutSection(const ReportSection& s, const Scope& scope)
{
    Band b;
    if (hidden(s))
        return b;
    b.height = s.height;
    struct Grower {
        int object; // which object grew
        int bottom; // its bottom before it grew
        int growth;
    };
    std::vector<Grower> growers;
    std::vector<std::pair<int, int>> origin; // per item: its object and how much that grew
    std::vector<std::pair<int, int>> breaks; // where a subreport's rows may break: its object and the place
    origin.reserve(s.objects.size());
    int index = -1;
    for (const auto& op : s.objects) {
        ++index;
        const ReportObject& o = *op;
        if (hidden(o))
            continue;
        const ObjInfo& inf = info(o);
        DrawItem item;
        item.rect = QRectF(o.left, o.top, o.width, o.height);
        int growth = 0;
        switch (o.kind) {
        case ObjectKind::Text:
        case ObjectKind::Field:
        case ObjectKind::Formula:
        case ObjectKind::Special:
            item.font = inf.font;
            item.flags = inf.flags;
            item.rect = textRect(o);
            if (o.kind == ObjectKind::Special &&
                (o.special == Special::PageNumber || o.special == Special::TotalPages || o.special == Special::PageNofM)) {
                item.type = DrawItem::PageText; // its text is known once the pages are counted
                item.special = o.special;
                item.offset = inf.offset;
            } else {
                item.type = DrawItem::Text;
                item.text = objectText(o, inf, scope);
                const TextFit fit = fitText(res_, o, item.rect.width(), inf.font, inf.flags, item.text);
                item.font = fit.font;
                item.flags = fit.flags;
                growth = fit.growth;
            }
            break;
        case ObjectKind::Line:
        case ObjectKind::Box:
            item.type = o.kind == ObjectKind::Line ? DrawItem::Line : DrawItem::Box;
            item.pen = o.penWidth;
            break;
        case ObjectKind::Picture:
            item.type = DrawItem::Picture;
            item.font = inf.image;
            break;
        case ObjectKind::Subreport: {
            Paginator sub(*o.subreport, res_, false);
            Band sb = sub.runContinuous();
            growth = std::max(0, sb.height - o.height);
            for (auto& it : sb.items) {
                it.rect.translate(o.left, o.top);
                b.items.push_back(std::move(it));
                origin.push_back({index, growth});
            }
            // Its rows may go on over a page: the section may break between them and after the last.
            sb.breaks.push_back(sb.height);
            for (int br : sb.breaks)
                breaks.push_back({index, o.top + br});
            if (growth > 0)
                growers.push_back({index, o.top + o.height, growth});
            continue;
        }
        }
        if (growth > 0) {
            growers.push_back({index, o.top + o.height, growth});
            item.rect.setHeight(item.rect.height() + growth);
        }
        b.items.push_back(std::move(item));
        origin.push_back({index, growth});
    }
    // Placed by its object's top: the rows of a subreport beside a grown
    // object stand below that object's bottom but do not move with it.
    auto shiftOf = [&](int object) {
        const int top = s.objects[size_t(object)]->top;
        int shift = 0;
        for (const Grower& g : growers)
            if (g.object != object && top >= g.bottom)
                shift = std::max(shift, g.growth);
        return shift;
    };
    if (!growers.empty()) {
        // What stands below a grown object moves down with it; the section grows by the most.
        int extra = 0;
        for (const Grower& g : growers)
            extra = std::max(extra, g.growth);
        for (size_t i = 0; i < b.items.size(); ++i) {
            const int shift = shiftOf(origin[i].first);
            b.items[i].rect.translate(0, shift);
            extra = std::max(extra, shift + origin[i].second);
        }
        b.height += extra;
    }
    for (const auto& [object, y] : breaks) {
        const int at = y + shiftOf(object);
        if (at > 0 && at < b.height)
            b.breaks.push_back(at);
    }
    std::sort(b.breaks.begin(), b.breaks.end());
    b.breaks.erase(std::unique(b.breaks.begin(), b.breaks.end()), b.breaks.end());
    return b;
}

void Paginator::layOutSections(const std::vector<const ReportSection*>& list, const Scope& scope, std::vector<Band>& out)
{
    for (const ReportSection* s : list) {
        Band b = layOutSection(*s, scope);
        if (b.height > 0 || !b.items.empty())
            out.push_back(std::move(b));
    }
}

void Paginator::place(Band&& b, bool body)
{
    if (paged_ && body) {
        if (!b.breaks.empty() && y_ + b.height > bodyBottom_)
            placeOverPages(b);
        if (pageHasBody_ && y_ + b.height > bodyBottom_)
            newPage();
        placeOnPage(std::move(b));
        return;
    }
    if (!paged_) {
        // In a subreport's flow: the page may break between its bands and inside them where they allow.
        if (y_ > 0)
            flow_.breaks.push_back(y_);
        for (int br : b.breaks)
            flow_.breaks.push_back(y_ + br);
    }
    placeOnPage(std::move(b), body);
}

void Paginator::placeOnPage(Band&& b, bool body)
{
    std::vector<DrawItem>& dest = paged_ ? page_.items : flow_.items;
    for (auto& it : b.items) {
        it.rect.translate(originX_, y_);
        dest.push_back(std::move(it));
    }
    y_ += b.height;
    if (body)
        pageHasBody_ = true;
}

// A band taller than the room left (a subreport's rows) goes on over pages,
// cut at the lowest of its breaks that fits where no text, picture or
// slanting line stands across (upright lines and boxes across a cut are cut
// in two); what is left of it stays in `b`, from its new top, for the page
// it ends on. The band is cut in place: its items keep where they stand in
// it and are looked at only from the page where they begin, so that a band
// of thousands of pages is laid out in a time that grows with its rows, not
// with their square.
void Paginator::placeOverPages(Band& b)
{
    const size_t n = b.items.size();
    auto top = [&](size_t i) { return b.items[i].rect.normalized().top(); };
    // The items by where they begin; those begun above the place looked at
    // last, and not yet placed whole (a line across pages stays among them).
    std::vector<size_t> byTop(n);
    for (size_t i = 0; i < n; ++i)
        byTop[i] = i;
    std::stable_sort(byTop.begin(), byTop.end(), [&](size_t x, size_t y) { return top(x) < top(y); });
    size_t next = 0;
    std::vector<size_t> begun;
    std::vector<char> placed(n, 0);
    int off = 0; // how much of the band's top has gone onto pages
    auto beginTo = [&](double y) {
        while (next < n && top(byTop[next]) <= y + 0.5)
            begun.push_back(byTop[next++]);
    };
    auto canCut = [&](int at) {
        const double y = at;
        beginTo(y);
        for (size_t i : begun) {
            const DrawItem& it = b.items[i];
            if (it.type == DrawItem::Box || (it.type == DrawItem::Line && (it.rect.width() == 0 || it.rect.height() == 0)))
                continue;
            const QRectF r = it.rect.normalized();
            if (r.top() < y - 0.5 && r.bottom() > y + 0.5)
                return false;
        }
        return true;
    };
    // The breaks below what has gone.
    auto firstBreak = [&] { return std::upper_bound(b.breaks.begin(), b.breaks.end(), off); };
    while (firstBreak() != b.breaks.end() && y_ + (b.height - off) > bodyBottom_) {
        // The lowest place that fits and can be cut, sought from the bottom.
        int cut = 0;
        const auto from = firstBreak();
        for (auto br = std::upper_bound(from, b.breaks.end(), off + bodyBottom_ - y_); br != from;) {
            --br;
            if (canCut(*br)) {
                cut = *br - off;
                break;
            }
        }
        if (cut == 0 && pageHasBody_) {
            newPage();
            continue;
        }
        if (cut == 0) {
            // Not even one row fits an empty page: it stands alone on it.
            for (auto br = from; br != b.breaks.end() && cut == 0; ++br)
                if (canCut(*br))
                    cut = *br - off;
            if (cut == 0)
                break;
        }
        // What stands above the cut goes onto this page in the band's order;
        // a line or box across it is cut in two, its part below staying.
        const double y = off + cut;
        beginTo(y);
        std::sort(begun.begin(), begun.end());
        std::vector<size_t> staying;
        for (size_t i : begun) {
            DrawItem& it = b.items[i];
            const QRectF r = it.rect.normalized();
            if (r.bottom() <= y + 0.5 && (r.top() < y - 0.5 || r.height() < 1)) {
                it.rect.translate(originX_, y_ - off);
                page_.items.push_back(std::move(it));
                placed[i] = 1;
            } else if (r.top() >= y - 0.5) {
                staying.push_back(i);
            } else {
                DrawItem above = it;
                above.rect = QRectF(QPointF(r.left(), r.top()), QPointF(r.right(), y)).translated(originX_, y_ - off);
                page_.items.push_back(std::move(above));
                it.rect = QRectF(QPointF(r.left(), y), QPointF(r.right(), r.bottom()));
                staying.push_back(i);
            }
        }
        begun = std::move(staying);
        y_ += cut;
        pageHasBody_ = true;
        off += cut;
        newPage();
    }
    // What is left, from the band's new top.
    Band rest;
    rest.height = b.height - off;
    rest.items.reserve(n - size_t(std::count(placed.begin(), placed.end(), 1)));
    for (size_t i = 0; i < n; ++i)
        if (!placed[i]) {
            b.items[i].rect.translate(0, -off);
            rest.items.push_back(std::move(b.items[i]));
        }
    for (auto br = firstBreak(); br != b.breaks.end(); ++br)
        rest.breaks.push_back(*br - off);
    b = std::move(rest);
}

void Paginator::placeAll(std::vector<Band>& bands)
{
    for (auto& b : bands)
        place(std::move(b));
    bands.clear();
}

void Paginator::emitPageHeader()
{
    std::vector<Band> bands;
    layOutSections(ph_, {Scope::AllAhead}, bands);
    for (auto& b : bands)
        place(std::move(b), false);
}

void Paginator::finishPage()
{
    std::vector<Band> bands;
    layOutSections(pf_, {Scope::AllAhead}, bands);
    int total = 0;
    for (const auto& b : bands)
        total += b.height;
    if (r_.isRollPaper()) {
        // Roll paper is cut where the printing ends: the footer follows the
        // last printed section and the page ends below it.
        page_.height = std::min(r_.pageHeight(), y_ + total + r_.BottomMargin);
    } else {
        y_ = r_.pageHeight() - r_.BottomMargin - total;
    }
    for (auto& b : bands)
        place(std::move(b), false);
    ready_.push_back(std::move(page_));
    page_ = {};
    pageOpen_ = false;
}

void Paginator::newPage()
{
    if (pageOpen_)
        finishPage();
    pageOpen_ = true;
    ++pagesStarted_;
    y_ = r_.TopMargin;
    pageHasBody_ = false;
    if (headerOnNewPages_)
        emitPageHeader();
}

void Paginator::keysOf(const std::vector<QVariant>& row, std::vector<QVariant>& keys)
{
    const auto* was = row_;
    row_ = &row;
    keys.resize(groupRefs_.size());
    for (size_t k = 0; k < groupRefs_.size(); ++k)
        keys[k] = fieldValue(groupRefs_[k]);
    row_ = was;
}

// The outermost group level whose value differs between two rows' keys; the
// number of levels when none does.
int Paginator::changedLevel(const std::vector<QVariant>& before, const std::vector<QVariant>& now) const
{
    for (size_t k = 0; k < now.size(); ++k)
        if (!Recordset::valuesEqual(before[k], now[k], Qt::CaseSensitive))
            return int(k);
    return int(now.size());
}

bool Paginator::fetchRow()
{
    if (!cursor_ || !cursor_->next())
        return false;
    std::swap(previous_, current_);
    std::swap(previousKeys_, currentKeys_);
    current_ = cursor_->row();
    keysOf(current_, currentKeys_);
    ++rowsSeen_;
    return true;
}

// Sums that print before their rows (report and page headers, page footers,
// group headers) come from one pass over the rows ahead of the layout.
void Paginator::lookAhead()
{
    const int levels = int(groupRefs_.size());
    groupAhead_.assign(size_t(levels), {});
    auto cursor = detailData_->open();
    std::vector<QVariant> row, keys, lastKeys;
    bool first = true;
    while (cursor->next()) {
        row = cursor->row();
        keysOf(row, keys);
        const int changed = first ? 0 : changedLevel(lastKeys, keys);
        for (int k = changed; k < levels; ++k)
            groupAhead_[size_t(k)].emplace_back();
        for (int c : std::as_const(tallied_)) {
            const QVariant& v = row[size_t(c)];
            allAhead_[c].add(v);
            for (int k = 0; k < levels; ++k)
                groupAhead_[size_t(k)].back()[c].add(v);
        }
        std::swap(lastKeys, keys);
        first = false;
    }
}

void Paginator::start()
{
    if (detailData_) {
        if (needAhead_)
            lookAhead();
        cursor_ = detailData_->open();
    }
    haveRow_ = fetchRow();
    useRow(haveRow_ ? &current_ : nullptr, haveRow_ ? 0 : -1);
    if (paged_) {
        int footer = 0;
        for (const ReportSection* s : pf_)
            if (!hidden(*s))
                footer += s->height;
        bodyBottom_ = r_.pageHeight() - r_.BottomMargin - footer;
        pageOpen_ = true;
        pagesStarted_ = 1;
        y_ = r_.TopMargin;
        headerOnNewPages_ = true;
    }
    std::vector<Band> bands;
    layOutSections(rh_, {Scope::AllAhead}, bands);
    placeAll(bands);
    // The first page's header follows the report header.
    if (paged_ && pagesStarted_ == 1)
        emitPageHeader();
}

void Paginator::flowRow()
{
    const int levels = int(groupRefs_.size());
    const qint64 i = rowsSeen_ - 1;
    std::vector<Band>& bands = scratch_;
    int changed = levels;
    if (i == 0) {
        changed = 0;
    } else {
        changed = changedLevel(previousKeys_, currentKeys_);
        useRow(&previous_, i - 1);
        for (int k = levels - 1; k >= changed; --k) {
            layOutSections(gf_[size_t(k)], {Scope::GroupSoFar, k}, bands);
            placeAll(bands);
        }
    }
    useRow(&current_, i);
    for (int k = changed; k < levels; ++k) {
        group_[size_t(k)].clear();
        ++occurrence_[size_t(k)];
    }
    for (int c : std::as_const(tallied_)) {
        const QVariant& v = current_[size_t(c)];
        all_[c].add(v);
        for (int k = 0; k < levels; ++k)
            group_[size_t(k)][c].add(v);
    }
    if (changed < levels) {
        // Group headers start a page together with their first row, never alone at its foot.
        for (int k = changed; k < levels; ++k)
            layOutSections(gh_[size_t(k)], {Scope::GroupAhead, k}, bands);
        const size_t headers = bands.size();
        layOutSections(det_, {Scope::Row}, bands);
        int need = 0;
        for (const auto& b : bands)
            need += b.height;
        if (paged_ && headers > 0 && pageHasBody_ && y_ + need > bodyBottom_)
            newPage();
    } else {
        layOutSections(det_, {Scope::Row}, bands);
    }
    placeAll(bands);
}

void Paginator::finish()
{
    std::vector<Band> bands;
    if (rowsSeen_ > 0) {
        useRow(&current_, rowsSeen_ - 1);
        for (int k = int(groupRefs_.size()) - 1; k >= 0; --k) {
            layOutSections(gf_[size_t(k)], {Scope::GroupSoFar, k}, bands);
            placeAll(bands);
        }
    }
    useRow(rowsSeen_ > 0 ? &current_ : nullptr, rowsSeen_ - 1);
    footers_.clear();
    bool streamed = false;
    for (const ReportSection* s : rf_) {
        Footer f;
        if ((f.rows = streamedRows(*s, f))) {
            streamed = true;
        } else {
            f.band = layOutSection(*s, {Scope::AllSoFar});
            if (f.band.height == 0 && f.band.items.empty())
                continue;
        }
        footers_.push_back(std::move(f));
    }
    if (streamed) {
        // Taller than a page, the footers are not kept together: they go
        // on from where the rows ended, one page at a time.
        stage_ = Stage::Footers;
        return;
    }
    for (Footer& f : footers_)
        bands.push_back(std::move(f.band));
    footers_.clear();
    keepTogether(bands);
    placeAll(bands);
    endReport();
}

void Paginator::endReport()
{
    cursor_.reset();
    if (paged_)
        finishPage();
    stage_ = Stage::Done;
}

std::unique_ptr<Paginator> Paginator::streamedRows(const ReportSection& s, Footer& f)
{
    if (!paged_ || hidden(s))
        return nullptr;
    const ReportObject* only = nullptr;
    for (const auto& op : s.objects) {
        if (hidden(*op))
            continue;
        if (only)
            return nullptr;
        only = op.get();
    }
    if (!only || only->kind != ObjectKind::Subreport || !only->subreport || only->top != 0 || only->height > s.height)
        return nullptr;
    auto sub = std::make_unique<Paginator>(*only->subreport, res_, false);
    // One that ends within a page is laid out whole, as every other footer.
    while (sub->stage_ != Stage::Done && sub->y_ <= bodyBottom_ - r_.TopMargin)
        sub->advance();
    if (sub->stage_ == Stage::Done)
        return nullptr;
    f.left = only->left;
    f.below = s.height - only->height;
    return sub;
}

// The streamed subreport's next rows as a band: at least one of its bands,
// and on to a place where nothing it drew stands across, so that where one
// stretch ends the page may break as it may between its rows.
Band Paginator::takeRows(Footer& f)
{
    Paginator& sub = *f.rows;
    auto clean = [&] {
        for (const DrawItem& it : sub.flow_.items)
            if (it.rect.normalized().bottom() > sub.y_ + 0.5)
                return false;
        return true;
    };
    while (sub.stage_ != Stage::Done && (sub.y_ == f.taken || !clean()))
        sub.advance();
    Band b;
    b.height = sub.y_ - f.taken;
    b.items.reserve(sub.flow_.items.size());
    for (DrawItem& it : sub.flow_.items) {
        it.rect.translate(f.left, -f.taken);
        b.items.push_back(std::move(it));
    }
    for (int br : sub.flow_.breaks)
        if (br > f.taken && br < sub.y_)
            b.breaks.push_back(br - f.taken);
    sub.flow_.items.clear();
    sub.flow_.breaks.clear();
    f.taken = sub.y_;
    return b;
}

bool Paginator::placeFooter()
{
    while (!footers_.empty()) {
        Footer& f = footers_.front();
        if (!f.rows) {
            Band b = std::move(f.band);
            footers_.pop_front();
            place(std::move(b));
            return true;
        }
        if (f.rows->stage_ != Stage::Done || !f.rows->flow_.items.empty() || f.rows->y_ > f.taken) {
            Band rows = takeRows(f);
            if (rows.height == 0 && rows.items.empty())
                continue;
            place(std::move(rows));
            return true;
        }
        // The section's own height below its subreport, after its rows.
        Band blank;
        blank.height = f.below;
        footers_.pop_front();
        if (blank.height > 0) {
            place(std::move(blank));
            return true;
        }
    }
    return false;
}

// The report footer (a bill's totals, its amount in words and its
// signatures) is read as one: when the room left on the page cannot hold it
// and a page of its own can, it starts the next page.
void Paginator::keepTogether(const std::vector<Band>& bands)
{
    if (!paged_ || !pageHasBody_)
        return;
    int need = 0;
    for (const Band& b : bands)
        need += b.height;
    if (y_ + need <= bodyBottom_)
        return;
    std::vector<Band> header;
    layOutSections(ph_, {Scope::AllAhead}, header);
    int room = bodyBottom_ - r_.TopMargin;
    for (const Band& b : header)
        room -= b.height;
    if (need <= room)
        newPage();
}

void Paginator::advance()
{
    switch (stage_) {
    case Stage::Start:
        start();
        stage_ = Stage::Rows;
        break;
    case Stage::Rows:
        if (!haveRow_) {
            stage_ = Stage::Finish;
            break;
        }
        flowRow();
        haveRow_ = fetchRow();
        break;
    case Stage::Finish:
        finish();
        break;
    case Stage::Footers:
        if (!placeFooter())
            endReport();
        break;
    case Stage::Done: break;
    }
}

bool Paginator::nextPage(ReportPage& out)
{
    while (ready_.empty() && stage_ != Stage::Done)
        advance();
    if (ready_.empty())
        return false;
    out = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

Band Paginator::runContinuous()
{
    while (stage_ != Stage::Done)
        advance();
    flow_.height = y_;
    return std::move(flow_);
}

bool needsTotal(const Report& r)
{
    for (int i = 0; i < r.sectionCount(); ++i)
        for (const auto& o : r.sectionAt(i).objects) {
            if (o->kind == ObjectKind::Special && (o->special == Special::TotalPages || o->special == Special::PageNofM))
                return true;
            if (o->kind == ObjectKind::Subreport && o->subreport && needsTotal(*o->subreport))
                return true;
        }
    return false;
}

} // namespace

QString formatReportValue(const QVariant& v, const ReportObject& o)
{
    if (v.isNull() || !v.isValid())
        return {};
    const QString& f = o.format;
    if (f == QLatin1String("amount"))
        return FormatAmountText(v);
    if (f == QLatin1String("drcr"))
        return FormatDrCr(NullToCurrency(v));
    const bool money = isCurrency(v);
    const bool number = money || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                        v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Float;
    if (f == QLatin1String("money") && number)
        return money ? v.value<Currency>().toString2() : Currency::fromDouble(v.toDouble()).toString2();
    if (f == QLatin1String("number") && number) {
        if (money)
            return currencyFixed(v.value<Currency>(), o.decimals);
        return QString::number(v.toDouble(), 'f', std::clamp(o.decimals, 0, 10));
    }
    switch (v.typeId()) {
    case QMetaType::QDate: return dateText(v.toDate(), o.dateFormat);
    case QMetaType::QDateTime: return dateText(v.toDateTime().date(), o.dateFormat);
    case QMetaType::Double:
    case QMetaType::Float: return QLocale::c().toString(v.toDouble(), 'g', 15);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: break;
    }
    if (money)
        return v.value<Currency>().toString2();
    return v.toString();
}

struct ReportPageStream::Impl {
    explicit Impl(const Report& r) : paginator(r, res, true) {}
    Resources res;
    Paginator paginator;
    ReportPage page;
    int done = 0;
};

ReportPageStream::ReportPageStream(const Report& report) : d_(std::make_unique<Impl>(report)) {}
ReportPageStream::~ReportPageStream() = default;

bool ReportPageStream::next()
{
    if (!d_->paginator.nextPage(d_->page))
        return false;
    ++d_->done;
    return true;
}

const ReportPage& ReportPageStream::page() const { return d_->page; }
ReportPage ReportPageStream::takePage() { return std::move(d_->page); }
int ReportPageStream::pagesDone() const { return d_->done; }
const std::vector<QFont>& ReportPageStream::fonts() const { return d_->res.fonts; }
const std::vector<QImage>& ReportPageStream::images() const { return d_->res.images; }

bool reportNeedsPageTotal(const Report& report) { return needsTotal(report); }

int countReportPages(const Report& report)
{
    ReportPageStream pages(report);
    while (pages.next()) {
    }
    return pages.pagesDone();
}

ReportLayout layOutReport(const Report& report)
{
    ReportLayout layout;
    ReportPageStream pages(report);
    while (pages.next())
        layout.pages.push_back(pages.takePage());
    layout.fonts = pages.fonts();
    layout.images = pages.images();
    return layout;
}

void paintReportPage(QPainter& painter, const ReportLayout& layout, int pageIndex)
{
    paintReportPage(painter, layout.pages[size_t(pageIndex)], layout.fonts, layout.images, pageIndex,
                    int(layout.pages.size()));
}

void paintReportPage(QPainter& painter, const ReportPage& page, const std::vector<QFont>& fonts,
                     const std::vector<QImage>& images, int pageIndex, int total)
{
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    int font = -1;
    for (const DrawItem& it : page.items) {
        switch (it.type) {
        case DrawItem::Text:
        case DrawItem::PageText: {
            if (it.font != font) {
                painter.setFont(fonts[size_t(it.font)]);
                font = it.font;
            }
            if (it.type == DrawItem::Text) {
                if (!it.text.isEmpty())
                    drawItemText(painter, it.rect, it.flags, it.text);
                break;
            }
            QString text;
            if (it.special == Special::PageNumber)
                text = QString::number(qint64(pageIndex) + 1 + it.offset);
            else if (it.special == Special::TotalPages)
                text = QString::number(qint64(total) + it.offset);
            else
                text = QStringLiteral("Page %1 of %2").arg(qint64(pageIndex) + 1 + it.offset).arg(qint64(total) + it.offset);
            drawItemText(painter, it.rect, it.flags, text);
            break;
        }
        case DrawItem::Line:
            painter.setPen(QPen(Qt::black, it.pen));
            painter.drawLine(it.rect.topLeft(), it.rect.bottomRight());
            painter.setPen(QPen(Qt::black, 0));
            break;
        case DrawItem::Box:
            painter.setPen(QPen(Qt::black, it.pen));
            painter.drawRect(it.rect);
            painter.setPen(QPen(Qt::black, 0));
            break;
        case DrawItem::Picture: {
            const QImage& img = images[size_t(it.font)];
            QSizeF s = img.size();
            s.scale(it.rect.size(), Qt::KeepAspectRatio);
            const QRectF target(it.rect.left() + (it.rect.width() - s.width()) / 2,
                                it.rect.top() + (it.rect.height() - s.height()) / 2, s.width(), s.height());
            painter.drawImage(target, img);
            break;
        }
        }
    }
}

} // namespace korvana
