#pragma once
// The area tree: countries (ST_COUNTRY), states (ST_STATE), districts
// (ST_DISTRICT) and cities (Area). A city is what the rest of the program
// calls an area: a ledger's Area column holds its ID. New ids are the largest
// id of the table plus one, read when the row is written, and stop at 32767.
// Nothing deletes a row of the tree, and no routine of the browser tests a
// name; only the import refuses a name that an area already has.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace korvana {

namespace modArea {

// The description of the last failed add, rename or city update; nothing
// clears it, and a rename of an id without a row leaves it as it was.
QString& ErrorText();

// The next free id of each table. Throws DbError (an overflow) past 32767.
std::int32_t NextCountryId();
std::int32_t NextStateId();
std::int32_t NextDistrictId();
std::int32_t NextCityId();

// Each add stores one row at once and gives its id in `newId` before the row
// is written; false (with ErrorText) when the id would pass 32767 or the
// write fails, and then nothing is stored. Parents are plain numbers: no add
// tests that the parent exists.
bool AddCountry(const QString& name, std::int32_t& newId);
bool AddState(const QString& name, std::int32_t countryId, std::int32_t& newId);
bool AddDistrict(const QString& name, std::int32_t stateId, std::int32_t& newId);
bool AddCity(std::int32_t& newId, const QString& name, const QString& pin, std::int32_t districtId);

// Each gives the row a new name (a city also a new pin text); false when no
// row has the id (ErrorText untouched) or the write fails (ErrorText set).
bool RenameCountry(std::int32_t id, const QString& name);
bool RenameState(std::int32_t id, const QString& name);
bool RenameDistrict(std::int32_t id, const QString& name);
bool UpdateCity(std::int32_t id, const QString& name, const QString& pin);

// What ImportArea answers besides a new id.
inline constexpr std::int32_t kImportFailed = -1;  // a blank name or a failure; nothing added
inline constexpr std::int32_t kAreaExists = -2;    // an area of that name exists; nothing added

// Adds one area of another package's station list: its name (stored as given,
// though a name of blanks only is refused), station code, pin and STD code,
// without a district. Returns the new ID, kAreaExists when an area has that
// name (letter case ignored) or kImportFailed. ErrorText is never written.
std::int32_t ImportArea(const QString& name, const QString& code, const QString& pin, const QString& stdCode);
// The ID of the first area (in stored order) of that name, letter case
// ignored; -1 when there is none or the read fails.
std::int32_t FindAreaId(const QString& name);
// The name of the area `areaId`; "" when there is none or the read fails.
QString GetCityName(std::int32_t areaId);

} // namespace modArea

// ----------------------------------------------------------- the browser's levels

// The levels of the tree with the letters the browser's keys carry.
enum class AreaLevel : char { Countries = 'C', States = 'S', Districts = 'D', Cities = 'T' };

struct AreaNode {
    std::int32_t id = 0;
    QString name;  // Null as ""
    QString pin;   // cities only; Null as ""
};
// Every row of a level under `parentId` (ignored for countries) in id order.
// A city without a district is listed at no level. A failing read throws DbError.
std::vector<AreaNode> ListAreaLevel(AreaLevel level, std::int32_t parentId = 0);

// ----------------------------------------------------------- importing many

// One area of a station list, as read from the source.
struct StationRow {
    QString name{}, code{}, pin{}, stdCode{};
};

// Adds a whole station list in one change on the open company: every area or
// none. Each row is answered as ImportArea answers it (a blank name is
// kImportFailed, a name already there or earlier in the list kAreaExists).
struct StationImportResult {
    bool saved = false;
    QString failure;                  // why nothing was added, when not saved
    std::vector<std::int32_t> answers;// one per row, when saved
    int added = 0;
};
// Refuses the whole list, before anything is written, when its new areas
// would pass area 32767.
StationImportResult ImportStations(const std::vector<StationRow>& rows);

} // namespace korvana
