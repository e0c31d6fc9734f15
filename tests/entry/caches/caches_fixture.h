#pragma once
// What the record set of a table command shows, and what a fresh read of its
// table gives, as text: the two must agree after every change.
#include "platform/db/dataenvironment.h"
#include "platform/db/recordset.h"
#include "platform/currency.h"

#include <QStringList>

namespace korvana::testing {

// Every row of a record set, its values as text, one line per row.
inline QStringList rowsIn(Recordset& rs)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QVariant v = rs.valueAt(r, c);
            cells << (v.typeId() == qMetaTypeId<Currency>() ? v.value<Currency>().toPlainString() : v.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}

// What the named command's record set shows now.
inline QStringList cached(const QString& command) { return rowsIn(DataEnv().table(command)); }

// What a fresh read of the command's table gives.
inline QStringList stored(const QString& command)
{
    Recordset fresh;
    fresh.openTable(DataEnv().Connection1(), DataEnv().command(command).source, LockMode::ReadOnly);
    return rowsIn(fresh);
}

} // namespace korvana::testing
