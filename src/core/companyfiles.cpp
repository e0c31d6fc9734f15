#include "companyfiles.h"

#include "appstate.h"
#include "mainwindowmenus.h"
#include "platform/appfolder.h"
#include "platform/db/companyfile.h"
#include "platform/db/companyfilename.h"
#include "platform/db/companylog.h"
#include "platform/db/databasecopy.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/filegate.h"
#include "platform/db/openfiles.h"
#include "platform/db/saveguard.h"
#include "platform/longwork.h"
#include "platform/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvana {

namespace {

// The refusal of a name a running copy of the program still works with, in
// the words of the company files' errors.
template <typename Clear>
void clearBeside(const QString& target, const QString& refused, Clear clear)
{
    try {
        clear(target);
    } catch (const DbError& e) {
        throw CompanyFileError(refused.arg(e.text()));
    }
}

// Makes the temporary file a copy for `target` is written into.
CopyPart partBeside(const QString& target)
{
    try {
        return CopyPart(target);
    } catch (const DbError& e) {
        throw CompanyFileError(QStringLiteral("Cannot write '%1': %2").arg(QDir::toNativeSeparators(target), e.text()));
    }
}

// Copies the database behind `src` into `part` page by page, written in the
// journal mode `use` asks for.
void snapshotInto(sqlite3* src, const CopyPart& part, CopyFor use)
{
    try {
        copyDatabaseInto(src, part, use == CopyFor::Company);
    } catch (const DbError& e) {
        throw CompanyFileError(
            QStringLiteral("Cannot copy the database to '%1': %2").arg(QDir::toNativeSeparators(part.path()), e.text()));
    }
}

// A copy named at a user's word goes nowhere the file gate refuses.
void passGateForCopy(const QString& target)
{
    if (const QString refused = FileGateRefusal(target, FileUse::Write); !refused.isEmpty())
        throw CompanyFileError(QStringLiteral("No copy was made: %1").arg(refused));
}

// Puts the finished copy in place of `target` in one step. A copy at a
// user's word takes the name only as the file gate judges what lies under
// it and beside it at that very moment (PutInPlaceAtUsersWord); and what
// came under it or beside it while the copy was made (a hard link to the
// open company's log or index) is told as what it is before anything beside
// the name is cleared away or looked into.
void moveIntoPlace(const CopyPart& part, const QString& target, bool atUsersWord = false)
{
    if (atUsersWord)
        passGateForCopy(target);
    // A journal or log left beside the old file must not be played into the new one.
    clearBeside(target, QStringLiteral("Cannot write '%1': %2").arg(QDir::toNativeSeparators(target)),
                [&part](const QString& t) {
                    // Where no file is, a log of saves written on the very
                    // copy coming (one moved away while open, brought back)
                    // is its own.
                    if (QFileInfo::exists(t))
                        CompanyFileSession::clearBesideReplacedFile(t);
                    else
                        CompanyFileSession::clearBesideNewFile(t, part.path());
                });
    for (const QString& suffix : CompanyFileSession::companionSuffixes())
        QFile::remove(part.path() + suffix); // the finished copy has none
    if (atUsersWord) {
        try {
            PutInPlaceAtUsersWord(part.path(), part.fd(), target);
        } catch (const FileRefused& e) {
            throw CompanyFileError(QStringLiteral("No copy was made: %1").arg(e.text()));
        } catch (const DbError& e) {
            throw CompanyFileError(e.text());
        }
        return;
    }
    if (std::rename(QFile::encodeName(part.path()).constData(), QFile::encodeName(target).constData()) != 0)
        throw CompanyFileError(QStringLiteral("Cannot write '%1'.").arg(QDir::toNativeSeparators(target)));
}

void backupHandleTo(sqlite3* src, const QString& target, CopyFor use, bool atUsersWord)
{
    const CopyPart part = partBeside(target);
    snapshotInto(src, part, use);
    moveIntoPlace(part, target, atUsersWord);
}

// Renames a database file with everything that belongs to it; on a failure
// whatever was moved goes back and CompanyFileError says why.
void renameDatabase(const QString& from, const QString& to, const QString& shownName)
{
    std::vector<std::pair<QString, QString>> moved;
    auto undo = [&] {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            std::rename(QFile::encodeName(it->second).constData(), QFile::encodeName(it->first).constData());
    };
    for (const QString& suffix : CompanyFileSession::companionSuffixes()) {
        const QString a = from + suffix, b = to + suffix;
        if (!QFileInfo::exists(a))
            continue;
        if (std::rename(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()) != 0) {
            undo();
            throw CompanyFileError(QStringLiteral("'%1' cannot be deleted: its journal '%2' cannot be renamed.")
                                       .arg(shownName, QFileInfo(a).fileName()));
        }
        moved.emplace_back(a, b);
    }
    QFile f(from);
    if (!f.rename(to)) {
        const QString why = f.errorString();
        undo();
        throw CompanyFileError(QStringLiteral("'%1' cannot be deleted: %2").arg(shownName, why));
    }
}

void requireText(const QString& value, const char* message)
{
    if (value.trimmed().isEmpty())
        throw CompanyFileError(QString::fromLatin1(message));
}

void checkDetails(const CompanyDetails& d)
{
    requireText(d.name, "Enter the Company Name");
    requireText(d.alias, "Enter the Print Name");
    requireText(d.fileName, "Enter the File Name");
    const QString bad = CheckCompanyFileName(d.fileName);
    if (!bad.isEmpty())
        throw CompanyFileError(bad);
}

void writeCompanyRow(Connection& c, const CompanyDetails& d)
{
    SaveGuard guard(c);
    const QVariant rowid = c.scalar(QStringLiteral(R"(SELECT rowid FROM "Company" ORDER BY rowid LIMIT 1)"));
    const QVariantList values{d.name,    d.alias, d.address1, d.address2, d.address3, d.pin,     d.phone,
                              d.fax,     d.email, d.itn,      d.stn,      d.vat,      d.tot,     d.license,
                              d.licenseDate, d.contactPerson, d.mobile, d.booksFrom.isValid() ? QVariant(d.booksFrom) : QVariant()};
    const QString columns = QStringLiteral("Name, CompanyAlias, Address1, Address2, Address3, Pin, Phone, Fax, Email, ITN, STN, VAT, "
                                           "TOT, License, LicenseDate, ContactPerson, Mobile, BooksFrom");
    if (rowid.isNull()) {
        c.execute(QStringLiteral(R"(INSERT INTO "Company" (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?))").arg(columns), values);
    } else {
        QStringList sets;
        for (const QString& col : columns.split(QStringLiteral(", ")))
            sets << col + QStringLiteral(" = ?");
        QVariantList params = values;
        params << rowid;
        c.execute(QStringLiteral(R"(UPDATE "Company" SET %1 WHERE rowid = ?)").arg(sets.join(QStringLiteral(", "))), params);
    }
    guard.commit();
}

void copyDetailsToApp(const CompanyDetails& d, const QString& fullName)
{
    AppState& s = App();
    s.CompanyFileName = fullName;
    s.CompanyAddress1 = d.address1;
    s.CompanyAddress2 = d.address2;
    s.CompanyAddress3 = d.address3;
    s.CompanyVAT = d.vat;
    s.CompanySTN = d.stn;
    s.CompanyITN = d.itn;
    s.CompanyTOT = d.tot;
    s.CompanyName = d.name;
}

bool sharedConnectionHolds(const QString& path)
{
    Connection& c = DataEnv().Connection1();
    return c.isOpen() && isSameFile(c.path(), path);
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A company another running copy of the program has open, or whose name's
// log a running copy still works with, is neither deleted nor replaced.
void refuseIfNameInUse(const QString& path)
{
    try {
        CompanyFileSession::refuseIfNameInUse(path);
    } catch (const DbError& e) {
        throw CompanyFileError(e.text());
    }
}

} // namespace

// ---------------------------------------------------------------- copies

namespace {

// The copy of BackupDatabaseTo, the file known sound by `check` first.
void copyCheckedDatabase(Connection& c, const QString& target, CopyFor use, const std::function<void()>& check,
                         bool atUsersWord = false)
{
    // Putting the copy in place replaces the target with its log: never the
    // open company's file, the file being copied, nor one another copy of
    // the program has open, under any of their names.
    const Connection& open = DataEnv().Connection1();
    if (open.isOpen() && isSameFile(target, open.path()))
        throw CompanyFileError(QStringLiteral("No copy was made: '%1' is the open company's own file.").arg(QDir::toNativeSeparators(target)));
    if (c.isOpen() && isSameFile(target, c.path()))
        throw CompanyFileError(QStringLiteral("No copy was made: '%1' is the file being copied.").arg(QDir::toNativeSeparators(target)));
    if (CompanyFileLock::isHeldByAnotherCopy(target))
        throw CompanyFileError(QStringLiteral("No copy was made: '%1' is a company open in another Korvana window.")
                                   .arg(QDir::toNativeSeparators(target)));
    clearBeside(target, QStringLiteral("No copy was made: %1"), &CompanyFileSession::refuseIfNameInUse);
    // A whole check and a copy of every page: seconds each on years of
    // books, so both run as long work, under a window once they last.
    try {
        check();
    } catch (const DbError& e) {
        throw CompanyFileError(QStringLiteral("No copy was made: %1").arg(e.text()));
    }
    c.lendToLongWork(QStringLiteral("Copying the company file"), [&](sqlite3* db, WorkProgress& progress) {
        progress.step(QStringLiteral("Every page is copied into %1").arg(QDir::toNativeSeparators(target)), 0, 0);
        backupHandleTo(db, target, use, atUsersWord);
    });
}

} // namespace

void BackupDatabaseTo(Connection& c, const QString& target, CopyFor use)
{
    copyCheckedDatabase(c, target, use, [&c] { c.checkIntactAsLongWork(); });
}

void BackupCompanyTo(const QString& target)
{
    // The name the user chose: never one of the books.
    passGateForCopy(target);
    // Written beside the file the name reaches now, whatever a link at the
    // name leads to meanwhile, and put in place only as the gate judges what
    // lies there at that moment.
    const QString written = FileWrittenThrough(target);
    passGateForCopy(written);
    Connection& c = DataEnv().Connection1();
    copyCheckedDatabase(c, written, CopyFor::Backup, [&c] { c.checkIntactAsLongWork(); }, true);
}

void CopyCompanyDatabase(const QString& source, const QString& target, CopyFor use)
{
    Connection c(QStringLiteral("copy"));
    c.open(source, Connection::Mode::ReadOnly);
    BackupDatabaseTo(c, target, use);
}

void CopyCompanyForExit(const QString& source, const QString& target)
{
    if (!sharedConnectionHolds(source)) {
        CopyCompanyDatabase(source, target);
        return;
    }
    Connection& c = DataEnv().Connection1();
    copyCheckedDatabase(c, target, CopyFor::Backup, [&c] {
        // The check this opening began (or made) stands for the copy: a
        // running one is waited for, as the close waits for it.
        if (c.checkAnswer() == Connection::CheckAnswer::None)
            c.checkIntactAsLongWork();
        else
            c.awaitIntactAsLongWork(kFinishingCheckText);
    });
}

namespace {

// The name the first Company row of the database file `path` holds, read as
// the file lies; "" when it cannot be read so.
QString companyNameAsItLies(const QString& path)
{
    sqlite3* db = nullptr;
    QString name;
    if (sqlite3_open_v2(fileAsItIsUri(path).toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, R"(SELECT Name FROM "Company" ORDER BY rowid LIMIT 1)", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_TEXT)
            name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return name;
}

} // namespace

std::optional<KnownBackup> NewestBackupOf(const QString& companyName, const QStringList& folders, const QString& except)
{
    if (companyName.isEmpty())
        return std::nullopt;
    QFileInfoList files;
    for (const QString& folder : folders)
        if (!folder.isEmpty())
            files += QDir(folder).entryInfoList(QDir::Files);
    // Newest first: the first of this company is the one.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    QSet<QString> seen; // a folder named twice (Auto Backup's is the Backup folder)
    for (const QFileInfo& f : files) {
        const QString path = f.canonicalFilePath();
        if (path.isEmpty() || seen.contains(path) || !f.fileName().endsWith(QStringLiteral("sdb"), Qt::CaseInsensitive))
            continue;
        seen.insert(path);
        if (!except.isEmpty() && isSameFile(path, except))
            continue;
        if (companyNameAsItLies(path) == companyName)
            return KnownBackup{f.absoluteFilePath(), f.lastModified()};
    }
    return std::nullopt;
}

std::optional<KnownBackup> NewestBackupOfOpenCompany(const QString& companyFile)
{
    return NewestBackupOf(App().CompanyName, {AppFolder::backupDir(), App().BackupPath}, companyFile);
}

// ---------------------------------------------------------------- the list

QString NameTheCompany(const QString& question, const QString& companyName, const QString& fileName)
{
    QString who = companyName.isEmpty() ? fileName : companyName;
    if (!companyName.isEmpty() && !fileName.isEmpty())
        who += QStringLiteral(" (") + fileName + u')';
    return who.isEmpty() ? question : question + QStringLiteral("\n\n") + who;
}

QString CompanyListEntry::displayText() const
{
    return readable ? name : fileName + QStringLiteral(" (unreadable)");
}

std::vector<CompanyListEntry> ListCompanies()
{
    std::vector<CompanyListEntry> out;
    const QStringList files = QDir(AppFolder::dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (int i = 0; i < files.size(); ++i) {
        const QString& f = files[i];
        if (f.right(3).toLower() != QStringLiteral("sdb"))
            continue;
        CompanyListEntry e;
        e.fileName = f;
        e.fileIndex = i;
        try {
            // The open company is read through its own connection, never
            // opened a second time.
            const QString path = AppFolder::companyPath(f);
            Connection list(QStringLiteral("list"));
            if (!sharedConnectionHolds(path))
                list.open(path, Connection::Mode::ReadOnly);
            Connection& c = list.isOpen() ? list : DataEnv().Connection1();
            const QVariant name = c.scalar(QStringLiteral(R"(SELECT Name FROM "Company" ORDER BY rowid LIMIT 1)"));
            if (name.isNull()) {
                e.readable = false;
                e.error = QStringLiteral("'%1' holds no company name.").arg(f);
            } else {
                e.name = name.toString();
            }
        } catch (const DbError& err) {
            e.readable = false;
            e.error = err.text();
        }
        out.push_back(e);
    }
    std::stable_sort(out.begin(), out.end(), [](const CompanyListEntry& a, const CompanyListEntry& b) {
        return a.displayText().compare(b.displayText(), Qt::CaseInsensitive) < 0;
    });
    return out;
}

// ---------------------------------------------------------------- names

int LongestCompanyFileName()
{
    const long limit = ::pathconf(QFile::encodeName(AppFolder::dataDir()).constData(), _PC_NAME_MAX);
    // The longest name a file of the folder may have, less what the company
    // file's own names add to it: ".sdb" and its journal's "-journal".
    return int(limit > 0 ? std::min(limit, 4096L) : 255) - 12;
}

QString CheckCompanyFileName(const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        return QStringLiteral("Enter the File Name");
    if (fileName.contains(QChar(0)))
        return QStringLiteral("The File Name may not contain the character NUL.");
    if (fileName.contains(u'/') || fileName.contains(u'\\'))
        return QStringLiteral("The File Name may not contain \"/\" or \"\\\".");
    if (fileName == u"." || fileName == u"..")
        return QStringLiteral("The File Name may not be \".\" or \"..\".");
    const int longest = LongestCompanyFileName();
    if (QFile::encodeName(fileName).size() > longest)
        return QStringLiteral("The File Name is too long: it may have at most %1 letters (fewer when they are not "
                              "English letters).")
            .arg(longest);
    return {};
}

QString FindDataFileIgnoringCase(const QString& fullName)
{
    const QStringList names =
        QDir(AppFolder::dataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& n : names)
        if (n.compare(fullName, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

// ---------------------------------------------------------------- details

CompanyDetails ReadCompanyDetails(const QString& path)
{
    // The open company is read through the connection its session owns:
    // nothing but the engine reads a file the program holds.
    Connection details(QStringLiteral("company"));
    if (!sharedConnectionHolds(path))
        details.open(path, Connection::Mode::ReadOnly);
    Connection& c = details.isOpen() ? details : DataEnv().Connection1();
    CompanyDetails d;
    auto st = c.prepare(QStringLiteral(
        R"(SELECT Name, CompanyAlias, Address1, Address2, Address3, Pin, Phone, Fax, Email, ITN, STN, VAT, TOT,
                  License, LicenseDate, ContactPerson, Mobile, BooksFrom FROM "Company" ORDER BY rowid LIMIT 1)"));
    st->bindAll({});
    if (st->step()) {
        QString* fields[] = {&d.name, &d.alias, &d.address1, &d.address2, &d.address3, &d.pin, &d.phone, &d.fax, &d.email,
                             &d.itn,  &d.stn,   &d.vat,      &d.tot,      &d.license,  &d.licenseDate, &d.contactPerson,
                             &d.mobile};
        for (int i = 0; i < 17; ++i)
            *fields[i] = text(st->value(i));
        const QVariant books = st->value(17);
        if (books.typeId() == QMetaType::QDate)
            d.booksFrom = books.toDate();
    }
    st->reset();
    d.fileName = QFileInfo(path).fileName();
    if (d.fileName.size() >= 4)
        d.fileName.chop(4);
    return d;
}

void CreateCompany(const CompanyDetails& d)
{
    checkDetails(d);
    const QString fullName = d.fileName + QStringLiteral(".sdb");
    if (!FindDataFileIgnoringCase(fullName).isEmpty())
        throw CompanyFileError(kFileNameTakenMessage);
    const QString target = AppFolder::companyPath(fullName);
    const CopyPart part = partBeside(target);
    {
        Connection tmpl(QStringLiteral("template"));
        tmpl.open(AppFolder::templatePath(), Connection::Mode::ReadOnly);
        snapshotInto(tmpl.handle(), part, CopyFor::Company);
    }
    {
        Connection c(QStringLiteral("company"));
        c.open(part.path());
        writeCompanyRow(c, d);
    }
    // A journal or log left by a deleted, moved or crashed company of this
    // name belongs to no file now: read into the new company it would
    // corrupt it. One a running copy still works with is not touched, and
    // the name is refused.
    if (!QFileInfo::exists(target))
        clearBeside(target, QStringLiteral("%1"), [](const QString& t) { CompanyFileSession::clearBesideNewFile(t); });
    // Refuses to replace a file that appeared meanwhile.
    if (!QFile::rename(part.path(), target))
        throw CompanyFileError(kFileNameTakenMessage);
    copyDetailsToApp(d, fullName);
}

void SaveCompanyDetails(const CompanyDetails& d)
{
    checkDetails(d);
    AppState& s = App();
    const QString fullName = d.fileName + QStringLiteral(".sdb");
    const QString target = AppFolder::companyPath(fullName);
    bool copied = false;
    if (fullName != s.CompanyFileName) {
        // Also refuses a change of case only: the old file stays, and two
        // names differing only in case must never stand side by side.
        if (!FindDataFileIgnoringCase(fullName).isEmpty())
            throw CompanyFileError(kFileNameTakenMessage);
        const QString source = AppFolder::companyPath(s.CompanyFileName);
        if (sharedConnectionHolds(source))
            BackupDatabaseTo(DataEnv().Connection1(), target, CopyFor::Company);
        else
            CopyCompanyDatabase(source, target, CopyFor::Company);
        copied = true;
    }
    try {
        // The open company is written through the shared connection, whose
        // copies of the row then forget it by themselves; another file
        // through a connection of its own.
        if (sharedConnectionHolds(target)) {
            writeCompanyRow(DataEnv().Connection1(), d);
        } else {
            Connection c(QStringLiteral("company"));
            c.open(target);
            writeCompanyRow(c, d);
        }
    } catch (...) {
        if (copied)
            removeDatabaseFiles(target);
        throw;
    }
    copyDetailsToApp(d, fullName);
    const QString state = d.address3.toLower();
    if (state == u"punjab") {
        MainWindow().setMenuVisible(QStringLiteral("mnuVATPunjab"), true);
        MainWindow().setMenuVisible(QStringLiteral("mnuVATRajasthan"), false);
        s.CompanyStateCode = 5;
    } else if (state == u"rajasthan") {
        MainWindow().setMenuVisible(QStringLiteral("mnuVATPunjab"), false);
        MainWindow().setMenuVisible(QStringLiteral("mnuVATRajasthan"), true);
        s.CompanyStateCode = 6;
    }
}

// ---------------------------------------------------------------- delete, restore

void DeleteCompanyFile(const QString& fileName)
{
    if (fileName.isEmpty())
        throw CompanyFileError(QStringLiteral("Select Company from the List"));
    const QString path = AppFolder::companyPath(fileName);
    const QString deleted = path + QStringLiteral(".del");
    if (QFileInfo::exists(deleted))
        throw CompanyFileError(QStringLiteral("'%1.del' is already in the Data folder; the company was not deleted.").arg(fileName));
    if (sharedConnectionHolds(path))
        DataEnv().closeCompany();
    refuseIfNameInUse(path);
    // The journal goes with its file: a new company of the same name must
    // never find it, and the ".del" file stays whole with it.
    renameDatabase(path, deleted, fileName);
}

namespace {

// The file a company is restored from, as the engine is to open it: the file
// the name the user chose reaches, judged by the file gate with the names
// beside it, where the engine reads its journal and log; its first bytes
// (`head`) read through the very file judged, never one of the books. The
// engine then opens it by the name the gate's look reached, links followed:
// a link at the chosen name switched meanwhile leads it nowhere else.
QString judgedRestoreSource(const QString& path, QByteArray* head = nullptr)
{
    for (int tries = 0; tries < 8; ++tries) {
        int fd = -1;
        try {
            fd = OpenToReadAtUsersWord(path);
        } catch (const FileRefused& e) {
            throw CompanyFileError(e.text() + QStringLiteral(" Nothing was restored."));
        } catch (const DbError&) {
            return path; // not there, or unreadable: the engine's opening says so
        }
        if (head) {
            char bytes[16];
            const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
            *head = n > 0 ? QByteArray(bytes, int(n)) : QByteArray();
        }
        struct stat judged {};
        const bool told = ::fstat(fd, &judged) == 0;
        ::close(fd);
        const QString reached = FileWrittenThrough(path);
        if (told && fileIdAt(reached) == FileId::of(judged))
            return reached;
    }
    throw CompanyFileError(QStringLiteral("'%1' kept being replaced while it was read. Nothing was restored.")
                               .arg(QDir::toNativeSeparators(path)));
}

} // namespace

QString CheckCompanyDatabase(const QString& path)
{
    // A file the user chose to restore from: never one of the books, which
    // are not even opened to be looked at.
    QByteArray head;
    const QString source = judgedRestoreSource(path, &head);
    const QString shown = QDir::toNativeSeparators(path);
    auto notCompany = [&](const QString& why) {
        return CompanyFileError(QStringLiteral("'%1' is not a Korvana company database (%2). Nothing was restored.").arg(shown, why));
    };
    // A file that is no database at all is said so once: the opening's own
    // words would name the file again inside these.
    if (!head.isEmpty() && !startsAsDatabase(head))
        throw notCompany(QStringLiteral("it is not a database"));
    Connection c(QStringLiteral("restore"));
    try {
        c.open(source, Connection::Mode::ReadOnly);
    } catch (const DbError& e) {
        QString why = e.text();
        if (const QString named = u'\'' + source + QStringLiteral("' "); why.startsWith(named))
            why = QStringLiteral("it ") + why.mid(named.size());
        throw notCompany(why);
    }
    QString name;
    try {
        const qint64 tables = c.scalar(QStringLiteral(
            R"(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) IN ('company', 'genvar', 'transaction', 'ledger'))")).toLongLong();
        if (tables != 4)
            throw notCompany(QStringLiteral("it lacks the company tables"));
        const QVariant v = c.scalar(QStringLiteral(R"(SELECT Name FROM "Company" ORDER BY rowid LIMIT 1)"));
        if (v.isNull() || v.toString().isEmpty())
            throw notCompany(QStringLiteral("it holds no company name"));
        name = v.toString();
    } catch (const DbError& e) {
        throw notCompany(e.text());
    }
    try {
        c.checkIntact();
    } catch (const DbError& e) {
        throw CompanyFileError(QStringLiteral("'%1' cannot be restored: %2 Nothing was restored.").arg(shown, e.text()));
    }
    return name;
}

RestoreSource CheckRestoreSource(const QString& chosenPath)
{
    RestoreSource r;
    r.companyName = CheckCompanyDatabase(chosenPath);
    if (!CheckCompanyFileName(r.companyName).isEmpty())
        throw CompanyFileError(
            QStringLiteral("The company name '%1' cannot be used as a file name. Nothing was restored.").arg(r.companyName));
    const QString wanted = r.companyName + QStringLiteral(".sdb");
    const QString existing = FindDataFileIgnoringCase(wanted);
    r.targetExists = !existing.isEmpty();
    r.targetFile = r.targetExists ? existing : wanted;
    return r;
}

void RestoreCompanyFile(const QString& chosenPath, const QString& targetFile)
{
    const QString target = AppFolder::companyPath(targetFile);
    const QString source = judgedRestoreSource(chosenPath);
    refuseIfNameInUse(target);
    CopyCompanyDatabase(source, target, CopyFor::Company);
}

int RemoveTemporaryCopies()
{
    int removed = 0;
    for (const QString& folder : {AppFolder::dataDir(), AppFolder::backupDir()}) {
        // Books whose mark names no file say themselves which company they hold.
        const PartsSwept swept = sweepCopyParts(folder, [](const QString& books) {
            try {
                return ReadCompanyDetails(books).name;
            } catch (const DbError&) {
                return QString();
            }
        });
        removed += swept.removed;
        for (const PartsSwept::Kept& k : swept.kept) {
            const QString kept = QFileInfo(k.books).fileName();
            if (!k.of.isEmpty())
                Messages::info(QStringLiteral("Korvana ended while it was writing again the complete books of the "
                                              "company file \"%1\", which had been taken away while it was open, "
                                              "before it could name them. They were whole, and are kept as \"%2\": "
                                              "open that company to work on them.")
                                   .arg(k.of, kept));
            else if (!k.company.isEmpty())
                Messages::info(QStringLiteral("Korvana ended while it was writing again the complete books of the "
                                              "company \"%1\", whose file had been taken away while it was open, "
                                              "before it could name them. They were whole, and are kept as \"%2\": "
                                              "open that company to work on them.")
                                   .arg(k.company, kept));
            else
                Messages::info(QStringLiteral("Korvana ended while it was writing again the complete books of a "
                                              "company whose file had been taken away while it was open, before it "
                                              "could name them. They were whole, and are kept as \"%1\": open them "
                                              "from the company list to see whose they are.")
                                   .arg(kept));
        }
    }
    return removed;
}

} // namespace korvana
