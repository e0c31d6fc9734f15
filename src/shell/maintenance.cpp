#include "maintenance.h"

#include "core/appstate.h"
#include "core/companyfiles.h"
#include "core/converters.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "posting/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace korvana::modMaintenance {

namespace {

// Opens the company again after a failed replacement or removal, so that the
// user goes on where he was. Failing that, the connection stays closed.
void reopenCompany(const QString& path)
{
    try {
        if (!DataEnv().Connection1().isOpen())
            DataEnv().openCompany(path);
    } catch (const DbError&) {
    }
}

// A failed step of the conversion: the message names what failed.
struct ConversionStop {
    QString message;
};

QString text(const QVariant& v) { return NullToText(v); }
double number(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
std::int32_t whole(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }
Currency money(const QVariant& v) { return NullToCurrency(v); }

// Names the first ledger whose sums of debits or credits, or whose balance,
// no amount can hold (summed as floating numbers, which cannot overflow).
ConversionStop ledgerBeyondRange(Connection& c)
{
    const QVariant name = c.scalar(QStringLiteral(R"(SELECT L.Name FROM Ledger L
                                   JOIN (SELECT Ledger_ID, total(Debit) AS d, total(Credit) AS cr
                                         FROM Ledger_detail GROUP BY Ledger_ID) B ON B.Ledger_ID = L.Ledger_ID
                                   WHERE abs(B.d) >= 9.2e18 OR abs(B.cr) >= 9.2e18 OR abs(B.d - B.cr) >= 9.2e18
                                   ORDER BY L.Ledger_ID LIMIT 1)"));
    return ConversionStop{QStringLiteral("The balance of the ledger \"%1\" is beyond the largest amount that can be kept.")
                              .arg(text(name))};
}

// Every ledger with ledger lines, with its balance over all of them (debit
// positive), summed in one grouped query; the rows are read whole before
// anything changes.
std::unique_ptr<Recordset> readLedgerBalances(Connection& c)
{
    auto rs = std::make_unique<Recordset>();
    try {
        rs->openQuery(c,
                      QStringLiteral(R"(SELECT L.Ledger_ID, L.Name, B.bal
                                        FROM Ledger L
                                        JOIN (SELECT Ledger_ID, IFNULL(sum(Debit), 0) - IFNULL(sum(Credit), 0) AS bal
                                              FROM Ledger_detail GROUP BY Ledger_ID) B ON B.Ledger_ID = L.Ledger_ID
                                        ORDER BY L.Ledger_ID)"),
                      {}, LockMode::ReadOnly, {{QStringLiteral("bal"), ColumnKind::Money}});
    } catch (const DbError&) {
        if (c.transactionLost())
            throw;
        // The engine's "integer overflow" names no ledger: find the one.
        throw ledgerBeyondRange(c);
    }
    return rs;
}

void convertLedgers(Recordset& rs)
{
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        const std::int32_t id = rs.value(u"Ledger_ID").toInt();
        modTransaction::ErrorText().clear();
        if (!modTransaction::SetLedgerOpeningEntry(id, money(rs.value(u"bal")))) {
            QString why = modTransaction::ErrorText();
            if (why.isEmpty())
                why = QStringLiteral("it has no opening entry");
            throw ConversionStop{QStringLiteral("The opening balance of the ledger \"%1\" could not be set: %2.")
                                     .arg(text(rs.value(u"Name")), why)};
        }
    }
}

// Every item, with its goods in and goods out over all stock lines, summed in
// two grouped queries joined to the items; read whole before anything changes.
std::unique_ptr<Recordset> readItemStocks(Connection& c)
{
    auto rs = std::make_unique<Recordset>();
    rs->openQuery(c, QStringLiteral(R"(SELECT I.*, IFNULL(P.q, 0) AS GoodsIn, IFNULL(C.q, 0) AS GoodsOut
                                       FROM Item I
                                       LEFT JOIN (SELECT Item_No, sum(PQuantity) AS q FROM Production GROUP BY Item_No) P
                                              ON P.Item_No = I.Item_No
                                       LEFT JOIN (SELECT Item_No, sum(PQuantity) AS q FROM Consumption GROUP BY Item_No) C
                                              ON C.Item_No = I.Item_No
                                       ORDER BY I.Item_No)"));
    return rs;
}

void convertItems(Connection& c, Recordset& rs)
{
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        const std::int32_t itemNo = rs.value(u"Item_No").toInt();
        const QString name = text(rs.value(u"Name"));
        auto stop = [&](const QString& why) {
            return ConversionStop{QStringLiteral("The opening stock of the item \"%1\" could not be set: %2.").arg(name, why)};
        };
        // Each sum is taken to four decimals, as a money value would hold it.
        const Currency in = Currency::fromDouble(number(rs.value(u"GoodsIn")));
        const Currency out = Currency::fromDouble(number(rs.value(u"GoodsOut")));
        const double stock = (in - out).toDouble();

        ItemFields f;
        f.name = name;
        f.unit = text(rs.value(u"Unit"));
        f.description = text(rs.value(u"Description"));
        f.price = money(rs.value(u"Price"));
        f.openingStock = stock;
        f.altUnit1 = text(rs.value(u"AltUnit1"));
        f.convUnit1 = number(rs.value(u"ConvUnit1"));
        f.altUnit2 = text(rs.value(u"AltUnit2"));
        f.convUnit2 = number(rs.value(u"ConvUnit2"));
        f.altUnit3 = text(rs.value(u"AltUnit3"));
        f.convUnit3 = number(rs.value(u"ConvUnit3"));
        f.gp = number(rs.value(u"GP"));
        f.itemType = whole(rs.value(u"ItemType"));
        f.tax = whole(rs.value(u"Tax"));
        f.openStockPrice = money(rs.value(u"OpenStockPrice"));
        f.closStockPrice = money(rs.value(u"ClosStockPrice"));
        f.locked = static_cast<std::int16_t>(whole(rs.value(u"Locked")));
        f.descLabel = text(rs.value(u"DescLabel"));
        f.packing = text(rs.value(u"Packing"));
        f.mrp = money(rs.value(u"MRP"));

        const QVariant groupId = rs.value(u"GroupID");
        modInventory::ErrorText().clear();
        const QString group = groupId.isNull() ? QStringLiteral("-1") : modInventory::GetItemGroupName(groupId.toInt());
        if (group == u"-1")
            throw stop(QStringLiteral("its item group is missing"));
        modTransaction::ErrorText().clear();
        if (!modTransaction::UpdateItemWithOpeningStock(itemNo, group, f)) {
            const QString why = modTransaction::ErrorText();
            throw stop(why.isEmpty() ? QStringLiteral("it has no opening stock entry") : why);
        }
        // The item group is found again by its name, and item group names may
        // repeat: the item stays in the group it was in.
        c.execute(QStringLiteral("UPDATE Item SET GroupID = ? WHERE Item_No = ? AND GroupID IS NOT ?"),
                  {groupId, itemNo, groupId});
    }
}

} // namespace

QString EnsureBackupFolder()
{
    const QString dir = AppFolder::backupDir();
    if (!QFileInfo(dir).isDir())
        QDir().mkpath(dir);
    return dir;
}

void RestoreOverOpenCompany(const QString& chosenPath)
{
    if (App().CompanyFileName.isEmpty())
        throw CompanyFileError(QStringLiteral("No company is open."));
    const QString target = AppFolder::companyPath(App().CompanyFileName);
    CheckCompanyDatabase(chosenPath); // refuses anything but a company database
    DataEnv().closeCompany();
    try {
        RestoreCompanyFile(chosenPath, App().CompanyFileName);
    } catch (const CompanyFileError&) {
        reopenCompany(target);
        throw;
    } catch (const DbError& e) {
        reopenCompany(target);
        throw CompanyFileError(QStringLiteral("The company could not be restored: %1").arg(e.text()));
    }
}

QString RestoreQuestion(const QString& openCompany, const QString& backupCompany, const QString& chosenPath)
{
    const QString file = QFileInfo(chosenPath).fileName();
    if (backupCompany == openCompany)
        return QStringLiteral("Restore the backup \"%1\" over the company \"%2\"?\nEverything entered in \"%2\" since "
                              "that backup was made will be lost.")
            .arg(file, openCompany);
    return QStringLiteral("The backup \"%1\" is of the company \"%2\", not of the open company \"%3\".\n"
                          "Replace \"%3\" with \"%2\"? Everything in \"%3\" will be lost.")
        .arg(file, backupCompany, openCompany);
}

void RemoveOpenCompanyFile(const QString& fileName)
{
    const QString path = AppFolder::companyPath(fileName);
    try {
        DeleteCompanyFile(fileName);
    } catch (const CompanyFileError&) {
        reopenCompany(path);
        throw;
    }
}

bool DeleteMasterDetailRow(const QString& fileName)
{
    QString value = fileName;
    if (value.size() >= 4)
        value.chop(4); // ".sdb"
    Connection master(QStringLiteral("master"));
    master.open(AppFolder::masterPath());
    return master.execute(QStringLiteral(R"(DELETE FROM "Detail" WHERE rowid =
                                              (SELECT rowid FROM "Detail" WHERE "Value" = ? COLLATE NOCASE
                                               ORDER BY rowid LIMIT 1))"),
                          {value}) > 0;
}

QString ConvertBalancesToOpening()
{
    Connection& c = DataEnv().Connection1();
    QString failure;
    try {
        SaveGuard guard(c);
        // Balances and stocks are read first and the documents deleted before
        // the opening entries are rewritten: each opening line is then the
        // ledger's only line, and the check that a balance fits sees just it.
        const std::unique_ptr<Recordset> ledgers = readLedgerBalances(c);
        const std::unique_ptr<Recordset> items = readItemStocks(c);
        modTransaction::DeleteAllTransactions(false);
        convertLedgers(*ledgers);
        convertItems(c, *items);
        guard.commit();
    } catch (const ConversionStop& s) {
        failure = s.message;
    } catch (const DbError& e) {
        failure = e.text();
    } catch (const std::exception& e) {
        failure = QString::fromStdString(e.what());
    }
    // Shared record sets may hold rows read inside the transaction.
    DataEnv().closeAllRecordsets();
    if (failure.isEmpty())
        return {};
    return failure + QStringLiteral(" Nothing was changed.");
}

} // namespace korvana::modMaintenance
