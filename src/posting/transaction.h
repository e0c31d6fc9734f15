#pragma once
// The transaction module of the posting engine: the transaction record every
// document hangs from, one-transaction document saves, voucher numbering and
// duplicate-number search, the opening entries with the master wrappers, the
// single-item stock entries, and the sale and purchase types.
//
// Every writer runs inside a SaveGuard: alone it is a transaction of its own,
// inside a larger save it is a savepoint of it, so a failing writer never
// leaves a row of its own behind and the caller decides about the rest.
// Writers close the shared record set of each table they change (rstblItem,
// rstblLedger, ...); its next user opens it again and sees the stored rows.
#include "account.h"
#include "inventory.h"
#include "platform/currency.h"
#include "platform/db/saveguard.h"

#include <QDate>
#include <QString>
#include <optional>
#include <cstdint>
#include <memory>

namespace korvana {

// Trans_Type of a transaction.
namespace TransTypeCode {
enum : std::int32_t {
    Sale = 1, Receipt = 2, Payment = 3, Journal = 4, Purchase = 5, Production = 6, Consumption = 7,
    NewLedger = 8, SaleReturn = 9, PurchaseReturn = 10, DebitNote = 11, CreditNote = 12, OpeningStock = 13,
    SaleVoucher = 14, PurchaseVoucher = 15, SaleReturnVoucher = 16, PurchaseReturnVoucher = 17,
    CR = 18, CRUpdate = 19, SR = 20, Quotation = 21,
};
}

// BillType of sale and purchase-return bills.
namespace BillTypeCode {
enum : std::int32_t { Retail = 0, VAT = 1 };
}

// A bill or voucher number that another document of its kind holds.
inline const QString kDuplicateBillNumberMessage = QStringLiteral("Duplicate Bill Number");

namespace modTransaction {

// The module's error text (left by its failing routines and the wrappers,
// shown by the calling window) and the error code beside it. Nothing clears them.
QString& ErrorText();
std::int16_t& ErrorCode();

// Date of the opening entries (types 8 and 13): 1 January 1901.
QDate OpeningDate();

// ---------------------------------------------------------------- transactions

// Stores a transaction row (T_ID = largest + 1, the logged-in user) and
// returns its T_ID. -1 when nothing was stored (no open company, an invalid
// date1 or one outside the years 1 to 9999, a refused row, a full disk):
// ErrorCode 3, ErrorText "Can't create Transaction: " and the cause.
std::int32_t CreateTransaction(const QDate& date1, const QDate& iDate, std::int32_t transType);
// Trans_Type of a stored transaction; 0 when it is missing or the read fails.
std::int32_t GetTransactionTypeOf(std::int32_t tId);
// True when a ledger of its ledger lines or an item of its stock lines is
// locked. A test whose own query fails counts as locked: true, with the
// failure's description in ErrorText.
bool IsTransactionLocked(std::int32_t tId);
// The same test, telling a test that could not be made apart: nothing when
// its own query failed, with the failure's description in `failure`.
std::optional<bool> TestTransactionLock(std::int32_t tId, QString* failure = nullptr);
// Deletes every transaction except the opening entries (types 8 and 13), with
// all their rows, in one transaction. With ask, only after Yes to the question.
// True when the rows were deleted, false when the question was answered No.
// A failing delete changes nothing and throws DbError to the caller.
bool DeleteAllTransactions(bool ask);

// One document save, all rows or none. Made at the start of a save: opens a
// save guard (a savepoint inside a larger save) and creates the transaction.
// The caller writes the document's rows under tid(); commit() keeps them.
// A modification passes the old document's T_ID: the old one is deleted in
// the same transaction, and nothing changes unless both succeed. Its ledger
// lines leave before the new ones are written, so that the ledger
// sums the file keeps never count both documents: a change near the largest
// amount is judged by what it leaves, and the sums stay exact throughout.
// Dropped without a successful commit(), nothing of the document stays.
class DocumentSave {
public:
    DocumentSave(const QDate& date1, const QDate& iDate, std::int32_t transType, std::int32_t replacedTid = -1);
    ~DocumentSave();
    DocumentSave(const DocumentSave&) = delete;
    DocumentSave& operator=(const DocumentSave&) = delete;

    // The new transaction's id; -1 when it could not be created (ErrorText says why).
    std::int32_t tid() const { return tid_; }
    bool ok() const { return tid_ > 0 && guard_ != nullptr; }
    // Stores the document, deleting the replaced one (if any) too. False
    // when nothing was stored (ErrorText says why).
    bool commit();
    // Drops everything written so far.
    void rollback();

private:
    std::unique_ptr<SaveGuard> guard_;
    std::int32_t tid_ = -1;
    std::int32_t replacedTid_ = -1;
};

// ------------------------------------------------------- numbering and finders

// The number to propose for a new document: the largest VNo of its type over
// all dates plus one, as text; "1" when there is none, "" when the largest is
// the largest number a voucher can carry. Sales count only with
// their sale detail row, and per bill type while UseSeparateBooksForRetailAndVAT
// is 1. A failing query throws DbError.
QString GetNextVoucherNumber(std::int32_t transType, std::int32_t billType);

// The T_ID of a stored document of the type holding the number, or -1. The
// document being modified passes its own T_ID as excludeTid, so that only
// another holder of the number is found. The InPeriod forms look only within
// PeriodFrom..PeriodTo, both days included. A failing query throws DbError.
std::int32_t FindVoucherTransaction(std::int32_t vNo, std::int32_t transType, std::int32_t excludeTid = -1);
std::int32_t FindVoucherTransactionInPeriod(std::int32_t vNo, std::int32_t transType, std::int32_t excludeTid = -1);
// Sales (1) and quotations (21): per bill type only while separate books are on.
std::int32_t FindSaleBillTransaction(std::int32_t vNo, std::int32_t transType, std::int32_t billType,
                                     std::int32_t excludeTid = -1);
std::int32_t FindSaleBillTransactionInPeriod(std::int32_t vNo, std::int32_t transType, std::int32_t billType,
                                             std::int32_t excludeTid = -1);
// Purchase returns: always per bill type.
std::int32_t FindPurchaseReturnBillTransaction(std::int32_t vNo, std::int32_t transType, std::int32_t billType,
                                               std::int32_t excludeTid = -1);
std::int32_t FindPurchaseReturnBillTransactionInPeriod(std::int32_t vNo, std::int32_t transType,
                                                       std::int32_t billType, std::int32_t excludeTid = -1);

// ------------------------------------------------- opening entries and wrappers

// A new ledger with its opening balance (a type-8 transaction dated
// OpeningDate with one line "New Ledger"), all in one transaction. The new
// Ledger_ID, or -1 with nothing stored: "Can't create Transaction: ...", the
// ledger writer's text ("Duplicate Name", a blank name, an overflow), or the
// failure's description; an unknown group name leaves ErrorText as it was. An
// unknown area name stores area -1.
std::int32_t AddLedgerWithOpening(const LedgerFields& f, const QString& groupName, const QString& areaName);
// Rewrites the ledger and its opening line together; false with nothing
// changed when the ledger has no opening entry, the group is unknown, the
// writer refuses (its text copied) or the opening line cannot be rewritten
// (its text copied: an opening balance that would take the ledger's balance
// beyond what an amount holds is refused).
bool UpdateLedgerWithOpening(std::int32_t ledgerId, const LedgerFields& f, const QString& groupName,
                             const QString& areaName);
// The same two with the area by its id, as a list of areas hands it over
// (two cities may share a name): -1, or an id no area has, stores none.
std::int32_t AddLedgerWithOpeningInArea(const LedgerFields& f, const QString& groupName, std::int32_t areaId);
bool UpdateLedgerWithOpeningInArea(std::int32_t ledgerId, const LedgerFields& f, const QString& groupName,
                                   std::int32_t areaId);
// A ledger's opening balance from one signed amount (positive debit) on the
// ledger row and its opening line together; false with nothing changed when
// the ledger has no opening entry or a write fails (text copied from modAccount).
bool SetLedgerOpeningEntry(std::int32_t ledgerId, Currency amount);

// Account groups through the group writers; -1 / false with their text copied.
std::int32_t AddAccountGroup(const QString& name, const QString& description, std::int32_t kind, std::int32_t priority);
bool UpdateAccountGroup(std::int32_t groupId, const QString& name, const QString& description, std::int32_t kind,
                        std::int32_t priority);

// A new item with its opening stock (a type-13 transaction dated OpeningDate
// with one goods-in line: the item's unit and description, rate = price,
// quantity = opening stock, amount = price x quantity), all in one
// transaction. The new Item_No, or -1 with nothing stored and the failing
// step's text ("No Group", "No Such Group", "Duplicate Name", an overflow,
// "Can't create Transaction", the stock line's failure).
std::int32_t AddItemWithOpeningStock(const ItemFields& f, const QString& groupName);
// Rewrites the item and its opening-stock line together; false with nothing
// changed when the group is unknown, the item has no opening stock entry, or
// a write fails (its text copied).
bool UpdateItemWithOpeningStock(std::int32_t itemNo, const QString& groupName, const ItemFields& f);
// The same two with the item group by its id, as a list of groups hands it
// over (two groups may share a name); an id no group has is refused with
// "No Such Group" ("No Group" when there is no group at all).
std::int32_t AddItemWithOpeningStockInGroup(const ItemFields& f, std::int32_t groupId);
bool UpdateItemWithOpeningStockInGroup(std::int32_t itemNo, std::int32_t groupId, const ItemFields& f);

// A single-item stock entry: a transaction of type 7 (goods out) or 6 (goods
// in) dated `date` with one stock line, no voucher row and no ledger lines.
// With replacedTid > 0 it replaces that stored entry: the old transaction is
// deleted in the same transaction, and nothing changes unless both succeed.
// False with nothing stored (and the old entry kept) when the item name is
// unknown, the batch text is not a number, or a write or the deletion fails;
// ErrorText then says why.
bool SaveConsumptionEntry(const QDate& date, const QString& itemName, const QString& unit, const QString& description,
                          Currency rate, double quantity, Currency amount, double free, const QString& batch,
                          std::int32_t sn, std::int32_t replacedTid = -1);
// The production line's description is always empty.
bool SaveProductionEntry(const QDate& date, const QString& itemName, const QString& unit, const QString& description,
                         Currency rate, double quantity, Currency amount, std::int32_t batch, std::int32_t sn,
                         std::int32_t replacedTid = -1);

// ------------------------------------------------ sale types and purchase types

// A new type (ID = largest + 1) tied to the form named formName (-1 when no
// form has the name). -1 with "Duplicate Entry" when the name is taken
// (letter case ignored), or the failure's description (a blank name too).
std::int32_t AddSaleType(const QString& name, const QString& formName);
std::int32_t AddPurchaseType(const QString& name, const QString& formName);
// Renames a type and sets its form; false with "Duplicate Entry" when another
// type has the name, or the failure's description (also for an unknown id).
bool UpdateSaleType(std::int32_t id, const QString& name, const QString& formName);
bool UpdatePurchaseType(std::int32_t id, const QString& name, const QString& formName);
// Ids by name (whole text, letter case ignored); -1 when none or on failure.
std::int32_t GetFormId(const QString& name);
std::int32_t GetSaleTypeId(const QString& name);
std::int32_t GetPurchaseTypeId(const QString& name);

} // namespace modTransaction
} // namespace korvana
