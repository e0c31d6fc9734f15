#include "companyload.h"

#include "appstate.h"
#include "companyfiles.h"
#include "converters.h"
#include "dates.h"
#include "derivedtables.h"
#include "mainwindowmenus.h"
#include "settings.h"
#include "skin.h"
#include "startup.h"
#include "upgrade.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"

#include <QFileInfo>

namespace korvana {

void CompanyLook::applyTo(MainWindowMenus& w) const
{
    for (const auto& [name, visible] : menus)
        w.setMenuVisible(name, visible);
    if (!backgroundPicture.isEmpty())
        w.setBackgroundPicture(backgroundPicture);
}

namespace {

// A column a file older than its upgrade does not have yet reads as empty:
// the upgrade that adds it runs only after the row has been read.
QVariant optionalField(const Recordset& r, const char16_t* column)
{
    return r.fieldIndex(column) < 0 ? QVariant() : r.value(column);
}

void readCompanyRow(AppState& s)
{
    Recordset& r = DataEnv().table(QStringLiteral("tblCompany"));
    r.MoveFirst();
    if (r.isEOF())
        throw DbError(QStringLiteral("The company file holds no company row."));
    const QVariant name = r.value(u"Name");
    if (name.isNull())
        throw DbError(QStringLiteral("The company row has no name."));
    s.CompanyName = name.toString();
    s.CompanyAddress1 = NullToText(r.value(u"Address1"));
    s.CompanyAddress2 = NullToText(r.value(u"Address2"));
    s.CompanyAddress3 = NullToText(r.value(u"Address3"));
    s.CompanyITN = NullToText(r.value(u"ITN"));
    s.CompanySTN = NullToText(r.value(u"STN"));
    s.CompanyVAT = NullToText(optionalField(r, u"VAT"));
    s.CompanyTOT = NullToText(optionalField(r, u"TOT"));
    const QVariant books = r.value(u"BooksFrom");
    if (books.typeId() != QMetaType::QDate || !books.toDate().isValid())
        throw DbError(QStringLiteral("The company row has no valid books-from date."));
    s.BooksFrom = books.toDate();
}

bool isKey(const SettingEntry& e, const char* key) { return qstrcmp(e.key, key) == 0; }

} // namespace

void LoadCompanySettings(AppState& s, CompanyLook& look)
{
    Connection& c = DataEnv().Connection1();
    SaveGuard guard(c);

    // ---- first half: the first error stops the loading
    readCompanyRow(s);
    const QString state = s.CompanyAddress3.toLower();
    if (state == u"punjab") {
        look.setMenu(QStringLiteral("mnuVATPunjab"), true);
        look.setMenu(QStringLiteral("mnuVATRajasthan"), false);
        s.CompanyStateCode = 5;
    } else if (state == u"rajasthan") {
        look.setMenu(QStringLiteral("mnuVATPunjab"), false);
        look.setMenu(QStringLiteral("mnuVATRajasthan"), true);
        s.CompanyStateCode = 6;
    }

    const auto& catalogue = SettingsCatalogue();
    for (const SettingEntry& e : catalogue) {
        if (!e.firstHalf)
            continue;
        LoadSetting(e, s);
        if (isKey(e, "PeriodTo") && s.BooksFrom > s.PeriodFrom) {
            // The period may not start before the books do.
            SaveCompanySetting(QStringLiteral("PeriodFrom"), Dates::formatDdMmmYyyy(s.BooksFrom));
            SaveCompanySetting(QStringLiteral("PeriodTo"), Dates::formatDdMmmYyyy(s.BooksFrom.addDays(365)));
            LoadSetting(*FindSettingEntry(QStringLiteral("PeriodFrom")), s);
            LoadSetting(*FindSettingEntry(QStringLiteral("PeriodTo")), s);
        } else if (isKey(e, "BillAddress")) {
            // In memory only: the stored settings keep "Name" and "Address".
            if (s.BillName.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0)
                s.BillName = s.CompanyName;
            if (s.BillAddress.compare(QStringLiteral("Address"), Qt::CaseInsensitive) == 0)
                s.BillAddress = s.CompanyAddress1;
        } else if (isKey(e, "UseBatchNumber")) {
            look.setMenu(QStringLiteral("mnuBatch"), s.UseBatchNumber == 1);
            s.DaysInYear = 360;
        } else if (isKey(e, "ShowDayBookSecurity")) {
            look.setMenu(QStringLiteral("mnuDayBookKeyList"), s.ShowDayBookSecurity == 1);
        } else if (isKey(e, "ShowFormType")) {
            if (s.ShowFormType == 0)
                for (const char* m : {"mnuSaleType", "mnuPurchaseType", "mnuForm"})
                    look.setMenu(QString::fromLatin1(m), false);
            if (s.UseInventory == 0)
                for (const char* m : {"mnuItem", "mnuItemGroup", "mnuBatch", "mnuTax", "mnuSaleType", "mnuPurchaseType",
                                      "mnuForm", "mnuVehicle", "mnuStockReports"})
                    look.setMenu(QString::fromLatin1(m), false);
        }
    }

    // ---- second half: a value that fails to read keeps what it held
    try {
        if (!s.BGPicture.isEmpty() && QFileInfo(s.BGPicture).isFile())
            look.backgroundPicture = s.BGPicture;
    } catch (...) {
    }
    for (const SettingEntry& e : catalogue) {
        if (e.firstHalf)
            continue;
        try {
            LoadSetting(e, s);
        } catch (const SettingConversionError&) {
        } catch (const DbError&) {
            // A value that fails to read keeps what it held; a save the engine
            // itself undid (a full disk) stops the opening instead of writing
            // the remaining keys one by one outside it.
            if (c.transactionLost())
                throw;
        }
    }

    UpgradeCompanyDatabase(c, s); // throws UpgradeError: nothing of this opening stays
    // Balances on a date and next numbers read tables the file keeps itself;
    // a file made before them gets them now, filled from its rows.
    EnsureDerivedTables(c);
    LoadSkinSettings(c);
    guard.commit();
}

void OpenCompany(const QString& fileName)
{
    const AppState before = App();
    try {
        App().CompanyFileName = fileName;
        // Named as the way back should another program write over the file.
        DataEnv().companyFile().setBackupFinder(&NewestBackupOfOpenCompany);
        DataEnv().openCompany(AppFolder::companyPath(fileName));
        Connection& c = DataEnv().Connection1();
        // The whole file's check goes on beside the opening, which never
        // waits for it: what the opening writes stays in the log until the
        // file is known sound, and a damaged file is told by the main window.
        const Connection::OpeningWrites openingWrites(c);
        const QString version = ReadCompanyDBVersion(c);
        if (IsNewerCompanyDBVersion(version))
            throw UpgradeError(QStringLiteral("it was made by a newer version of Korvana (company database version %1; "
                                              "this program knows versions up to %2). Nothing in it was changed.")
                                   .arg(version, kCurrentCompanyDBVersion));
        if (!IsKnownCompanyDBVersion(version))
            throw UpgradeError(QStringLiteral("its company database version \"%1\" is not one this program knows (it "
                                              "knows versions up to %2). Nothing in it was changed.")
                                   .arg(version, kCurrentCompanyDBVersion));
        if (CompanyNeedsUpgrade(version)) {
            // An upgrade rewrites much of the file: only a file known sound is upgraded.
            c.awaitIntactAsLongWork();
            BackupBeforeUpgrade(c, version);
        }
        CompanyLook look;
        LoadCompanySettings(App(), look);
        if (App().CompanyDBVersion != version)
            DataEnv().closeAllRecordsets(); // read again with the new columns
        EmptyCompanyHook();
        look.applyTo(MainWindow());
        // A file of the rollback journal's mode, checked whole at this
        // opening, keeps the write-ahead log from now on.
        DataEnv().companyFile().keepWriteAheadLog();
    } catch (const std::exception& e) {
        if (auto* inUse = dynamic_cast<const CompanyInUseError*>(&e)) {
            App() = before;
            if (inUse->onAnotherMachine())
                throw CompanyOpenError(inUse->text());
            throw CompanyOpenError(QStringLiteral("The company '%1' is open in another Korvana window. Close it there, "
                                                  "then open it here.")
                                       .arg(fileName));
        }
        QString why;
        if (auto* d = dynamic_cast<const DbError*>(&e))
            why = d->text();
        else if (auto* u = dynamic_cast<const UpgradeError*>(&e))
            why = u->text();
        else if (auto* s = dynamic_cast<const SettingConversionError*>(&e))
            why = s->text();
        else
            why = QString::fromStdString(e.what());
        try {
            DataEnv().closeCompany();
        } catch (...) {
        }
        App() = before;
        throw CompanyOpenError(QStringLiteral("The company '%1' could not be opened: %2").arg(fileName, why));
    }
}

void FinishCompanyOpening()
{
    AppState& s = App();
    if (s.WorkingDate < s.BooksFrom)
        s.WorkingDate = s.BooksFrom; // in memory only
    MainWindow().setTitle(GetEditionName() + QString(49, u' ') + s.CompanyName);
}

} // namespace korvana
