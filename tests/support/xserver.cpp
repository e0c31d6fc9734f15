/*
 * Starts a private Xvfb, runs a test program on it and collects its exit code and output.
 * RunOnOwnXServer brings things up in a fixed order: server, then window manager if the focus mode
 * asks for one, then the program, whose environment names the new display. A start-up failure of
 * the first two comes back as an unfinished run with the reason in its output. ExpectTestsPassOnX
 * turns such a run into test expectations.
 */
#include "xserver.h"
#include "xkeys.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace korvana::testing {

OwnXServer::OwnXServer()
{
    // With -displayfd 1 the server picks a free display number itself and writes it to its
    // standard output, so runs side by side don't collide.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("1366x768x24")});
    if (!server_.waitForStarted(kXWaitLimitMs))
        return;
    QByteArray number;
    // The number may arrive in pieces, so only the newline ends it: "9" and then "9\n" give ":99".
    // If the output stops or the wait times out first, display_ stays empty.
    while (!number.contains('\n') && server_.waitForReadyRead(kXWaitLimitMs))
        number += server_.readAllStandardOutput();
    if (number.contains('\n'))
        display_ = u':' + QString::fromLatin1(number.trimmed());
}

OwnXServer::~OwnXServer()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

XRun RunOnOwnXServer(const QString& program, const QStringList& args, int ms, XFocus focus)
{
    XRun run;
    // Declared before the window manager and the program, so it is destroyed after them and they
    // never outlive their display.
    OwnXServer server;
    if (server.display().isEmpty()) {
        run.output = QStringLiteral("Xvfb gave no display (it is one of the program's set-up packages)");
        return run;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The window manager first: a program reads at its start whether one runs.
    QProcess wm;
    if (focus != XFocus::ByProgram) {
        wm.setProcessEnvironment(env);
        // Pauses of up to 150 ms: later than the keys of a burst, well within what a person waits.
        wm.start(QStringLiteral(KORVANA_WINDOWMANAGER_X),
                 focus == XFocus::LateByWm      ? QStringList{QStringLiteral("late"), QStringLiteral("150")}
                 : focus == XFocus::GuardedByWm ? QStringList{QStringLiteral("late"), QStringLiteral("150"), QStringLiteral("guarded")}
                                                : QStringList{QStringLiteral("keeps")});
        QByteArray said;
        // "ready" may also come split over several reads, hence the search in all that was
        // gathered.
        while (!said.contains("ready") && wm.waitForReadyRead(kXWaitLimitMs))
            said += wm.readAllStandardOutput();
        if (!said.contains("ready")) {
            run.output = QStringLiteral("the test's window manager did not start");
            return run;
        }
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, args);
    run.finished = child.waitForStarted(kXWaitLimitMs) && child.waitForFinished(ms);
    if (!run.finished) {
        child.kill();
        child.waitForFinished(5000);
    }
    // A killed or crashed program has no exit code of its own and gets -1.
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = QString::fromLocal8Bit(child.readAll());
    if (wm.state() != QProcess::NotRunning) {
        wm.kill();
        wm.waitForFinished(5000);
    }
    return run;
}

void ExpectTestsPassOnX(const QString& program, const QString& filter, int passed, int ms, XFocus focus)
{
    const XRun run = RunOnOwnXServer(program, {QStringLiteral("--gtest_filter=") + filter}, ms, focus);
    // Exit code 0 alone would not show that the filter matched the expected tests, so the summary
    // line is compared too: 3 looks for "[  PASSED  ] 3 tests", 1 for "1 test".
    const QString said = QStringLiteral("[  PASSED  ] %1 %2").arg(passed).arg(QLatin1String(passed == 1 ? "test" : "tests"));
    EXPECT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(said)) << run.output.toStdString();
}

} // namespace korvana::testing
