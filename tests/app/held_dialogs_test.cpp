// A company held by a running copy of the program while its windows list the
// files of the Data folder (every file dialog of the program, the folder
// step of Import Data, the print dialog's Print to File) and while a reader
// of its own opens and closes the
// company file: another program opening and closing the file meanwhile
// leaves its log alone, and every save the copy confirmed is in the file
// after the copy is killed, or in the file alone after a normal close.
#include "platform/db/connection.h"
#include "support/xserver.h"
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QDir>
#include "platform/appfolder.h"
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
        EXPECT_TRUE(p.waitForStarted(kWaitLimitMs));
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

// A company file of the Data folder of `folder` with its Company row, as
// the company list opens them.
QString heldCompany(const TempAppFolder& folder, const QString& file, const QString& name)
{
    const QString path = folder.newCompanyFile(file);
    Connection c(QStringLiteral("company"));
    c.open(path);
    c.execute(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, Address1, Address3, BooksFrom)
                                VALUES (?, ?, 'Mall Road', 'PUNJAB', '2026-04-01'))"),
              {name, name});
    return path;
}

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
        const QString path = heldCompany(folder, QStringLiteral("Test.sdb"), QStringLiteral("Held Traders"));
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
        for (const char* what : {"backup", "restore", "restore-company", "export", "picture", "import", "print"}) {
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
        ASSERT_TRUE(holder.p.waitForFinished(kWaitLimitMs));
        EXPECT_FALSE(holder.said.contains("told")) << holder.said.constData();
        EXPECT_EQ(savesIn(books), saves);
    }
}

// Export PDF, Print to File and Backup aimed by keys at the open company's
// file, its log and its log's index (Backup at its lock file too), and at
// the file of a company another
// running copy has open; the open company's file chosen as the background
// picture and typed into its box: each refused in the program's words,
// nothing written, nothing read (the engine's locks stand throughout).
// After an outside program opens and closes each file and both copies are
// killed, every save either copy confirmed is in its file.
TEST(HeldCompanyWindows, NothingAimedAtTheBooksIsWrittenOrReadAndEverySaveIsKept)
{
    const TempAppFolder folder, otherFolder;
    const QString path = heldCompany(folder, QStringLiteral("Test.sdb"), QStringLiteral("Held Traders"));
    const QString gamma = heldCompany(otherFolder, QStringLiteral("Gamma.sdb"), QStringLiteral("Gamma Traders"));
    Holder holder(folder.path(), QStringLiteral("Test.sdb"));
    ASSERT_TRUE(holder.waitFor("open")) << holder.said.constData() << holder.p.readAllStandardError().constData();
    Holder other(otherFolder.path(), QStringLiteral("Gamma.sdb"));
    ASSERT_TRUE(other.waitFor("open")) << other.said.constData() << other.p.readAllStandardError().constData();
    const qint64 pid = holder.p.processId();
    int saves = 0, otherSaves = 0;
    const auto save = [](Holder& h, int& count, int n) {
        count += n;
        ASSERT_TRUE(h.ask(QByteArray::number(n), "saved " + QByteArray::number(count))) << h.said.constData();
    };
    save(holder, saves, 4);
    save(other, otherSaves, 4);
    const QString log = path + QStringLiteral("-wal"), index = path + QStringLiteral("-shm");
    const QByteArray sqlite("SQLite format 3");

    const QByteArray open("\"Test.sdb\" is the company file open in this Korvana window");
    const QByteArray ofLog("\"Test.sdb-wal\" is the log of saves of the company file \"Test.sdb\", open in this Korvana window");
    const QByteArray ofIndex("\"Test.sdb-shm\" is the index of the log of saves of the company file \"Test.sdb\"");
    const QByteArray elsewhere("\"Gamma.sdb\" is the company file open in another Korvana window");
    const struct {
        const char* what;
        QString path;
        QByteArray told;
    } aims[] = {
        {"export", path, open},   {"export", log, ofLog},   {"export", index, ofIndex},   {"export", gamma, elsewhere},
        {"print", path, open},    {"print", log, ofLog},    {"print", index, ofIndex},    {"print", gamma, elsewhere},
        {"backup", path, open},   {"backup", log, ofLog},   {"backup", index, ofIndex},   {"backup", gamma, elsewhere},
        {"backup", QFileInfo(path).dir().filePath(QStringLiteral(".Test.sdb.lock")),
         "\".Test.sdb.lock\" is the lock file of the company file \"Test.sdb\", open in this Korvana window"},
        {"picture", path, open},
    };
    for (const auto& a : aims) {
        SCOPED_TRACE(std::string(a.what) + " " + a.path.toStdString());
        const qsizetype from = holder.said.size();
        ASSERT_TRUE(holder.ask("aim " + QByteArray(a.what) + ' ' + a.path.toUtf8(), "aimed " + QByteArray(a.what)))
            << holder.said.constData();
        QList<QByteArray> told;
        for (const QByteArray& line : holder.said.mid(from).split('\n'))
            if (line.startsWith("told "))
                told << line;
        // The picture is refused twice: chosen in its dialog, and typed into its box and saved.
        ASSERT_EQ(told.size(), QByteArray(a.what) == "picture" ? 2 : 1) << holder.said.mid(from).constData();
        for (const QByteArray& t : told)
            EXPECT_TRUE(t.contains(a.told)) << t.constData();
        // Nothing written over any of them, and none of them read: the
        // engine's own locks on the file and on its log's index stand.
        EXPECT_TRUE(fileBytes(path).startsWith(sqlite));
        EXPECT_TRUE(fileBytes(gamma).startsWith(sqlite));
        EXPECT_GT(QFileInfo(log).size(), 32);
        EXPECT_FALSE(fileBytes(log).startsWith("%PDF"));
        EXPECT_FALSE(fileBytes(log).startsWith(sqlite));
        EXPECT_TRUE(holdsPosixLock(pid, path));
        EXPECT_TRUE(holdsPosixLock(pid, index));
        EXPECT_TRUE(keepsOthersOffTheLog(pid, path));
        EXPECT_TRUE(openAndCloseInAnotherProgram(path));
        EXPECT_TRUE(openAndCloseInAnotherProgram(gamma));
        save(holder, saves, 1);
    }
    save(other, otherSaves, 2);
    EXPECT_TRUE(QDir(AppFolder::backupDir()).isEmpty());
    holder.p.kill();
    other.p.kill();
    ASSERT_TRUE(holder.p.waitForFinished(kWaitLimitMs));
    ASSERT_TRUE(other.p.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(savesIn(path), saves);
    EXPECT_EQ(savesIn(gamma), otherSaves);
}

// On a real X server with a window manager that gives each window the
// keyboard late, the program typed into by the server's own keyboard, its
// real boxes answered by keys (booksrefused_x): Backup aimed at the open
// company's log index in one burst, Export PDF at its file and Print to
// File at its log at a person's speed. Each refused in the program's words,
// nothing written; after an outside client and kill -9, every save in the file.
TEST(HeldCompanyWindowsOnX, TypedAtTheBooksEachWriterIsRefusedInARealBoxAndEverySaveIsKept)
{
    const TempAppFolder folder;
    const QString path = heldCompany(folder, QStringLiteral("Test.sdb"), QStringLiteral("Held Traders"));
    const XRun run = RunOnOwnXServer(QStringLiteral(KORVANA_BOOKSREFUSED_X), {folder.path(), QStringLiteral("Test.sdb")},
                                     kXRunLimitMs, XFocus::LateByWm);
    const std::string out = run.output.toStdString();
    ASSERT_TRUE(run.finished) << out;
    EXPECT_FALSE(run.output.contains(QStringLiteral("stalled"))) << out;
    const QStringList boxes = run.output.split(u'\n').filter(QRegularExpression(QStringLiteral("^box ")));
    ASSERT_EQ(boxes.size(), 3) << out;
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("box \"Test.sdb-shm\" is the index of the log of saves of the company file \"Test.sdb\"")))
        << out;
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("box \"Test.sdb\" is the company file open in this Korvana window"))) << out;
    EXPECT_TRUE(boxes[2].startsWith(QStringLiteral("box \"Test.sdb-wal\" is the log of saves of the company file \"Test.sdb\""))) << out;
    for (const char* line : {"head Test.sdb database", "head Test.sdb-wal other", "head Test.sdb-shm other", "outside ok"})
        EXPECT_TRUE(run.output.contains(QLatin1String(line))) << line << "\n" << out;
    const QStringList saves = run.output.split(u'\n').filter(QRegularExpression(QStringLiteral("^saved ")));
    ASSERT_FALSE(saves.isEmpty()) << out;
    EXPECT_EQ(saves.constLast(), QStringLiteral("saved 5"));
    EXPECT_EQ(savesIn(path), 5);
    EXPECT_TRUE(QDir(AppFolder::backupDir()).isEmpty());
}
