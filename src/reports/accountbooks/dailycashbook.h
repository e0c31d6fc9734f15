#pragma once
// The two-sided cash statement of one day, built into the statement work
// table ReportCashBook: the opening cash (the cash ledger's balance before
// the day) on the credit side, or on the debit side when it is a credit
// balance; then, for every other ledger with a line in a receipt or a payment
// dated that day (whether or not the document touches cash), its day debit
// total under DGroup/DGAmount followed by its debit lines (DName the line's
// description, DAmount its debit), and its day credit total under
// CGroup/CGAmount followed by its credit lines, each side a list of its own,
// the two paired row by row. Ledgers come by name, then id; lines in the
// order saved. Journals, bills and notes of the day do not count.
#include "reports/statements/statementtables.h"

#include <QDate>

namespace korvana {

// "Opening Cash"
inline const QString kOpeningCashText = QStringLiteral("Opening Cash");

// Refills ReportCashBook with the statement of `day`. No cash line before the
// day leaves the opening's amount empty. Built by one statement; a failure
// leaves the table empty and comes back with its cause.
StatementResult ComputeDailyCashBook(const QDate& day);

} // namespace korvana
