#pragma once
// The trading account's tests: the statements' fixture (stand-in main
// window, shipped layouts, previews as PDF) and the work table's rows as
// text to compare to the paisa.
#include "reports/statements/statements_fixture.h"
#include "reports/trading/tradingaccount.h"

namespace korvana::testing {

// The work table's rows in order, each "C side | D side" with every written
// column of a side joined by spaces: group, group amount, name, quantity,
// amount (amounts two decimals, quantities as they are, Null left out).
inline QStringList TradingRows()
{
    auto money = [](const QVariant& v) { return v.isNull() ? QString() : v.value<Currency>().toString2(); };
    auto qty = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 12); };
    QStringList out;
    auto st = DataEnv().Connection1().prepare(
        QStringLiteral(R"(SELECT CGroup, CGAmount, CName, CQuantity, CAmount, DGroup, DGAmount, DName, DQuantity, DAmount
                          FROM temp."%1" ORDER BY rowid)")
            .arg(StatementTableName(StatementTable::TradingAccount)));
    st->bindAll({});
    while (st->step()) {
        QStringList sides;
        for (int base : {0, 5}) {
            QStringList cells{st->value(base).toString(), money(st->value(base + 1, ColumnKind::Money)),
                              st->value(base + 2).toString(), qty(st->value(base + 3)),
                              money(st->value(base + 4, ColumnKind::Money))};
            cells.removeAll(QString());
            sides << cells.join(u' ');
        }
        out << sides.join(QStringLiteral(" | "));
    }
    st->reset();
    return out;
}

} // namespace korvana::testing
