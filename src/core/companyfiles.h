#pragma once
// Company database files in the Data folder: consistent copies (backups),
// the company list, creating a company from the template, writing a
// company's details, deleting (renaming to ".del") and restoring a company
// from a chosen database file. Every failure throws CompanyFileError (or
// DbError from the data layer) with a message fit to show; a failure leaves
// no new file behind and no existing company changed.
#include "platform/db/companyfile.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace korvana {

class Connection;

class CompanyFileError : public std::runtime_error {
public:
    explicit CompanyFileError(const QString& t) : std::runtime_error(t.toStdString()), text_(t) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// ---------------------------------------------------------------- copies

// What a copy of a database is for, which decides the journal mode it is
// written in.
enum class CopyFor {
    // A backup: complete by itself, in the rollback journal's mode, so that
    // it reads even from read-only media and leaves nothing beside it when read.
    Backup,
    // A company file of the Data folder: in the write-ahead log's mode the
    // program keeps company files in.
    Company
};

// Writes a consistent snapshot of the database open on `c` to `target`
// (SQLite's backup API, so even a database in use copies whole, with what
// its write-ahead log holds), replacing `target` and its journal or log only
// once the copy is complete; the copy needs nothing beside it. A damaged
// database (PRAGMA quick_check) is refused before anything is written, and so
// is a target that is the open company's file (under any of its names) or a
// company another running copy has open. The
// copy is made under a short temporary name beside `target`, removed on failure.
void BackupDatabaseTo(Connection& c, const QString& target, CopyFor use = CopyFor::Backup);
// The same for the open company (Connection1), to a file the user named:
// the Backup menu calls this. A target the file gate refuses
// (platform/db/filegate.h: one of the books, the Data folder, a pattern of
// names) is refused first in its words, after "No copy was made: ".
void BackupCompanyTo(const QString& target);
// Copies a database file that may or may not be open elsewhere: the source is
// opened read-only and copied through the backup API.
void CopyCompanyDatabase(const QString& source, const QString& target, CopyFor use = CopyFor::Backup);
// The copy Exit leaves, made just before the company closes: of the open
// company when the shared connection holds `source`, the whole file's check
// of this opening standing for the copy's own (a check still running is
// waited for as the close waits for it, never a second one made beside it);
// otherwise as CopyCompanyDatabase.
void CopyCompanyForExit(const QString& source, const QString& target);

// The newest backup of the company `companyName` in `folders`: of their
// database files (".sdb", any case) the last written whose Company row names
// that company, made when it was last written. The company file `except`
// (the company's own, under any name) is none; a file that cannot be read
// as a company's is passed over. Each is read as it lies, through the
// engine alone: nothing is locked or made beside it, nor a lock this process
// holds dropped. Nothing when none is there.
std::optional<KnownBackup> NewestBackupOf(const QString& companyName, const QStringList& folders, const QString& except);
// The newest backup of the open company (App().CompanyName) that the program
// made where it makes them: the Backup folder (Backup, the copy before an
// upgrade) and Auto Backup's folder (BackupPath). `companyFile` is the open
// company's own file. The opening tells the company file's session so.
std::optional<KnownBackup> NewestBackupOfOpenCompany(const QString& companyFile);

// A question about one company that says which: the question, a blank line,
// then the company's name and its file ("Sharma Traders (sharma.sdb)").
QString NameTheCompany(const QString& question, const QString& companyName, const QString& fileName);

// ---------------------------------------------------------------- the list

struct CompanyListEntry {
    QString name;       // the Company row's Name; for an unreadable file, "" 
    QString fileName;   // e.g. "abc.sdb"
    int fileIndex = -1; // position among every file of the Data folder
    bool readable = true;
    QString error;      // why an unreadable file could not be read
    // What the list shows: the name, or the file name marked unreadable.
    QString displayText() const;
};

// Every file of the Data folder whose name ends in "sdb" (any case), read on a
// connection of its own; the result is sorted by the text shown (ignoring
// case). A file that cannot be read is listed as unreadable.
std::vector<CompanyListEntry> ListCompanies();

// ---------------------------------------------------------------- names

// "" when `fileName` (without ".sdb") may name a company file, else the
// message: blank, holding NUL, "/" or "\", equal to "." or "..", or longer
// than LongestCompanyFileName.
QString CheckCompanyFileName(const QString& fileName);
// The most bytes a company's file name (without ".sdb") may have in the Data
// folder: the file system's limit less what its journal's name adds.
int LongestCompanyFileName();
// The existing file of the Data folder whose name equals `fullName` ignoring
// case, or "" when there is none.
QString FindDataFileIgnoringCase(const QString& fullName);
inline const QString kFileNameTakenMessage = QStringLiteral("The File Name is already used by another company.");

// ---------------------------------------------------------------- details

struct CompanyDetails {
    QString name, alias, fileName; // fileName without ".sdb", as typed
    QString address1, address2, address3; // address3: the state
    QString pin, phone, fax, email, itn, stn, vat, tot, license, licenseDate, contactPerson, mobile;
    QDate booksFrom;
};

// The first Company row of a company file (read on a connection of its own);
// fields stay empty when the table has no row.
CompanyDetails ReadCompanyDetails(const QString& path);

// Creates Data/<fileName>.sdb from the template with the company's row, sets
// CompanyFileName and the company values in App(). Refuses a blank name,
// print name or file name, a bad file name and a file name already taken
// (ignoring case).
void CreateCompany(const CompanyDetails& d);

// Writes the open company's details. A new file name (differing from
// CompanyFileName) first copies the open company to it; a name already taken
// by another file (ignoring case) is refused. Sets CompanyFileName, the
// company values, and by the state the VAT menus and CompanyStateCode.
void SaveCompanyDetails(const CompanyDetails& d);

// ---------------------------------------------------------------- delete, restore

// Renames Data/<fileName> by appending ".del", with its journal (if any);
// refuses when that name is taken. Closes the shared connection first when
// it holds that file.
void DeleteCompanyFile(const QString& fileName);

// The Company row's Name of a database file, opened read-only. Refuses
// (CompanyFileError, "... Nothing was restored.") a file the file gate
// refuses to read (one of the books: never opened), and a file that is not a
// company database: not SQLite, without the company, settings, transaction
// and ledger tables, without a company name, or damaged (PRAGMA quick_check).
QString CheckCompanyDatabase(const QString& path);

struct RestoreSource {
    QString companyName;   // the Company row's Name in the chosen file
    QString targetFile;    // "<name>.sdb", or the existing file of that name in another case
    bool targetExists = false;
};
// Reads a chosen file; refuses (CompanyFileError) a file that is not a
// company database or whose company name cannot name a file.
RestoreSource CheckRestoreSource(const QString& chosenPath);
// Copies the chosen file in as Data/<targetFile>, replacing it whole; a
// chosen file the file gate refuses to read is refused as above.
void RestoreCompanyFile(const QString& chosenPath, const QString& targetFile);

// Removes the temporary copies that a backup, restore or upgrade cut short
// by a crash left in the Data and Backup folders; returns how many files went.
// Those a running copy of the program still writes are left alone; complete
// books written again that a crash left unnamed are kept under a dated name
// of their own, and the user is told. Run at start, before any copy is made.
int RemoveTemporaryCopies();

} // namespace korvana
