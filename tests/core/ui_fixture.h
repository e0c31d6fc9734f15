#pragma once
// Window tests of the application core: a temporary application folder,
// scripted message boxes, a recording main window, EndProgram recorded, and
// helpers to answer modal windows from the event loop and to type.
#include "core_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

namespace korvana::testing {

class CoreWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes `w` the active window so that keys and focus behave as for a user.
    static void activate(QWidget* w);
    // Runs `act` on the next modal window of class T once it is up.
    template <class T> static void whenModal(std::function<void(T*)> act)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                activate(w);
                act(w);
            }
        });
        timer->start();
    }
    template <class T> static T* child(QWidget* parent, const char* name)
    {
        T* w = parent->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            ADD_FAILURE() << "no control " << name;
        return w;
    }
    // A company file with its Company row, made from the template.
    QString makeCompany(const QString& file, const QString& name, const QString& booksFrom = QStringLiteral("2026-04-01"));
    // Saves a window's picture when KORVANA_SCREENSHOTS names a folder.
    static void screenshot(QWidget* w, const QString& name);

    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<ProgramEndRecorder> end;
    std::unique_ptr<RecordingMainWindow> window;
    std::unique_ptr<QTimer> watchdog;
};

} // namespace korvana::testing
