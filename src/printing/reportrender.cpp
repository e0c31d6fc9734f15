#include "reportrender.h"

#include "core/converters.h"
#include "core/dates.h"
#include "platform/currency.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <cmath>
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
};

// The fonts and images of one layout, shared by a report and its subreports.
struct Resources {
    ReportLayout& layout;
    QHash<QString, int> fontIndex;
    std::vector<std::unique_ptr<QFontMetricsF>> metrics;
    QHash<QString, int> imageIndex;
    std::vector<QImage> images;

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
        layout.fonts.push_back(q);
        metrics.push_back(std::make_unique<QFontMetricsF>(q));
        const int idx = int(layout.fonts.size()) - 1;
        fontIndex.insert(key, idx);
        return idx;
    }
};

class Paginator {
public:
    Paginator(const Report& r, Resources& res, bool paged) : r_(r), res_(res), paged_(paged) { prepare(); }

    void run();
    Band runContinuous();

private:
    struct ObjInfo {
        int font = -1;
        int flags = 0;
        FieldRef ref;
        int offset = 0;
        int image = -1;
    };

    void prepare();
    FieldRef resolve(const QString& field);
    QVariant fieldValue(const FieldRef& ref, int row, int depth = 0);
    QVariant summarize(const ReportObject& o, const FieldRef& ref, int begin, int end);
    const ObjInfo& info(const ReportObject& o);
    bool hiddenBy(const QString& formula, const QString& value) const;
    bool hidden(const ReportSection& s) const { return s.suppress || hiddenBy(s.suppressIfFormula, s.suppressIfValue); }
    bool hidden(const ReportObject& o) const { return o.suppress || hiddenBy(o.suppressIfFormula, o.suppressIfValue); }
    QString objectText(const ReportObject& o, const ObjInfo& inf, int begin, int end);
    Band layOutSection(const ReportSection& s, int begin, int end);
    void layOutSections(const std::vector<const ReportSection*>& list, int begin, int end, std::vector<Band>& out);

    void place(Band&& b, bool body = true);
    void placeAll(std::vector<Band>& bands);
    void newPage();
    void finishPage();
    void emitPageHeader();
    void flowRows();
    int groupEnd(int level, int start) const;

    const Report& r_;
    Resources& res_;
    bool paged_;

    int detail_ = -1;
    const ReportRows* rows_ = nullptr;
    int rowCount_ = 0;
    std::vector<std::vector<QVariant>> keys_; // [level][row]
    std::vector<std::pair<int, int>> groupRange_;
    int cur_ = -1;

    std::vector<const ReportSection*> rh_, ph_, det_, pf_, rf_;
    std::vector<std::vector<const ReportSection*>> gh_, gf_;

    int originX_ = 0;
    int y_ = 0;
    int bodyBottom_ = 0;
    bool pageHasBody_ = false;
    bool headerOnNewPages_ = false;
    Band flow_;

    QHash<QString, FieldRef> refs_;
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

    if (r_.tableCount() > 0) {
        const QString name = r_.detailTable();
        detail_ = 0;
        if (!name.isEmpty())
            for (int t = 0; t < r_.tableCount(); ++t)
                if (r_.tableAt(t).name.compare(name, Qt::CaseInsensitive) == 0)
                    detail_ = t;
        rows_ = r_.tableAt(detail_).data.get();
        rowCount_ = rows_ ? int(rows_->rows.size()) : 0;
    }
    keys_.resize(size_t(groups));
    groupRange_.assign(size_t(groups), {0, 0});
    for (int g = 0; g < groups; ++g) {
        const FieldRef ref = resolve(r_.groups()[size_t(g)].field);
        auto& k = keys_[size_t(g)];
        k.reserve(size_t(rowCount_));
        for (int i = 0; i < rowCount_; ++i)
            k.push_back(fieldValue(ref, i));
    }
    originX_ = paged_ ? r_.LeftMargin : 0;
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
    const ReportRows* data = r_.tableAt(ref.table).data.get();
    if (data) {
        ref.column = data->columnIndex(column);
        if (ref.column < 0)
            throw ReportError(QStringLiteral("field \"%1\" is not among the columns of table \"%2\"")
                                  .arg(column, r_.tableAt(ref.table).name));
    }
    refs_.insert(field, ref);
    return ref;
}

QVariant Paginator::fieldValue(const FieldRef& ref, int row, int depth)
{
    if (ref.table < 0 || ref.column < 0)
        return {};
    const ReportTable& t = r_.tableAt(ref.table);
    const ReportRows* data = t.data.get();
    if (!data || data->rows.empty())
        return {};
    if (ref.table == detail_)
        return row >= 0 && row < int(data->rows.size()) ? data->rows[size_t(row)][size_t(ref.column)] : QVariant();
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
        const QVariant key = fieldValue(resolve(t.linkTo), row, depth + 1);
        if (key.isNull())
            return {};
        at = index->value(NullToText(key), -1);
        if (at < 0)
            return {};
    }
    return data->rows[size_t(at)][size_t(ref.column)];
}

QVariant Paginator::summarize(const ReportObject& o, const FieldRef& ref, int begin, int end)
{
    const ReportRows* data = ref.table >= 0 ? r_.tableAt(ref.table).data.get() : nullptr;
    if (!data || ref.column < 0)
        return o.summary == Summary::Count ? QVariant(0) : QVariant();
    if (ref.table != detail_) {
        begin = 0;
        end = int(data->rows.size());
    }
    int count = 0;
    bool money = false;
    Currency exact;
    double plain = 0;
    for (int i = begin; i < end; ++i) {
        const QVariant& v = data->rows[size_t(i)][size_t(ref.column)];
        if (v.isNull())
            continue;
        ++count;
        if (o.summary != Summary::Sum)
            continue;
        if (isCurrency(v)) {
            money = true;
            exact += v.value<Currency>();
        } else {
            plain += v.toDouble();
        }
    }
    if (o.summary == Summary::Count)
        return count;
    if (money)
        return QVariant::fromValue(plain != 0 ? exact + Currency::fromDouble(plain) : exact);
    return plain;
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

bool Paginator::hiddenBy(const QString& formula, const QString& value) const
{
    if (formula.isEmpty())
        return false;
    const FormulaField* f = r_.findFormula(formula);
    return f && f->text.trimmed() == value;
}

QString Paginator::objectText(const ReportObject& o, const ObjInfo& inf, int begin, int end)
{
    switch (o.kind) {
    case ObjectKind::Text: return o.text;
    case ObjectKind::Formula: return r_.formulaText(o.formula);
    case ObjectKind::Field:
        if (o.summary != Summary::None)
            return formatReportValue(summarize(o, inf.ref, begin, end), o);
        return formatReportValue(fieldValue(inf.ref, cur_), o);
    case ObjectKind::Special:
        if (o.special == Special::PrintDate)
            return Dates::formatDdMmmYyyy(QDate::currentDate());
        if (o.special == Special::RecordNumber)
            return cur_ >= 0 ? QString::number(cur_ + 1) : QString();
        return {};
    default: return {};
    }
}

Band Paginator::layOutSection(const ReportSection& s, int begin, int end)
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
            if (o.kind == ObjectKind::Special &&
                (o.special == Special::PageNumber || o.special == Special::TotalPages || o.special == Special::PageNofM)) {
                item.type = DrawItem::PageText; // its text is known once the pages are counted
                item.special = o.special;
                item.offset = inf.offset;
            } else {
                item.type = DrawItem::Text;
                item.text = objectText(o, inf, begin, end);
                if (o.canGrow && !item.text.isEmpty()) {
                    const QRectF need = res_.metrics[size_t(inf.font)]->boundingRect(
                        QRectF(0, 0, o.width, 1e7), inf.flags | Qt::TextWordWrap, item.text);
                    growth = std::max(0, int(std::ceil(need.height())) - o.height);
                }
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
    if (!growers.empty()) {
        // What stands below a grown object moves down with it; the section grows by the most.
        int extra = 0;
        for (const Grower& g : growers)
            extra = std::max(extra, g.growth);
        for (size_t i = 0; i < b.items.size(); ++i) {
            DrawItem& it = b.items[i];
            // Placed by its object's top: the rows of a subreport beside a grown
            // object stand below that object's bottom but do not move with it.
            const int top = s.objects[size_t(origin[i].first)]->top;
            int shift = 0;
            for (const Grower& g : growers)
                if (g.object != origin[i].first && top >= g.bottom)
                    shift = std::max(shift, g.growth);
            it.rect.translate(0, shift);
            extra = std::max(extra, shift + origin[i].second);
        }
        b.height += extra;
    }
    return b;
}

void Paginator::layOutSections(const std::vector<const ReportSection*>& list, int begin, int end, std::vector<Band>& out)
{
    for (const ReportSection* s : list) {
        Band b = layOutSection(*s, begin, end);
        if (b.height > 0 || !b.items.empty())
            out.push_back(std::move(b));
    }
}

void Paginator::place(Band&& b, bool body)
{
    if (paged_ && body && pageHasBody_ && y_ + b.height > bodyBottom_)
        newPage();
    std::vector<DrawItem>& dest = paged_ ? res_.layout.pages.back().items : flow_.items;
    for (auto& it : b.items) {
        it.rect.translate(originX_, y_);
        dest.push_back(std::move(it));
    }
    y_ += b.height;
    if (body)
        pageHasBody_ = true;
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
    layOutSections(ph_, 0, rowCount_, bands);
    for (auto& b : bands)
        place(std::move(b), false);
}

void Paginator::finishPage()
{
    std::vector<Band> bands;
    layOutSections(pf_, 0, rowCount_, bands);
    int total = 0;
    for (const auto& b : bands)
        total += b.height;
    if (r_.isRollPaper()) {
        // Roll paper is cut where the printing ends: the footer follows the
        // last printed section and the page ends below it.
        res_.layout.pages.back().height = std::min(r_.pageHeight(), y_ + total + r_.BottomMargin);
    } else {
        y_ = r_.pageHeight() - r_.BottomMargin - total;
    }
    for (auto& b : bands)
        place(std::move(b), false);
}

void Paginator::newPage()
{
    if (!res_.layout.pages.empty())
        finishPage();
    res_.layout.pages.emplace_back();
    y_ = r_.TopMargin;
    pageHasBody_ = false;
    if (headerOnNewPages_)
        emitPageHeader();
}

int Paginator::groupEnd(int level, int start) const
{
    int j = start + 1;
    for (; j < rowCount_; ++j)
        for (int m = 0; m <= level; ++m)
            if (!Recordset::valuesEqual(keys_[size_t(m)][size_t(j)], keys_[size_t(m)][size_t(start)], Qt::CaseSensitive))
                return j;
    return j;
}

void Paginator::flowRows()
{
    const int levels = int(keys_.size());
    std::vector<Band>& bands = scratch_;
    for (int i = 0; i < rowCount_; ++i) {
        int changed = levels;
        if (i == 0) {
            changed = 0;
        } else {
            for (int k = 0; k < levels; ++k)
                if (!Recordset::valuesEqual(keys_[size_t(k)][size_t(i - 1)], keys_[size_t(k)][size_t(i)], Qt::CaseSensitive)) {
                    changed = k;
                    break;
                }
            cur_ = i - 1;
            for (int k = levels - 1; k >= changed; --k) {
                layOutSections(gf_[size_t(k)], groupRange_[size_t(k)].first, groupRange_[size_t(k)].second, bands);
                placeAll(bands);
            }
        }
        cur_ = i;
        if (changed < levels) {
            // Group headers start a page together with their first row, never alone at its foot.
            for (int k = changed; k < levels; ++k) {
                groupRange_[size_t(k)] = {i, groupEnd(k, i)};
                layOutSections(gh_[size_t(k)], groupRange_[size_t(k)].first, groupRange_[size_t(k)].second, bands);
            }
            const size_t headers = bands.size();
            layOutSections(det_, i, i + 1, bands);
            int need = 0;
            for (const auto& b : bands)
                need += b.height;
            if (paged_ && headers > 0 && pageHasBody_ && y_ + need > bodyBottom_)
                newPage();
        } else {
            layOutSections(det_, i, i + 1, bands);
        }
        placeAll(bands);
    }
    if (rowCount_ > 0) {
        cur_ = rowCount_ - 1;
        for (int k = levels - 1; k >= 0; --k) {
            layOutSections(gf_[size_t(k)], groupRange_[size_t(k)].first, groupRange_[size_t(k)].second, bands);
            placeAll(bands);
        }
    }
}

void Paginator::run()
{
    int footer = 0;
    for (const ReportSection* s : pf_)
        if (!hidden(*s))
            footer += s->height;
    bodyBottom_ = r_.pageHeight() - r_.BottomMargin - footer;
    res_.layout.pages.emplace_back();
    y_ = r_.TopMargin;
    headerOnNewPages_ = true;
    cur_ = rowCount_ > 0 ? 0 : -1;
    std::vector<Band> bands;
    layOutSections(rh_, 0, rowCount_, bands);
    placeAll(bands);
    // The first page's header follows the report header.
    if (res_.layout.pages.size() == 1)
        emitPageHeader();
    flowRows();
    cur_ = rowCount_ > 0 ? rowCount_ - 1 : -1;
    layOutSections(rf_, 0, rowCount_, bands);
    placeAll(bands);
    finishPage();
}

Band Paginator::runContinuous()
{
    std::vector<Band> bands;
    cur_ = rowCount_ > 0 ? 0 : -1;
    layOutSections(rh_, 0, rowCount_, bands);
    placeAll(bands);
    flowRows();
    cur_ = rowCount_ > 0 ? rowCount_ - 1 : -1;
    layOutSections(rf_, 0, rowCount_, bands);
    placeAll(bands);
    flow_.height = y_;
    return std::move(flow_);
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

ReportLayout layOutReport(const Report& report)
{
    ReportLayout layout;
    Resources res{layout, {}, {}, {}, {}};
    Paginator p(report, res, true);
    p.run();
    layout.images = std::move(res.images);
    return layout;
}

void paintReportPage(QPainter& painter, const ReportLayout& layout, int pageIndex)
{
    const ReportPage& page = layout.pages[size_t(pageIndex)];
    const int total = int(layout.pages.size());
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    int font = -1;
    for (const DrawItem& it : page.items) {
        switch (it.type) {
        case DrawItem::Text:
        case DrawItem::PageText: {
            if (it.font != font) {
                painter.setFont(layout.fonts[size_t(it.font)]);
                font = it.font;
            }
            if (it.type == DrawItem::Text) {
                if (!it.text.isEmpty())
                    painter.drawText(it.rect, it.flags, it.text);
                break;
            }
            QString text;
            if (it.special == Special::PageNumber)
                text = QString::number(pageIndex + 1 + it.offset);
            else if (it.special == Special::TotalPages)
                text = QString::number(total + it.offset);
            else
                text = QStringLiteral("Page %1 of %2").arg(pageIndex + 1 + it.offset).arg(total + it.offset);
            painter.drawText(it.rect, it.flags, text);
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
            const QImage& img = layout.images[size_t(it.font)];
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
