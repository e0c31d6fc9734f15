// Reading report files: the JSON layout described in README.md beside this file.
#include "report.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace korvana {

// Fills one Report from one JSON object. The parts are read in an order that lets later ones be
// checked against earlier ones, and references between them are checked at the end. Each report, a
// nested subreport included, gets a loader of its own, because names_ must cover just that report.
// The first fault ends the load with a ReportError.
class ReportLoader {
public:
    explicit ReportLoader(QString origin) : origin_(std::move(origin)) {}

    void loadReport(Report& r, const QJsonObject& o, bool topLevel);

private:
    // Never returns, so the code after a failed check may rely on the condition having held. An
    // empty `where` gives the bare message without a leading colon.
    [[noreturn]] void fail(const QString& where, const QString& what) const
    {
        throw ReportError(where.isEmpty() ? what : where + QStringLiteral(": ") + what);
    }
    // Refuses an entry outside `allowed`, so that a misspelt one is reported instead of silently
    // ignored. The comparison is case-sensitive: "Left" is unknown where "left" is allowed. An
    // empty object passes.
    void checkKeys(const QJsonObject& o, std::initializer_list<const char*> allowed, const QString& where) const;
    int twips(const QJsonObject& o, const char* key, const QString& where, int def = 0) const;
    QString text(const QJsonObject& o, const char* key, const QString& where, const QString& def = {}) const;
    bool flag(const QJsonObject& o, const char* key, const QString& where) const;
    // Reads "suppressIf" into an object's or a section's condition.
    template <class T> void readSuppressIf(const QJsonObject& o, const QString& where, T& into) const;
    ReportFont readFont(const QJsonValue& v, const ReportFont& base, const QString& where) const;
    void loadObject(Report& r, ReportSection& s, const QJsonObject& o, const ReportFont& base);
    void validate(Report& r) const;

    QString origin_;
    QSet<QString> names_; // object names, distinct within a report
};

namespace {
const QString kObjectWhere = QStringLiteral("section \"%1\", object \"%2\"");
}

void ReportLoader::checkKeys(const QJsonObject& o, std::initializer_list<const char*> allowed, const QString& where) const
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (const char* a : allowed)
            if (it.key() == QLatin1String(a))
                known = true;
        if (!known)
            fail(where, QStringLiteral("unknown entry \"%1\"").arg(it.key()));
    }
}

// An absent entry gives `def`; a present one must be a number from 0 to 1000000 and is rounded to
// the nearest whole, so 12.5 becomes 13. The range check comes before the conversion, which keeps
// the result well inside an int. Group numbers, pen widths and decimals are read through here too.
int ReportLoader::twips(const QJsonObject& o, const char* key, const QString& where, int def) const
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return def;
    if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 1e6)
        fail(where, QStringLiteral("\"%1\" must be a number of twips").arg(QLatin1String(key)));
    return int(std::lround(v.toDouble()));
}

// Nothing is converted: a number or a JSON null is refused, since null counts as present and only
// a missing entry is undefined. A required text is therefore left at its empty default here and
// checked for emptiness by the caller.
QString ReportLoader::text(const QJsonObject& o, const char* key, const QString& where, const QString& def) const
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return def;
    if (!v.isString())
        fail(where, QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
    return v.toString();
}

// A missing entry reads as false. Where a missing entry has to mean something else, the caller
// must test for its presence first, as readFont does.
bool ReportLoader::flag(const QJsonObject& o, const char* key, const QString& where) const
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return false;
    if (!v.isBool())
        fail(where, QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
    return v.toBool();
}

// Works on objects and sections alike because both have the same four suppressIf members. Without
// the entry they keep their empty defaults, which means no condition. For example {"field":
// "Lines.Kind", "equals": "T"} sets suppressIfField to Lines.Kind and suppressIfValue to T, and
// leaves suppressIfNot false.
template <class T> void ReportLoader::readSuppressIf(const QJsonObject& o, const QString& where, T& into) const
{
    const QJsonValue v = o.value(QLatin1String("suppressIf"));
    if (v.isUndefined())
        return;
    if (!v.isObject())
        fail(where, QStringLiteral("\"suppressIf\" must be an object"));
    const QJsonObject c = v.toObject();
    const QString at = where + QStringLiteral(", suppressIf");
    checkKeys(c, {"formula", "field", "equals", "notEquals"}, at);
    into.suppressIfFormula = text(c, "formula", where);
    into.suppressIfField = text(c, "field", where);
    // The two sides are equal when both names are empty or both are filled, so exactly one of them
    // gets past. A name given as an empty text counts as not given.
    if (into.suppressIfFormula.isEmpty() == into.suppressIfField.isEmpty())
        fail(at, QStringLiteral("names no formula or field, or both"));
    // This test goes by presence, not by content, so that an empty text remains a value one can
    // compare with.
    if (c.contains(QLatin1String("equals")) == c.contains(QLatin1String("notEquals")))
        fail(at, QStringLiteral("needs either \"equals\" or \"notEquals\""));
    into.suppressIfNot = c.contains(QLatin1String("notEquals"));
    into.suppressIfValue = text(c, into.suppressIfNot ? "notEquals" : "equals", where);
}

// Starts from a copy of `base` and changes just what the entry names, so fonts are inherited from
// report to section to object. With size 10 on the report, bold on the section and italic on the
// object, the object prints in 10 point bold italic.
ReportFont ReportLoader::readFont(const QJsonValue& v, const ReportFont& base, const QString& where) const
{
    if (v.isUndefined())
        return base;
    if (!v.isObject())
        fail(where, QStringLiteral("\"font\" must be an object"));
    const QJsonObject f = v.toObject();
    checkKeys(f, {"name", "size", "bold", "italic", "underline"}, where + QStringLiteral(", font"));
    ReportFont font = base;
    font.name = text(f, "name", where, base.name);
    if (f.contains(QLatin1String("size"))) {
        const QJsonValue s = f.value(QLatin1String("size"));
        // Zero and negative sizes are refused, as is anything above 400 points; fractions such as
        // 8.5 are kept.
        if (!s.isDouble() || s.toDouble() <= 0 || s.toDouble() > 400)
            fail(where, QStringLiteral("the font size must be a number of points"));
        font.size = s.toDouble();
    }
    // The presence test is needed because flag() gives false for a missing entry, which would
    // switch off an inherited bold. An explicit false does switch it off. Italic and underline
    // work the same way.
    if (f.contains(QLatin1String("bold")))
        font.bold = flag(f, "bold", where);
    if (f.contains(QLatin1String("italic")))
        font.italic = flag(f, "italic", where);
    if (f.contains(QLatin1String("underline")))
        font.underline = flag(f, "underline", where);
    return font;
}

// Builds the object apart from the section and hands it over once all its own checks have passed.
// `base` is the section's font, already merged with the report's.
void ReportLoader::loadObject(Report& r, ReportSection& s, const QJsonObject& o, const ReportFont& base)
{
    auto obj = std::make_unique<ReportObject>();
    // The name is read before anything else because the error texts below quote it. A name that is
    // missing or not a text comes out empty and is refused just after.
    obj->name = o.value(QLatin1String("name")).toString();
    const QString where = kObjectWhere.arg(s.name, obj->name);
    if (obj->name.isEmpty())
        fail(QStringLiteral("section \"%1\"").arg(s.name), QStringLiteral("an object has no name"));
    // Names are compared in lower case and across all sections of the report, so "Total" in a
    // header clashes with "TOTAL" in a footer. Report::object() looks a name up without being told
    // the section, which needs them distinct.
    if (names_.contains(obj->name.toLower()))
        fail(where, QStringLiteral("another object has the same name"));
    names_.insert(obj->name.toLower());

    const QString kind = text(o, "kind", where);
    static const std::pair<const char*, ObjectKind> kinds[] = {
        {"text", ObjectKind::Text},     {"field", ObjectKind::Field}, {"formula", ObjectKind::Formula},
        {"special", ObjectKind::Special}, {"line", ObjectKind::Line},  {"box", ObjectKind::Box},
        {"picture", ObjectKind::Picture}, {"subreport", ObjectKind::Subreport}};
    bool known = false;
    for (const auto& [n, k] : kinds)
        if (kind == QLatin1String(n)) {
            obj->kind = k;
            known = true;
        }
    // A missing "kind" arrives here as an empty text and fails like a misspelt one; there is no
    // default kind.
    if (!known)
        fail(where, QStringLiteral("unknown kind \"%1\"").arg(kind));

    // One list serves all kinds, so an entry meant for another kind, such as "penWidth" on a text
    // object, is accepted, read and kept. Such entries must still be well formed.
    checkKeys(o, {"name", "kind", "left", "top", "width", "height", "suppress", "suppressIf", "font", "align",
                  "valign", "canGrow", "text", "field", "summary", "formula", "special", "offsetFormula", "format",
                  "decimals", "dateFormat", "penWidth", "file", "report"},
              where);
    obj->left = twips(o, "left", where);
    obj->top = twips(o, "top", where);
    obj->width = twips(o, "width", where);
    obj->height = twips(o, "height", where);
    obj->suppress = flag(o, "suppress", where);
    readSuppressIf(o, where, *obj);
    obj->font = readFont(o.value(QLatin1String("font")), base, where);
    const QString align = text(o, "align", where, QStringLiteral("left"));
    if (align == QLatin1String("left")) obj->align = HAlign::Left;
    else if (align == QLatin1String("center")) obj->align = HAlign::Center;
    else if (align == QLatin1String("right")) obj->align = HAlign::Right;
    else if (align == QLatin1String("justify")) obj->align = HAlign::Justify;
    else fail(where, QStringLiteral("unknown alignment \"%1\"").arg(align));
    const QString valign = text(o, "valign", where, QStringLiteral("top"));
    if (valign == QLatin1String("top")) obj->valign = VAlign::Top;
    else if (valign == QLatin1String("center")) obj->valign = VAlign::Center;
    else if (valign == QLatin1String("bottom")) obj->valign = VAlign::Bottom;
    else fail(where, QStringLiteral("unknown vertical alignment \"%1\"").arg(valign));
    obj->canGrow = flag(o, "canGrow", where);

    obj->text = text(o, "text", where);
    obj->field = text(o, "field", where);
    obj->formula = text(o, "formula", where);
    obj->offsetFormula = text(o, "offsetFormula", where);
    obj->format = text(o, "format", where);
    obj->dateFormat = text(o, "dateFormat", where);
    obj->pictureFile = text(o, "file", where);
    obj->penWidth = twips(o, "penWidth", where, 10);
    if (o.contains(QLatin1String("decimals"))) {
        // Reading through twips() brings its checks along: a negative or non-numeric value is
        // refused there and 2.4 becomes 2. Only the upper limit is left to test here.
        const int d = twips(o, "decimals", where);
        if (d > 10)
            fail(where, QStringLiteral("at most 10 decimals"));
        obj->decimals = d;
    }
    const QString summary = text(o, "summary", where);
    if (summary == QLatin1String("sum")) obj->summary = Summary::Sum;
    else if (summary == QLatin1String("count")) obj->summary = Summary::Count;
    else if (!summary.isEmpty()) fail(where, QStringLiteral("unknown summary \"%1\"").arg(summary));
    // The empty text in this list and in the date formats stands for a missing entry. Matching is
    // exact, so "Amount" is refused.
    static const QStringList formats = {QString(), QStringLiteral("amount"), QStringLiteral("money"),
                                        QStringLiteral("drcr"), QStringLiteral("number")};
    if (!formats.contains(obj->format))
        fail(where, QStringLiteral("unknown format \"%1\"").arg(obj->format));
    static const QStringList dateFormats = {QString(), QStringLiteral("dd-MMM-yyyy"), QStringLiteral("dd-MMM-yy"),
                                            QStringLiteral("dd/MM/yy"), QStringLiteral("dd/MMM/yyyy"),
                                            QStringLiteral("d. MMMM yyyy")};
    if (!dateFormats.contains(obj->dateFormat))
        fail(where, QStringLiteral("unknown date format \"%1\"").arg(obj->dateFormat));

    // Checks what each kind cannot do without. Text, line and box objects need nothing more; a
    // text object may be empty in the file because a print routine can fill it later with SetText.
    switch (obj->kind) {
    case ObjectKind::Field:
        if (obj->field.isEmpty())
            fail(where, QStringLiteral("a field object names no field"));
        break;
    case ObjectKind::Formula:
        if (obj->formula.isEmpty())
            fail(where, QStringLiteral("a formula object names no formula"));
        break;
    case ObjectKind::Special: {
        const QString sp = text(o, "special", where);
        static const std::pair<const char*, Special> specials[] = {
            {"pageNumber", Special::PageNumber}, {"totalPages", Special::TotalPages}, {"pageNofM", Special::PageNofM},
            {"printDate", Special::PrintDate},   {"recordNumber", Special::RecordNumber}};
        bool ok = false;
        for (const auto& [n, k] : specials)
            if (sp == QLatin1String(n)) {
                obj->special = k;
                ok = true;
            }
        if (!ok)
            fail(where, QStringLiteral("unknown special field \"%1\"").arg(sp));
        break;
    }
    case ObjectKind::Picture:
        if (obj->pictureFile.isEmpty())
            fail(where, QStringLiteral("a picture names no file"));
        break;
    case ObjectKind::Subreport: {
        const QJsonValue sub = o.value(QLatin1String("report"));
        if (!sub.isObject())
            fail(where, QStringLiteral("a subreport holds its layout in \"report\""));
        // The subreport takes over the outer file's name and folder, so that its pictures are
        // looked for in the same place. Its body width is the width of this object, at least 1: an
        // override of 0 would make bodyWidth() fall back to the page width less the margins.
        obj->subreport = std::make_unique<Report>();
        obj->subreport->fileName_ = r.fileName_;
        obj->subreport->folder_ = r.folder_;
        obj->subreport->setBodyWidth(std::max(1, obj->width));
        // A fresh loader starts with no names taken, so a subreport may reuse object names of the
        // report around it. It also validates the subreport against its own tables and formulas,
        // so a formula of the outer report cannot be named from inside. Subreports within
        // subreports recurse through here.
        ReportLoader inner(origin_);
        inner.loadReport(*obj->subreport, sub.toObject(), false);
        break;
    }
    default: break;
    }
    // From here on the section owns the object; a failure above frees it instead.
    s.objects.push_back(std::move(obj));
}

// The order of the steps matters: tables come before the detail table that names one, groups
// before the sections that are numbered by them, and fonts before the sections and objects that
// inherit them. With `topLevel` false the page set-up entries are refused as unknown, since a
// subreport prints on its outer report's pages.
void ReportLoader::loadReport(Report& r, const QJsonObject& o, bool topLevel)
{
    if (topLevel)
        checkKeys(o, {"format", "paper", "orientation", "margins", "font", "tables", "details", "groups", "formulas",
                      "sections"},
                  {});
    else
        checkKeys(o, {"font", "tables", "details", "groups", "formulas", "sections"}, QStringLiteral("subreport"));
    if (topLevel) {
        const QString format = text(o, "format", {});
        if (format != QLatin1String("korvana-report/1"))
            fail({}, QStringLiteral("not a report layout (\"format\" is not \"korvana-report/1\")"));
        const QJsonValue paper = o.value(QLatin1String("paper"));
        // A number is a printer code, an object is a custom paper in twips, and a missing entry
        // keeps the A4 default of a new report.
        if (paper.isDouble()) {
            r.setPaperSize(paper.toInt());
        } else if (paper.isObject()) {
            const QJsonObject p = paper.toObject();
            checkKeys(p, {"width", "height", "roll"}, QStringLiteral("paper"));
            r.setCustomPaper(twips(p, "width", QStringLiteral("paper")), twips(p, "height", QStringLiteral("paper")));
            r.setRollPaper(p.value(QLatin1String("roll")).toBool(false));
        } else if (!paper.isUndefined()) {
            fail({}, QStringLiteral("\"paper\" must be a paper code or a width and height"));
        }
        if (o.contains(QLatin1String("orientation")))
            r.setPaperOrientation(o.value(QLatin1String("orientation")).toInt());
        const QJsonValue margins = o.value(QLatin1String("margins"));
        if (margins.isObject()) {
            const QJsonObject m = margins.toObject();
            const QString w = QStringLiteral("margins");
            checkKeys(m, {"left", "right", "top", "bottom"}, w);
            // Each side falls back to the margin the report already has. {"left": 200} on a new
            // report gives 200 on the left and keeps 360 on the right and 720 at top and bottom.
            r.LeftMargin = twips(m, "left", w, r.LeftMargin);
            r.RightMargin = twips(m, "right", w, r.RightMargin);
            r.TopMargin = twips(m, "top", w, r.TopMargin);
            r.BottomMargin = twips(m, "bottom", w, r.BottomMargin);
        } else if (!margins.isUndefined()) {
            fail({}, QStringLiteral("\"margins\" must be an object"));
        }
    }
    const ReportFont base = readFont(o.value(QLatin1String("font")), ReportFont{}, QStringLiteral("report"));

    for (const QJsonValue& t : o.value(QLatin1String("tables")).toArray()) {
        // A bare text is the short form for a table without a look-up; the object form is needed
        // to add a link.
        if (t.isString()) {
            r.addTable(t.toString());
            continue;
        }
        const QJsonObject to = t.toObject();
        const QString where = QStringLiteral("table \"%1\"").arg(to.value(QLatin1String("name")).toString());
        checkKeys(to, {"name", "link"}, where);
        // tables_ is a vector, so this reference must not be kept past the current turn: adding
        // the next table may move the elements.
        ReportTable& table = r.addTable(text(to, "name", where));
        if (table.name.isEmpty())
            fail({}, QStringLiteral("a table has no name"));
        const QJsonObject link = to.value(QLatin1String("link")).toObject();
        // Without a "link" entry this is an empty object, which passes the checks and leaves both
        // texts empty: the table has no look-up.
        checkKeys(link, {"column", "to"}, where + QStringLiteral(", link"));
        table.linkColumn = text(link, "column", where);
        table.linkTo = text(link, "to", where);
        // Half a link is refused, because the look-up needs both the column searched and the field
        // whose value is sought.
        if (table.linkColumn.isEmpty() != table.linkTo.isEmpty())
            fail(where, QStringLiteral("a link needs both \"column\" and \"to\""));
    }
    r.detailTable_ = text(o, "details", {});
    // A report may do without a detail table. When one is named it must match a table, in any case
    // of letters, and it is kept as spelt in the file.
    if (!r.detailTable_.isEmpty()) {
        bool found = false;
        for (const auto& t : r.tables_)
            found = found || t.name.compare(r.detailTable_, Qt::CaseInsensitive) == 0;
        if (!found)
            fail({}, QStringLiteral("the detail table \"%1\" is not among the tables").arg(r.detailTable_));
    }
    // The position in the array is the group's number: with ["Region", "Customer"], group 1 is
    // Region, the outermost, and group 2 is Customer within it.
    for (const QJsonValue& g : o.value(QLatin1String("groups")).toArray()) {
        if (!g.isString() || g.toString().isEmpty())
            fail({}, QStringLiteral("each group is the name of a field"));
        r.addGroup(g.toString());
    }
    for (const QJsonValue& f : o.value(QLatin1String("formulas")).toArray()) {
        // A bare text declares a formula field with an empty value for the print routine to fill;
        // the object form may give a first value in "text".
        if (f.isString()) {
            r.addFormula(f.toString());
            continue;
        }
        const QJsonObject fo = f.toObject();
        const QString where = QStringLiteral("formula \"%1\"").arg(fo.value(QLatin1String("name")).toString());
        checkKeys(fo, {"name", "text"}, where);
        const QString name = text(fo, "name", where);
        if (name.isEmpty())
            fail({}, QStringLiteral("a formula field has no name"));
        r.addFormula(name, text(fo, "text", where));
    }
    static const std::pair<const char*, SectionKind> kinds[] = {
        {"reportHeader", SectionKind::ReportHeader}, {"pageHeader", SectionKind::PageHeader},
        {"groupHeader", SectionKind::GroupHeader},   {"details", SectionKind::Details},
        {"groupFooter", SectionKind::GroupFooter},   {"pageFooter", SectionKind::PageFooter},
        {"reportFooter", SectionKind::ReportFooter}};
    QSet<QString> sectionNames;
    for (const QJsonValue& sv : o.value(QLatin1String("sections")).toArray()) {
        const QJsonObject so = sv.toObject();
        const QString name = so.value(QLatin1String("name")).toString();
        const QString where = QStringLiteral("section \"%1\"").arg(name);
        if (name.isEmpty())
            fail({}, QStringLiteral("a section has no name"));
        if (sectionNames.contains(name.toLower()))
            fail(where, QStringLiteral("another section has the same name"));
        sectionNames.insert(name.toLower());
        checkKeys(so, {"name", "kind", "group", "height", "suppress", "suppressIf", "font", "objects"}, where);
        const QString kind = text(so, "kind", where);
        // Stays empty when no kind matches, which tells an unknown kind from a found one without a
        // separate flag.
        std::optional<SectionKind> k;
        for (const auto& [n, sk] : kinds)
            if (kind == QLatin1String(n))
                k = sk;
        if (!k)
            fail(where, QStringLiteral("unknown kind \"%1\"").arg(kind));
        // The report holds its sections by unique_ptr, so `s` stays valid while the objects are
        // loaded into it.
        ReportSection& s = r.addSection(name, *k, twips(so, "height", where), twips(so, "group", where));
        // With two groups loaded, 1 and 2 pass; a missing "group" reads as 0 and fails, and a
        // report without groups can have no group sections. For the other kinds the number is
        // stored unchecked.
        if ((*k == SectionKind::GroupHeader || *k == SectionKind::GroupFooter) &&
            (s.group < 1 || s.group > int(r.groups_.size())))
            fail(where, QStringLiteral("a group section needs \"group\" between 1 and %1").arg(r.groups_.size()));
        s.suppress = flag(so, "suppress", where);
        readSuppressIf(so, where, s);
        const ReportFont sectionFont = readFont(so.value(QLatin1String("font")), base, where);
        for (const QJsonValue& ov : so.value(QLatin1String("objects")).toArray())
            loadObject(r, s, ov.toObject(), sectionFont);
    }
    validate(r);
}

// Checks that formulas and tables named anywhere in the layout exist. It runs last because a
// table's link may name a table listed after it. Columns cannot be checked yet, as the rows are
// bound after loading. Subreports are not entered from here; their own loader has already
// validated them.
void ReportLoader::validate(Report& r) const
{
    // An empty name means that no formula is referred to, and passes.
    auto needFormula = [&](const QString& name, const QString& where) {
        if (!name.isEmpty() && !r.findFormula(name))
            fail(where, QStringLiteral("formula field \"%1\" is not in the report").arg(name));
    };
    auto needTable = [&](const QString& field, const QString& where) {
        // The last dot separates table from column, so "Orders.Total" asks for the table Orders
        // and "a.b.Total" for a table named a.b. A name without a dot, or an empty one, refers to
        // no table by name and passes.
        const int dot = field.lastIndexOf(u'.');
        if (dot < 0)
            return;
        const QString table = field.left(dot);
        for (const auto& t : r.tables_)
            if (t.name.compare(table, Qt::CaseInsensitive) == 0)
                return;
        fail(where, QStringLiteral("field \"%1\" names a table the report does not have").arg(field));
    };
    for (const auto& t : r.tables_)
        needTable(t.linkTo, QStringLiteral("table \"%1\"").arg(t.name));
    for (const auto& g : r.groups_)
        needTable(g.field, QStringLiteral("groups"));
    for (const auto& s : r.sections_) {
        needFormula(s->suppressIfFormula, QStringLiteral("section \"%1\"").arg(s->name));
        needTable(s->suppressIfField, QStringLiteral("section \"%1\"").arg(s->name));
        // The object's kind is not looked at: a formula or field entry left on, say, a text object
        // must name something that exists as well.
        for (const auto& ob : s->objects) {
            const QString where = kObjectWhere.arg(s->name, ob->name);
            needFormula(ob->formula, where);
            needFormula(ob->offsetFormula, where);
            needFormula(ob->suppressIfFormula, where);
            needTable(ob->field, where);
            needTable(ob->suppressIfField, where);
        }
    }
}

// Parses the text, then lets a loader fill a new report. A syntax error is reported with the
// parser's own words and position. If the loader throws, the half-filled report is destroyed and
// the caller gets nothing.
std::unique_ptr<Report> Report::fromJson(const QByteArray& json, const QString& origin, const QString& folder)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        throw ReportError(QStringLiteral("not a report layout: %1 at character %2").arg(err.errorString()).arg(err.offset));
    // Valid JSON may also be an array at the top, which is no layout.
    if (!doc.isObject())
        throw ReportError(QStringLiteral("not a report layout"));
    auto r = std::make_unique<Report>();
    // Both are set before loading starts because subreports copy them from the outer report while
    // they are being read.
    r->fileName_ = origin;
    r->folder_ = folder;
    ReportLoader(origin).loadReport(*r, doc.object(), true);
    return r;
}

// Existence is tested apart from opening so that a missing file and an unreadable one give
// different messages.
std::unique_ptr<Report> Report::load(const QString& path)
{
    const QFileInfo fi(path);
    QFile f(path);
    if (!fi.exists())
        throw ReportError(QStringLiteral("the report file does not exist"));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("the report file cannot be read (%1)").arg(f.errorString()));
    // The folder is made absolute now, so picture files named relative to it are still found if
    // the program's current directory changes later.
    return fromJson(f.readAll(), fi.fileName(), fi.absolutePath());
}

} // namespace korvana
