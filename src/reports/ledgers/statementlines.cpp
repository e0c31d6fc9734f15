#include "statementlines.h"

#include "core/appstate.h"
#include "posting/balances.h"
#include "posting/transaction.h"

#include <QStringBuilder>
#include <array>
#include <charconv>
#include <memory>
#include <vector>

namespace korvana {

namespace {

// The four kinds of bill whose lines carry detail rows: where their detail row
// and their stock lines are, how an item is named, and whether the bill has a
// surcharge and a rounding amount.
struct BillRows {
    std::int32_t transType;
    const char* detail;        // the bill's detail row (transport, surcharge, rounding)
    const char* stock;         // its stock lines
    bool itemWithDescription;  // "Name : Description", cut to 50 characters before and after the batch
    bool surchargeAndRounding;
};

constexpr BillRows kBills[] = {
    {TransTypeCode::Sale, "SaleDetail", "Consumption", true, true},
    {TransTypeCode::Purchase, "PurchaseDetail", "Production", false, true},
    {TransTypeCode::SaleReturn, "SaleRtnDetail", "Production", false, false},
    {TransTypeCode::PurchaseReturn, "PurchaseRtnDetail", "Consumption", false, false},
};

// The statement's columns in the order its query gives them.
enum Column {
    DateColumn, VTypeColumn, DescColumn, VNoColumn, DebitColumn, CreditColumn, TIdColumn, TransTypeColumn,
    SortDateColumn, SortVNoColumn, SortTIdColumn, LineIdColumn, RowPartColumn, RowSeqColumn, RowSubColumn, ColumnCount
};

// Where a detail row stands under its line: after the line (part 0) come the
// transport row, each item with its taxes (part 2, the item's stock line as
// sequence, its tax rows after it), the bill taxes, the surcharge and the rounding.
enum Part { LinePart = 0, TransportPart = 1, ItemPart = 2, BillTaxPart = 3, SurchargePart = 4, RoundingPart = 5 };

// A quantity as the statement's texts write numbers: a whole number without
// decimals ("10"), others with up to 15 significant digits ("2.5"); none as "".
QString plainNumber(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (isIntegralVariant(v))
        return QString::number(v.toLongLong());
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v.toDouble(), std::chars_format::general, 15).ptr;
    return QString::fromLatin1(text, qsizetype(end - text));
}

// The look-ups of the rows under a bill's line: the bill's first detail row
// and its stock lines for each kind of bill, then the taxes of a stock line
// and the bill's own taxes. A page makes several for each of its lines, so
// they are prepared once for each opening of the connection and kept.
class Lookups {
public:
    enum Query { Detail = 0, Items = 4, ItemTaxes = 8, BillTaxes = 9, Count = 10 };

    Statement& get(Connection& c, int query)
    {
        if (connection_ != &c || generation_ != c.generation()) {
            for (auto& st : statements_)
                st.reset();
            connection_ = &c;
            generation_ = c.generation();
        }
        std::shared_ptr<Statement>& st = statements_[size_t(query)];
        if (!st)
            st = c.prepare(sql()[size_t(query)]);
        return *st;
    }

private:
    static const std::vector<QString>& sql()
    {
        static const std::vector<QString> all = [] {
            std::vector<QString> q(Count);
            for (size_t b = 0; b < std::size(kBills); ++b) {
                q[Detail + b] = QStringLiteral(R"(SELECT Transporter, LRRR, Vehicle, "Desc"%1 FROM %2 WHERE T_ID = ? ORDER BY rowid LIMIT 1)")
                                    .arg(kBills[b].surchargeAndRounding ? QStringLiteral(", SURCHARGE, ROUNDOFF") : QString(),
                                         QLatin1String(kBills[b].detail));
                q[Items + b] = QStringLiteral("SELECT C.rowid, I.Name, C.Description, B.Name, C.Quantity, C.Free, C.Rate, C.Amount, C.SN "
                                              "FROM %1 C LEFT JOIN Item I ON I.Item_No = C.Item_No LEFT JOIN Batch B ON B.ID = C.Batch "
                                              "WHERE C.T_ID = ? ORDER BY C.rowid")
                                   .arg(QLatin1String(kBills[b].stock));
            }
            q[ItemTaxes] = QStringLiteral("SELECT X.rowid, Y.Name, X.Amount FROM Tax X LEFT JOIN TAXTYPE Y ON Y.ID = X.ID "
                                          "WHERE X.T_ID = ? AND X.SN = ? ORDER BY X.rowid");
            q[BillTaxes] = QStringLiteral("SELECT O.SN, Y.Name, O.Amount FROM OtherTax O LEFT JOIN TAXTYPE Y ON Y.ID = O.ID "
                                          "WHERE O.T_ID = ? ORDER BY O.SN");
            return q;
        }();
        return all;
    }

    const Connection* connection_ = nullptr;
    quint64 generation_ = 0;
    std::array<std::shared_ptr<Statement>, Count> statements_;
};

// An amount the same way, every decimal it holds and no more ("500", "12.5", "-0.4").
QString plainMoney(const QVariant& v) { return v.isNull() ? QString() : v.value<Currency>().toPlainString(); }

// Reads the rows under the line of a bill, in their order, by the switches:
// each look-up reads one bill's rows through an index on its transaction.
class BillRowsReader {
public:
    explicit BillRowsReader(const StatementSwitches& show) : show_(show), lookups_(std::make_shared<Lookups>()) {}

    void operator()(Connection& c, const QVariant* line, std::vector<QVariant>& out) const
    {
        const QVariant type = line[TransTypeColumn];
        const BillRows* bill = nullptr;
        for (const BillRows& b : kBills)
            if (!type.isNull() && type.toInt() == b.transType)
                bill = &b;
        if (!bill)
            return;
        const int kind = int(bill - kBills);
        const QVariant tId = line[TIdColumn];
        // A row under the line: its texts and its place, every other column empty.
        auto add = [&](Part part, const QVariant& seq, const QVariant& sub, QString vType, QString desc) {
            out.emplace_back();
            out.emplace_back(std::move(vType));
            out.emplace_back(std::move(desc));
            for (int k = VNoColumn; k < SortDateColumn; ++k)
                out.emplace_back();
            for (int k = SortDateColumn; k <= LineIdColumn; ++k)
                out.push_back(line[k]);
            out.emplace_back(qint64(part));
            out.push_back(seq);
            out.push_back(sub);
        };
        const QVariant zero = qint64(0);

        // Transport, surcharge and rounding come from the bill's first detail row.
        const bool surcharge = show_.items && bill->surchargeAndRounding;
        QVariant detail[6];
        bool hasDetail = false;
        if (show_.transport || surcharge) {
            Statement& d = lookups_->get(c, Lookups::Detail + kind);
            d.reset();
            d.bind(0, tId);
            hasDetail = d.step();
            for (int i = 0; hasDetail && i < d.columnCount(); ++i)
                detail[i] = i < 4 ? QVariant(d.text(i)) : d.value(i, ColumnKind::Money);
            d.reset();
        }
        if (show_.transport && hasDetail) {
            const QString transporter = detail[0].toString(), lr = detail[1].toString(), vehicle = detail[2].toString(),
                          text = detail[3].toString();
            if (!transporter.isEmpty() || !lr.isEmpty() || !vehicle.isEmpty() || !text.isEmpty())
                add(TransportPart, zero, zero, transporter % u' ' % lr, vehicle % u' ' % text);
        }
        if (!show_.items)
            return;

        Statement& items = lookups_->get(c, Lookups::Items + kind);
        constexpr ColumnKind plain = ColumnKind::Plain, money = ColumnKind::Money;
        items.reset();
        items.bind(0, tId);
        try {
            while (items.step()) {
                const QVariant seq = items.value(0, plain);
                // "Name : Description" cut to 50 characters on sales, the name
                // alone on the others; then a blank and the batch's name.
                QString item = items.text(1);
                if (bill->itemWithDescription)
                    item = QString(item % QLatin1String(" : ") % items.text(2)).left(50);
                if (show_.batch) {
                    item = item % u' ' % items.text(3);
                    if (bill->itemWithDescription)
                        item.truncate(50);
                }
                // "10 + 2 * 50  500": quantity, free quantity, rate, two blanks, amount.
                const QVariant free = items.value(5, plain);
                const bool withFree = show_.freeQuantity && !free.isNull() && free.toDouble() != 0;
                const QString quantity = plainNumber(items.value(4, plain)) %
                                         (withFree ? QString(QLatin1String(" + ") % plainNumber(free)) : QString()) %
                                         QLatin1String(" * ") % plainMoney(items.value(6, money)) % QLatin1String("  ") %
                                         plainMoney(items.value(7, money));
                add(ItemPart, seq, zero, item, quantity);
                // The taxes of the stock line (by its line number), after it.
                if (show_.taxes && !items.isNull(8)) {
                    Statement& taxes = lookups_->get(c, Lookups::ItemTaxes);
                    taxes.reset();
                    taxes.bind(0, tId);
                    taxes.bind(1, items.value(8, plain));
                    while (taxes.step())
                        add(ItemPart, seq, taxes.value(0, plain), taxes.text(1), plainMoney(taxes.value(2, money)));
                    taxes.reset();
                }
            }
        } catch (...) {
            items.reset();
            throw;
        }
        items.reset();
        // The bill's own taxes, in the order they were written.
        if (show_.taxes) {
            Statement& taxes = lookups_->get(c, Lookups::BillTaxes);
            taxes.reset();
            taxes.bind(0, tId);
            while (taxes.step())
                add(BillTaxPart, taxes.value(0, ColumnKind::Plain), zero, taxes.text(1), plainMoney(taxes.value(2, ColumnKind::Money)));
            taxes.reset();
        }
        if (surcharge && hasDetail) {
            if (!detail[4].isNull() && detail[4].value<Currency>() > Currency())
                add(SurchargePart, zero, zero, QStringLiteral("Surcharge"), plainMoney(detail[4]));
            if (!detail[5].isNull() && detail[5].value<Currency>() != Currency())
                add(RoundingPart, zero, zero, QStringLiteral("RoundOff"), plainMoney(detail[5]));
        }
    }

private:
    StatementSwitches show_;
    std::shared_ptr<Lookups> lookups_; // shared by the copies the list makes
};

PagedQuerySpec statementRows(const LedgerStatement& s)
{
    const StatementSwitches& show = s.show;
    // The lines, listed in the window's order; the document's ids and the
    // line's place (and, with rows under the lines, a row's place under its
    // line) are read but not listed. Each line's place is kept beside it
    // (LedgerLineOrder: date, voucher number, document), so one index range
    // gives the lines in order from either end, however busy the ledger and
    // its days; CROSS JOIN keeps that range first.
    const bool rowsUnder = show.transport || show.items;
    PagedQuerySpec q;
    q.sql = QStringLiteral("SELECT T.Date1 AS \"Date\", TT.Value AS VType, %1 AS \"Desc\", %2 AS VNo, LD.Debit AS Debit, "
                           "LD.Credit AS Credit, LD.T_ID AS T_ID, T.Trans_Type AS Trans_Type, O.Date1 AS SortDate, "
                           "O.VNo AS SortVNo, O.T_ID AS SortTID, O.Line AS LineID%3 "
                           "FROM LedgerLineOrder O CROSS JOIN Ledger_detail LD ON LD.rowid = O.Line "
                           "CROSS JOIN \"Transaction\" T ON T.T_ID = O.T_ID LEFT JOIN TransactionType TT ON TT.ID = T.Trans_Type "
                           "WHERE O.Ledger_ID = ? AND O.Date1 BETWEEN ? AND ?")
                .arg(show.narration ? QStringLiteral("substr(LD.Description, 1, 50)") : QStringLiteral("NULL"),
                     show.voucherNumber ? QStringLiteral("O.VNo") : QStringLiteral("NULL"),
                     rowsUnder ? QStringLiteral(", %1 AS RowPart, 0 AS RowSeq, 0 AS RowSub").arg(int(LinePart)) : QString());
    q.params = {s.ledgerId, s.from, s.to};
    q.lowerBoundParam = 1;
    q.upperBoundParam = 2;
    q.order = {{QStringLiteral("SortDate"), true}, {QStringLiteral("SortVNo"), true}};
    q.unique = {QStringLiteral("SortTID"), QStringLiteral("LineID")};
    if (rowsUnder)
        q.unique << QStringLiteral("RowPart") << QStringLiteral("RowSeq") << QStringLiteral("RowSub");
    q.hidden = QStringList{QStringLiteral("T_ID"), QStringLiteral("Trans_Type"), QStringLiteral("SortDate"), QStringLiteral("SortVNo")} +
               q.unique;
    q.kinds = {{QStringLiteral("Date"), ColumnKind::Date},
               {QStringLiteral("SortDate"), ColumnKind::Date},
               {QStringLiteral("Debit"), ColumnKind::Money},
               {QStringLiteral("Credit"), ColumnKind::Money}};
    q.running = PagedQuerySpec::Running{QStringLiteral("Balance"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                                        QVariant::fromValue(s.opening), ColumnKind::Money, QStringLiteral("Trans_Type"),
                                        QVariant::fromValue(s.closing)};
    // The rows under a bill's line are read as the line is listed, a page's
    // lines at a time, by its transaction.
    if (rowsUnder)
        q.under = PagedQuerySpec::Under{3, BillRowsReader(show)};
    return q;
}

} // namespace

StatementSwitches StatementSwitches::FromSettings()
{
    const AppState& a = App();
    StatementSwitches s;
    s.voucherNumber = a.ShowVNoInLedgerReport == 1;
    s.narration = a.ShowNarrationInLedgerReport == 1;
    s.transport = a.ShowTransportInLedgerReport == 1;
    s.items = a.ShowItemInLedgerreport == 1;
    s.batch = a.ShowBatchInLedgerReport == 1;
    s.freeQuantity = a.ShowFreeInLedgerReport == 1;
    s.taxes = a.ShowTaxInLedgerReport == 1;
    return s;
}

LedgerStatement BuildLedgerStatement(Connection& c, std::int32_t ledgerId, const QDate& from, const QDate& to,
                                     const StatementSwitches& show)
{
    LedgerStatement s;
    s.ledgerId = ledgerId;
    s.from = from;
    s.to = to;
    s.show = show;
    const LedgerBalances b = LedgerBalancesAround(c, ledgerId, from, to);
    s.opening = b.opening;
    s.closing = b.closing;
    s.rows = statementRows(s);
    return s;
}

void ListStatement(PagedTableModel& m, Connection& c, const LedgerStatement& s)
{
    m.setLongestPage(kStatementLongestPage);
    // Ctrl+End reads the last screen back from the end, its balance from the closing one.
    m.setQuery(c, s.rows, kStatementPageRows);
}

} // namespace korvana
