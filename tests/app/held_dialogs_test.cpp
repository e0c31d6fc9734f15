// A company held by a running copy of the program while its windows list the
// files of the Data folder (every file dialog of the program, the folder
// step of Import Data) and while a reader of its own opens and closes the
// company file: another program opening and closing the file meanwhile
// leaves its log alone, and every save the copy confirmed is in the file
// after the copy is killed, or in the file alone after a normal close.
#include "platform/db/connection.h"
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// The copy of the program (held_dialogs_child.cpp), read as it goes.
class Holder {
public:
    Holder(const QString& home, const QString& file)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVANA_HOME"), home);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KORVANA_HELD_DIALOGS_CHILD), {file});
        EXPECT_TRUE(p.waitForStarted(10000));
    }
    ~Holder()
    {
        p.kill();
        p.waitForFinished(10000);
    }
    // Writes `line`, then reads what it prints until a line is `answer`;
    // false when it ended first.
    bool ask(const QByteArray& line, const QByteArray& answer)
    {
        p.write(line + '\n');
        return waitFor(answer);
    }
    bool waitFor(const QByteArray& answer)
    {
        for (;;) {
            while (p.canReadLine()) {
                const QByteArray got = p.readLine().trimmed();
                said += got + '\n';
                if (got == answer)
                    return true;
            }
            if (p.state() != QProcess::Running)
                return false;
            p.waitForReadyRead(100);
        }
    }
    QProcess p;
    QByteArray said;
};

qint64 savesIn(const QString& path)
{
    Connection c(QStringLiteral("saves"));
    c.open(path, Connection::Mode::ReadOnly);
    return c.scalar(QStringLiteral("SELECT count(*) FROM Area WHERE Name LIKE 'Saved %'")).toLongLong();
}

} // namespace

TEST(HeldCompanyWindows, NoWindowListingTheDataFolderLetsAnotherProgramTakeTheLog)
{
    for (const char* end : {"killed", "closed"}) {
        SCOPED_TRACE(end);
        const TempAppFolder folder;
        const QString path = folder.newCompanyFile(QStringLiteral("Test.sdb"));
        {
            Connection c(QStringLiteral("company"));
            c.open(path);
            c.execute(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, Address1, Address3, BooksFrom)
                                        VALUES ('Held Traders', 'Held Traders', 'Mall Road', 'PUNJAB', '2026-04-01'))"));
        }
        Holder holder(folder.path(), QStringLiteral("Test.sdb"));
        ASSERT_TRUE(holder.waitFor("open")) << holder.said.constData() << holder.p.readAllStandardError().constData();
        const qint64 pid = holder.p.processId();
        int saves = 0;
        const auto save = [&](int n) {
            saves += n;
            ASSERT_TRUE(holder.ask(QByteArray::number(n), "saved " + QByteArray::number(saves))) << holder.said.constData();
        };
        const QString log = path + QStringLiteral("-wal");
        save(5);
        ASSERT_TRUE(holdsPosixLock(pid, path));
        for (const char* what : {"backup", "restore", "restore-company", "export", "picture", "import"}) {
            SCOPED_TRACE(what);
            ASSERT_TRUE(holder.ask(what, QByteArray("shown ") + what)) << holder.said.constData();
            // The window read none of the files it listed: the engine's own
            // locks on the file and on its log's index stand.
            EXPECT_TRUE(holdsPosixLock(pid, path));
            EXPECT_TRUE(holdsPosixLock(pid, path + QStringLiteral("-shm")));
            EXPECT_TRUE(keepsOthersOffTheLog(pid, path));
            EXPECT_TRUE(openAndCloseInAnotherProgram(path));
            EXPECT_GT(QFileInfo(log).size(), 32) << "another program took the log";
            save(3);
        }
        ASSERT_TRUE(holder.ask("read", "read"));
        // A plain reader's close drops every lock of its process on the file,
        // the engine's included (the system's rule): the program's own locks
        // still keep other programs off the log.
        EXPECT_FALSE(holdsPosixLock(pid, path));
        EXPECT_TRUE(keepsOthersOffTheLog(pid, path));
        EXPECT_TRUE(openAndCloseInAnotherProgram(path));
        EXPECT_GT(QFileInfo(log).size(), 32) << "another program took the log";
        save(3);
        QString books = path;
        if (QByteArray(end) == "closed") {
            ASSERT_TRUE(holder.ask("close", "closed"));
            EXPECT_FALSE(QFileInfo::exists(log));
            EXPECT_FALSE(keepsOthersOffTheLog(pid, path));
            books = folder.path() + QStringLiteral("/alone.sdb");
            ASSERT_TRUE(QFile::copy(path, books));
        }
        holder.p.kill();
        ASSERT_TRUE(holder.p.waitForFinished(10000));
        EXPECT_FALSE(holder.said.contains("told")) << holder.said.constData();
        EXPECT_EQ(savesIn(books), saves);
    }
}
