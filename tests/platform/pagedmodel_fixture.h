#pragma once
// The paged list model's tests: 257 lines on a fresh company with every kind
// of tie and null a page can end on, the query over them, and rows read back
// as text (the model's, and the same query read whole).
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

namespace korvana::testing {

// Stored values as text, so that money, dates, texts and nulls compare exactly.
inline QString cellText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("<null>");
    if (v.typeId() == qMetaTypeId<Currency>())
        return QStringLiteral("Rs%1").arg(v.value<Currency>().raw());
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

class PagedModel : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // 257 lines: repeated and missing names in both letter cases, equal
        // amounts, missing dates: every kind of tie and null a page can end on.
        Connection& c = db();
        c.execute(QStringLiteral("CREATE TEMP TABLE Lines (ID INTEGER PRIMARY KEY, Name TEXT, Amount MONEY, Day DATE)"));
        for (int i = 1; i <= 257; ++i) {
            QVariant name = i % 11 == 0 ? QVariant() : QVariant(QStringLiteral("%1party %2").arg(i % 2 ? u'P' : u'p').arg(i % 13));
            QVariant day = i % 7 == 0 ? QVariant() : QVariant(QDate(2026, 4, 1).addDays(i % 30));
            c.execute(QStringLiteral("INSERT INTO Lines (ID, Name, Amount, Day) VALUES (?, ?, ?, ?)"),
                      {i, name, QVariant::fromValue(Currency::fromPaise((i * 37) % 500 - 100)), day});
        }
    }
    Connection& db() { return DataEnv().Connection1(); }

    static PagedQuerySpec lines()
    {
        PagedQuerySpec s;
        s.sql = QStringLiteral("SELECT ID, Name, Amount, Day FROM Lines WHERE ID <> ?");
        s.params = {999};
        s.order = {{QStringLiteral("Day"), true}};
        s.unique = {QStringLiteral("ID")};
        return s;
    }

    // The rows of the whole query, in the same order, as text.
    QStringList expected(const QString& orderBy, const QString& extra = {})
    {
        Recordset rs;
        rs.openQuery(db(), QStringLiteral("SELECT ID, Name, Amount, Day%1 FROM Lines ORDER BY %2").arg(extra, orderBy));
        QStringList out;
        for (; !rs.isEOF(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << cellText(rs.value(i));
            out << row.join(u'|');
        }
        return out;
    }

    // Every row of the model, fetching pages until the end, as text.
    static QStringList listed(PagedTableModel& m)
    {
        while (m.canFetchMore({}))
            m.fetchMore({});
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < m.columnCount(); ++c)
                row << cellText(m.data(m.index(r, c), Qt::EditRole));
            out << row.join(u'|');
        }
        return out;
    }
};

} // namespace korvana::testing
