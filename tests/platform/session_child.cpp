// A copy of the program that works on company files through their session
// alone, told what to do a line at a time on its input:
//   open <path> | save <town> | close | die-in-removal
// ("die-in-removal": from then on it is killed, as by kill -9, the moment a
// removal of the engine's log or index has moved its name aside)
// It says "opened", "saved" or "closed" after each, "refused: <why>" when
// one fails, and "told: <text>" for each message the user is given, as it is
// given (the session's own events are seen to between the lines).
#include "platform/db/companyfile.h"
#include "platform/db/saveguard.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace korvana;

namespace {

void say(const QString& what)
{
    std::printf("%s\n", what.toUtf8().constData());
    std::fflush(stdout);
}

// Does one line of what it is told.
void run(CompanyFileSession& session, const QString& line)
{
    const QString word = line.section(u' ', 0, 0);
    const QString rest = line.section(u' ', 1);
    try {
        if (word == u"open") {
            session.open(rest);
            say(QStringLiteral("opened"));
        } else if (word == u"save") {
            Connection& c = session.connection();
            SaveGuard g(c);
            c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT ifnull(max(ID), 0) + 1 FROM Area), ?)"),
                      {rest});
            g.commit();
            say(QStringLiteral("saved"));
        } else if (word == u"close") {
            session.close();
            say(QStringLiteral("closed"));
        } else if (word == u"die-in-removal") {
            CompanyFileLock::setRemovalHookForTests([](const QString&) { ::kill(::getpid(), SIGKILL); });
            say(QStringLiteral("armed"));
        }
    } catch (const DbError& e) {
        say(QStringLiteral("refused: ") + e.text());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Messages::setResponder([](const MessageRequest& r) {
        say(QStringLiteral("told: ") + r.text);
        return MessageReply{};
    });
    CompanyFileSession session;
    // Lines are taken from the event loop, which sees to the session's own
    // events meanwhile (its file moved, renamed or deleted).
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buf, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
            run(session, QString::fromUtf8(pending.left(end)).trimmed());
    });
    return app.exec();
}
