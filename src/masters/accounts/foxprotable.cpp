/*
 * Opens a dBase or FoxPro table through shapelib and gives its records as text. The constructor
 * does the checking: the file gate, the header against the file's size, and a converter for the
 * table's code page. After that, columns turns names into field numbers and refuses kinds that
 * text cannot decode, and read fetches one record and has text decode each field asked for.
 * Failures leave as TableError, with messages kept per thread because shapelib's hooks have no
 * other way to hand them over.
 */
#include "foxprotable.h"

#include "platform/currency.h"
#include "platform/db/filegate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <shapefil.h>
#include <unistd.h>

namespace korvana {

namespace {

// shapelib reports its failures through a hook; keep the last one instead of
// letting it print.
thread_local std::string shapelibError;
// A std::string must not be built from a null pointer, hence the test. The text stays until
// cleared, so read clears it before each record and cannot quote an older message.
void onShapelibError(const char* message) { shapelibError = message ? message : ""; }

// A table of the folder the user chose, and the code page file beside it,
// may be a link to one of the books: each is opened through the file gate,
// on the very file it judged. Its refusal, in its words, is kept here.
thread_local QString tableRefused;
// Stands in for shapelib's own file opening; a null answer tells it that the file could not be
// opened. No DbError or FileRefused may leave this function, because its caller is C code that
// cannot pass exceptions on.
SAFile openAtUsersWord(const char* name, const char* access)
{
    if (std::strpbrk(access, "wa+"))
        return nullptr; // read alone
    try {
        // Once fdopen succeeds the FILE owns the descriptor and closes it with itself. If it
        // fails, the descriptor is still ours and would leak without the close below.
        const int fd = OpenToReadAtUsersWord(QFile::decodeName(name));
        FILE* file = ::fdopen(fd, "rb");
        if (!file)
            ::close(fd);
        // Only the error and open hooks are replaced, so shapelib's default read, seek and close
        // work on this pointer. They expect a stdio FILE, and nothing else may be returned here.
        return reinterpret_cast<SAFile>(file);
    } catch (const FileRefused& e) {
        // Keeps the first refusal, since shapelib may go on to ask for further files. The
        // constructor empties the text before each open.
        if (tableRefused.isEmpty())
            tableRefused = e.text();
    } catch (const DbError&) {
        // not there, or unreadable: shapelib says so of a table, and reads
        // none for a code page
    }
    return nullptr;
}

// The code page a table's language driver byte names (as FoxPro and dBase
// number them). A table that names none was written in the Windows code page
// of its machine, which for the packages read here is Western (1252).
QString codePageOfDriver(int ldid)
{
    struct Driver {
        int id;
        const char* codePage;
    };
    static const Driver drivers[] = {
        {0x00, "CP1252"}, {0x01, "CP437"},  {0x02, "CP850"},  {0x03, "CP1252"}, {0x04, "MACINTOSH"},
        {0x08, "CP865"},  {0x09, "CP437"},  {0x0A, "CP850"},  {0x0B, "CP437"},  {0x0D, "CP437"},
        {0x0E, "CP850"},  {0x0F, "CP437"},  {0x10, "CP850"},  {0x11, "CP437"},  {0x12, "CP850"},
        {0x13, "CP932"},  {0x14, "CP850"},  {0x15, "CP437"},  {0x16, "CP850"},  {0x17, "CP865"},
        {0x18, "CP437"},  {0x19, "CP437"},  {0x1A, "CP850"},  {0x1B, "CP437"},  {0x1C, "CP863"},
        {0x1D, "CP850"},  {0x1F, "CP852"},  {0x22, "CP852"},  {0x23, "CP852"},  {0x24, "CP860"},
        {0x25, "CP850"},  {0x26, "CP866"},  {0x37, "CP850"},  {0x40, "CP852"},  {0x4D, "CP936"},
        {0x4E, "CP949"},  {0x4F, "CP950"},  {0x50, "CP874"},  {0x57, "CP1252"}, {0x58, "CP1252"},
        {0x59, "CP1252"}, {0x64, "CP852"},  {0x65, "CP866"},  {0x66, "CP865"},  {0x67, "CP861"},
        {0x6A, "CP737"},  {0x6B, "CP857"},  {0x6C, "CP863"},  {0x78, "CP950"},  {0x79, "CP949"},
        {0x7A, "CP936"},  {0x7B, "CP932"},  {0x7C, "CP874"},  {0x7D, "CP1255"}, {0x7E, "CP1256"},
        {0x86, "CP737"},  {0x87, "CP852"},  {0x88, "CP857"},  {0x96, "MAC-CYRILLIC"},
        {0x97, "MAC-CENTRALEUROPE"},        {0xC8, "CP1250"}, {0xC9, "CP1251"}, {0xCA, "CP1254"},
        {0xCB, "CP1253"}, {0xCC, "CP1257"},
    };
    // A number missing from the list gives an empty name, which codePageOf reports as an unknown
    // driver instead of guessing a code page.
    for (const Driver& d : drivers)
        if (d.id == ldid)
            return QString::fromLatin1(d.codePage);
    return {};
}

// The code page shapelib found: "LDID/n" from the header, or the text of a
// ".cpg" file beside the table ("1252", "CP1252", "UTF-8", "ANSI 1251").
QString codePageOf(const char* found, QString* unknown)
{
    // A null or blank answer from shapelib is treated like driver 0, which gives CP1252.
    const QString text = QString::fromLatin1(found ? found : "").trimmed();
    if (text.isEmpty())
        return codePageOfDriver(0);
    if (text.startsWith(QLatin1String("LDID/"))) {
        // The number after the slash is decimal while the list above is in hexadecimal: "LDID/87"
        // is 0x57 and gives CP1252. For an unlisted number `unknown` is filled for the
        // constructor's message.
        const QString cp = codePageOfDriver(text.mid(5).toInt());
        if (cp.isEmpty())
            *unknown = QStringLiteral("language driver %1").arg(text.mid(5));
        return cp;
    }
    // Brings the text to a name iconv can look up: "ansi 1251" becomes "ANSI 1251", then "1251",
    // then "CP1251". A name that is not a bare number, such as "UTF-8", stays as it is.
    QString name = text.toUpper();
    if (name.startsWith(QLatin1String("ANSI ")))
        name = name.mid(5);
    bool number = false;
    name.toInt(&number);
    return number ? QStringLiteral("CP") + name : name;
}

// Builds the number from its bytes, lowest first, so neither the machine's byte order nor the
// alignment of the field matters: 01 02 00 00 gives 1 + 2 * 256 = 513. The bytes are read as
// unsigned, or one above 0x7F would spread its sign over the higher bits.
std::int32_t int32At(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                        std::uint32_t(b[3]) << 24);
}

// The low half comes first. Each half passes through an unsigned 32-bit type before it is widened;
// otherwise a low half of FF FF FF FF would fill the high half with ones too.
std::int64_t int64At(const char* p)
{
    return std::int64_t(std::uint64_t(std::uint32_t(int32At(p))) | std::uint64_t(std::uint32_t(int32At(p + 4))) << 32);
}

// Fields are padded on the right to their full width, so only that end is cut and leading blanks
// stay. The result is a copy and does not depend on shapelib's record buffer.
QByteArray trimmedRight(const char* raw, int width)
{
    while (width > 0 && (raw[width - 1] == ' ' || raw[width - 1] == '\0'))
        --width;
    return QByteArray(raw, width);
}

} // namespace

// The exact spelling is tried first, so it wins where a folder holds both "firm.dbf" and
// "FIRM.DBF". Otherwise the path carries the spelling found on the disk. Empty when the folder or
// the file is missing.
QString FindFileIgnoringCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// Owns the open table and the converter. The constructor can throw after opening either one; the
// table's own destructor does not run then, but this member's does, and releases what was opened.
struct FoxProTable::Handle {
    DBFHandle dbf = nullptr;
    // iconv_open's own failure value marks "no converter". Once construction has succeeded it can
    // only mean that the table is in UTF-8.
    iconv_t decoder = iconv_t(-1);
    ~Handle()
    {
        if (dbf)
            DBFClose(dbf);
        if (decoder != iconv_t(-1))
            iconv_close(decoder);
    }
};

FoxProTable::FoxProTable(const QString& path) : h_(std::make_unique<Handle>()), fileName_(QFileInfo(path).fileName())
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw TableError(QStringLiteral("The table %1 is not there.").arg(fileName_));
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.Error = &onShapelibError;
    hooks.FOpen = &openAtUsersWord;
    shapelibError.clear();
    // Without this, a refusal left over from an earlier table on the same thread would reject this
    // one.
    tableRefused.clear();
    h_->dbf = DBFOpenLL(QFile::encodeName(path).constData(), "rb", &hooks);
    // Tested before the handle, because the table may open although the code page file beside it
    // was refused. Reading on would then risk decoding its text in the wrong code page.
    if (!tableRefused.isEmpty())
        throw TableError(tableRefused);
    if (!h_->dbf)
        throw TableError(QStringLiteral("The table %1 cannot be read: it is not a dBase or FoxPro table, or it is damaged.")
                             .arg(fileName_));
    const DBFHandle d = h_->dbf;

    // The header must add up: the fields fill the record after its deletion
    // mark, and the file holds every record it announces.
    int width = 1;
    for (int i = 0; i < d->nFields; ++i)
        width += d->panFieldSize[i];
    if (d->nFields == 0 || width != d->nRecordLength || d->nRecords < 0)
        throw TableError(QStringLiteral("The table %1 is damaged: its header does not describe its records.").arg(fileName_));
    // Multiplied in 64 bits, as the header's numbers may pass 32. A header of 296 bytes and 100
    // records of 50 need 5296; a file of 4296 bytes holds (4296 - 296) / 50 = 80 of them. A longer
    // file is accepted, since an end mark may follow the records.
    const qint64 needed = qint64(d->nHeaderLength) + qint64(d->nRecords) * d->nRecordLength;
    if (info.size() < needed) {
        // A file shorter than its own header would give a negative count, so it is reported as 0
        // records.
        const qint64 present = std::max<qint64>(0, (info.size() - d->nHeaderLength) / d->nRecordLength);
        throw TableError(QStringLiteral("The table %1 is cut short: it holds %2 of its %3 records.")
                             .arg(fileName_, QLocale::c().toString(present), QLocale::c().toString(d->nRecords)));
    }

    QString unknown;
    codePage_ = codePageOf(DBFGetCodePage(d), &unknown);
    // Text in UTF-8 needs no converter; every other code page needs one.
    const bool utf8 = codePage_ == QLatin1String("UTF-8") || codePage_ == QLatin1String("UTF8");
    if (!utf8 && !codePage_.isEmpty())
        h_->decoder = iconv_open("UTF-8", codePage_.toLatin1().constData());
    // Two ways to fail: a driver number not in the list, which left the name empty and `unknown`
    // filled, or a name iconv does not know. The message shows whichever there is.
    if (codePage_.isEmpty() || (!utf8 && h_->decoder == iconv_t(-1)))
        throw TableError(QStringLiteral("The table %1 is written in a code page that cannot be read here (%2).")
                             .arg(fileName_, unknown.isEmpty() ? codePage_ : unknown));
}

FoxProTable::~FoxProTable() = default;

// Counts deleted records too, so it is the bound for a loop over read, not the number of live
// rows.
int FoxProTable::recordCount() const { return h_->dbf->nRecords; }

// Answers in the order of `names`, not of the table, and read gives its values in that same order.
// The first column missing or of an unreadable kind throws, so a caller gets all its columns or
// none.
std::vector<int> FoxProTable::columns(const QStringList& names) const
{
    const DBFHandle d = h_->dbf;
    std::vector<int> out;
    for (const QString& name : names) {
        int found = -1;
        for (int i = 0; i < d->nFields && found < 0; ++i) {
            char fieldName[XBASE_FLDNAME_LEN_READ + 1] = {};
            DBFGetFieldInfo(d, i, fieldName, nullptr, nullptr);
            if (name.compare(QString::fromLatin1(fieldName).trimmed(), Qt::CaseInsensitive) == 0)
                found = i;
        }
        if (found < 0)
            throw TableError(QStringLiteral("The table %1 has no column %2.").arg(fileName_, name));
        const char type = DBFGetNativeFieldType(d, found);
        // strchr also finds the closing zero of its string, so a zero type would pass the first
        // test; the second one catches it.
        if (!std::strchr("CNFDLIYTB", type) || type == '\0')
            throw TableError(QStringLiteral("The column %1 of the table %2 is of a kind (%3) that cannot be read as text.")
                                 .arg(name, fileName_, QChar::fromLatin1(type)));
        out.push_back(found);
    }
    return out;
}

// `record` counts from 0, while messages count from 1. False means a deleted record and leaves
// `values` as it was, so callers must test the answer before using them. If a field throws,
// `values` may hold only the fields before it.
bool FoxProTable::read(int record, const std::vector<int>& columns, QStringList& values)
{
    const DBFHandle d = h_->dbf;
    shapelibError.clear();
    // The pointer leads into shapelib's own buffer for the current record, so the fields are
    // decoded before another record is fetched.
    const char* raw = DBFReadTuple(d, record);
    if (!raw)
        throw TableError(QStringLiteral("Record %1 of the table %2 cannot be read%3.")
                             .arg(record + 1)
                             .arg(fileName_, shapelibError.empty() ? QString()
                                                                   : QStringLiteral(": ") + QString::fromStdString(shapelibError)));
    if (raw[0] == '*')
        return false;
    if (raw[0] != ' ')
        throw TableError(QStringLiteral("Record %1 of the table %2 is damaged: it does not start with its deletion mark.")
                             .arg(record + 1)
                             .arg(fileName_));
    values.clear();
    for (int c : columns)
        values << text(record, c, raw + d->panFieldOffset[c], d->panFieldSize[c]);
    return true;
}

QString FoxProTable::text(int record, int column, const char* raw, int width) const
{
    const char type = DBFGetNativeFieldType(h_->dbf, column);
    // Only builds the error; each caller has to throw it. The field's name is looked up here, so
    // good records do not pay for it.
    const auto bad = [&](const QString& why) {
        char fieldName[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(h_->dbf, column, fieldName, nullptr, nullptr);
        return TableError(QStringLiteral("Record %1 of the table %2 is damaged: its %3 %4.")
                              .arg(record + 1)
                              .arg(fileName_, QString::fromLatin1(fieldName), why));
    };
    switch (type) {
    case 'C': {
        const QByteArray bytes = trimmedRight(raw, width);
        bool ascii = true;
        for (char ch : bytes)
            ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
        if (ascii)
            return QString::fromLatin1(bytes);
        // The constructor refuses every other code page without a converter, so UTF-8 is the only
        // case left.
        if (h_->decoder == iconv_t(-1)) { // the table is in UTF-8 already
            QString s = QString::fromUtf8(bytes);
            // fromUtf8 does not fail on bad bytes but puts the replacement character in their
            // place, so that character is the sign of damage.
            if (s.contains(QChar::ReplacementCharacter))
                throw bad(QStringLiteral("text is not valid UTF-8"));
            return s;
        }
        // Puts the converter back to its starting state: it is shared by all fields, and an
        // earlier text may have failed halfway through a character.
        iconv(h_->decoder, nullptr, nullptr, nullptr, nullptr);
        // Leaves room for four bytes of UTF-8, the longest a character takes, per byte read, plus
        // four: 10 bytes get 44.
        QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
        char* in = const_cast<char*>(bytes.constData());
        size_t inLeft = size_t(bytes.size());
        char* o = out.data();
        size_t outLeft = size_t(out.size());
        // The first call converts, the second writes out what the converter may still hold back. A
        // text that ends in the middle of a character fails here as well.
        if (iconv(h_->decoder, &in, &inLeft, &o, &outLeft) == size_t(-1) ||
            iconv(h_->decoder, nullptr, nullptr, &o, &outLeft) == size_t(-1))
            throw bad(QStringLiteral("text is not valid in code page %1").arg(codePage_));
        // Cuts off the unused, uninitialised end: with 34 of 44 bytes left over, 10 remain.
        out.truncate(out.size() - qsizetype(outLeft));
        return QString::fromUtf8(out);
    }
    case 'N':
    case 'F':
        // These numbers are stored as characters and are passed on as written, without a test that
        // they are numbers. A blank field gives "".
        return QString::fromLatin1(raw, width).trimmed();
    case 'D': {
        const QString t = QString::fromLatin1(raw, width).trimmed();
        if (t.isEmpty())
            return t;
        // "20240131" becomes "2024-01-31". A blank date was answered above as empty, so only a
        // filled one can be damaged.
        const QDate date = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        if (!date.isValid())
            throw bad(QStringLiteral("date is not a date"));
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    case 'L':
        switch (raw[0]) {
        case 'T': case 't': case 'Y': case 'y': return QStringLiteral("True");
        case 'F': case 'f': case 'N': case 'n': return QStringLiteral("False");
        // Any other mark, such as a blank or a question mark, means the field was not filled in:
        // empty, not False.
        default: return {};
        }
    case 'I':
        // int32At reads four bytes whatever the width, so a narrower field would run into its
        // neighbour. The eight-byte kinds below are tested for the same reason.
        if (width != 4)
            throw bad(QStringLiteral("integer is not four bytes wide"));
        return QString::number(int32At(raw));
    case 'Y':
        if (width != 8)
            throw bad(QStringLiteral("amount is not eight bytes wide"));
        return Currency::fromRaw(int64At(raw)).toPlainString();
    case 'B': {
        if (width != 8)
            throw bad(QStringLiteral("number is not eight bytes wide"));
        const std::int64_t bits = int64At(raw);
        double v;
        // Copies the bit pattern into the double, where a cast would convert the integer's value.
        // Fifteen digits print 0.1 as "0.1"; seventeen would show its binary rounding.
        std::memcpy(&v, &bits, sizeof v);
        return QString::number(v, 'g', 15);
    }
    case 'T': {
        if (width != 8)
            throw bad(QStringLiteral("date and time is not eight bytes wide"));
        const std::int32_t day = int32At(raw);
        const std::int32_t ms = int32At(raw + 4);
        // Both halves zero is how an empty field looks; it must be tested before the range check.
        if (day == 0 && ms == 0)
            return {};
        const QDate date = QDate::fromJulianDay(day);
        if (!date.isValid() || ms < 0 || ms >= 24 * 3600 * 1000)
            throw bad(QStringLiteral("date and time is not a date and time"));
        // The first half is a Julian day number, the second the milliseconds since midnight:
        // 2451545 and 43200000 give "2000-01-01 12:00:00". Parts of a second are not shown.
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    // Not reached with field numbers obtained from columns, which refuses the other kinds.
    default: return {};
    }
}

} // namespace korvana
