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

// 10 to the power `n` (0 to 18).
qint64 tenTo(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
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
        if (point >= 0 && at > point && after.size() - point - 1 > kind.decimals())
            return FigureRefusal::Decimals;
        if ((point < 0 || at <= point) && !groupsStand(wholePart(after), point >= 0))
            return FigureRefusal::Groups;
        return PastTheLargest(after, kind) ? FigureRefusal::Range : FigureRefusal::None;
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
        // The first is the one said: it is where the text stopped being
        // what was typed.
        if (out.refusal == FigureRefusal::None)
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

bool PastTheLargest(const QString& text, FigureKind kind)
{
    QString t = text.trimmed();
    t.remove(u',');
    if (t.startsWith(u'-') || t.startsWith(u'+'))
        t.remove(0, 1);
    const qsizetype point = t.indexOf(u'.');
    QString whole = point < 0 ? t : t.left(point);
    QString decimals = point < 0 ? QString() : t.mid(point + 1);
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    // The size compared in units of the kind's last decimal; a decimal past
    // them counts as a part of one more.
    const int kept = kind.decimals();
    const qint64 unit = tenTo(kept);
    const qint64 largestWhole = kind.largest() / unit;
    if (whole.size() > QString::number(largestWhole).size())
        return true;
    const qint64 w = whole.isEmpty() ? 0 : whole.toLongLong();
    if (w != largestWhole)
        return w > largestWhole;
    const qint64 keptDecimals = decimals.left(kept).leftJustified(kept, u'0').toLongLong();
    const qint64 largestDecimals = kind.largest() % unit;
    if (keptDecimals != largestDecimals)
        return keptDecimals > largestDecimals;
    for (const QChar c : decimals.mid(kept))
        if (c != u'0')
            return true;
    return false;
}

QString LargestFigureText(FigureKind kind)
{
    const qint64 unit = tenTo(kind.decimals());
    QString whole = QString::number(kind.largest() / unit);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    QString decimals = QString::number(kind.largest() % unit).rightJustified(kind.decimals(), u'0');
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    return decimals.isEmpty() ? whole : whole + u'.' + decimals;
}

QString PastTheLargestMessage(const QString& box, FigureKind kind)
{
    if (kind.percent())
        return QStringLiteral("%1 takes rates up to %2 %: no rate is higher.").arg(box, LargestFigureText(kind));
    return QStringLiteral("%1 takes figures up to %2.").arg(box, LargestFigureText(kind));
}

} // namespace korvana
