#pragma once
// Writes the FoxPro tables the area import reads, byte by byte as Visual
// FoxPro lays them out (header, field descriptors, the 263-byte back link,
// records with their deletion mark, end-of-file mark), so the tests can make
// any table they need: other code pages, binary fields, deleted records,
// damaged files. Nothing here reads a table.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <set>
#include <vector>

namespace korvana::testing {

struct DbfField {
    const char* name;
    char type;        // C, N, I, Y, T, B, D, L, M ...
    int width;
    int decimals = 0;
};

struct DbfTable {
    std::vector<DbfField> fields;
    std::vector<std::vector<QByteArray>> rows; // one value per field, as bytes (see below)
    std::set<size_t> deleted;                  // rows marked deleted
    unsigned char version = 0x30;              // Visual FoxPro
    unsigned char languageDriver = 0x03;       // Windows 1252
    bool backLink = true;
};

// Field values: text in a code page (padded on the right with blanks), a
// number right-aligned in its width, and the binary kinds as FoxPro stores them.
QByteArray textIn(const QString& text, const char* codePage = "CP1252");
QByteArray int32Bytes(std::int32_t v);
QByteArray currencyBytes(std::int64_t tenThousandths);
QByteArray doubleBytes(double v);
QByteArray dateTimeBytes(const QDateTime& t);

void WriteDbf(const QString& path, const DbfTable& table);

// One station of DSTATION (sname, scode, pin, std).
struct Station {
    QString name, code, pin, std;
};
// The usual station table: sname C(30), scode C(6), pin N(6), std C(6).
DbfTable StationTable(const std::vector<Station>& stations, const char* codePage = "CP1252",
                      unsigned char languageDriver = 0x03);

// A folder laid out as FA keeps its data: "FA.exe", "firm.dbf" with the
// firms (fname, fcode, fadd) and, when given, "DSTATION.DBF".
class FaFolder {
public:
    struct Firm {
        QString name, code, address;
    };
    explicit FaFolder(const std::vector<Firm>& firms = {{QStringLiteral("Sharma Traders"), QStringLiteral("ST01"),
                                                          QStringLiteral("12, Mall Road, Ludhiana")}});
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    void writeStations(const DbfTable& table, const QString& fileName = QStringLiteral("DSTATION.DBF")) const;
    // Cuts the station table off after `bytes` bytes.
    void truncateStations(qint64 bytes, const QString& fileName = QStringLiteral("DSTATION.DBF")) const;

private:
    QTemporaryDir dir_;
};

} // namespace korvana::testing
