#pragma once
// The import from FA, another accounting package, without its windows: its
// folder is known by its program "FA.exe", its firms are the table "firm"
// and its stations the table "DSTATION", both FoxPro tables that are only
// read. The stations become areas of the open company, all or none.
#include <QString>
#include <QStringList>
#include <vector>

namespace korvana {

// True when `folder` holds FA's program (letter case ignored).
bool IsFaFolder(const QString& folder);

struct FaFirm {
    QString name;    // fname
    QString code;    // fcode
    QString address; // fadd
};
struct FaFirmList {
    std::vector<FaFirm> firms; // in the order of the table
    QString failure;           // why the table could not be read; "" when it was
};
// The firms of the folder's "firm" table; none (and no failure) when the
// folder has no such table. A damaged table or one without the three
// columns gives its failure and no firms.
FaFirmList ReadFaFirms(const QString& folder);

inline const QString kAreaInformationNotFound = QStringLiteral("Error: Area information not found.");

struct FaAreaImport {
    bool imported = false; // the rows were read and the areas saved
    int added = 0;
    // The status lines of the run after "Importing Area", in order: one
    // "Error: Can't create area -> <name>." per station with a blank name;
    // or, when nothing was imported, why.
    QStringList lines;
};
// Reads every station of the folder's DSTATION table and adds those whose
// name no area has yet (letter case ignored), with their code, pin and STD
// code and no district. Deleted records are skipped. A missing or damaged
// table, a missing column, a record that cannot be read or a failed write
// imports nothing.
FaAreaImport ImportFaStations(const QString& folder);

} // namespace korvana
