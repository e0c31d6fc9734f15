#pragma once
// A copy of the program saving on a company file (the crash writer, see
// crash_writer.cpp), driven and read by a test as it goes.
#include "support/waits.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace korvana::testing {

// A copy of the program saving on the company (the crash writer), read as
// it goes: every "saved <n>" it prints is a save it has confirmed.
class Writer {
public:
    explicit Writer(const QStringList& args, const QString& home = {})
    {
        if (!home.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("KORVANA_HOME"), home);
            p.setProcessEnvironment(env);
        }
        p.start(QStringLiteral(POSTING_CRASH_WRITER), args);
        EXPECT_TRUE(p.waitForStarted(kWaitLimitMs));
    }
    ~Writer()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
    // Reads what it printed until a line starts with `word` (the number
    // after it is returned) or it ends; -1 when it never came.
    int waitFor(const QByteArray& word, int ms = kWaitLimitMs)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            while (p.canReadLine()) {
                const QByteArray line = p.readLine().trimmed();
                if (const int n = take(line); line.startsWith(word))
                    return n;
            }
            if (p.state() != QProcess::Running || t.elapsed() > ms)
                return -1;
            p.waitForReadyRead(100);
        }
    }
    // Kills it as a crash would (SIGKILL: no clean-up of any kind), then
    // reads what it had printed; true when it died of the kill.
    bool kill()
    {
        p.kill();
        p.waitForFinished(5000);
        while (p.canReadLine())
            take(p.readLine().trimmed());
        take(p.readAllStandardOutput().trimmed());
        return p.exitStatus() == QProcess::CrashExit;
    }
    QProcess p;
    int confirmed = 0; // the saves it confirmed
    QByteArray told;   // the messages it showed, one a line

private:
    int take(const QByteArray& line)
    {
        if (line.startsWith("told "))
            told += line.mid(5) + '\n';
        const QList<QByteArray> words = line.split(' ');
        const int n = words.size() == 2 ? words[1].toInt() : 0;
        if (words[0] == "saved")
            confirmed = std::max(confirmed, n);
        return n;
    }
};

} // namespace korvana::testing
