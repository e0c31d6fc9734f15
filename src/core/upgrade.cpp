/*
 * Holds the company upgrade chain as a list of steps linked only by version text: a step is found
 * by the version it leaves, its statements are run, and the version it leads to is the key for the
 * next lookup. The chain ends when no step leaves the version reached. The questions asked about a
 * version read the same list, apart from the newer-version test, which compares numbers. The run
 * starts from the version held in the state, not from one it reads itself, so the state must
 * already describe the database on the connection. The backup is a separate call that the upgrade
 * does not make.
 */
#include "upgrade.h"
#include "derivedtables.h"

#include <algorithm>

#include "appstate.h"
#include "companyfiles.h"
#include "dates.h"
#include "settings.h"
#include "platform/appfolder.h"
#include "platform/db/connection.h"
#include "platform/db/saveguard.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace korvana {

namespace {

// Builds the 50 columns in loops: NField1 to NField20, SField1 to SField20 and DField1 to
// DField10. The table has no key column of its own.
QString reportTemplateTable()
{
    // The last bracket inside the raw string opens the column list; the one after it only ends the
    // literal.
    QString sql = QStringLiteral(R"(CREATE TABLE "ReportTemplate" ()");
    for (int n = 1; n <= 20; ++n)
        sql += QStringLiteral("NField%1 REAL, ").arg(n);
    for (int n = 1; n <= 20; ++n)
        sql += QStringLiteral("SField%1 TEXT, ").arg(n);
    // Stops at 9 because each turn leaves a comma behind. DField10 is written with the closing
    // bracket instead, as SQL allows no comma before it.
    for (int n = 1; n <= 9; ++n)
        sql += QStringLiteral("DField%1 DATE, ").arg(n);
    sql += QStringLiteral("DField10 DATE)");
    return sql;
}

// Gives the five INSERT statements for one table. "Form" takes an ID and a name; for another table
// the ID goes in a second time as the Form it belongs to, so "SaleType" gets (4, 'F - Form', 4).
// The names stand between single quotes unescaped, so a name added here must not contain one.
QStringList fiveForms(const char* table)
{
    // In the order the forms were first issued: C, F, H, VAT 47, VAT 49.
    static const std::pair<int, const char*> forms[] = {{5, "C - Form"}, {4, "F - Form"}, {3, "H - Form"}, {1, "VAT 47"}, {2, "VAT 49"}};
    QStringList out;
    for (const auto& [id, name] : forms) {
        // qstrcmp gives 0 when the texts are equal, so this is the branch for the "Form" table
        // itself.
        if (qstrcmp(table, "Form") == 0)
            out << QStringLiteral(R"(INSERT INTO "Form" (ID, Name) VALUES (%1, '%2'))").arg(id).arg(QLatin1String(name));
        else
            out << QStringLiteral(R"(INSERT INTO "%1" (ID, Name, Form) VALUES (%2, '%3', %2))")
                       .arg(QLatin1String(table)).arg(id).arg(QLatin1String(name));
    }
    return out;
}

// The tables and columns each step adds are declared exactly as in a new
// company's template (with their cascading deletes and indexes), so that an
// upgraded file and a new one have the same shape.
std::vector<UpgradeStep> buildSteps()
{
    // Each step's first version must equal the version the step before it records, letter for
    // letter, or the chain stops there. A new step goes at the end, and kCurrentCompanyDBVersion
    // must then be raised to the version it records. Each change is a statement of its own,
    // because a statement whose result is already there is passed over as a whole.
    std::vector<UpgradeStep> s;
    // The null QString compares equal to an empty one, so a database with no recorded version
    // starts here.
    s.push_back({QString(), QStringLiteral("UpgradeCompanyDbTo310"), QStringLiteral("3.1.0"),
                 {QStringLiteral(R"(CREATE TABLE "Attributes" (ID INTEGER PRIMARY KEY, Name TEXT))"),
                  QStringLiteral(R"(CREATE TABLE "CompanyType" (ID INTEGER PRIMARY KEY, Name TEXT))")}});
    s.push_back({QStringLiteral("3.1.0"), QStringLiteral("UpgradeCompanyDbTo311"), QStringLiteral("3.1.1"),
                 {QStringLiteral(R"(ALTER TABLE "Batch" ADD COLUMN Expiry DATE)")}});
    // Has nothing to run, but is needed as a link: without it a file at 3.1.1 would find no step
    // and never reach 3.1.2.
    s.push_back({QStringLiteral("3.1.1"), QStringLiteral("UpgradeCompanyDbTo312"), QStringLiteral("3.1.2"), {}});
    s.push_back({QStringLiteral("3.1.2"), QStringLiteral("UpgradeCompanyDbTo313"), QStringLiteral("3.1.3"),
                 {reportTemplateTable(), QStringLiteral(R"(ALTER TABLE "Item" ADD COLUMN Packing TEXT)"),
                  QStringLiteral(R"(ALTER TABLE "Item" ADD COLUMN MRP MONEY)")}});
    // The numbers need not be consecutive. A file at 3.1.3 goes straight to 3.1.9, and one
    // recording 3.1.5 is not known to the chain.
    s.push_back({QStringLiteral("3.1.3"), QStringLiteral("UpgradeCompanyDbTo319"), QStringLiteral("3.1.9"),
                 {QStringLiteral(R"(ALTER TABLE "16A" ADD COLUMN SURCHARGE MONEY)"),
                  QStringLiteral(R"(ALTER TABLE "16A" ADD COLUMN EducationCess MONEY)"),
                  QStringLiteral(R"(ALTER TABLE "16A" ADD COLUMN TotalTax MONEY)"),
                  QStringLiteral(R"(ALTER TABLE "16A" ADD COLUMN DD TEXT)"),
                  QStringLiteral(R"(ALTER TABLE "16A" ADD COLUMN ChallanNo TEXT)")}});
    s.push_back({QStringLiteral("3.1.9"), QStringLiteral("UpgradeCompanyDbTo328"), QStringLiteral("3.2.8"),
                 {QStringLiteral(R"(ALTER TABLE "Company" ADD COLUMN VAT TEXT)"),
                  QStringLiteral(R"(ALTER TABLE "Company" ADD COLUMN TOT TEXT)"),
                  QStringLiteral(R"(ALTER TABLE "Company" ADD COLUMN License TEXT)"),
                  QStringLiteral(R"(ALTER TABLE "Company" ADD COLUMN LicenseDate TEXT)"),
                  QStringLiteral(R"(ALTER TABLE "Company" ADD COLUMN ContactPerson TEXT)"),
                  QStringLiteral(R"(ALTER TABLE "Company" ADD COLUMN Mobile TEXT)")}});
    // The reserved rows carry fixed IDs, so inserting them again breaks the unique key and is
    // passed over instead of making duplicates. In "RR_CRLine_Status_History" and "RR_SRLine" the
    // ID is an ordinary indexed column, not a key, so several rows may share one.
    s.push_back({QStringLiteral("3.2.8"), QStringLiteral("UpgradeCompanyDbTo329"), QStringLiteral("3.2.9"),
                 {QStringLiteral(R"(CREATE TABLE "RR_CRTypeMaster" (ID INTEGER PRIMARY KEY, Name TEXT))"),
                  QStringLiteral(R"(INSERT INTO "RR_CRTypeMaster" (ID, Name) VALUES (1, 'Repair'))"),
                  QStringLiteral(R"(INSERT INTO "RR_CRTypeMaster" (ID, Name) VALUES (2, 'Replacement'))"),
                  QStringLiteral(R"(CREATE TABLE "RR_CRStatusMaster" (ID INTEGER PRIMARY KEY, Name TEXT))"),
                  QStringLiteral(R"(INSERT INTO "RR_CRStatusMaster" (ID, Name) VALUES (0, 'In Office'))"),
                  QStringLiteral(R"(INSERT INTO "RR_CRStatusMaster" (ID, Name) VALUES (1, 'In Process'))"),
                  QStringLiteral(R"(INSERT INTO "RR_CRStatusMaster" (ID, Name) VALUES (2, 'Returned'))"),
                  QStringLiteral(R"(CREATE TABLE "RR_Item_Component" (ID INTEGER PRIMARY KEY, Item_No INTEGER, Name TEXT))"),
                  QStringLiteral(R"(CREATE TABLE "RR_CR" (ID INTEGER PRIMARY KEY,
                        T_ID INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
                        CRType INTEGER, Ledger_ID INTEGER, Description TEXT))"),
                  QStringLiteral(R"(CREATE INDEX "ix_RR_CR_T_ID" ON "RR_CR"(T_ID))"),
                  QStringLiteral(R"(CREATE TABLE "RR_CRLine" (ID INTEGER PRIMARY KEY,
                        CR_ID INTEGER NOT NULL REFERENCES "RR_CR"(ID) ON DELETE CASCADE,
                        Item_No INTEGER, SerialNo TEXT, BillNo TEXT, Problem TEXT, ExpectedCharges MONEY,
                        ItemComponent INTEGER))"),
                  QStringLiteral(R"(CREATE INDEX "ix_RR_CRLine_CR_ID" ON "RR_CRLine"(CR_ID))"),
                  QStringLiteral(R"(CREATE TABLE "RR_CRLine_Status" (ID INTEGER PRIMARY KEY, Status INTEGER, Description TEXT,
                        T_ID INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE))"),
                  QStringLiteral(R"(CREATE INDEX "ix_RR_CRLine_Status_T_ID" ON "RR_CRLine_Status"(T_ID))"),
                  QStringLiteral(R"(CREATE INDEX "ix_RR_CRLine_Status_Status" ON "RR_CRLine_Status"(Status))"),
                  QStringLiteral(R"(CREATE TABLE "RR_CRLine_Status_History" (ID INTEGER, Status INTEGER, Description TEXT,
                        T_ID INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE))"),
                  QStringLiteral(R"(CREATE INDEX "ix_RR_CRLine_Status_History_T_ID" ON "RR_CRLine_Status_History"(T_ID))"),
                  QStringLiteral(R"(CREATE INDEX "ix_RR_CRLine_Status_History_ID" ON "RR_CRLine_Status_History"(ID))"),
                  QStringLiteral(R"(CREATE TABLE "RR_SR" (ID INTEGER PRIMARY KEY,
                        T_ID INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
                        Ledger_ID INTEGER, Description TEXT))"),
                  QStringLiteral(R"(CREATE INDEX "ix_RR_SR_T_ID" ON "RR_SR"(T_ID))"),
                  QStringLiteral(R"(CREATE TABLE "RR_SRLine" (ID INTEGER,
                        T_ID INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE, Description TEXT))"),
                  QStringLiteral(R"(CREATE INDEX "ix_RR_SRLine_T_ID" ON "RR_SRLine"(T_ID))"),
                  QStringLiteral(R"(CREATE INDEX "ix_RR_SRLine_ID" ON "RR_SRLine"(ID))"),
                  QStringLiteral(R"(INSERT INTO "TransactionType" (ID, "Value") VALUES (18, 'CR'))"),
                  QStringLiteral(R"(INSERT INTO "TransactionType" (ID, "Value") VALUES (19, 'CRUpdate'))"),
                  QStringLiteral(R"(INSERT INTO "TransactionType" (ID, "Value") VALUES (20, 'SR'))")}});
    {
        // Gathered in a list of its own because part of the statements come from loops. The order
        // matters: the tables and the DISTRICTID column must exist before the rows and the UPDATE
        // that use them.
        QStringList st{
            QStringLiteral(R"(CREATE TABLE "ST_COUNTRY" (ID INTEGER PRIMARY KEY, Name TEXT))"),
            QStringLiteral(R"(CREATE TABLE "ST_STATE" (ID INTEGER PRIMARY KEY, Name TEXT, COUNTRYID INTEGER))"),
            QStringLiteral(R"(CREATE INDEX "ix_ST_STATE_COUNTRYID" ON "ST_STATE"(COUNTRYID))"),
            QStringLiteral(R"(CREATE TABLE "ST_DISTRICT" (ID INTEGER PRIMARY KEY, Name TEXT, STATEID INTEGER))"),
            QStringLiteral(R"(CREATE INDEX "ix_ST_DISTRICT_STATEID" ON "ST_DISTRICT"(STATEID))"),
            QStringLiteral(R"(ALTER TABLE "Area" ADD COLUMN DISTRICTID INTEGER)"),
            QStringLiteral(R"(CREATE INDEX "ix_Area_DISTRICTID" ON "Area"(DISTRICTID))"),
            QStringLiteral(R"(ALTER TABLE "Area" ADD COLUMN Pin TEXT)"),
            QStringLiteral(R"(INSERT INTO "ST_COUNTRY" (ID, Name) VALUES (1, 'INDIA'))"),
        };
        // The place in this array decides the ID: PUNJAB gets 1 and HARYANA, the fifth, gets 5. A
        // name put in between would renumber those after it, so additions belong at the end, with
        // the loop's bound of 9 raised to match.
        const char* states[] = {"PUNJAB", "RAJASTHAN", "HIMACHAL PRADESH", "NEW DELHI", "HARYANA",
                                "UTTAR PRADESH", "JAMMU KASHMIR", "MADHYA PRADESH", "MAHARASHTRA"};
        for (int i = 0; i < 9; ++i)
            st << QStringLiteral(R"(INSERT INTO "ST_STATE" (ID, Name, COUNTRYID) VALUES (%1, '%2', 1))").arg(i + 1).arg(QLatin1String(states[i]));
        // Only the areas that have no district yet: a second run leaves the
        // districts chosen since then alone.
        st << QStringLiteral(R"(UPDATE "Area" SET DISTRICTID = 1 WHERE DISTRICTID IS NULL)");
        // The same five IDs go into all three tables, which lets the purchase and sale types point
        // at their form by their own ID. No step creates these tables, so a file without one of
        // them fails here and the upgrade is undone.
        st << fiveForms("Form") << fiveForms("PurchaseType") << fiveForms("SaleType");
        st << QStringLiteral(R"(INSERT INTO "TransactionType" (ID, "Value") VALUES (21, 'Quotation'))");
        s.push_back({QStringLiteral("3.2.9"), QStringLiteral("UpgradeCompanyDbTo3210"), QStringLiteral("3.2.10"), st});
    }
    s.push_back({QStringLiteral("3.2.10"), QStringLiteral("UpgradeCompanyDbTo3214"), QStringLiteral("3.2.14"),
                 {QStringLiteral(R"(ALTER TABLE "SaleDetail" ADD COLUMN SURCHARGE MONEY)"),
                  QStringLiteral(R"(ALTER TABLE "PurchaseDetail" ADD COLUMN SURCHARGE MONEY)")}});
    s.push_back({QStringLiteral("3.2.14"), QStringLiteral("UpgradeCompanyDbTo3215"), QStringLiteral("3.2.15"),
                 {QStringLiteral(R"(ALTER TABLE "SaleDetail" ADD COLUMN ROUNDOFF MONEY)"),
                  QStringLiteral(R"(ALTER TABLE "PurchaseDetail" ADD COLUMN ROUNDOFF MONEY)")}});
    // The manual-interest book's entries go with their account. SQLite adds
    // no reference to a table in place, so the table is made anew and its rows
    // copied; an entry whose account is gone keeps its amounts but no account,
    // so that an account given that ID later does not inherit it. Run again,
    // the step makes the same table from itself.
    s.push_back({QStringLiteral("3.2.15"), QStringLiteral("UpgradeCompanyDbTo3216"), QStringLiteral("3.2.16"),
                 {QStringLiteral(R"(CREATE TABLE "mInterest_3216" (TID INTEGER PRIMARY KEY, TDate DATE, "Desc" TEXT,
                        Debit MONEY, Credit MONEY, LID INTEGER REFERENCES "mLedger"(ID) ON DELETE CASCADE))"),
                  QStringLiteral(R"(INSERT INTO "mInterest_3216" (TID, TDate, "Desc", Debit, Credit, LID)
                        SELECT TID, TDate, "Desc", Debit, Credit,
                               CASE WHEN LID IN (SELECT ID FROM "mLedger") THEN LID END
                        FROM "mInterest")"),
                  QStringLiteral(R"(DROP TABLE "mInterest")"),
                  QStringLiteral(R"(ALTER TABLE "mInterest_3216" RENAME TO "mInterest")"),
                  QStringLiteral(R"(CREATE INDEX "ix_mInterest_LID_TDate" ON "mInterest"(LID, TDate))")}});
    // Each ledger line's place in its statement and the day book's head
    // amounts by day and type: their tables here, as a new company declares
    // them; the triggers that keep them and their rows come when the file's
    // kept tables are made whole after the chain (EnsureDerivedTables).
    {
        // The outer loop sets the order of the statements, so "LedgerLineOrder" is created before
        // its index whatever order DerivedObjects() lists them in. Names are matched exactly, and
        // one not found there adds no statement.
        QStringList st;
        for (const char* name : {"LedgerLineOrder", "ix_LedgerLineOrder", "DayBookHead", "DayBookDayTotal"})
            for (const DerivedObject& o : DerivedObjects())
                if (o.name == QLatin1String(name))
                    st << o.sql;
        s.push_back({QStringLiteral("3.2.16"), QStringLiteral("UpgradeCompanyDbTo3217"), QStringLiteral("3.2.17"), st});
    }
    // The inter-state registers read every ledger with its area's name through
    // this view: made anew, as a new company has it, so that a party without
    // an area keeps its bills in them (a file of an earlier version may lack
    // the view, or hold one that drops such parties).
    s.push_back({QStringLiteral("3.2.17"), QStringLiteral("UpgradeCompanyDbTo3218"), QStringLiteral("3.2.18"),
                 {QStringLiteral(R"(DROP VIEW IF EXISTS "LedgerArea")"), QStringLiteral(R"(CREATE VIEW "LedgerArea" AS
    SELECT L.*, A.Name AS AreaName
    FROM "Ledger" L LEFT JOIN "Area" A ON A.ID = L.Area)")}});
    return s;
}

// What an earlier, interrupted or repeated run may already have added.
bool isAlreadyThere(const QString& error)
{
    // Recognises SQLite's own error wording, as in "table X already exists", "duplicate column
    // name: Expiry" and "UNIQUE constraint failed: Form.ID". The first is looked for anywhere
    // because the object's name stands before it; the other two must begin the text, so a prefix
    // put before the error would turn them into real failures.
    return error.contains(QStringLiteral("already exists"), Qt::CaseInsensitive) ||
           error.startsWith(QStringLiteral("duplicate column name"), Qt::CaseInsensitive) ||
           error.startsWith(QStringLiteral("UNIQUE constraint failed"), Qt::CaseInsensitive);
}

// Returns a pointer into the caller's list, good only while that list lives unchanged. Null means
// that no step leaves this version, which is so for the current version and for an unknown one
// alike.
const UpgradeStep* stepFrom(const QString& version, const std::vector<UpgradeStep>& steps)
{
    for (const auto& s : steps)
        if (s.from == version) // exact and case-sensitive: " 3.2.9" matches nothing
            return &s;
    return nullptr;
}

} // namespace

const std::vector<UpgradeStep>& CompanyUpgradeSteps()
{
    // Built at the first call and kept until the program ends, so the reference handed out, and
    // the step pointers taken from it, stay valid.
    static const std::vector<UpgradeStep> steps = buildSteps();
    return steps;
}

bool IsNewerCompanyDBVersion(const QString& version)
{
    auto parts = [](const QString& v) -> std::optional<std::vector<qint64>> {
        std::vector<qint64> out;
        for (const QString& p : v.trimmed().split(u'.')) {
            bool ok = false;
            // One part that is empty, not a number, too large or negative makes the whole version
            // unreadable. So "" and "3.2.x" are not newer; whether they can be opened is for
            // IsKnownCompanyDBVersion to say.
            const qint64 n = p.toLongLong(&ok);
            if (!ok || n < 0)
                return std::nullopt;
            out.push_back(n);
        }
        return out;
    };
    const auto mine = parts(kCurrentCompanyDBVersion);
    const auto theirs = parts(version);
    // Both must have been readable; the vectors then compare part by part from the left, so 3.3.0
    // is above 3.2.18 at the second part.
    return mine && theirs && *theirs > *mine;
}

bool IsKnownCompanyDBVersion(const QString& version, const std::vector<UpgradeStep>& steps)
{
    // Asked first, so the current version is known even when a caller passes a list that does not
    // mention it.
    if (version == kCurrentCompanyDBVersion)
        return true;
    // Both ends of each step are looked at, because the version the last step records is left by
    // no step.
    return std::any_of(steps.begin(), steps.end(), [&](const UpgradeStep& s) { return s.from == version || s.to == version; });
}

bool CompanyNeedsUpgrade(const QString& version, const std::vector<UpgradeStep>& steps)
{
    // False does not mean up to date: a version the chain does not know gives false too, so
    // IsKnownCompanyDBVersion has to be asked separately.
    return stepFrom(version, steps) != nullptr;
}

QString ReadCompanyDBVersion(Connection& c)
{
    // The name is matched without regard to case, and should the key be there more than once the
    // row with the lowest rowid counts, so the answer does not vary.
    const QVariant v = c.scalar(QStringLiteral("SELECT Value FROM GenVar WHERE Name = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
                                {QStringLiteral("CompanyDBVersion")});
    // A stored Null reads as no version, which leads to the first step of the chain.
    return v.isNull() ? QString() : v.toString();
}

int UpgradeCompanyDatabase(Connection& c, AppState& state, const std::vector<UpgradeStep>& steps)
{
    QString version = state.CompanyDBVersion;
    const UpgradeStep* step = stepFrom(version, steps);
    // Returns before a transaction is opened, so a current or unknown version leaves the file
    // untouched.
    if (!step)
        return 0;
    int run = 0;
    try {
        // Stands inside the try block so that, on an error, the guard is gone without a commit
        // before the handlers below build their message saying the file was left as it was.
        SaveGuard guard(c);
        // The count bounds a list whose steps lead back to an earlier version, which would
        // otherwise run for ever. A proper chain ends by finding no further step.
        for (; step && run <= int(steps.size()); step = stepFrom(version, steps)) {
            for (const QString& sql : step->statements) {
                // Each statement has its own try, so passing one over does not skip the rest. A
                // file that already has Packing in "Item" but no MRP still gets MRP.
                try {
                    c.executeScript(sql);
                } catch (const DbError& e) {
                    // Any other error ends the whole chain, and the step's name is added to say
                    // where. Both texts go in with one arg call, so a "%1" inside the error text
                    // is not taken for a place to fill.
                    if (!isAlreadyThere(e.text()))
                        throw UpgradeError(QStringLiteral("%1: %2").arg(step->name, e.text()));
                }
            }
            // Recorded in the same transaction as the step's changes, so the version and the
            // schema it describes are kept or undone together.
            SaveCompanySetting(c, QStringLiteral("CompanyDBVersion"), step->to);
            version = step->to;
            ++run;
        }
        guard.commit();
    } catch (const UpgradeError& e) {
        // The inner message, with the step's name, goes inside the one the user sees. The handler
        // after this one does the same for database errors from outside the statements, such as
        // recording the version or the commit.
        throw UpgradeError(QStringLiteral("The company database could not be brought up to version %1 and was left as it was (%2).")
                               .arg(kCurrentCompanyDBVersion, e.text()));
    } catch (const DbError& e) {
        throw UpgradeError(QStringLiteral("The company database could not be brought up to version %1 and was left as it was (%2).")
                               .arg(kCurrentCompanyDBVersion, e.text()));
    }
    // Set only once the commit has succeeded; after a failure the state still holds the version
    // the file has.
    state.CompanyDBVersion = version;
    return run;
}

QString BackupBeforeUpgrade(Connection& c, const QString& fromVersion)
{
    const QString folder = AppFolder::backupDir();
    QDir().mkpath(folder);
    // Drops only the last extension, so "Shop.North.sdb" keeps "Shop.North".
    const QString stem = QFileInfo(c.path()).completeBaseName();
    const QString from = fromVersion.isEmpty() ? QStringLiteral("upgrade") : QStringLiteral("upgrade from ") + fromVersion;
    // The three texts are filled in by one call, so a percent sign in the company's file name
    // stays as it is.
    const QString target = QDir(folder).filePath(QStringLiteral("%1 before %2 %3.sdb")
                                                     .arg(stem, from, Dates::formatBackupStamp(QDateTime::currentDateTime())));
    BackupDatabaseTo(c, target);
    return target;
}

} // namespace korvana
