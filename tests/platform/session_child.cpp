// A copy of the program that works on company files through their session
// alone, told what to do a line at a time on its input:
//   open <path> | save <town> | bulk <town> <rows> | checkpoint | close |
//   die-in-removal | copy-at <log-begins|first-page-in> <source>
// ("bulk": one save of that many rows of a long name, enough to make the
// log be moved into the file as it grows; "checkpoint": the log moved into
// the file and emptied; "die-in-removal": from then on it is killed, as by
// kill -9, the moment a removal of the engine's log or index has moved its
// name aside; "copy-at": the next time the engine begins the open file's
// log afresh (writes its first bytes), or writes a page into the open file,
// `cp` copies <source> over the open file first, as another program would
// at that very moment)
// It says "opened", "saved", "moved" (or "not moved") or "closed" after
// each, "refused: <why>" when one fails, and "told: <text>" for each message
// the user is given, as it is given (the session's own events are seen to
// between the lines).
#include "platform/db/companyfile.h"
#include "platform/db/saveguard.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvana;

namespace {

// The copy "copy-at" makes, at the engine's next write of that kind.
struct CopyAt {
    bool armed = false;
    bool logBegins = false; // else: a page into the file
    QByteArray source, target;
};
CopyAt copyAt;
QString opened;

using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
Pwrite enginesPwrite = nullptr;

bool isFile(int fd, const QByteArray& path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// The engine's every write goes through here (its system call put in place).
ssize_t pwriteOfEngine(int fd, const void* buf, size_t count, off_t at)
{
    if (copyAt.armed &&
        (copyAt.logBegins ? at == 0 && isFile(fd, copyAt.target + "-wal") : isFile(fd, copyAt.target))) {
        copyAt.armed = false;
        const pid_t cp = ::fork();
        if (cp == 0) {
            ::execlp("cp", "cp", copyAt.source.constData(), copyAt.target.constData(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        while (cp > 0 && ::waitpid(cp, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return enginesPwrite(fd, buf, count, at);
}

void armCopy(bool logBegins, const QString& source)
{
    sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    if (!enginesPwrite) {
        enginesPwrite = reinterpret_cast<Pwrite>(vfs->xGetSystemCall(vfs, "pwrite64"));
        vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&pwriteOfEngine));
    }
    copyAt = {true, logBegins, QFile::encodeName(source), QFile::encodeName(opened)};
}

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
            opened = rest;
            say(QStringLiteral("opened"));
        } else if (word == u"save") {
            Connection& c = session.connection();
            SaveGuard g(c);
            c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT ifnull(max(ID), 0) + 1 FROM Area), ?)"),
                      {rest});
            g.commit();
            say(QStringLiteral("saved"));
        } else if (word == u"bulk") {
            Connection& c = session.connection();
            SaveGuard g(c);
            c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                     "INSERT INTO Area (ID, Name) SELECT (SELECT ifnull(max(ID), 0) FROM Area) + i, "
                                     "printf('%s %d %.3000c', ?, i, 'x') FROM n"),
                      {rest.section(u' ', -1).toInt(), rest.section(u' ', 0, -2)});
            g.commit();
            say(QStringLiteral("saved"));
        } else if (word == u"checkpoint") {
            say(session.connection().moveLogIntoFile(QStringLiteral("Moving the log")) ? QStringLiteral("moved")
                                                                                        : QStringLiteral("not moved"));
        } else if (word == u"copy-at") {
            armCopy(rest.section(u' ', 0, 0) == u"log-begins", rest.section(u' ', 1));
            say(QStringLiteral("armed"));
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
