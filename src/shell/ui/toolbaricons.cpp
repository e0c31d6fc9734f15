/*
 * Paints toolbar pictures with QPainter and builds the buttons that carry them. ToolbarImage picks
 * a branch by key, lays a coloured tile and paints a symbol over it. Shapes are given as fractions
 * of the side s, so a picture scales with the size asked for. PictureButton puts such a picture on
 * a new button and, when given a key, has ShowKeyOnFace write the shortcut before it measures the
 * width. The drawing helpers leave their pen, brush and font set on the shared painter, so what is
 * drawn next must set its own.
 */
#include "toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace korvana {

namespace {

// The outline is centred on the rectangle's edge, so the 6 percent inset keeps it inside the
// pixmap: at s = 48 the tile spans 2.88 to 45.12 with a pen 2 pixels wide.
void tile(QPainter& p, int s, const QColor& c)
{
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.setPen(QPen(c.darker(150), s / 24.0));
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.16, s * 0.16);
}

void glyph(QPainter& p, int s, const QString& text, double scale, const QPointF& offset = {}, const QColor& c = Qt::white)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(int(s * scale));
    p.setFont(f);
    p.setPen(c);
    // The offset shifts the whole box in which the text is centred, so it counts in sides, not
    // pixels.
    p.drawText(QRectF(offset.x() * s, offset.y() * s, s, s), Qt::AlignCenter, text);
}

void book(QPainter& p, int s)
{
    p.setPen(QPen(QColor(60, 40, 10), s / 30.0));
    p.setBrush(QColor(250, 246, 230));
    p.drawRect(QRectF(s * 0.24, s * 0.2, s * 0.52, s * 0.6));
    p.setPen(QPen(QColor(120, 120, 120), s / 40.0));
    for (int i = 0; i < 4; ++i) {
        const double y = s * (0.32 + i * 0.11);
        p.drawLine(QPointF(s * 0.32, y), QPointF(s * 0.68, y));
    }
}

void arrow(QPainter& p, int s, bool in)
{
    QPainterPath a;
    const double y = s * 0.74;
    if (in) {
        a.moveTo(s * 0.76, y);
        a.lineTo(s * 0.44, y);
        // A second moveTo starts a new subpath, so the head is an open stroke through the tip and
        // not a continuation of the shaft.
        a.moveTo(s * 0.54, y - s * 0.08);
        a.lineTo(s * 0.44, y);
        a.lineTo(s * 0.54, y + s * 0.08);
    } else {
        a.moveTo(s * 0.24, y);
        a.lineTo(s * 0.56, y);
        a.moveTo(s * 0.46, y - s * 0.08);
        a.lineTo(s * 0.56, y);
        a.lineTo(s * 0.46, y + s * 0.08);
    }
    // The tile's gradient brush is still set here, and drawPath would fill the head with it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, s / 14.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(a);
}

} // namespace

QPixmap ToolbarImage(const QString& key, int s)
{
    QPixmap pm(s, s);
    // A new pixmap's pixels are undefined until filled; this blank picture is also what an
    // unmatched key gets back.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QChar rupee(0x20B9);
    if (key == u"NewLedger") {
        tile(p, s, QColor(40, 120, 60));
        book(p, s);
        p.setBrush(QColor(30, 150, 50));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(s * 0.56, s * 0.56, s * 0.34, s * 0.34));
        // The disc's centre is 0.56 + 0.17 = 0.73 of the side, and the offset moves the plus from
        // 0.5 to the same point.
        glyph(p, s, QStringLiteral("+"), 0.34, {0.23, 0.23});
    } else if (key == u"Modify") {
        tile(p, s, QColor(110, 110, 110));
        glyph(p, s, QString(QChar(0x270E)), 0.6);
    } else if (key == u"LedgerDetail") {
        tile(p, s, QColor(30, 90, 170));
        book(p, s);
    } else if (key == u"Payment") {
        tile(p, s, QColor(190, 60, 40));
        // Lifts the sign's centre to 0.38 of the side, clear of the arrow at 0.74.
        glyph(p, s, QString(rupee), 0.5, {0, -0.12});
        arrow(p, s, false);
    } else if (key == u"Receipt") {
        tile(p, s, QColor(30, 140, 70));
        glyph(p, s, QString(rupee), 0.5, {0, -0.12});
        arrow(p, s, true);
    } else if (key == u"Sale") {
        tile(p, s, QColor(220, 130, 20));
        glyph(p, s, QStringLiteral("S"), 0.56);
    } else if (key == u"Purchase") {
        tile(p, s, QColor(120, 70, 170));
        glyph(p, s, QStringLiteral("P"), 0.56);
    } else if (key == u"DayBook") {
        tile(p, s, QColor(0, 130, 140));
        p.setPen(QPen(QColor(40, 40, 40), s / 30.0));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.22, s * 0.24, s * 0.56, s * 0.54));
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(s * 0.22, s * 0.24, s * 0.56, s * 0.14));
        // The page below the red band runs from 0.38 to 0.78, so its middle is 0.58, the 0.5
        // centre plus 0.08.
        glyph(p, s, QStringLiteral("31"), 0.26, {0, 0.08}, QColor(40, 40, 40));
    } else if (key == u"Password") {
        tile(p, s, QColor(180, 150, 20));
        p.setPen(QPen(Qt::white, s / 12.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(s * 0.2, s * 0.3, s * 0.26, s * 0.26));
        p.drawLine(QPointF(s * 0.46, s * 0.43), QPointF(s * 0.8, s * 0.43));
        p.drawLine(QPointF(s * 0.7, s * 0.43), QPointF(s * 0.7, s * 0.58));
        p.drawLine(QPointF(s * 0.6, s * 0.43), QPointF(s * 0.6, s * 0.54));
    } else if (key == u"Setting") {
        tile(p, s, QColor(90, 100, 120));
        glyph(p, s, QString(QChar(0x2699)), 0.66);
    } else if (key == u"Exit") {
        tile(p, s, QColor(170, 30, 30));
        p.setPen(QPen(Qt::white, s / 12.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Starting at 120 and sweeping 300 ends at 60, which leaves a 60 degree gap at the top for
        // the upright line.
        p.drawArc(QRectF(s * 0.26, s * 0.28, s * 0.48, s * 0.48), 120 * 16, 300 * 16);
        p.drawLine(QPointF(s * 0.5, s * 0.2), QPointF(s * 0.5, s * 0.48));
    } else if (key == u"New") {
        tile(p, s, QColor(40, 120, 60));
        glyph(p, s, QStringLiteral("+"), 0.7);
    } else if (key == u"Delete") {
        tile(p, s, QColor(170, 30, 30));
        glyph(p, s, QString(QChar(0x2715)), 0.5);
    } else if (key == u"Print") {
        tile(p, s, QColor(70, 80, 100));
        p.setPen(QPen(QColor(40, 40, 40), s / 30.0));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.32, s * 0.2, s * 0.36, s * 0.24)); // paper going in
        p.setBrush(QColor(200, 200, 200));
        // Drawn after the first sheet to hide its lower edge, and before the second, which must
        // lie over the body.
        p.drawRoundedRect(QRectF(s * 0.2, s * 0.4, s * 0.6, s * 0.26), s * 0.05, s * 0.05);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.32, s * 0.58, s * 0.36, s * 0.22)); // the page printed
    } else if (key == u"Help") {
        tile(p, s, QColor(40, 80, 200));
        glyph(p, s, QStringLiteral("?"), 0.62);
    }
    return pm;
}

void ShowKeyOnFace(QAbstractButton* b, const QKeySequence& key)
{
    const QString text = key.toString(QKeySequence::NativeText);
    b->setText(b->text().isEmpty() ? text : b->text() + u' ' + text); // before the shortcut: a text sets its own
    b->setShortcut(key);
    // A tool button shows its icon alone by default, which would hide the text just set.
    if (auto* tool = qobject_cast<QToolButton*>(b))
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Lifts a fixed width set earlier, which would cut off the longer caption; the height limits
    // stay.
    b->setMinimumWidth(0);
    b->setMaximumWidth(QWIDGETSIZE_MAX);
    // "Print" with Alt+P becomes "Print (Alt+P)"; a tip that already names the key is left alone.
    if (!b->toolTip().isEmpty() && !b->toolTip().contains(text))
        b->setToolTip(QStringLiteral("%1 (%2)").arg(b->toolTip(), text));
}

QPushButton* PictureButton(QWidget* parent, const char* name, const QString& picture, int side, QSize size,
                           const QString& tip, const QKeySequence& key)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!picture.isEmpty()) {
        b->setIcon(QIcon(ToolbarImage(picture, side)));
        b->setIconSize(QSize(side, side));
    }
    if (key.isEmpty()) {
        b->setFixedSize(size);
    } else {
        // This must come before the widths below: it lifts the width limits, and sizeHint has to
        // measure the caption with the key in it.
        ShowKeyOnFace(b, key);
        b->setFixedHeight(size.height());
        b->setFixedWidth(std::max(size.width(), b->sizeHint().width()));
    }
    b->setAutoDefault(false);
    // Set after ShowKeyOnFace, which found no tip to extend, so the tip stays exactly as passed.
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}

} // namespace korvana
