#pragma once
// The period of a VAT return: two dates inside the accounting period, the
// second not before the first, checked the way every return's dialog checks
// them before it builds and prints.
#include <QDate>
#include <QString>

namespace korvana {

inline const QString kReturnEnterValidDate = QStringLiteral("Enter Valid Date");
inline const QString kReturnCheckDate = QStringLiteral("Check Date");

struct ReturnPeriod {
    bool ok = false;
    QString message; // when not ok: kReturnEnterValidDate or kReturnCheckDate
    QDate from, to;
};

// Reads the two boxes' texts: each must be a date from PeriodFrom to
// PeriodTo, both ends included ("Enter Valid Date" when either is not, a
// box left half typed too); the end may equal the start but not come before
// it ("Check Date").
ReturnPeriod CheckReturnPeriod(const QString& fromText, const QString& toText);

} // namespace korvana
