/*
 * Draws pictures with QPainter at the size asked for, and loads a picture the user chose through
 * an already opened descriptor. The drawing functions use no image files; loginSide places the
 * result of logo on its own gradient. Only fromFile reads from disk, and it reports failure as a
 * null pixmap.
 */
#include "pictures.h"

#include "platform/db/filegate.h"

#include <QFile>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <unistd.h>

namespace korvana::Pictures {

QPixmap logo(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(size * 0.35, size * 0.3, size * 0.8);
    g.setColorAt(0, QColor(80, 140, 255));
    g.setColorAt(1, QColor(0, 40, 150));
    p.setBrush(g);
    // The division is on integers: size 112 gives a 2-pixel pen, while size 28 gives 0, which qMax
    // raises to 1.
    p.setPen(QPen(QColor(0, 30, 110), qMax(1, size / 40)));
    p.drawRoundedRect(QRectF(size * 0.05, size * 0.05, size * 0.9, size * 0.9), size * 0.18, size * 0.18);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(int(size * 0.62));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size * 0.98), Qt::AlignCenter, QString(QChar(0x20B9)));
    return pm;
}

QPixmap loginSide(int width, int height)
{
    QPixmap pm(width, height);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(0, 40, 150));
    g.setColorAt(1, QColor(70, 130, 230));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves at least 8 pixels on either side: a width of 70 gives a logo of 54 pixels, and from
    // 80 upwards it stays at 64.
    const int s = qMin(width - 16, 64);
    p.drawPixmap((width - s) / 2, 18, logo(s));
    // A key below the logo.
    p.setPen(QPen(QColor(255, 215, 0), 5, Qt::SolidLine, Qt::RoundCap));
    // The key hangs from the bottom edge, not from the logo; its shaft ends 22 pixels above that
    // edge.
    const int cx = width / 2, cy = height - 70;
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(cx, cy), 12, 12);
    p.drawLine(cx, cy + 12, cx, cy + 48);
    p.drawLine(cx, cy + 36, cx + 10, cy + 36);
    p.drawLine(cx, cy + 46, cx + 8, cy + 46);
    return pm;
}

QPixmap background(int width, int height, bool withName)
{
    // A pixmap without width or height is null and cannot be painted on, hence at least 1 x 1.
    QPixmap pm(qMax(width, 1), qMax(height, 1));
    QPainter p(&pm);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(224, 232, 248));
    g.setColorAt(1, QColor(150, 176, 224));
    p.fillRect(pm.rect(), g);
    if (!withName)
        return pm;
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setItalic(true);
    f.setPixelSize(qMax(12, height / 9));
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 150));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Korvana"));
    return pm;
}

QPixmap fromFile(const QString& file)
{
    // Read through the very file the gate judged: a name switched meanwhile
    // to one of the books opens nothing of them.
    int fd = -1;
    try {
        fd = OpenToReadAtUsersWord(file);
    } catch (const DbError&) {
        return {};
    }
    QFile f;
    // Once open succeeds, f owns the descriptor and closes it when it goes out of scope; if it
    // fails, the descriptor is closed here.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QImageReader reader(&f);
    // An undecodable file gives a null image, and so a null pixmap.
    return QPixmap::fromImage(reader.read());
}

} // namespace korvana::Pictures
