/*
 * Gives the posting code its connection, its shared record sets, its new keys and the checks that
 * stop a write by throwing DbError. An id look-up runs from idOf through lookUp and shared to db,
 * which registers the named commands before one is used. The record sets are shared, so a look-up
 * moves the row that other users of the same command see.
 */
#include "internal.h"

#include "platform/currency.h"
#include "postingcommands.h"

#include <limits>

namespace korvana::posting_detail {

Connection& db()
{
    // The comma expression runs the registration once, on the first call; if it throws, the static
    // stays unset and the next call tries again.
    static const bool registered = (RegisterPostingCommands(), true);
    (void)registered;
    return DataEnv().Connection1();
}

Recordset& shared(const char* command)
{
    // Called for its side effect: the command must be registered before it is asked for by name.
    db();
    return DataEnv().table(QString::fromLatin1(command));
}

bool findFromFirst(Recordset& rs, QStringView column, const QVariant& v)
{
    rs.MoveFirst();
    return rs.Find(column, v);
}

std::optional<QVariant> lookUp(const char* command, QStringView keyColumn, const QVariant& key, QStringView valueColumn)
{
    Recordset& rs = shared(command);
    if (!findFromFirst(rs, keyColumn, key))
        return std::nullopt;
    // A row holding Null gives an engaged optional with a Null in it, distinct from no row; idOf
    // turns both into -1.
    return rs.value(valueColumn);
}

std::int32_t idOf(const char* command, QStringView keyColumn, const QVariant& key, QStringView idColumn)
{
    try {
        const auto v = lookUp(command, keyColumn, key, idColumn);
        return v ? toInt32(*v) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

QString describe(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const DbError*>(&e))
        return d->text();
    return QString::fromUtf8(e.what());
}

std::int32_t nextKey(const QString& maxSql, std::int64_t limit, const QString& what)
{
    const QVariant v = db().scalar(maxSql);
    // An empty table gives Null, so the first key is 1. With limit 32767, a largest key of 32766
    // yields 32767, and 32767 yields 32768, which is refused. Gaps below the largest key are not
    // filled.
    const std::int64_t next = v.isNull() ? 1 : v.toLongLong() + 1;
    if (next > limit)
        throw DbError(QStringLiteral("Overflow: %1 is the largest %2 number; no more can be added.").arg(limit).arg(what));
    return std::int32_t(next);
}

QString noCurrentRecord()
{
    return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                          "Requested operation requires a current record.");
}

void requireOneRowChanged(int changed)
{
    if (changed != 1)
        throw DbError(noCurrentRecord());
}

void requireName(const QString& name, const QString& what)
{
    if (name.trimmed().isEmpty())
        throw DbError(QStringLiteral("The %1 name cannot be blank; nothing was saved.").arg(what));
}

void requireRow(const char* table, const char* keyColumn, std::int64_t key, const QString& what)
{
    const QVariant found = db().scalar(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(keyColumn)), {qint64(key)});
    if (found.isNull())
        throw DbError(QStringLiteral("There is no %1 numbered %2; nothing was saved.").arg(what).arg(key));
}

OpeningSides openingSides(Currency amount)
{
    const Currency zero;
    // 250 gives debit 250 and credit 0; -250 gives debit 0 and credit 250; zero gives zero on both
    // sides.
    return amount > zero ? OpeningSides{amount, zero} : OpeningSides{zero, -amount};
}

std::int32_t openingTransaction(const char* command, std::int32_t key)
{
    db();
    Recordset& rs = DataEnv().run(QString::fromLatin1(command), {key});
    const std::int32_t tId = rs.isEOF() ? -1 : toInt32(rs.value(u"tid"));
    rs.Close();
    return tId;
}

std::int32_t toInt32(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        throw DbError(QStringLiteral("Invalid use of Null"));
    bool ok = false;
    // Read as 64 bits so that the range test sees the whole value: 2147483648 is refused instead
    // of wrapping to a negative id.
    const qint64 n = v.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        throw DbError(QStringLiteral("Overflow"));
    return std::int32_t(n);
}

} // namespace korvana::posting_detail
