#pragma once
// What the record set of a table command shows, and what a fresh read of its
// table gives, as text: the two must agree after every change.
#include "platform/db/dataenvironment.h"
#include "platform/db/recordset.h"
#include "platform/currency.h"

#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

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

// One change and the table command whose copy it must reach.
struct CacheCase {
    const char* what;
    const char* command; // the record set read before and after
    std::function<void()> change;
};

// Reads each case's command, makes its change, and expects the next read to
// show the stored rows, changed, and the open windows told of its table.
inline void expectEachChangeSeen(std::initializer_list<CacheCase> cases)
{
    QSignalSpy told(&DataEnv().changes(), &TableChanges::committed);
    for (const CacheCase& k : cases) {
        SCOPED_TRACE(k.what);
        const QString command = QString::fromLatin1(k.command);
        const QStringList before = cached(command);
        ASSERT_EQ(before, stored(command));
        told.clear();
        k.change();
        if (::testing::Test::HasFatalFailure())
            return;
        const QStringList after = cached(command);
        EXPECT_NE(after, before) << "the change shows in the stored rows";
        EXPECT_EQ(after, stored(command));
        ASSERT_GE(told.count(), 1);
        EXPECT_TRUE(told.last().at(0).toStringList().contains(DataEnv().command(command).source.toLower()));
    }
}

} // namespace korvana::testing
