#include "windows.h"

#include <QDir>
#include <QTest>

namespace korvana::testing {

void WindowTest::activate(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w))
        ADD_FAILURE() << "window did not become active";
}

void WindowTest::screenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KORVANA_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

} // namespace korvana::testing
