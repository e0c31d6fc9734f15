/*
 * Builds small FoxPro tables on disk for tests. The value helpers turn text, whole numbers,
 * currency, doubles and date-times into raw bytes; callers place those bytes in the rows of a
 * DbfTable, and WriteDbf puts header, descriptors and records around them. WriteDbf converts
 * nothing: it pads or cuts each value to its field's width, so the caller must choose the helper
 * that fits the field type. StationTable and FaFolder are ready-made users of this path.
 */
#include "fatables.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>
#include <iconv.h>

namespace korvana::testing {

namespace {
void put16(QByteArray& b, int at, int v)
{
    // Low byte first: the 424-byte header of a four-field table is 0x01A8 and is written as A8 01.
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
} // namespace

QByteArray textIn(const QString& text, const char* codePage)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open(codePage, "UTF-8");
    EXPECT_NE(cd, iconv_t(-1)) << codePage;
    // Four output bytes for each UTF-8 byte, plus four, leave room for wide target encodings; the
    // unused tail is cut off below.
    QByteArray out(utf8.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    // iconv reports -1 for a character the code page cannot hold, so an unsuitable test text fails
    // here and not later in the import.
    EXPECT_NE(iconv(cd, &in, &inLeft, &o, &outLeft), size_t(-1)) << text.toStdString() << " in " << codePage;
    iconv_close(cd);
    // iconv lowers outLeft as it writes, so size minus outLeft is the length really used.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

QByteArray int32Bytes(std::int32_t v)
{
    QByteArray b(4, '\0');
    put32(b, 0, std::uint32_t(v));
    return b;
}

QByteArray currencyBytes(std::int64_t v)
{
    QByteArray b(8, '\0');
    // Low half first, then the high half. The cast to unsigned keeps the two's complement bits, so
    // -1 becomes eight FF bytes.
    put32(b, 0, std::uint32_t(std::uint64_t(v) & 0xFFFFFFFFu));
    put32(b, 4, std::uint32_t(std::uint64_t(v) >> 32));
    return b;
}

QByteArray doubleBytes(double v)
{
    std::uint64_t bits;
    // Copies the bit pattern unchanged; currencyBytes serves only as the eight-byte little-endian
    // writer and scales nothing.
    std::memcpy(&bits, &v, sizeof bits);
    return currencyBytes(std::int64_t(bits));
}

QByteArray dateTimeBytes(const QDateTime& t)
{
    // Day number first, then milliseconds since midnight, four bytes each: one second past
    // midnight gives 1000 in the second half.
    return int32Bytes(std::int32_t(t.date().toJulianDay())) + int32Bytes(t.time().msecsSinceStartOfDay());
}

void WriteDbf(const QString& path, const DbfTable& t)
{
    // Starts at 1 for the deletion mark before each record; the station table gives 1 + 30 + 6 + 6
    // + 6 = 49.
    int recordLength = 1;
    for (const DbfField& f : t.fields)
        recordLength += f.width;
    // Must equal the bytes written before the first record, or a reader starts in the wrong place.
    // Four fields with the back link: 32 + 128 + 1 + 263 = 424.
    const int headerLength = 32 + 32 * int(t.fields.size()) + 1 + (t.backLink ? 263 : 0);
    QByteArray header(32, '\0');
    header[0] = char(t.version);
    header[1] = char(124); // last changed 2024-05-17
    header[2] = char(5);
    header[3] = char(17);
    // Deleted rows count too, since they stay in the file with a mark.
    put32(header, 4, std::uint32_t(t.rows.size()));
    put16(header, 8, headerLength);
    put16(header, 10, recordLength);
    header[29] = char(t.languageDriver);
    // Offset 0 is the deletion mark, so SNAME starts at 1, SCODE at 31, PIN at 37 and STD at 43.
    int offset = 1;
    for (const DbfField& f : t.fields) {
        QByteArray d(32, '\0');
        // At most 10 bytes are copied, which leaves the eleventh byte of the name zero as its end.
        std::memcpy(d.data(), f.name, std::min<size_t>(std::strlen(f.name), 10));
        d[11] = f.type;
        put32(d, 12, std::uint32_t(offset));
        d[16] = char(f.width);
        d[17] = char(f.decimals);
        header += d;
        offset += f.width;
    }
    header += '\r';
    if (t.backLink)
        header += QByteArray(263, '\0');
    QByteArray body;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        body += t.deleted.count(r) ? '*' : ' ';
        for (size_t c = 0; c < t.fields.size(); ++c) {
            const DbfField& f = t.fields[c];
            // A row may hold fewer values than there are fields; the rest become empty and are
            // filled with padding.
            QByteArray v = c < t.rows[r].size() ? t.rows[r][c] : QByteArray();
            // Padding and cutting to the exact width keeps later fields at their offsets. Numbers
            // align right; text, dates and logicals fill with blanks, other types with zero bytes.
            if (f.type == 'N' || f.type == 'F')
                v = v.rightJustified(f.width, ' ', true);
            else
                v = v.leftJustified(f.width, f.type == 'C' || f.type == 'D' || f.type == 'L' ? ' ' : '\0', true);
            body += v;
        }
    }
    QFile file(path);
    // A failed assertion leaves only this function; the caller goes on without a table.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(header + body + '\x1A');
}

DbfTable StationTable(const std::vector<Station>& stations, const char* codePage, unsigned char languageDriver)
{
    DbfTable t;
    t.languageDriver = languageDriver;
    t.fields = {{"SNAME", 'C', 30}, {"SCODE", 'C', 6}, {"PIN", 'N', 6}, {"STD", 'C', 6}};
    // Values must follow the order of the fields above. The language driver is only a header mark,
    // so it has to be chosen to match codePage.
    for (const Station& s : stations)
        t.rows.push_back({textIn(s.name, codePage), textIn(s.code, codePage), s.pin.toLatin1(), s.std.toLatin1()});
    return t;
}

FaFolder::FaFolder(const std::vector<Firm>& firms)
{
    QFile exe(dir_.filePath(QStringLiteral("FA.exe")));
    EXPECT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("MZ");
    DbfTable t;
    t.fields = {{"FCODE", 'C', 4}, {"FNAME", 'C', 40}, {"FADD", 'C', 60}};
    // The row order follows FCODE, FNAME, FADD and not the order of Firm's members, where the name
    // comes first.
    for (const Firm& f : firms)
        t.rows.push_back({textIn(f.code), textIn(f.name), textIn(f.address)});
    WriteDbf(dir_.filePath(QStringLiteral("firm.dbf")), t);
}

void FaFolder::writeStations(const DbfTable& table, const QString& fileName) const { WriteDbf(file(fileName), table); }

void FaFolder::truncateStations(qint64 bytes, const QString& fileName) const
{
    // For a station table with four fields and a back link, a size below 424 cuts into the header,
    // a larger one into the records.
    QFile f(file(fileName));
    ASSERT_TRUE(f.resize(bytes));
}

} // namespace korvana::testing
