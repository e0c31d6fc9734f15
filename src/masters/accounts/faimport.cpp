/*
 * Reads the firms and the stations of an FA folder through FoxProTable, and hands the stations to
 * ImportStations as one list. Files are found whatever the case of their names. Table errors are
 * caught here and become text in the result, so callers look at the failure or the status lines.
 */
#include "faimport.h"

#include "areas.h"
#include "foxprotable.h"

namespace korvana {

namespace {
const QString kNothingImported = QStringLiteral("Nothing was imported.");
}

bool IsFaFolder(const QString& folder) { return !FindFileIgnoringCase(folder, QStringLiteral("FA.exe")).isEmpty(); }

FaFirmList ReadFaFirms(const QString& folder)
{
    FaFirmList out;
    const QString path = FindFileIgnoringCase(folder, QStringLiteral("firm.dbf"));
    if (path.isEmpty())
        return out;
    try {
        FoxProTable table(path);
        const std::vector<int> cols = table.columns({QStringLiteral("fname"), QStringLiteral("fcode"), QStringLiteral("fadd")});
        QStringList v;
        // recordCount includes deleted records; read answers false for those, and they are passed
        // over.
        for (int r = 0; r < table.recordCount(); ++r)
            if (table.read(r, cols, v))
                out.firms.push_back({v[0], v[1], v[2]});
    } catch (const TableError& e) {
        // Drops the firms read so far: if the fifth record is damaged, the four before it are not
        // shown as if they were the whole list.
        out.firms.clear();
        out.failure = e.text();
    }
    return out;
}

FaAreaImport ImportFaStations(const QString& folder)
{
    FaAreaImport out;
    const QString path = FindFileIgnoringCase(folder, QStringLiteral("DSTATION.DBF"));
    if (path.isEmpty()) {
        out.lines << kAreaInformationNotFound;
        return out;
    }
    // Every record is read before anything is written, so a damaged table
    // leaves the company as it was.
    std::vector<StationRow> rows;
    try {
        FoxProTable table(path);
        // The order asked for here is the order of the values in `v`, and must match the fields of
        // StationRow: name, code, pin, STD code.
        const std::vector<int> cols = table.columns(
            {QStringLiteral("sname"), QStringLiteral("scode"), QStringLiteral("pin"), QStringLiteral("std")});
        rows.reserve(size_t(table.recordCount()));
        QStringList v;
        for (int r = 0; r < table.recordCount(); ++r)
            if (table.read(r, cols, v))
                rows.push_back({v[0], v[1], v[2], v[3]});
    } catch (const TableError& e) {
        out.lines << QStringLiteral("Error: ") + e.text() << kNothingImported;
        return out;
    }
    const StationImportResult saved = ImportStations(rows);
    if (!saved.saved) {
        out.lines << QStringLiteral("Error: The areas could not be saved: ") + saved.failure << kNothingImported;
        return out;
    }
    out.imported = true;
    out.added = saved.added;
    // The answers run parallel to `rows`. An area that already exists gets no line; it only stays
    // out of the count.
    for (size_t i = 0; i < rows.size(); ++i)
        if (saved.answers[i] == modArea::kImportFailed)
            out.lines << QStringLiteral("Error: Can't create area -> ") + rows[i].name + u'.';
    return out;
}

} // namespace korvana
