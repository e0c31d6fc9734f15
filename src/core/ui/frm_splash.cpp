/*
 * Builds a fixed-size, frameless window from child labels, lines and a timer, and ends its life
 * through one gate. Showing it starts the single-shot timer; the timeout and a key that produces
 * text both lead to closeOnce, which emits closedOnce on its first call alone. The window does not
 * close itself there: whoever listens to the signal hides or closes it.
 */
#include "frm_splash.h"

#include "core/startup.h"
#include "pictures.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace korvana {

frm_Splash::frm_Splash(int delayMs, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frm_Splash"));
    setFixedSize(440, 260); // 6600 x 3900 twips
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(Pictures::logo(28));
    icon->setGeometry(14, 14, 28, 28);

    ImageLogo = new QLabel(this);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setPixmap(Pictures::logo(112));
    ImageLogo->setGeometry(26, 78, 112, 112);

    auto* product = new QLabel(QStringLiteral("Korvana"), this);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont big(QStringLiteral("DejaVu Serif"));
    big.setPixelSize(46);
    big.setBold(true);
    big.setItalic(true);
    product->setFont(big);
    QPalette blue = product->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 200));
    product->setPalette(blue);
    product->setGeometry(160, 70, 270, 64);

    auto* line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::HLine);
    line1->setGeometry(160, 138, 260, 3);
    auto* line2 = new QFrame(this);
    line2->setObjectName(QStringLiteral("Line2"));
    line2->setFrameShape(QFrame::HLine);
    line2->setGeometry(14, 222, 412, 3);

    lblEdition = new QLabel(QStringLiteral("Personal Edition ") + kProgramVersion, this);
    lblEdition->setObjectName(QStringLiteral("lblEdition"));
    QFont ed(QStringLiteral("DejaVu Sans"));
    ed.setPixelSize(15);
    ed.setBold(true);
    lblEdition->setFont(ed);
    lblEdition->setGeometry(162, 148, 260, 24);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(delayMs);
    connect(Timer1, &QTimer::timeout, this, &frm_Splash::closeOnce);
}

void frm_Splash::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // move() takes the top-left corner, so half the window is subtracted from the screen's centre:
    // on a 1920 x 1080 screen at the origin, (959,539) less (219,129) puts the corner at
    // (740,410).
    if (QScreen* s = screen())
        move(s->geometry().center() - rect().center());
    // A repeated show neither restarts a running countdown nor starts one after the splash has
    // ended.
    if (!closed_ && !Timer1->isActive())
        Timer1->start();
    // keyPressEvent is reached only with the keyboard focus.
    activateWindow();
    setFocus();
}

void frm_Splash::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setPen(QColor(64, 64, 64));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
    // -1 the right and bottom edges would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frm_Splash::keyPressEvent(QKeyEvent* e)
{
    // Only a key that types something: letters, digits, Enter, Esc, Backspace.
    if (!e->text().isEmpty()) {
        closeOnce();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frm_Splash::closeOnce()
{
    if (closed_)
        return;
    // Set before the signal, because start-up runs the log-in window inside the emit, and an event
    // arriving meanwhile must not start it twice.
    closed_ = true;
    Timer1->stop();
    emit closedOnce();
}

} // namespace korvana
