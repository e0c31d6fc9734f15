#pragma once
// The prints of stored vouchers (journal, receipt, payment) and the print of
// any stored document by its transaction type, which hands it to the print
// of its kind. Failures are shown and come back as in billprints.h.
#include "printing/printframe.h"

#include <cstdint>

namespace korvana {

// "Journal.rpt": the ledger lines (debits in ascending order) with the
// voucher's number, date ("dd-MMM-yyyy"), type caption and narration.
PrintResult PrintJournalVoucher(std::int32_t tId, bool preview);
// "Reciept.rpt" and "Payment.rpt", always previewed: the voucher row, its
// ledger lines and the amount in words.
PrintResult PrintReceiptVoucher(std::int32_t tId);
PrintResult PrintPaymentVoucher(std::int32_t tId);
// Debit and credit notes have no print: nothing is opened, shown or printed.
PrintResult PrintNoteVoucher(std::int32_t tId);

// Previews a stored document through the print of its kind: a sale on the
// pharmacy bill when MedicalBill is not 0, else on the sale bill with all its
// copies; receipts, payments, journals, purchases and purchase returns on
// theirs. Every other type (sale returns, account-only bills, stock entries,
// opening entries, repair documents, quotations) prints nothing.
PrintResult PrintVoucherByType(std::int32_t transType, std::int32_t tId);

} // namespace korvana
