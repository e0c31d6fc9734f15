/*
 * Times how soon running work returns after Escape, using a 5 ms timer that fires only when the
 * work turns an event loop.
 */
#include "benchwindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace korvana::bench {

double escapeLongWorkAfter(int upMs, const std::function<void()>& run)
{
    QElapsedTimer sinceEscape;
    QElapsedTimer up;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m->objectName() != QLatin1String("frmLongWork")) {
            // A look that finds the window gone starts the wait afresh.
            up.invalidate();
            return;
        }
        if (!up.isValid())
            up.start();
        if (up.elapsed() < upMs)
            return;
        look.stop();
        // Started before the key is sent, so the time its handling takes counts too.
        sinceEscape.start();
        QTest::keyClick(m, Qt::Key_Escape);
    });
    look.start();
    run();
    look.stop();
    return sinceEscape.isValid() ? sinceEscape.nsecsElapsed() / 1e6 : -1;
}

} // namespace korvana::bench
