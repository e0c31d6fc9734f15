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

// The holder of a number: `from` joins the tables, `where` holds the number,
// type and, when wanted, bill type conditions with their values.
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

const QString kVoucherFrom = QStringLiteral(R"("Transaction" T JOIN Voucher V ON T.T_ID = V.T_ID)");

std::int32_t findVoucher(std::int32_t vNo, std::int32_t transType, std::int32_t excludeTid, bool inPeriod)
{
    return findHolder(kVoucherFrom, QStringLiteral("V.VNo = ? AND T.Trans_Type = ?"), {vNo, transType}, excludeTid,
                      inPeriod);
}

std::int32_t findSaleBill(std::int32_t vNo, std::int32_t transType, std::int32_t billType, std::int32_t excludeTid,
                          bool inPeriod)
{
    QString where = QStringLiteral("V.VNo = ? AND T.Trans_Type = ?");
    QVariantList params{vNo, transType};
    if (separateBooks()) {
        where += QStringLiteral(" AND S.BillType = ?");
        params << billType;
    }
    return findHolder(kVoucherFrom + QStringLiteral(" JOIN SaleDetail S ON T.T_ID = S.T_ID"), where, params, excludeTid,
                      inPeriod);
}

std::int32_t findPurchaseReturnBill(std::int32_t vNo, std::int32_t transType, std::int32_t billType,
                                    std::int32_t excludeTid, bool inPeriod)
{
    return findHolder(kVoucherFrom + QStringLiteral(" JOIN PurchaseRtnDetail S ON T.T_ID = S.T_ID"),
                      QStringLiteral("V.VNo = ? AND T.Trans_Type = ? AND S.BillType = ?"), {vNo, transType, billType},
                      excludeTid, inPeriod);
}

} // namespace

QString GetNextVoucherNumber(std::int32_t transType, std::int32_t billType)
{
    QVariant largest;
    if (transType == TransTypeCode::Sale) {
        // Only sales with their sale detail row count. The sales are walked
        // through the type index (CROSS JOIN keeps that order), so the cost
        // follows the number of sales, not of all vouchers.
        const QString sql = QStringLiteral(
            R"(SELECT max(V.VNo) FROM "Transaction" T CROSS JOIN SaleDetail S CROSS JOIN Voucher V
               WHERE T.Trans_Type = 1 AND S.T_ID = T.T_ID AND V.T_ID = T.T_ID)");
        largest = separateBooks() ? db().scalar(sql + QStringLiteral(" AND S.BillType = ?"), {billType})
                                  : db().scalar(sql);
    } else {
        db();
        Recordset& rs = DataEnv().run(QStringLiteral("GetMaxVNo"), {transType});
        if (!rs.isEOF())
            largest = rs.value(0);
    }
    if (largest.isNull())
        return QStringLiteral("1");
    bool numeric = false;
    const double n = largest.toString().trimmed().toDouble(&numeric);
    if (!numeric || !std::isfinite(n))
        return QStringLiteral("1");
    const double next = std::nearbyint(n) + 1;
    if (next > std::numeric_limits<std::int32_t>::max() || next < std::numeric_limits<std::int32_t>::min())
        throw DbError(QStringLiteral("Overflow"));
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
