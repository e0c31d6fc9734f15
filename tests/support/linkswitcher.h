#pragma once
// A real process switching a symbolic link between a harmless file and
// another (the open company's file) while the test writes through the link.
#include "support/waits.h"

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace korvana::testing {

// The file's bytes (their hash) as another program reads them: a handle of
// this process closed on the open company's file would drop the engine's
// locks on it.
inline QByteArray hashByAnotherProgram(const QString& path)
{
    QProcess sum;
    sum.start(QStringLiteral("sha256sum"), {path});
    EXPECT_TRUE(sum.waitForFinished(30000));
    return sum.readAllStandardOutput().split(' ').value(0);
}

class LinkSwitcher {
public:
    // Starts switching `link` `times` times between `first` and `second`,
    // `pauseUs` microseconds apart; returns once the link is first set.
    LinkSwitcher(const QString& link, const QString& first, const QString& second, int times = 2000, int pauseUs = 1000)
    {
        p.start(QStringLiteral(KORVANA_LINK_SWITCHER),
                {link, QString::number(times), QString::number(pauseUs), first, second});
        EXPECT_TRUE(p.waitForStarted(kWaitLimitMs));
        EXPECT_TRUE(p.waitForReadyRead(kWaitLimitMs));
        EXPECT_EQ(p.readLine().trimmed(), QByteArray("ready"));
        times_ = times;
    }
    ~LinkSwitcher()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(10000);
        }
    }
    // Whether it is still switching (asked of the process itself: no event loop runs meanwhile).
    bool running() { return !p.waitForFinished(0) && p.state() == QProcess::Running; }
    // Whether it switched the link every time it was to.
    bool switchedEveryTime()
    {
        p.waitForFinished(60000);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
               p.readAllStandardOutput().trimmed() == "done " + QByteArray::number(times_);
    }

    QProcess p;

private:
    int times_ = 0;
};

} // namespace korvana::testing
