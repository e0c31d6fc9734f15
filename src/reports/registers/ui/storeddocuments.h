#pragma once
// Opening a stored document from a list (a register, the day book, a
// statement, the voucher search) in its own entry form for change.
#include <QString>
#include <cstdint>

class QWidget;

namespace korvana {

// The opener name (window-opener registry) under which the bill forms open a
// stored bill for change; the argument is the bill's transaction id (T_ID).
inline const QString kStoredBillOpener = QStringLiteral("ShowTransactionForEdit");
// Said when a stored bill is to be changed before the bill forms can open one.
inline const QString kBillFormMissingText = QStringLiteral("The bill form is not available, so the bill cannot be changed here.");

// Opens the stored document in its entry form for change: vouchers and the
// account-only bills in the voucher form, production and consumption in
// theirs, bills through kStoredBillOpener (kBillFormMissingText until one is
// registered). A document that touches a locked ledger or item is refused
// with "Either Ledger or Item is Locked." (or the lock test's failure); a
// document that no longer exists, and types no form changes, open nothing.
// True when a form was opened (it has closed again by then).
bool OpenStoredDocument(QWidget* parent, std::int32_t tId);

} // namespace korvana
