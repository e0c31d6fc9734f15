#pragma once
// Runs a test program on an X server of its own (Xvfb, one of the program's
// set-up packages): the program's exit code and everything it printed.
#include <QProcess>
#include <QString>

namespace korvana::testing {

struct XvfbRun {
    QString failure; // why the program did not run; empty when it ran
    int exitCode = -1;
    QString output;  // its standard output, then its standard error
};

inline XvfbRun RunOnXvfb(const QString& program)
{
    XvfbRun run;
    QProcess server;
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("1024x768x24")});
    if (!server.waitForStarted(10000)) {
        run.failure = QStringLiteral("Xvfb did not start");
        return run;
    }
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    if (!number.contains('\n')) {
        run.failure = QStringLiteral("Xvfb gave no display");
        return run;
    }
    QProcess typed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(number.trimmed()));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    typed.setProcessEnvironment(env);
    typed.start(program, {});
    if (!typed.waitForFinished(60000))
        run.failure = QStringLiteral("%1 did not end").arg(program);
    run.exitCode = typed.exitCode();
    run.output = QString::fromLocal8Bit(typed.readAllStandardOutput() + typed.readAllStandardError());
    server.terminate();
    server.waitForFinished(5000);
    return run;
}

} // namespace korvana::testing
