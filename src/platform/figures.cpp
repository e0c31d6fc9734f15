#include "figures.h"

#include "digits.h"

#include <QStringList>
#include <algorithm>

namespace korvana {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The figures before the decimal point, without the sign.
QString wholePart(const QString& text)
{
    const qsizetype point = text.indexOf(u'.');
    QString whole = point < 0 ? text : text.left(point);
    if (whole.startsWith(u'-'))
        whole.remove(0, 1);
    return whole;
}

// Whether the commas of `whole` (figures and commas) stand where groups of
// figures end: a first group of one to three figures, groups of two (the
// Indian way, after a first group of one or two) or of three between, a
// last group of three. `complete` false: the last group may still be being
// typed, so it may be short.
bool groupsStand(const QString& whole, bool complete)
{
    if (!whole.contains(u','))
        return true;
    const QStringList g = whole.split(u',');
    for (const QString& group : g)
        for (QChar c : group)
            if (!isAsciiDigit(c))
                return false;
    const qsizetype first = g.front().size();
    if (first < 1 || first > 3)
        return false;
    qsizetype between = 0;
    for (qsizetype i = 1; i + 1 < g.size(); ++i) {
        const qsizetype n = g[i].size();
        if ((n != 2 && n != 3) || (between && n != between))
            return false;
        between = n;
    }
    if (between == 2 && first > 2)
        return false;
    const qsizetype last = g.back().size();
    return complete ? last == 3 : last <= 3;
}

// Why `c` (an ASCII digit already, for a digit) typed into `text` at `at`
// is refused; None when it is taken.
FigureRefusal judge(const QString& text, qsizetype at, QChar c, FigureKind kind)
{
    const qsizetype point = text.indexOf(u'.');
    const QString after = text.left(at) + c + text.mid(at);
    if (c == u'-' && !kind.negative())
        return FigureRefusal::Minus;
    const bool ofANumber = c == u'-' || isAsciiDigit(c) || c == u'.' || c == u',';
    // Anything typed in front of a minus leaves it standing within the figures.
    if (ofANumber && at == 0 && text.startsWith(u'-'))
        return FigureRefusal::MinusPlace;
    if (isAsciiDigit(c)) {
        if (point >= 0 && at > point)
            return after.size() - point - 1 > kind.decimals() ? FigureRefusal::Decimals : FigureRefusal::None;
        return groupsStand(wholePart(after), point >= 0) ? FigureRefusal::None : FigureRefusal::Groups;
    }
    if (c == u'-')
        return at == 0 ? FigureRefusal::None : FigureRefusal::MinusPlace;
    if (c == u'.') {
        if (kind.decimals() == 0)
            return FigureRefusal::WholeOnly;
        if (point >= 0)
            return FigureRefusal::SecondPoint;
        // The figures after it become its decimals.
        const QString decimals = text.mid(at);
        if (decimals.contains(u','))
            return FigureRefusal::Groups;
        if (decimals.size() > kind.decimals())
            return FigureRefusal::Decimals;
        return groupsStand(wholePart(after), true) ? FigureRefusal::None : FigureRefusal::Groups;
    }
    if (c == u',') {
        if (!kind.groups())
            return FigureRefusal::Comma;
        if (point >= 0 && at > point)
            return FigureRefusal::Groups;
        return groupsStand(wholePart(after), point >= 0) ? FigureRefusal::None : FigureRefusal::Groups;
    }
    return FigureRefusal::NotAFigure;
}

} // namespace

FiguresTyped TypeFigures(const QString& text, qsizetype at, const QString& typed, FigureKind kind)
{
    FiguresTyped out;
    out.text = text;
    out.cursor = std::clamp<qsizetype>(at, 0, text.size());
    for (const QChar typedChar : typed) {
        const QChar c = AsciiDigit(typedChar);
        const FigureRefusal r = judge(out.text, out.cursor, c, kind);
        if (r == FigureRefusal::None) {
            out.text.insert(out.cursor++, c);
            continue;
        }
        out.refused += typedChar;
        // The last one said, as the keys would have said it, unless only a
        // letter came after one that changes the figure.
        if (ChangesTheFigure(r) || !ChangesTheFigure(out.refusal))
            out.refusal = r;
    }
    return out;
}

std::optional<QString> WithoutGroups(const QString& text)
{
    if (!text.contains(u','))
        return text;
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(u'.');
    if (point >= 0 && t.indexOf(u',', point) >= 0)
        return std::nullopt;
    if (!groupsStand(wholePart(t), true))
        return std::nullopt;
    QString plain = t;
    plain.remove(u',');
    return plain;
}

} // namespace korvana
