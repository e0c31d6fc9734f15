#pragma once
// The save of a quotation: a transaction of type 21 posted the way a sale is
// posted, in one database transaction: the voucher row, a goods-out line per
// item line, the tax rows with the ledger lines of taxes that have a sale
// ledger, the party and sale-account lines and the sale detail row. A
// replacement saves the new quotation and deletes the stored one in the same
// transaction. The save returns what happened; the window shows it, asks
// about the print and makes itself ready for the next quotation.
#include "quotationeditor.h"

#include "posting/saveoutcome.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace korvana {

inline const QString kQuotationSelectLedger = QStringLiteral("Select Ledger");
inline const QString kQuotationInvalidNumber = QStringLiteral("Invalid Bill Number");
inline const QString kQuotationAdded = QStringLiteral("Sale Added");
inline const QString kQuotationVoucherError = QStringLiteral("Error");
inline const QString kQuotationPrintQuestion = QStringLiteral("Print Voucher?");

// The header of a quotation as the window holds it.
struct QuotationHeader {
    QString number;               // as typed: the number it starts with counts
    bool vatInvoice = false;      // the bill type: retail or VAT invoice
    QDate date;
    QDate interestDate;           // not used while InterestDateSale is 1
    QString saleType;             // a sale type's name, or ""
    std::int32_t party = 0;       // the chosen entries' ledgers; 0: none chosen
    std::int32_t saleAccount = 0;
    QString formNo, transporter, vehicle, lrrr, transportDescription, narration;
};

// What a save did, for the window to show: the shared document result, with
// where its text goes and whether the window closes.
struct QuotationSaveResult : DocumentSaveResult<QuotationField> {
    QuotationSaveResult() { outcome = SaveOutcome::Refused; focus = QuotationField::Stay; }
    bool messageBox = false;  // shown in a message box; otherwise in the main window's status line
    bool closeWindow = false; // a replacement was stored: the window closes
};

// The number a quotation is stored under: the number its text starts with,
// rounded halves to even; 0 for a text that starts with none. Nothing when
// it does not fit a 32-bit number.
std::optional<std::int32_t> QuotationNumber(const QString& text);

// Saves the quotation of `header` with the lines and net amount of `lines`;
// with replacedTid > 0 it replaces that stored quotation. Refused, with
// nothing written: the date, or the interest date it stores, outside the
// period ("Enter Valid Date" in a box, as the window's pickers allow no
// other), no party or sale account ("Select Ledger", field Party),
// a number beyond 32 bits ("Invalid Bill Number"), a positive number another
// quotation of the bill type holds while duplicates are not allowed
// ("Duplicate Bill Number" in a box), amounts too large to add up. Failed,
// with nothing written and the stored quotation kept: the transaction, the
// voucher row ("Error" in a box), a stock line, a tax row or its ledger
// line, a ledger line, the detail row, a tax amount or value that is not a
// number, or the store; the message says which and why. A new quotation
// saved: "Sale Added", offerPrint by the setting, field BillNumber.
QuotationSaveResult SaveQuotation(const QuotationHeader& header, const QuotationEditor& lines,
                                  std::int32_t replacedTid = -1);

} // namespace korvana
