/*
 * Backs tests that run the program against real company files while other processes open, lock or
 * write them. A test case copies the built template into a temporary folder, points the program at
 * it, scripts the message boxes and opens the company; teardown undoes this in an order that
 * closes the database before its folder goes. The application folder, settings path, message
 * responder, data environment and application state are shared by the whole process, so only one
 * such setup can be live at a time. Helper processes in python talk over pipes by single lines of
 * text, and lock checks read what Linux reports under /proc.
 */
#include "fixture.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/settings.h"
#include "platform/appfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>

namespace korvana::testing {

// Turns the name into an inode and asks the overload below. A file that is missing now gives false
// even if the process still holds a lock on it, so a test that renames or deletes the file takes
// the inode beforehand.
bool holdsPosixLock(qint64 pid, const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && holdsPosixLock(pid, quint64(st.st_ino));
}

bool holdsPosixLock(qint64 pid, quint64 ino)
{
    // "1: POSIX  ADVISORY  READ 1234 fd:01:5678 1073741826 1073742335"
    const QByteArray inode = ':' + QByteArray::number(ino);
    // The system hands its table of locks out a page at a time, each page
    // from a place counted in locks: locks another program takes or drops
    // meanwhile (tests running beside) shift the table, and a line may be
    // passed over. Looked at again before a lock is said to be missing.
    for (int look = 0; look < 5; ++look) {
        QFile locks(QStringLiteral("/proc/locks"));
        // Without a readable table the answer is false at once, the same as for no lock.
        if (!locks.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : locks.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            // The fields count from 0: type 1, pid 4, device and inode 5. The colon in front of
            // the inode keeps 678 from matching fd:01:5678. A request still waiting for its lock
            // has "->" as field 1, so it does not count as held.
            if (f.size() >= 6 && f[1] == "POSIX" && f[4] == QByteArray::number(pid) && f[5].endsWith(inode))
                return true;
        }
    }
    return false;
}

namespace {

// The locks the process `pid` holds on the file at `path` through opens of
// its own (not of the process: OFD locks), as the kernel lists them for
// each of its open files: "READ <first byte> <last byte>".
QStringList ownOpenLocks(qint64 pid, const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino));
    QStringList out;
    const QDir fds(QStringLiteral("/proc/%1/fdinfo").arg(pid));
    for (const QString& fd : fds.entryList(QDir::Files)) {
        QFile info(fds.filePath(fd));
        // A descriptor can be closed between the listing and this open, so it is passed over
        // rather than treated as an error.
        if (!info.open(QIODevice::ReadOnly))
            continue;
        // "lock:	1: OFDLCK ADVISORY  READ -1 fd:01:5678 1073741824 1073742335"
        for (const QByteArray& line : info.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() >= 9 && f[0] == "lock:" && f[2] == "OFDLCK" && f[6].endsWith(inode))
                out << QString::fromLatin1(f[4] + ' ' + f[7] + ' ' + f[8]);
        }
    }
    return out;
}

} // namespace

bool keepsOthersOffTheLog(qint64 pid, const QString& path)
{
    // The texts must match whole: a write lock, or a read lock over other bytes, does not count.
    // The first range is 512 bytes long, both ends included, and both files must have their lock.
    return ownOpenLocks(pid, path).contains(QStringLiteral("READ 1073741824 1073742335")) &&
           ownOpenLocks(pid, path + QStringLiteral("-shm")).contains(QStringLiteral("READ 128 128"));
}

LockingProgram::LockingProgram(const QString& path, const char* how)
{
    // The file is opened for append and read, which keeps its content and permits both shared and
    // exclusive locks. An unknown `how` falls to the last branch and locks alone. "locked" is
    // printed only once the lock is held, and the read of stdin then keeps the process, and with
    // it the lock, alive.
    p_.start(QStringLiteral("python3"), {QStringLiteral("-c"), QLatin1String(R"(
import fcntl, struct, sys
f = open(sys.argv[1], 'a+')
how = sys.argv[2]
if how == 'flock':
    fcntl.flock(f, fcntl.LOCK_EX)
elif how == 'ofd':
    fcntl.fcntl(f, fcntl.F_OFD_SETLKW, struct.pack('hhqqi4x', fcntl.F_WRLCK, 0, 0, 0, 0))
else:
    fcntl.lockf(f, fcntl.LOCK_SH if how == 'shared' else fcntl.LOCK_EX)
print('locked', flush=True)
sys.stdin.read()
)"),
                                         path, QLatin1String(how)});
    // A constructor cannot use the ASSERT forms, which return from the function, so a failure is
    // recorded here and the test runs on.
    EXPECT_TRUE(p_.waitForStarted(10000));
    EXPECT_TRUE(p_.waitForReadyRead(60000));
    EXPECT_EQ(p_.readLine().trimmed(), QByteArray("locked"));
}

LockingProgram::~LockingProgram()
{
    // The system drops the locks when the process ends, so waiting for that end lets the next step
    // of a test find the file free.
    p_.kill();
    p_.waitForFinished(10000);
}

bool openAndCloseInAnotherProgram(const QString& path)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {path, QStringLiteral("SELECT count(*) FROM sqlite_master;")});
    return sqlite.waitForFinished(30000) && sqlite.exitStatus() == QProcess::NormalExit && sqlite.exitCode() == 0;
}

namespace {

// With no timeout and no implicit transactions, each statement commits by itself and a lock shows
// at once as an error. "busy" is said once per statement however often it is retried, so a reader
// sees at most one before the answer. Each line is flushed, since output to a pipe would otherwise
// sit in python's buffer.
const char* const kOutsideClient = R"(
import sqlite3, sys, time
con = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)
def run(sql, args=()):
    told = False
    while True:
        try:
            return con.execute(sql, args).fetchall()
        except sqlite3.OperationalError as e:
            if 'locked' not in str(e) and 'busy' not in str(e):
                raise
            if con.in_transaction:
                con.execute('ROLLBACK')
            if not told:
                print('busy', flush=True)
                told = True
            time.sleep(0.01)
print('started', flush=True)
run('SELECT count(*) FROM sqlite_master')
print('connected', flush=True)
for line in sys.stdin:
    word, _, rest = line.rstrip('\n').partition(' ')
    if word == 'areas':
        print('areas ' + '|'.join(r[0] for r in run('SELECT Name FROM Area ORDER BY ID')), flush=True)
    elif word == 'save':
        run('INSERT INTO Area (ID, Name) VALUES ((SELECT ifnull(max(ID), 0) + 1 FROM Area), ?)', (rest,))
        print('saved', flush=True)
)";

} // namespace

OutsideClient::OutsideClient(const QString& path, bool awaitConnected) : process_(std::make_unique<QProcess>())
{
    process_->start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(kOutsideClient), path});
    // The order follows the script's own lines. When awaited, a first read that meets a lock says
    // "busy" before "connected", and this then counts as not connected.
    connected_ = process_->waitForStarted(kWaitLimitMs) && nextLine() == "started" &&
                 (!awaitConnected || nextLine() == "connected");
}

OutsideClient::~OutsideClient() { kill(); }

qint64 OutsideClient::pid() const { return process_->processId(); }

void OutsideClient::beginSave(const QString& name)
{
    // The script splits at the first space and ends at the newline, so a name may hold spaces but
    // no line break.
    process_->write("save " + name.toUtf8() + '\n');
    process_->waitForBytesWritten(10000);
}

QByteArray OutsideClient::nextLine()
{
    // The minute starts anew whenever some output arrives, and a line already buffered is returned
    // even after the process has ended.
    while (!process_->canReadLine())
        if (!process_->waitForReadyRead(60000))
            return {};
    return process_->readLine().trimmed();
}

bool OutsideClient::save(const QString& name)
{
    beginSave(name);
    // Passes over "busy" until the answer comes. The answers to an earlier beginSave must be read
    // first, or its "saved" would be taken for this one.
    for (QByteArray line = nextLine(); !line.isEmpty(); line = nextLine())
        if (line == "saved")
            return true;
    return false;
}

QStringList OutsideClient::areas()
{
    process_->write("areas\n");
    process_->waitForBytesWritten(10000);
    // "areas North|South" gives two names from byte 6 on. An empty table arrives trimmed to
    // "areas", which gives an empty list and so stays distinct from no answer.
    for (QByteArray line = nextLine(); !line.isEmpty(); line = nextLine())
        if (line.startsWith("areas"))
            return QString::fromUtf8(line.mid(6)).split(u'|', Qt::SkipEmptyParts);
    return {QStringLiteral("<no answer>")};
}

void OutsideClient::kill()
{
    // Makes a second call harmless, as when the destructor follows a kill made by the test.
    if (process_->state() == QProcess::NotRunning)
        return;
    process_->kill();
    process_->waitForFinished(10000);
}

QString folderOnAnotherDisk(const QString& path)
{
    struct stat here {};
    // Only the folder of `path` has to exist, not the file itself. Differing device numbers are
    // what make a rename between the two impossible.
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &here) != 0)
        return {};
    for (const QString& candidate : {QStringLiteral("/dev/shm"), QStringLiteral("/run/shm"), QStringLiteral("/tmp")}) {
        struct stat there {};
        if (::stat(QFile::encodeName(candidate).constData(), &there) == 0 && there.st_dev != here.st_dev &&
            QFileInfo(candidate).isWritable())
            return candidate;
    }
    return {};
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void breakIndexEntry(const QString& path)
{
    // The inner block closes the connection before the file is written directly. Indexes SQLite
    // makes by itself have no sql and are left out.
    int root = 0, pageSize = 0;
    {
        Connection c(QStringLiteral("index"));
        c.open(path, Connection::Mode::ReadOnly);
        root = c.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Group1' "
                                       "AND sql IS NOT NULL ORDER BY name LIMIT 1"))
                   .toInt();
        pageSize = c.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    }
    // Page 1 holds the schema, and a missing index reads as 0, so both stop here. An ASSERT leaves
    // only this function; the calling test goes on with the file unbroken.
    ASSERT_GT(root, 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages count from 1: root 5 with pages of 4096 bytes starts at byte 16384.
    ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
    QByteArray page = f.read(pageSize);
    ASSERT_EQ(quint8(page[0]), 0x0a); // a leaf page of an index
    // The leaf's header takes 8 bytes; the first cell's offset follows, high byte first, so 0x0f
    // 0xa0 is 4000.
    const int cell = (quint8(page[8]) << 8) | quint8(page[9]);
    // The record header's size counts its own byte: a cell at 4000 with a header of 3 puts the
    // first value at 4004. This takes the payload size as one byte, which holds below 128, and
    // needs an entry whose first value has at least two bytes.
    const int text = cell + 1 + quint8(page[cell + 1]); // past its payload size and record header
    page[text + 1] = char(page[text + 1] + 1);
    // The read moved the position on by a page, so the write has to go back to the same start.
    ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
    f.write(page);
}

QStringList rowsOf(Connection& c, const QString& sql)
{
    QStringList out;
    auto st = c.prepare(sql);
    st->bindAll({});
    while (st->step()) {
        QStringList cells;
        // Null is told apart first, so that it does not look like an empty text. A '|' inside a
        // cell is not escaped.
        for (int i = 0; i < st->columnCount(); ++i)
            cells << (st->isNull(i) ? QStringLiteral("<null>") : st->value(i, ColumnKind::Plain).toString());
        out << cells.join(u'|');
    }
    st->reset();
    return out;
}

QStringList textRowsOf(Connection& c, const QString& sql)
{
    Recordset rs;
    rs.openQuery(c, sql);
    QStringList out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << NullToText(rs.value(i));
        out << cells.join(u'|');
    }
    return out;
}

std::vector<QVariantList> pagedRows(Connection& c, const PagedQuerySpec& spec, int pageSize)
{
    PagedQuery q(c, spec, pageSize);
    std::vector<QVariantList> out;
    // No key means the first page. Each later fetch takes the last key and the running value of
    // the page before, so both must be carried over together.
    std::optional<PagedQuery::Key> after;
    QVariant running;
    for (;;) {
        PagedQuery::Page page = q.fetch(after, running);
        const int n = q.allColumnCount();
        for (int r = 0; r < page.rows; ++r) {
            // The cells lie row after row in one flat list: with 3 columns, row 2 and column 1 is
            // cell 7.
            QVariantList row;
            for (int i = 0; i < n; ++i)
                row << page.cells[size_t(r * n + i)];
            out.push_back(row);
        }
        if (page.atEnd)
            return out;
        after = page.lastKey;
        running = page.runningAfter;
    }
}

QString builtAppFolder() { return QStringLiteral(KORVANA_BUILD_APP_DIR); }

TempAppFolder::TempAppFolder()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    QDir d(dir_.path());
    d.mkpath(QStringLiteral("Data"));
    d.mkpath(QStringLiteral("Reports"));
    d.mkpath(QStringLiteral("Backup"));
    const QString src = builtAppFolder();
    if (!QFile::copy(src + QStringLiteral("/Default.sdb"), dir_.path() + QStringLiteral("/Default.sdb")) ||
        !QFile::copy(src + QStringLiteral("/comp.akr"), dir_.path() + QStringLiteral("/Data/comp.akr")))
        throw std::runtime_error("the built template or master template is missing");
    // Copies are read-only when the sources are; tests write to them.
    QFile::setPermissions(dir_.path() + QStringLiteral("/Data/comp.akr"), QFile::ReadOwner | QFile::WriteOwner);
    // The shared paths change only after the copies succeed: a constructor that throws gets no
    // destructor call to set them back.
    AppFolder::setPathForTests(dir_.path());
    Registry::setFilePath(dir_.path() + QStringLiteral("/user.ini"));
}

TempAppFolder::~TempAppFolder()
{
    // The company is closed while its folder still exists, as dir_ deletes the folder only after
    // this body has run.
    DataEnv().closeCompany();
    AppFolder::setPathForTests({});
    Registry::setFilePath({});
}

QString TempAppFolder::newCompanyFile(const QString& fileName) const
{
    const QString dst = dir_.path() + QStringLiteral("/Data/") + fileName;
    // QFile::copy refuses to overwrite, so removing the old file lets the same name be used again
    // for a fresh company.
    QFile::remove(dst);
    if (!QFile::copy(dir_.path() + QStringLiteral("/Default.sdb"), dst))
        throw std::runtime_error("cannot copy the template");
    QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner);
    return dst;
}

ScriptedMessages::ScriptedMessages()
{
    // The responder holds a pointer to this object, so the destructor has to take it out again.
    Messages::setResponder([this](const MessageRequest& req) -> MessageReply {
        // The queue goes before the kind of box: after one push of Yes, a plain box shown first
        // uses it up and the question after it gets `fallback`.
        if (!queue_.empty()) {
            MessageReply r = queue_.front();
            queue_.pop_front();
            return r;
        }
        if (req.buttons == MsgButtons::Ok)
            return {MsgAnswer::Ok, {}};
        return {fallback, {}};
    });
}

ScriptedMessages::~ScriptedMessages() { Messages::setResponder(nullptr); }

void ScriptedMessages::push(MsgAnswer a, const QString& text) { queue_.push_back({a, text}); }
const QList<MessageRequest>& ScriptedMessages::asked() const { return Messages::log(); }
QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto& r : Messages::log())
        out << r.text;
    return out;
}

void CompanyTest::SetUp()
{
    folder = std::make_unique<TempAppFolder>();
    // Scripted answers are in place before the company opens, so a message during opening does not
    // wait for a user.
    messages = std::make_unique<ScriptedMessages>();
    companyPath = folder->newCompanyFile();
    ResetAppState();
    DataEnv().openCompany(companyPath);
    App().CompanyFileName = QStringLiteral("Test.sdb");
    for (const auto& e : SettingsCatalogue())
        LoadSetting(e, App());
    DataEnv().companyFile().keepWriteAheadLog(); // as the program keeps company files
}

void CompanyTest::TearDown()
{
    // The company closes while the scripted answers and the folder are still there; the state is
    // reset last.
    DataEnv().closeCompany();
    messages.reset();
    folder.reset();
    ResetAppState();
}

} // namespace korvana::testing
