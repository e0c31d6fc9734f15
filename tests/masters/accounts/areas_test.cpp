// The area tree without windows: ids of new rows, renames, the levels the
// browser lists, the import of single areas and of FA's station tables read
// from FoxPro files the tests write themselves.
#include "accounts_fixture.h"
#include "fatables.h"
#include "masters/accounts/areas.h"
#include "masters/accounts/faimport.h"
#include "masters/accounts/foxprotable.h"
#include "posting/account.h"

#include <QSet>
#include <functional>
#include <unistd.h>

namespace korvana::testing {
namespace {

class AreasTest : public AccountsTest {
protected:
    static QStringList level(AreaLevel l, int parent = 0)
    {
        QStringList out;
        for (const AreaNode& n : ListAreaLevel(l, parent))
            out << (l == AreaLevel::Cities ? QStringLiteral("%1 %2 [%3]").arg(n.id).arg(n.name, n.pin)
                                           : QStringLiteral("%1 %2").arg(n.id).arg(n.name));
        return out;
    }
    static QStringList areas()
    {
        return rowsOf(db(), QStringLiteral("SELECT ID, Name, Pin, Code, StdCode, DISTRICTID FROM Area ORDER BY ID"));
    }
};

// ------------------------------------------------------------------ the store

TEST_F(AreasTest, NewRowsTakeTheLargestIdPlusOneAndStopAt32767)
{
    struct Case {
        const char* table;
        std::function<bool(std::int32_t&)> add;
        int seededNext; // the next id in a fresh company
    };
    const std::vector<Case> cases = {
        {"ST_COUNTRY", [](std::int32_t& id) { return modArea::AddCountry(QStringLiteral("Nepal"), id); }, 2},
        {"ST_STATE", [](std::int32_t& id) { return modArea::AddState(QStringLiteral("Goa"), 1, id); }, 10},
        {"ST_DISTRICT", [](std::int32_t& id) { return modArea::AddDistrict(QStringLiteral("Ludhiana"), 1, id); }, 1},
        {"Area",
         [](std::int32_t& id) { return modArea::AddCity(id, QStringLiteral("Khanna"), QStringLiteral("141401"), 1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        std::int32_t id = 0;
        ASSERT_TRUE(c.add(id)) << modArea::ErrorText().toStdString();
        EXPECT_EQ(id, c.seededNext);
        // A gap: the next id follows the largest, not the number of rows.
        db().execute(QStringLiteral(R"(INSERT INTO "%1" (ID, Name) VALUES (40, 'far'))").arg(table));
        ASSERT_TRUE(c.add(id));
        EXPECT_EQ(id, 41);
        // The 16-bit end: nothing is written, the failure is told.
        db().execute(QStringLiteral(R"(INSERT INTO "%1" (ID, Name) VALUES (32767, 'last'))").arg(table));
        const qint64 rows = count(QStringLiteral(R"(SELECT count(*) FROM "%1")").arg(table));
        modArea::ErrorText().clear();
        id = 0;
        EXPECT_FALSE(c.add(id));
        EXPECT_EQ(id, 0) << "no id is handed out for a row that cannot be written";
        EXPECT_TRUE(modArea::ErrorText().startsWith(QLatin1String("Overflow"))) << modArea::ErrorText().toStdString();
        EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "%1")").arg(table)), rows);
    }
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, COUNTRYID FROM ST_STATE WHERE ID = 10")), QStringList{"Goa|1"});
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, STATEID FROM ST_DISTRICT WHERE ID = 1")), QStringList{"Ludhiana|1"});
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, Pin, DISTRICTID FROM Area WHERE ID = 1")),
              QStringList{"Khanna|141401|1"});
}

TEST_F(AreasTest, RenamesStoreAnyTextButOnlyOnRowsThatExist)
{
    // No name is tested: an empty name and a name another state has go in.
    EXPECT_TRUE(modArea::RenameState(2, QString()));
    EXPECT_TRUE(modArea::RenameState(3, QStringLiteral("PUNJAB")));
    EXPECT_TRUE(modArea::RenameCountry(1, QStringLiteral("Bharat (India)")));
    std::int32_t d = 0, city = 0;
    ASSERT_TRUE(modArea::AddDistrict(QStringLiteral("New District"), 1, d));
    EXPECT_TRUE(modArea::RenameDistrict(d, QStringLiteral("Sri Muktsar Sahib")));
    ASSERT_TRUE(modArea::AddCity(city, QStringLiteral("Malout"), QStringLiteral("152107"), d));
    EXPECT_TRUE(modArea::UpdateCity(city, QStringLiteral("D'Souza Nagar"), QStringLiteral("12")));
    EXPECT_EQ(level(AreaLevel::Countries), QStringList{"1 Bharat (India)"});
    EXPECT_EQ(level(AreaLevel::States, 1).mid(0, 3), (QStringList{"1 PUNJAB", "2 ", "3 PUNJAB"}));
    EXPECT_EQ(level(AreaLevel::Districts, 1), QStringList{"1 Sri Muktsar Sahib"});
    EXPECT_EQ(level(AreaLevel::Cities, d), QStringList{"1 D'Souza Nagar [12]"});
    // The ledger form's look-up sees the change at once.
    EXPECT_EQ(modAccount::GetAreaId(QStringLiteral("D'Souza Nagar")), city);

    // An id without a row: false, and the error text of an earlier failure stays.
    modArea::ErrorText() = QStringLiteral("earlier");
    EXPECT_FALSE(modArea::RenameCountry(7, QStringLiteral("x")));
    EXPECT_FALSE(modArea::RenameState(99, QStringLiteral("x")));
    EXPECT_FALSE(modArea::RenameDistrict(99, QStringLiteral("x")));
    EXPECT_FALSE(modArea::UpdateCity(99, QStringLiteral("x"), QStringLiteral("1")));
    EXPECT_EQ(modArea::ErrorText(), QStringLiteral("earlier"));
}

TEST_F(AreasTest, LevelsListTheChildrenOfTheirParentAndTheFirstDistrictOwnsOlderAreas)
{
    EXPECT_EQ(level(AreaLevel::Countries), QStringList{"1 INDIA"});
    EXPECT_EQ(level(AreaLevel::States, 1),
              (QStringList{"1 PUNJAB", "2 RAJASTHAN", "3 HIMACHAL PRADESH", "4 NEW DELHI", "5 HARYANA", "6 UTTAR PRADESH",
                           "7 JAMMU KASHMIR", "8 MADHYA PRADESH", "9 MAHARASHTRA"}));
    EXPECT_TRUE(level(AreaLevel::States, 2).isEmpty());
    for (int s = 1; s <= 9; ++s)
        EXPECT_TRUE(level(AreaLevel::Districts, s).isEmpty());
    // Areas from before the tree came belong to district 1, which the first
    // district added becomes, under whichever state it is added.
    db().execute(QStringLiteral("INSERT INTO Area (ID, Name, Pin, DISTRICTID) VALUES (1, 'Model Town', NULL, 1), "
                                "(2, 'Civil Lines', '141001', 1), (3, 'Imported', NULL, NULL)"));
    std::int32_t d = 0;
    ASSERT_TRUE(modArea::AddDistrict(QStringLiteral("Jaipur"), 2, d));
    EXPECT_EQ(d, 1);
    EXPECT_EQ(level(AreaLevel::Districts, 2), QStringList{"1 Jaipur"});
    EXPECT_EQ(level(AreaLevel::Cities, 1), (QStringList{"1 Model Town []", "2 Civil Lines [141001]"}));
}

TEST_F(AreasTest, ImportAreaAddsNewNamesOnlyAndLooksUpAsTheLedgersDo)
{
    // Into an empty table the first area is 1; the name keeps its blanks.
    EXPECT_EQ(modArea::ImportArea(QStringLiteral(" Moga "), QStringLiteral("MOG"), QStringLiteral("142001"),
                                  QStringLiteral("01636")),
              1);
    EXPECT_EQ(modArea::GetCityName(1), QStringLiteral(" Moga "));
    struct Case {
        const char* name;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"", modArea::kImportFailed},         {"    ", modArea::kImportFailed},
        {" Moga ", modArea::kAreaExists},     {" MOGA ", modArea::kAreaExists}, // letter case ignored
        {"Moga", 2},                          // other blanks: another name
        {"D'Souza Nagar", 3},                 {"d'souza nagar", modArea::kAreaExists},
        {"Pondichéry", 4},                    {"PONDICHÉRY", modArea::kAreaExists},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modArea::ImportArea(QString::fromUtf8(c.name), {}, {}, {}), c.answer) << c.name;
    EXPECT_EQ(modArea::FindAreaId(QStringLiteral("d'souza NAGAR")), 3);
    EXPECT_EQ(modArea::FindAreaId(QStringLiteral("Nowhere")), -1);
    EXPECT_EQ(modArea::GetCityName(99), QString());
    EXPECT_EQ(modArea::GetCityName(-1), QString());
    // A city the browser adds is seen by the next import and the look-ups.
    std::int32_t city = 0;
    ASSERT_TRUE(modArea::AddCity(city, QStringLiteral("Zira"), QStringLiteral("142047"), 1));
    EXPECT_EQ(city, 5);
    EXPECT_EQ(modArea::ImportArea(QStringLiteral("ZIRA"), {}, {}, {}), modArea::kAreaExists);
    EXPECT_EQ(modArea::ImportArea(QStringLiteral("Kot Kapura"), {}, {}, {}), 6);
    EXPECT_EQ(modArea::GetCityName(6), QStringLiteral("Kot Kapura"));
    // Imported areas have no district, so no level lists them.
    EXPECT_EQ(level(AreaLevel::Cities, 1), QStringList{"5 Zira [142047]"});
    EXPECT_EQ(areas().first(), QStringLiteral("1| Moga |142001|MOG|01636|<null>"));
}

TEST_F(AreasTest, AListThatWouldPassArea32767IsRefusedWhole)
{
    db().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (32765, 'Near the end')"));
    std::vector<StationRow> rows = {{QStringLiteral("A")}, {QStringLiteral("near THE END")}, {QStringLiteral("B")},
                                    {QStringLiteral("C")}};
    StationImportResult r = ImportStations(rows);
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.failure.contains(QLatin1String("32767"))) << r.failure.toStdString();
    EXPECT_EQ(allRows("Area"), 1);
    rows.pop_back(); // two new names fill the last two ids
    r = ImportStations(rows);
    ASSERT_TRUE(r.saved) << r.failure.toStdString();
    EXPECT_EQ(r.answers, (std::vector<std::int32_t>{32766, modArea::kAreaExists, 32767}));
    EXPECT_EQ(modArea::ImportArea(QStringLiteral("D"), {}, {}, {}), modArea::kImportFailed);
    EXPECT_EQ(allRows("Area"), 3);
}

TEST_F(AreasTest, AFailedWriteLeavesNoAreaOfTheList)
{
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON Area WHEN NEW.Name = 'Boom' "
                                "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    const StationImportResult r = ImportStations({{QStringLiteral("Abohar")}, {QStringLiteral("Boom")}});
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.failure, QStringLiteral("disk I/O error"));
    EXPECT_EQ(allRows("Area"), 0);
    EXPECT_EQ(modArea::FindAreaId(QStringLiteral("Abohar")), -1);
}

// ------------------------------------------------------------------ FoxPro tables

TEST_F(AreasTest, TablesAreReadInTheirCodePageWithTheirBinaryFieldsDecoded)
{
    FaFolder fa;
    DbfTable t;
    t.fields = {{"NAME", 'C', 20}, {"N", 'N', 8, 2}, {"I", 'I', 4}, {"Y", 'Y', 8}, {"T", 'T', 8}, {"B", 'B', 8, 2},
                {"D", 'D', 8},     {"L", 'L', 1},    {"MEMO", 'M', 4}};
    t.rows.push_back({textIn(QStringLiteral("Mahé – Kerala")), "-12.50", int32Bytes(-141001),
                      currencyBytes(12345678901), dateTimeBytes(QDateTime(QDate(2024, 4, 1), QTime(13, 5, 9))),
                      doubleBytes(0.1), "20240401", "T", int32Bytes(0)});
    t.rows.push_back({"", "", int32Bytes(0), currencyBytes(-5), QByteArray(8, '\0'), doubleBytes(-2.5), "", "?",
                      int32Bytes(0)});
    WriteDbf(fa.file(QStringLiteral("mixed.dbf")), t);

    FoxProTable table(FindFileIgnoringCase(fa.path(), QStringLiteral("MIXED.DBF")));
    EXPECT_EQ(table.codePage(), QStringLiteral("CP1252"));
    EXPECT_EQ(table.recordCount(), 2);
    const auto cols = table.columns({QStringLiteral("name"), QStringLiteral("n"), QStringLiteral("i"), QStringLiteral("y"),
                                     QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("l")});
    QStringList v;
    ASSERT_TRUE(table.read(0, cols, v));
    EXPECT_EQ(v, (QStringList{QStringLiteral("Mahé – Kerala"), "-12.50", "-141001", "1234567.8901", "2024-04-01 13:05:09",
                              "0.1", "2024-04-01", "True"}));
    ASSERT_TRUE(table.read(1, cols, v));
    EXPECT_EQ(v, (QStringList{"", "", "0", "-0.0005", "", "-2.5", "", ""}));
    // A memo holds a pointer into another file, not text; a missing column is named.
    for (const char* column : {"memo", "nowhere"}) {
        try {
            table.columns({QString::fromLatin1(column)});
            ADD_FAILURE() << column;
        } catch (const TableError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(column))) << e.text().toStdString();
        }
    }
}

TEST_F(AreasTest, NamesComeIntoUnicodeFromEveryCodePageTheTableNames)
{
    struct Case {
        unsigned char driver;
        const char* codePage; // the bytes are written in
        const char* cpg;      // a ".cpg" file beside the table, when not null
        const char* name;
    };
    const Case cases[] = {
        {0x03, "CP1252", nullptr, "Pondichéry – Mahé"},
        {0x57, "CP1252", nullptr, "Chandernagor ‘Hooghly’"},
        {0x00, "CP1252", nullptr, "Karaikal • Nagore"},      // no driver named: Windows Western
        {0x01, "CP437", nullptr, "Zürich Straße"},
        {0x26, "CP866", nullptr, "Москва"},
        {0xC9, "CP1251", nullptr, "Алматы"},
        {0x00, "UTF-8", "UTF-8", "पुणे"},                    // a .cpg names the code page
        {0x00, "CP1250", "1250", "Łódź"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaFolder fa;
        fa.writeStations(StationTable({{QString::fromUtf8(c.name), QStringLiteral("X1"), QStringLiteral("1"), {}}},
                                      c.codePage, c.driver));
        if (c.cpg) {
            QFile cpg(fa.file(QStringLiteral("DSTATION.cpg")));
            ASSERT_TRUE(cpg.open(QIODevice::WriteOnly));
            cpg.write(c.cpg);
        }
        db().execute(QStringLiteral("DELETE FROM Area"));
        const FaAreaImport r = ImportFaStations(fa.path());
        ASSERT_TRUE(r.imported) << r.lines.join(u'\n').toStdString();
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name FROM Area")), QStringList{QString::fromUtf8(c.name)});
    }
}

// ------------------------------------------------------------------ FA's stations

TEST_F(AreasTest, AStationTableOf5000RowsBecomesAreasWithItsNamesIntact)
{
    // 5,000 records: distinct towns, with deleted records, blank names and
    // names repeated in another letter case among them.
    const QString towns[] = {QStringLiteral("Pondichéry"),         QStringLiteral("Mahé"),
                             QStringLiteral("Karaikal – Nagore"),  QStringLiteral("Chandernagor ‘Hooghly’"),
                             QStringLiteral("Ludhiana"),           QStringLiteral("Sri Ganganagar"),
                             QStringLiteral("D'Souza Nagar"),      QStringLiteral("Bhatinda Cantt")};
    std::vector<Station> stations;
    DbfTable t;
    std::set<size_t> deleted, blank, repeated;
    for (int i = 0; i < 5000; ++i) {
        Station s{QStringLiteral("%1 %2").arg(towns[i % 8]).arg(i / 8 + 1), QStringLiteral("S%1").arg(i, 4, 10, QChar(u'0')),
                  QString::number(141000 + i), QStringLiteral("0%1").arg(161 + i % 40)};
        if (i % 997 == 5)
            deleted.insert(size_t(i));
        else if (i % 1231 == 7)
            blank.insert(size_t(i)), s.name = QStringLiteral("   ");
        else if (i % 613 == 300)
            repeated.insert(size_t(i)), s.name = stations[size_t(i - 16)].name.toUpper();
        stations.push_back(s);
    }
    t = StationTable(stations);
    t.deleted = deleted;
    FaFolder fa;
    fa.writeStations(t, QStringLiteral("dstation.dbf")); // as a copy from another system may name it
    QSet<QString> expected;
    for (size_t i = 0; i < stations.size(); ++i)
        if (!deleted.count(i) && !blank.count(i))
            expected.insert(stations[i].name.toCaseFolded());
    ASSERT_EQ(int(expected.size()), 5000 - int(deleted.size() + blank.size() + repeated.size()));
    ASSERT_FALSE(repeated.empty());

    const FaAreaImport r = ImportFaStations(fa.path());
    ASSERT_TRUE(r.imported) << r.lines.join(u'\n').toStdString();
    EXPECT_EQ(r.added, expected.size());
    EXPECT_EQ(r.lines.size(), qsizetype(blank.size()));
    EXPECT_EQ(r.lines.first(), QStringLiteral("Error: Can't create area -> ."));
    // Every level of the tree as before, and every station an area without a district.
    EXPECT_EQ(level(AreaLevel::Countries).size(), 1);
    EXPECT_EQ(level(AreaLevel::States, 1).size(), 9);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ST_DISTRICT")), 0);
    EXPECT_EQ(allRows("Area"), qint64(expected.size()));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Area WHERE DISTRICTID IS NULL")), qint64(expected.size()));
    EXPECT_EQ(count(QStringLiteral("SELECT max(ID) FROM Area")), qint64(expected.size()));
    QSet<QString> stored;
    for (const QString& n : rowsOf(db(), QStringLiteral("SELECT Name FROM Area")))
        stored.insert(n.toCaseFolded());
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT ID, Name, Code, Pin, StdCode FROM Area WHERE ID <= 4")),
              (QStringList{"1|Pondichéry 1|S0000|141000|0161", "2|Mahé 1|S0001|141001|0162",
                           "3|Karaikal – Nagore 1|S0002|141002|0163", "4|Chandernagor ‘Hooghly’ 1|S0003|141003|0164"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Area WHERE Name = ?"), {stations[5].name}), 0)
        << "a deleted record is skipped";

    // The same table again adds nothing and tells of nothing but the blank names.
    const FaAreaImport again = ImportFaStations(fa.path());
    ASSERT_TRUE(again.imported);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.lines, r.lines);
    EXPECT_EQ(allRows("Area"), qint64(expected.size()));
}

TEST_F(AreasTest, ADamagedOrIncompleteStationTableImportsNothing)
{
    const std::vector<Station> good = {{QStringLiteral("Abohar"), QStringLiteral("ABH"), QStringLiteral("152116"), {}},
                                       {QStringLiteral("Fazilka"), QStringLiteral("FZK"), QStringLiteral("152123"), {}},
                                       {QStringLiteral("Jalalabad"), QStringLiteral("JLB"), QStringLiteral("152024"), {}}};
    struct Case {
        const char* what;
        std::function<void(FaFolder&)> make;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"no table", [](FaFolder&) {}, "Error: Area information not found."},
        {"cut short",
         [&](FaFolder& fa) {
             fa.writeStations(StationTable(good));
             fa.truncateStations(QFileInfo(fa.file(QStringLiteral("DSTATION.DBF"))).size() - 30);
         },
         "Error: The table DSTATION.DBF is cut short: it holds 2 of its 3 records."},
        {"cut in its header",
         [&](FaFolder& fa) {
             fa.writeStations(StationTable(good));
             fa.truncateStations(40);
         },
         "Error: The table DSTATION.DBF cannot be read: it is not a dBase or FoxPro table, or it is damaged."},
        {"no pin column",
         [&](FaFolder& fa) {
             DbfTable t = StationTable(good);
             t.fields[2].name = "PINCODE";
             fa.writeStations(t);
         },
         "Error: The table DSTATION.DBF has no column pin."},
        {"a name not in its code page",
         [&](FaFolder& fa) {
             DbfTable t = StationTable(good);
             t.rows[2][0] = QByteArray("Jalal\x81" "bad");
             fa.writeStations(t);
         },
         "Error: Record 3 of the table DSTATION.DBF is damaged: its SNAME text is not valid in code page CP1252."},
        {"a record without its deletion mark",
         [&](FaFolder& fa) {
             fa.writeStations(StationTable(good));
             QFile f(fa.file(QStringLiteral("DSTATION.DBF")));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(32 + 4 * 32 + 1 + 263 + 49); // the second record's mark
             f.write("X");
         },
         "Error: Record 2 of the table DSTATION.DBF is damaged: it does not start with its deletion mark."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaFolder fa;
        c.make(fa);
        const FaAreaImport r = ImportFaStations(fa.path());
        EXPECT_FALSE(r.imported);
        ASSERT_FALSE(r.lines.isEmpty());
        EXPECT_EQ(r.lines.first(), QString::fromUtf8(c.says));
        EXPECT_EQ(allRows("Area"), 0);
    }
}

TEST_F(AreasTest, FirmsAreListedFromAnFaFolderOnly)
{
    FaFolder fa({{QStringLiteral("Sharma Traders"), QStringLiteral("ST01"), QStringLiteral("Mall Road")},
                 {QStringLiteral("Gupta & Sons"), QStringLiteral("GS02"), QStringLiteral("Chaura Bazar")},
                 {QStringLiteral("Sharma Traders"), QStringLiteral("ST09"), QStringLiteral("Model Town")}});
    EXPECT_TRUE(IsFaFolder(fa.path()));
    const FaFirmList l = ReadFaFirms(fa.path());
    EXPECT_EQ(l.failure, QString());
    ASSERT_EQ(l.firms.size(), 3u);
    // Two firms of one name keep their own code and address.
    EXPECT_EQ(l.firms[2].code, QStringLiteral("ST09"));
    EXPECT_EQ(l.firms[2].address, QStringLiteral("Model Town"));
    EXPECT_EQ(l.firms[1].name, QStringLiteral("Gupta & Sons"));

    QTemporaryDir empty;
    EXPECT_FALSE(IsFaFolder(empty.path()));
    EXPECT_TRUE(ReadFaFirms(empty.path()).firms.empty());
    QFile::resize(fa.file(QStringLiteral("firm.dbf")), 400);
    const FaFirmList damaged = ReadFaFirms(fa.path());
    EXPECT_TRUE(damaged.firms.empty());
    EXPECT_TRUE(damaged.failure.startsWith(QLatin1String("The table firm.dbf is cut short"))) << damaged.failure.toStdString();

    // A table that is a link to the open company's file is refused unread.
    ASSERT_TRUE(QFile::remove(fa.file(QStringLiteral("firm.dbf"))));
    ASSERT_TRUE(QFile::link(companyPath, fa.file(QStringLiteral("firm.dbf"))));
    const FaFirmList books = ReadFaFirms(fa.path());
    EXPECT_TRUE(books.firms.empty());
    EXPECT_TRUE(books.failure.contains(QLatin1String("is the company file open in this Korvana window"))) << books.failure.toStdString();
}

// A table imported through a name linked to the open company's file or its
// log index, or read with a code page file beside it that is one of them:
// refused in the file gate's words, neither opened nor closed by that name
// (the engine's locks on the file and its index stand); a table of the
// user's, its code page file beside it, is read as ever.
TEST_F(AreasTest, ATableNamedByALinkToTheBooksIsRefusedInTheGatesWordsAndLeavesTheLocks)
{
    const QString index = companyPath + QStringLiteral("-shm");
    const auto locksStand = [&] {
        return holdsPosixLock(::getpid(), companyPath) && holdsPosixLock(::getpid(), index);
    };
    ASSERT_TRUE(locksStand());
    const QString ofTest = QStringLiteral("of the company file \"%1\", open in this Korvana window").arg(QFileInfo(companyPath).fileName());
    FaFolder fa;
    const QString table = fa.file(QStringLiteral("firm.dbf"));
    const QString cpg = fa.file(QStringLiteral("firm.cpg"));
    const auto hardLink = [](const QString& from, const QString& to) {
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    const struct {
        const char* what;
        QString name, to;
        bool hard;
        QString told;
    } cases[] = {
        {"a hard link to the company file", fa.file(QStringLiteral("a.dbf")), companyPath, true,
         QStringLiteral("\"a.dbf\" is the company file open in this Korvana window")},
        {"a hard link to its index", fa.file(QStringLiteral("b.dbf")), index, true,
         QStringLiteral("\"b.dbf\" is the index of the log of saves ") + ofTest},
        {"a link to its index", fa.file(QStringLiteral("c.dbf")), index, false, QStringLiteral("\"c.dbf\" (a link to ")},
        {"its index as the code page file", table, {}, false, QStringLiteral("\"firm.cpg\" is the index of the log of saves ") + ofTest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.to.isEmpty())
            ASSERT_TRUE(hardLink(index, cpg));
        else
            ASSERT_TRUE(c.hard ? hardLink(c.to, c.name) : QFile::link(c.to, c.name));
        try {
            FoxProTable t(c.name);
            ADD_FAILURE() << "read";
        } catch (const TableError& e) {
            EXPECT_TRUE(e.text().startsWith(c.told)) << e.text().toStdString();
            EXPECT_TRUE(e.text().endsWith(QStringLiteral("it is not read here. Choose another file."))) << e.text().toStdString();
        }
        EXPECT_TRUE(locksStand());
    }
    ASSERT_TRUE(QFile::remove(cpg));
    {
        QFile f(cpg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("UTF-8");
    }
    FoxProTable t(table);
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.codePage(), QStringLiteral("UTF-8"));
    EXPECT_TRUE(locksStand());
}

} // namespace
} // namespace korvana::testing
