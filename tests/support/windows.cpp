/*
 * Helpers for widget tests: they bring a window to the front, replace a line edit's text by key
 * events and save pictures when KORVANA_SCREENSHOTS names a directory. A repeating timer fails the
 * test and closes the modal window it finds open.
 */
#include "windows.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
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

void WindowTest::typeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    // The typed text replaces the selection made by Ctrl+A; an empty string types nothing, so
    // Delete has to clear it.
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, text);
}

void WindowTest::screenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KORVANA_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

void WindowTest::startModalWatchdog()
{
    watchdog_ = std::make_unique<QTimer>();
    watchdog_->setInterval(15000);
    QObject::connect(watchdog_.get(), &QTimer::timeout, [] {
        // One window per tick: of two nested modal windows, the second goes 15 seconds after the
        // first.
        if (QWidget* w = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal window was left open: " << w->objectName().toStdString();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(QDialog::Rejected);
            else
                w->close();
        }
    });
    watchdog_->start();
}

} // namespace korvana::testing
