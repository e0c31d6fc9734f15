#pragma once
// The company maintenance work behind the main window's Backup, Restore,
// Delete Company and Delete Data and Convert Balance to Opening, apart from
// the questions and dialogs the window asks. Each works on the open company
// (Connection1, App().CompanyFileName).
#include <QString>

namespace korvana::modMaintenance {

// The Backup folder of the application folder, created when it is missing.
QString EnsureBackupFolder();

// Replaces the open company's file with a chosen database file. The chosen
// file is opened read-only and must be a company database; the copy goes to
// a temporary file that is renamed over the company file only once complete.
// The shared connection is closed for the copy; on any failure the company
// file is untouched, the company is opened again on the shared connection and
// CompanyFileError says why.
void RestoreOverOpenCompany(const QString& chosenPath);

// The question asked before a chosen backup replaces the open company: it
// names the open company, and the backup's own company when that is another
// (the Company row's Name differs).
QString RestoreQuestion(const QString& openCompany, const QString& backupCompany, const QString& chosenPath);

// Removes the open company's file (renamed to "<file>.del", as the company
// list deletes) after closing the shared connection. When the file cannot be
// removed, CompanyFileError says why, the company is opened again and nothing
// else changes.
void RemoveOpenCompanyFile(const QString& fileName);
// Deletes the master file's Detail row naming the company file (its name
// without ".sdb"); true when a row was deleted, false when there was none.
// Throws DbError when the master file cannot be read or written.
bool DeleteMasterDetailRow(const QString& fileName);

// The year-end carry-forward, in one transaction: every ledger's balance over
// all its ledger lines becomes its opening balance, every item's stock (goods
// in less goods out over all stock lines) its opening stock, and every
// transaction except the opening entries is deleted. Balances and stocks are
// summed by grouped queries. "" on success; otherwise the message naming the
// ledger or item that failed (or the database's error), and nothing changed.
QString ConvertBalancesToOpening();

} // namespace korvana::modMaintenance
