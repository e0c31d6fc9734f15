#pragma once
// The sale, purchase, sale-return and purchase-return registers: one builder
// for the four books (billbooks.h). Their windows list them and their prints
// print them straight from the books (RegisterRows); the same rows can be
// built into a work table, against which the tests and benchmarks hold the
// list. A build empties the book's work table
// (ReportSale for sales and sale returns, ReportPurchase for purchases and
// purchase returns), fills it in one statement and stamps it
// (RegisterReport), in the listed order: per
// document, dated from the first day to the last, by date and then in the
// order saved, a summary row followed by the rows its settings switch on:
//
//   bill summary   T_ID, Trans_Type, Date, Amount, Name, CST; VNo, Desc (the
//                  narration) and Desc2 (the other ledger) by their switches
//   transport      Desc "Transporter LRRR", Desc2 "Vehicle description"
//   item           Desc "item [batch]", Desc2 "qty [+ free] * rate  amount"
//   item tax       Desc the tax's name, Desc2 its amount (after its item)
//   bill tax       the same for the bill's own taxes (after the last item)
//   account-only   T_ID, Trans_Type, Date, VNo, Desc always; two ledger lines
//                  give Name, CST, Desc2 and Amount on this one row, any other
//                  number the first line's ledger and amount, then one
//                  ledger-line row per further line: Desc the ledger, Desc2
//                  "amount Dr" or "amount Cr"
//
// Only summary rows carry T_ID and Trans_Type. Numbers in texts are plain
// (2.5, 250). A bill without its detail row, or whose detail row names a
// ledger that is gone, still lists its summary row (a missing name is
// empty); a missing amount counts as 0. Every ledger is found by its id.
#include "billbooks.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace korvana {

// What a build did: done, with the stamp of its rows, or failed with the
// cause. A failed build leaves the work table as the failing statement left
// it (empty: it is one statement), unstamped.
struct RegisterStatus {
    bool ok = true;
    QString error;
    WorkTableBuild rows;
};

// What a register's build was asked for.
struct RegisterBuild {
    BillBook book = BillBook::Sale;
    QDate from, to;
    std::int32_t typeId = -1; // -1: every type
};

// The report a register's build is stamped with: the layout that prints its
// work table, "ReportSale" for the sale and sale-return registers and
// "ReportPurchase" for the other two; options: the book and the type.
QString RegisterReport(BillBook book);
// The register `r` as a stamp that no table holds: what a register window
// hands its print before it has built one (an empty register under its days).
WorkTableBuild UnbuiltRegister(const RegisterBuild& r);
// The register a stamp (or an unbuilt register) stands for.
RegisterBuild RegisterOf(const WorkTableBuild& built);

// Builds the register of `book` for the days from..to (both included); a
// typeId other than -1 keeps only the bills whose detail row carries that
// type (account-only documents carry none). Fails when no company is open or
// the statement fails.
RegisterStatus BuildBillRegister(BillBook book, const QDate& from, const QDate& to, std::int32_t typeId);
inline RegisterStatus BuildSaleRegister(const QDate& from, const QDate& to, std::int32_t typeId)
{
    return BuildBillRegister(BillBook::Sale, from, to, typeId);
}
inline RegisterStatus BuildPurchaseRegister(const QDate& from, const QDate& to, std::int32_t typeId)
{
    return BuildBillRegister(BillBook::Purchase, from, to, typeId);
}
inline RegisterStatus BuildSaleReturnRegister(const QDate& from, const QDate& to, std::int32_t typeId)
{
    return BuildBillRegister(BillBook::SaleReturn, from, to, typeId);
}
inline RegisterStatus BuildPurchaseReturnRegister(const QDate& from, const QDate& to, std::int32_t typeId)
{
    return BuildBillRegister(BillBook::PurchaseReturn, from, to, typeId);
}

// The SQL that fills the register (for the benchmark's comparison): the
// INSERT of the rows into `table`, with the parameters RegisterFillParameters
// gives (from, to, typeId and the book's two transaction types, all bound);
// it needs the functions of registertexts.h.
QString RegisterFillSql(BillBook book, const QString& table);
QVariantList RegisterFillParameters(BillBook book, const QDate& from, const QDate& to, std::int32_t typeId);

// The register of from..to (and typeId) as its windows list them, straight
// from the books a screen at a time, without the work table: the rows
// BuildBillRegister would write, in its order, with the switches as they
// stand now. Listed: Date, Name, Desc, Desc2, VNo, CST, Amount; T_ID and
// Trans_Type (of summary rows) and the row's place (kDate, kDoc, kRow) read,
// not listed.
PagedQuerySpec RegisterRows(BillBook book, const QDate& from, const QDate& to, std::int32_t typeId);

} // namespace korvana
