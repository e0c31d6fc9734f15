/*
 * Turns a VoucherSearch into the SQL, parameters and paging details of the voucher list.
 * Conditions on the document and on its ledger lines are collected apart, each with its own
 * parameters; the line conditions then go into one EXISTS at the end of the WHERE clause. Typed
 * values are bound, not written into the SQL.
 */
#include "vouchersearch.h"

#include "posting/voucher.h"

#include <cmath>

namespace korvana {

namespace {
// A number box's value as the statement compares it: whole numbers as integers.
QVariant numberValue(double v)
{
    // Below 9e15 a double holds every whole number exactly, so the cast loses nothing: 12.0
    // becomes the integer 12, while 12.5 stays a double.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9e15)
        return QVariant::fromValue<qint64>(qint64(v));
    return v;
}
} // namespace

QString ContainsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    // Makes wildcards count as plain characters: 50% becomes %50\%%. The backslash must match the
    // ESCAPE clause in VoucherSearchRows.
    for (QChar ch : text) {
        if (ch == u'%' || ch == u'_' || ch == u'\\')
            escaped += u'\\';
        escaped += ch;
    }
    return u'%' + escaped + u'%';
}

PagedQuerySpec VoucherSearchRows(const VoucherSearch& s)
{
    PagedQuerySpec spec;
    QStringList document, line;
    QVariantList documentParams, lineParams;
    if (s.transType > 0) {
        document << QStringLiteral("T.Trans_Type = ?");
        documentParams << s.transType;
    }
    if (s.from && s.to) {
        // Positions within the parameters, taken before the dates are added: 1 and 2 with a type
        // chosen, otherwise 0 and 1.
        spec.lowerBoundParam = int(documentParams.size());
        spec.upperBoundParam = spec.lowerBoundParam + 1;
        document << QStringLiteral("T.Date1 >= ?") << QStringLiteral("T.Date1 <= ?");
        documentParams << *s.from << *s.to;
    }
    switch (s.number) {
    case VoucherSearch::Range::All: break;
    case VoucherSearch::Range::Specified:
        document << QStringLiteral("V.VNo = ?");
        documentParams << numberValue(s.numberFrom);
        break;
    // Both ends are included; a From above To finds nothing.
    case VoucherSearch::Range::Between:
        document << QStringLiteral("V.VNo >= ?") << QStringLiteral("V.VNo <= ?");
        documentParams << numberValue(s.numberFrom) << numberValue(s.numberTo);
        break;
    }
    switch (s.amount) {
    case VoucherSearch::Range::All: break;
    case VoucherSearch::Range::Specified:
        line << QStringLiteral("(LD.Debit = ? OR LD.Credit = ?)");
        lineParams << QVariant::fromValue(s.amountFrom) << QVariant::fromValue(s.amountFrom);
        break;
    case VoucherSearch::Range::Between:
        // Each side is held against both bounds by itself. For 100 to 200, a line with debit 300
        // and credit 0 fails on both sides.
        line << QStringLiteral("((LD.Debit >= ? AND LD.Debit <= ?) OR (LD.Credit >= ? AND LD.Credit <= ?))");
        lineParams << QVariant::fromValue(s.amountFrom) << QVariant::fromValue(s.amountTo) << QVariant::fromValue(s.amountFrom)
                   << QVariant::fromValue(s.amountTo);
        break;
    }
    if (s.ledgerId) {
        line << QStringLiteral("LD.Ledger_ID = ?");
        lineParams << *s.ledgerId;
    }
    if (const QString text = s.text.trimmed(); text.contains(QChar(0))) {
        // No stored text holds a NUL, and the engine's LIKE would read the
        // pattern only up to it ("%" alone: every voucher).
        line << QStringLiteral("0");
    } else if (!text.isEmpty()) {
        line << QStringLiteral(R"((LD.Description LIKE ? ESCAPE '\' OR V."Desc" LIKE ? ESCAPE '\'))");
        lineParams << ContainsPattern(text) << ContainsPattern(text);
    }
    // Every condition on a ledger line holds for one and the same line.
    document << QStringLiteral("EXISTS (SELECT 1 FROM Ledger_detail LD WHERE LD.T_ID = T.T_ID%1)")
                    .arg(line.isEmpty() ? QString() : QStringLiteral(" AND ") + line.join(QStringLiteral(" AND ")));
    // Even without line conditions the EXISTS remains, so a document needs at least one ledger
    // line to be listed.
    spec.sql = QStringLiteral(R"(SELECT T.T_ID, T.Trans_Type AS VType, T.Date1 AS "Date", V.VNo, %1 AS Name
        FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID
        WHERE %2)")
                   .arg(modVoucher::PrimaryLedgerSql(SqlColumn(QStringLiteral("T.T_ID")), SqlColumn(QStringLiteral("T.Trans_Type"))),
                        document.join(QStringLiteral(" AND ")));
    // Same order as the question marks: the EXISTS stands last in the WHERE clause, so its
    // parameters follow the document's.
    spec.params = documentParams + lineParams;
    spec.order = {{QStringLiteral("Date"), true}};
    spec.unique = {QStringLiteral("T_ID")};
    spec.hidden = {QStringLiteral("T_ID")};
    return spec;
}

} // namespace korvana
