// Voucher numbering and the search for a number already taken.
#include "core/appstate.h"
#include "internal.h"
#include "transaction.h"

#include <cmath>
#include <limits>

namespace korvana::modTransaction {

using namespace posting_detail;

namespace {

bool separateBooks() { return App().UseSeparateBooksForRetailAndVAT == 1; }

// The holder of a number: `from` joins the tables after the voucher row,
// `where` holds the number, type and, when wanted, bill type conditions with
// their values. The voucher rows holding the number come first, through the
// index on VNo (CROSS JOIN keeps that order), so the search reads a handful
// of rows whatever the size of the books.
std::int32_t findHolder(const QString& from, QString where, QVariantList params, std::int32_t excludeTid,
                        bool inPeriod)
{
    where += QStringLiteral(" AND T.T_ID <> ?");
    params << excludeTid;
    if (inPeriod) {
        where += QStringLiteral(" AND T.Date1 >= ? AND T.Date1 <= ?");
        params << App().PeriodFrom << App().PeriodTo;
    }
    const QVariant v = db().scalar(QStringLiteral("SELECT T.T_ID FROM ") + from + QStringLiteral(" WHERE ") + where +
                                       QStringLiteral(" LIMIT 1"),
                                   params);
    return v.isNull() ? -1 : toInt32(v);
}

const QString kVoucherFrom = QStringLiteral(R"(Voucher V CROSS JOIN "Transaction" T)");
const QString kNumberAndType = QStringLiteral("V.VNo = ? AND T.T_ID = V.T_ID AND T.Trans_Type = ?");

std::int32_t findVoucher(std::int32_t vNo, std::int32_t transType, std::int32_t excludeTid, bool inPeriod)
{
    return findHolder(kVoucherFrom, kNumberAndType, {vNo, transType}, excludeTid, inPeriod);
}

std::int32_t findSaleBill(std::int32_t vNo, std::int32_t transType, std::int32_t billType, std::int32_t excludeTid,
                          bool inPeriod)
{
    QString where = kNumberAndType + QStringLiteral(" AND S.T_ID = T.T_ID");
    QVariantList params{vNo, transType};
    if (separateBooks()) {
        where += QStringLiteral(" AND S.BillType = ?");
        params << billType;
    }
    return findHolder(kVoucherFrom + QStringLiteral(" CROSS JOIN SaleDetail S"), where, params, excludeTid, inPeriod);
}

std::int32_t findPurchaseReturnBill(std::int32_t vNo, std::int32_t transType, std::int32_t billType,
                                    std::int32_t excludeTid, bool inPeriod)
{
    return findHolder(kVoucherFrom + QStringLiteral(" CROSS JOIN PurchaseRtnDetail S"),
                      kNumberAndType + QStringLiteral(" AND S.T_ID = T.T_ID AND S.BillType = ?"),
                      {vNo, transType, billType}, excludeTid, inPeriod);
}

} // namespace

QString GetNextVoucherNumber(std::int32_t transType, std::int32_t billType)
{
    QVariant largest;
    if (transType == TransTypeCode::Sale) {
        // Only sales with their sale detail row count: the voucher numbers the
        // file keeps have an index of those, over all books and per book, so
        // the largest is the end of one index range.
        largest = separateBooks()
                      ? db().scalar(QStringLiteral("SELECT max(VNo) FROM VoucherNumber "
                                                   "WHERE Trans_Type = 1 AND Sale = 1 AND BillType = ?"),
                                    {billType})
                      : db().scalar(QStringLiteral("SELECT max(VNo) FROM VoucherNumber WHERE Trans_Type = 1 AND Sale = 1"));
    } else {
        // The named command's query, asked for its one value: a record set
        // around it would cost more than the index look-up itself.
        Connection& c = db();
        largest = c.scalar(DataEnv().command(QStringLiteral("GetMaxVNo")).source, {transType});
    }
    if (largest.isNull())
        return QStringLiteral("1");
    bool numeric = false;
    const double n = largest.toString().trimmed().toDouble(&numeric);
    if (!numeric || !std::isfinite(n))
        return QStringLiteral("1");
    const double next = std::nearbyint(n) + 1;
    // After the largest number there is none to propose: the box is left
    // empty for the user to type one, rather than failing every later save.
    if (next > std::numeric_limits<std::int32_t>::max() || next < std::numeric_limits<std::int32_t>::min())
        return QString();
    return QString::number(std::int32_t(next));
}

std::int32_t FindVoucherTransaction(std::int32_t vNo, std::int32_t transType, std::int32_t excludeTid)
{
    return findVoucher(vNo, transType, excludeTid, false);
}

std::int32_t FindVoucherTransactionInPeriod(std::int32_t vNo, std::int32_t transType, std::int32_t excludeTid)
{
    return findVoucher(vNo, transType, excludeTid, true);
}

std::int32_t FindSaleBillTransaction(std::int32_t vNo, std::int32_t transType, std::int32_t billType,
                                     std::int32_t excludeTid)
{
    return findSaleBill(vNo, transType, billType, excludeTid, false);
}

std::int32_t FindSaleBillTransactionInPeriod(std::int32_t vNo, std::int32_t transType, std::int32_t billType,
                                             std::int32_t excludeTid)
{
    return findSaleBill(vNo, transType, billType, excludeTid, true);
}

std::int32_t FindPurchaseReturnBillTransaction(std::int32_t vNo, std::int32_t transType, std::int32_t billType,
                                               std::int32_t excludeTid)
{
    return findPurchaseReturnBill(vNo, transType, billType, excludeTid, false);
}

std::int32_t FindPurchaseReturnBillTransactionInPeriod(std::int32_t vNo, std::int32_t transType,
                                                       std::int32_t billType, std::int32_t excludeTid)
{
    return findPurchaseReturnBill(vNo, transType, billType, excludeTid, true);
}

} // namespace korvana::modTransaction
