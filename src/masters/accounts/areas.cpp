/*
 * Keeps the four tables of the area tree: it numbers and stores new rows, renames rows, lists one
 * level at a time and takes in whole station lists. The single-row writes go through add or
 * rename, which turn a DbError into false and leave its text in one shared string. The import has
 * its own path: it sorts the rows into blank, known and new names, checks the room left in the
 * numbering, then inserts the new ones under one guard. Its failures travel in the result and
 * leave the shared string alone.
 */
#include "areas.h"

#include "core/converters.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "posting/account.h"

#include <QHash>

namespace korvana {

namespace {

// Asked for at each use and not kept, so no reference to a connection outlives the call that
// needed it.
Connection& db() { return DataEnv().Connection1(); }

constexpr std::int64_t kLargestId = 32767; // ids of the tree are 16-bit numbers

// One string for the whole process, built at first use and not locked. Callers get a reference to
// it, so a later failure changes what they see.
QString& errorText()
{
    static QString text;
    return text;
}

// The table name is pasted into the SQL because a name cannot be bound as a parameter; callers
// pass fixed literals. On an empty table max(ID) is NULL and the answer is 1; with 41 as the
// largest it is 42, and gaps below are not refilled. With 32767 stored, the sum 32768 throws, and
// 64-bit arithmetic keeps that sum exact.
std::int32_t nextId(const char* table, const char* what)
{
    const QVariant v = db().scalar(QStringLiteral(R"(SELECT max(ID) FROM "%1")").arg(QLatin1String(table)));
    const std::int64_t next = (v.isNull() ? 0 : v.toLongLong()) + 1;
    if (next > kLargestId)
        throw DbError(QStringLiteral("Overflow: %1 is the largest %2 number; no more can be added.")
                          .arg(kLargestId)
                          .arg(QLatin1String(what)));
    return std::int32_t(next);
}

// One row of the tree, its id handed out before it is written.
bool add(const char* table, const char* what, std::int32_t& newId, const QString& columns, const QVariantList& rest)
{
    try {
        // The guard is taken before the id is read, so reading the largest id and writing the row
        // belong to one change. A throw from either skips the commit.
        SaveGuard guard(db());
        // Set before the insert runs: after a failed insert the caller's variable holds a number
        // that no row has, so it counts only when the answer is true.
        newId = nextId(table, what);
        // The id goes first, so `columns` must start with ID and name the rest in the order of
        // `rest`. Nothing checks that the two agree.
        QVariantList values{newId};
        values += rest;
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        db().execute(QStringLiteral(R"(INSERT INTO "%1" (%2) VALUES (%3))")
                         .arg(QLatin1String(table), columns, marks.join(u',')),
                     values);
        guard.commit();
        return true;
    } catch (const DbError& e) {
        errorText() = e.text();
        return false;
    }
}

// Serves any UPDATE by id, not just names: UpdateCity passes two assignments. The values must
// follow the order of the question marks in `assignments`.
bool rename(const char* table, std::int32_t id, const QString& assignments, QVariantList values)
{
    try {
        SaveGuard guard(db());
        // The id is appended last because the question mark of the WHERE clause comes last: for a
        // city the order is name, pin, id.
        values << id;
        if (db().execute(QStringLiteral(R"(UPDATE "%1" SET %2 WHERE ID = ?)").arg(QLatin1String(table), assignments),
                         values) == 0)
            return false; // no row of that id: the error text stays
        guard.commit();
        return true;
    } catch (const DbError& e) {
        errorText() = e.text();
        return false;
    }
}

} // namespace

namespace modArea {

QString& ErrorText() { return errorText(); }

// These four only look and reserve nothing: two calls with no add between them give the same
// number. The adds read the number again themselves. Unlike the adds, these let the DbError
// through to the caller.
std::int32_t NextCountryId() { return nextId("ST_COUNTRY", "country"); }
std::int32_t NextStateId() { return nextId("ST_STATE", "state"); }
std::int32_t NextDistrictId() { return nextId("ST_DISTRICT", "district"); }
std::int32_t NextCityId() { return nextId("Area", "area"); }

bool AddCountry(const QString& name, std::int32_t& newId)
{
    return add("ST_COUNTRY", "country", newId, QStringLiteral("ID, Name"), {name});
}

bool AddState(const QString& name, std::int32_t countryId, std::int32_t& newId)
{
    return add("ST_STATE", "state", newId, QStringLiteral("ID, Name, COUNTRYID"), {name, countryId});
}

bool AddDistrict(const QString& name, std::int32_t stateId, std::int32_t& newId)
{
    return add("ST_DISTRICT", "district", newId, QStringLiteral("ID, Name, STATEID"), {name, stateId});
}

bool AddCity(std::int32_t& newId, const QString& name, const QString& pin, std::int32_t districtId)
{
    // The column order here differs from the order of the parameters: the district comes before
    // the pin in both lists.
    return add("Area", "area", newId, QStringLiteral("ID, Name, DISTRICTID, Pin"), {name, districtId, pin});
}

bool RenameCountry(std::int32_t id, const QString& name) { return rename("ST_COUNTRY", id, QStringLiteral("Name = ?"), {name}); }
bool RenameState(std::int32_t id, const QString& name) { return rename("ST_STATE", id, QStringLiteral("Name = ?"), {name}); }
bool RenameDistrict(std::int32_t id, const QString& name)
{
    return rename("ST_DISTRICT", id, QStringLiteral("Name = ?"), {name});
}

bool UpdateCity(std::int32_t id, const QString& name, const QString& pin)
{
    return rename("Area", id, QStringLiteral("Name = ?, Pin = ?"), {name, pin});
}

std::int32_t ImportArea(const QString& name, const QString& code, const QString& pin, const QString& stdCode)
{
    // A list of one row, so a saved result has exactly one answer. The failure text of the result
    // is dropped here; the caller sees only kImportFailed.
    const StationImportResult r = ImportStations({{name, code, pin, stdCode}});
    return r.saved ? r.answers.front() : kImportFailed;
}

// The shared look-ups of the posting engine answer both: they search the
// Area record set from its first row, letter case ignored.
std::int32_t FindAreaId(const QString& name) { return modAccount::GetAreaId(name); }
QString GetCityName(std::int32_t areaId) { return modAccount::GetAreaName(areaId); }

} // namespace modArea

std::vector<AreaNode> ListAreaLevel(AreaLevel level, std::int32_t parentId)
{
    QString sql;
    QVariantList params;
    // The levels above the cities select NULL as a third column, so that the loop below can read
    // three columns whatever the level. For cities, DISTRICTID = ? is not true of a NULL district,
    // which is why imported areas do not show up.
    switch (level) {
    case AreaLevel::Countries: sql = QStringLiteral("SELECT ID, Name, NULL FROM ST_COUNTRY ORDER BY ID"); break;
    case AreaLevel::States: sql = QStringLiteral("SELECT ID, Name, NULL FROM ST_STATE WHERE COUNTRYID = ? ORDER BY ID"); break;
    case AreaLevel::Districts:
        sql = QStringLiteral("SELECT ID, Name, NULL FROM ST_DISTRICT WHERE STATEID = ? ORDER BY ID");
        break;
    case AreaLevel::Cities: sql = QStringLiteral("SELECT ID, Name, Pin FROM Area WHERE DISTRICTID = ? ORDER BY ID"); break;
    }
    // The countries' query has no question mark, so nothing may be bound to it.
    if (level != AreaLevel::Countries)
        params << parentId;
    std::vector<AreaNode> out;
    auto st = db().prepare(sql);
    st->bindAll(params);
    while (st->step())
        out.push_back({std::int32_t(st->int64(0)), NullToText(st->value(1)), NullToText(st->value(2))});
    st->reset();
    return out;
}

StationImportResult ImportStations(const std::vector<StationRow>& rows)
{
    StationImportResult result;
    try {
        // Taken before the names are read, so the duplicate test, the numbering and the inserts
        // all work within one change.
        SaveGuard guard(db());
        // The names already there, letter case ignored as the look-ups ignore it.
        QHash<QString, bool> known;
        {
            auto st = db().prepare(QStringLiteral("SELECT Name FROM Area WHERE Name IS NOT NULL"));
            st->bindAll({});
            while (st->step())
                known.insert(st->value(0).toString().toCaseFolded(), true);
            st->reset();
        }
        std::vector<std::int32_t> answers(rows.size(), 0);
        std::vector<size_t> fresh;
        for (size_t i = 0; i < rows.size(); ++i) {
            const QString& name = rows[i].name;
            // Trimming serves this test alone. The name is compared and stored with its blanks, so
            // "Delhi" and "Delhi " count as two areas.
            if (name.trimmed().isEmpty()) {
                answers[i] = modArea::kImportFailed;
                continue;
            }
            const QString folded = name.toCaseFolded();
            if (known.contains(folded)) {
                answers[i] = modArea::kAreaExists;
                continue;
            }
            // Makes a later row of the same list count as a duplicate. With no areas stored, the
            // list "Pune", "", "PUNE" is answered with a new id, -1 and -2.
            known.insert(folded, true);
            fresh.push_back(i);
        }
        const std::int64_t largest = db().scalar(QStringLiteral("SELECT coalesce(max(ID), 0) FROM Area")).toLongLong();
        // With 32760 as the largest id, seven new areas just fit (32767) and eight are refused.
        // Returning here leaves the guard uncommitted and the answers empty.
        if (largest + std::int64_t(fresh.size()) > kLargestId) {
            result.failure = QStringLiteral("Area numbers stop at %1: the company has areas up to %2, and %3 new areas "
                                            "would pass that.")
                                 .arg(kLargestId)
                                 .arg(largest)
                                 .arg(fresh.size());
            return result;
        }
        // Each id is the largest stored one plus one, read by the insert itself.
        auto insert = db().prepare(QStringLiteral(
            "INSERT INTO Area (ID, Name, Pin, Code, StdCode) SELECT coalesce(max(ID), 0) + 1, ?, ?, ?, ? FROM Area "
            "RETURNING ID"));
        // The indexes are in list order, so ids rise in the order of the list, and each id lands
        // in the answer slot of its own row.
        for (size_t i : fresh) {
            const StationRow& r = rows[i];
            insert->bindAll({r.name, r.pin, r.code, r.stdCode});
            if (!insert->step())
                throw DbError(QStringLiteral("The area %1 was not stored.").arg(r.name));
            const std::int64_t id = insert->int64(0);
            // The id is read before the reset, which gives up the returned row; the reset must
            // come before the next round binds new values.
            insert->reset();
            // Checks the id really given, whatever the count above promised. A throw here gives up
            // the whole list, since the commit is not reached.
            if (id > kLargestId)
                throw DbError(QStringLiteral("Overflow: %1 is the largest area number.").arg(kLargestId));
            answers[i] = std::int32_t(id);
        }
        // The result is filled only after the commit has returned. If it throws, `saved` stays
        // false and no ids are reported for rows that were not kept.
        guard.commit();
        result.saved = true;
        result.answers = std::move(answers);
        result.added = int(fresh.size());
    } catch (const DbError& e) {
        result.failure = e.text();
    }
    return result;
}

} // namespace korvana
