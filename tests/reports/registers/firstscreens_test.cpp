// The registers and the day book listed straight from the books: every page
// size, read on from the start and back from the end, gives exactly the rows
// the work table's fill gives (the print's), with the same totals; the lists'
// pages come in the date index's order without a sort.
#include "daybook_fixture.h"

#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"

namespace korvana::testing {
namespace {

class FirstScreens : public DayBookTest {
protected:
    // A value as text: money by its ten-thousandths, dates ISO, "~" for none.
    static QString text(const QVariant& v)
    {
        if (v.isNull() || !v.isValid())
            return QStringLiteral("~");
        if (v.typeId() == qMetaTypeId<Currency>())
            return QString::number(v.value<Currency>().raw());
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(Qt::ISODate);
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    }

    // The page's rows, each the named columns joined.
    static QStringList rowsOf(const PagedQuery& q, const PagedQuery::Page& p, const QStringList& names)
    {
        QStringList out;
        const int width = q.allColumnCount();
        for (int r = 0; r < p.rows; ++r) {
            QStringList cells;
            for (const QString& n : names)
                cells << text(p.cells[size_t(r) * size_t(width) + size_t(q.columnIndex(n))]);
            out << cells.join(u'|');
        }
        return out;
    }

    // Every row of the list read on in pages of `size` rows.
    static QStringList readOn(PagedQuery& q, int size, const QStringList& names)
    {
        QStringList out;
        std::optional<PagedQuery::Key> after;
        for (int guard = 0; guard < 1000; ++guard) {
            const PagedQuery::Page p = q.fetch(after, {}, size);
            out << rowsOf(q, p, names);
            if (p.atEnd || p.rows == 0)
                break;
            after = p.lastKey;
        }
        return out;
    }

    // Every row of the list read back from its end in pages of `size` rows.
    static QStringList readBack(PagedQuery& q, int size, const QStringList& names)
    {
        QStringList out;
        std::optional<PagedQuery::Key> before;
        for (int guard = 0; guard < 1000; ++guard) {
            const PagedQuery::Page p = q.fetchBefore(before, {}, size);
            out = rowsOf(q, p, names) + out;
            if (p.atStart || p.rows == 0)
                break;
            before = p.firstKey;
        }
        return out;
    }

    // The list against the whole fill, at page sizes that cut documents
    // anywhere, from either end, and its first screen.
    static void expectSameRows(const PagedQuerySpec& list, const PagedQuerySpec& filled, const QStringList& names,
                               const std::string& what)
    {
        PagedQuery whole(db(), filled, 1000);
        const QStringList expected = readOn(whole, 1000, names);
        ASSERT_FALSE(expected.isEmpty()) << what;
        for (int size : {1, 2, 3, 5, 40}) {
            PagedQuery q(db(), list, size);
            EXPECT_EQ(readOn(q, size, names), expected) << what << " on in pages of " << size;
            EXPECT_EQ(readBack(q, size, names), expected) << what << " back in pages of " << size;
            EXPECT_EQ(rowsOf(q, q.fetch(std::nullopt), names), expected.mid(0, size)) << what << " first screen of " << size;
        }
    }

    static void allSwitches(BillBook book, std::int32_t value)
    {
        for (const RegisterSwitches* s : {&BookTraits(book).switches, &BookTraits(book).dayBookSwitches})
            for (auto m : {s->vNo, s->narration, s->account, s->transport, s->items, s->batch, s->free, s->taxes})
                App().*m = value;
    }

    // A second week of documents, so that the lists run over more days.
    void storeLaterDays()
    {
        for (int i = 0; i < 6; ++i) {
            const QDate day = kThird.addDays(1 + i / 2);
            store({.tId = 700 + i, .type = i % 2 ? 5 : 1, .date = day, .vNo = 70 + i, .narration = "Later", .amount = "100",
                   .dr = i % 2 ? 3 : kapoor, .cr = i % 2 ? gupta : 2, .billType = i % 4 == 0 ? 6 : 1, .lines = {{rice, 1, 0, "100", "100"}}});
            store({.tId = 720 + i, .type = 2, .date = day, .vNo = 90 + i, .narration = "Later receipt", .amount = "25.5",
                   .postings = {{1, "25.5", "0"}, {kapoor, "0", "25.5"}}});
        }
    }
};

const QStringList kRegisterColumns{QStringLiteral("Date"), QStringLiteral("Name"), QStringLiteral("Desc"),
                                   QStringLiteral("Desc2"), QStringLiteral("VNo"), QStringLiteral("CST"),
                                   QStringLiteral("Amount"), QStringLiteral("T_ID"), QStringLiteral("Trans_Type")};
const QStringList kDayBookColumns{QStringLiteral("Date"),  QStringLiteral("Particulars"), QStringLiteral("Detail"),
                                  QStringLiteral("VType"), QStringLiteral("VNo"),         QStringLiteral("Desc"),
                                  QStringLiteral("Debit"), QStringLiteral("Credit"),      QStringLiteral("TID"),
                                  QStringLiteral("Trans_Type")};

TEST_F(FirstScreens, EachRegisterListsTheRowsItsFillWritesAcrossEveryPageBorder)
{
    storeLaterDays();
    const QDate to = kThird.addDays(5);
    const struct {
        BillBook book;
        std::int32_t typeId;
        std::int32_t switches;
    } cases[] = {
        {BillBook::Sale, -1, 1},          {BillBook::Sale, -1, 0},     {BillBook::Sale, 6, 1},
        {BillBook::Purchase, -1, 1},      {BillBook::SaleReturn, -1, 1}, {BillBook::PurchaseReturn, -1, 1},
        {BillBook::Purchase, -1, 0},
    };
    for (const auto& c : cases) {
        allSwitches(c.book, c.switches);
        const std::string what = QStringLiteral("book %1 type %2 switches %3")
                                     .arg(int(c.book))
                                     .arg(c.typeId)
                                     .arg(c.switches)
                                     .toStdString();
        ASSERT_TRUE(BuildBillRegister(c.book, kFirst, to, c.typeId).ok) << what;
        expectSameRows(RegisterRows(c.book, kFirst, to, c.typeId),
                       PagedTableRows(DataEnv().workTable(QString::fromLatin1(BookTraits(c.book).workTableCommand))),
                       kRegisterColumns, what);
        allSwitches(c.book, 1);
    }
}

TEST_F(FirstScreens, TheDayBookListsTheRowsItsFillWritesWithTheSameTotals)
{
    storeLaterDays();
    const QDate to = kThird.addDays(5);
    const struct {
        std::int32_t AppState::*setting; // switched off for the case (none: all on)
        QDate from, to;
    } cases[] = {
        {nullptr, kFirst, to},
        {nullptr, kFirst, kFirst},
        {nullptr, kSecond, kThird},
        {&AppState::ShowSaleInDayBook, kFirst, to},
        {&AppState::ShowRecieptInDayBook, kFirst, to},
        {&AppState::ShowItemInSaleDayBook, kFirst, to},
        {&AppState::ShowTaxInPurchaseDayBook, kFirst, to},
    };
    for (const auto& c : cases) {
        if (c.setting)
            App().*c.setting = 0;
        const std::string what = QStringLiteral("%1 to %2, switch %3")
                                     .arg(c.from.toString(Qt::ISODate), c.to.toString(Qt::ISODate))
                                     .arg(c.setting ? 1 : 0)
                                     .toStdString();
        ASSERT_GE(BuildDayBook(c.from, c.to).documents, 0) << what;
        expectSameRows(DayBookList(c.from, c.to), DayBookRows(), kDayBookColumns, what);
        const DayBookTotals filled = DayBookTotalsNow(db());
        const DayBookTotals kept = DayBookListTotals(db(), c.from, c.to);
        EXPECT_EQ(kept.debit, filled.debit) << what;
        EXPECT_EQ(kept.credit, filled.credit) << what;
        EXPECT_GT(kept.documents, 0) << what;
        if (c.setting)
            App().*c.setting = 1;
    }
    // Days without a document: no rows, no totals.
    EXPECT_EQ(PagedQuery(db(), DayBookList(QDate(2026, 9, 1), QDate(2026, 9, 30))).fetch(std::nullopt).rows, 0);
    EXPECT_EQ(DayBookListTotals(db(), QDate(2026, 9, 1), QDate(2026, 9, 30)).debit, Currency());
}

// A list keeps its statements prepared while it lives; one made before the
// company was opened anew reads the same rows again, not through statements
// of the closed file.
TEST_F(FirstScreens, AListMadeBeforeTheCompanyWasOpenedAnewReadsTheSameRows)
{
    storeLaterDays();
    const QDate to = kThird.addDays(5);
    const struct {
        const char* name;
        PagedQuerySpec spec;
        QStringList columns;
    } lists[] = {{"sale register", RegisterRows(BillBook::Sale, kFirst, to, -1), kRegisterColumns},
                 {"day book", DayBookList(kFirst, to), kDayBookColumns}};
    for (const auto& l : lists) {
        PagedQuery before(db(), l.spec, 3);
        const QStringList rows = readOn(before, 3, l.columns);
        ASSERT_FALSE(rows.isEmpty()) << l.name;
        const QString path = db().path();
        DataEnv().closeCompany();
        DataEnv().openCompany(path);
        PagedQuery after(db(), l.spec, 3);
        EXPECT_EQ(readOn(after, 3, l.columns), rows) << l.name;
        EXPECT_EQ(readOn(before, 5, l.columns), rows) << l.name << ", the list made before";
    }
}

// A change to the books shows in the next listing and its totals, as the
// kept totals follow every save.
TEST_F(FirstScreens, TheDayBookTotalsFollowASavedDocument)
{
    const DayBookTotals before = DayBookListTotals(db(), kFirst, kThird);
    store({.tId = 800, .type = 2, .date = kSecond, .vNo = 99, .narration = "Late", .amount = "12.34",
           .postings = {{1, "12.34", "0"}, {kapoor, "0", "12.34"}}});
    const DayBookTotals after = DayBookListTotals(db(), kFirst, kThird);
    EXPECT_EQ(after.credit - before.credit, money("12.34"));
    EXPECT_EQ(after.documents, before.documents + 1);
    ASSERT_GE(BuildDayBook(kFirst, kThird).documents, 0);
    EXPECT_EQ(DayBookTotalsNow(db()).credit, after.credit);
}

// No page of the lists, from the start, on from a key or back from either,
// sorts its rows: the date index gives their order.
TEST_F(FirstScreens, TheListsPagesAreReadInTheDateIndexOrderWithoutASort)
{
    storeLaterDays();
    const QDate to = kThird.addDays(5);
    const std::pair<const char*, PagedQuerySpec> lists[] = {
        {"sale register", RegisterRows(BillBook::Sale, kFirst, to, -1)},
        {"typed sale register", RegisterRows(BillBook::Sale, kFirst, to, 6)},
        {"day book", DayBookList(kFirst, to)},
    };
    for (const auto& [name, spec] : lists) {
        PagedQuery q(db(), spec, 2);
        const PagedQuery::Page first = q.fetch(std::nullopt);
        ASSERT_EQ(first.rows, 2) << name;
        for (const auto& [key, backward] : {std::pair{std::optional<PagedQuery::Key>(), false},
                                           std::pair{std::optional<PagedQuery::Key>(first.lastKey), false},
                                           std::pair{std::optional<PagedQuery::Key>(), true},
                                           std::pair{std::optional<PagedQuery::Key>(first.lastKey), true}}) {
            const QString plan = q.pagePlan(key, backward);
            EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << name << "\n" << plan.toStdString();
            EXPECT_TRUE(plan.contains(QStringLiteral("ix_Transaction_Date1"))) << name << "\n" << plan.toStdString();
        }
    }
}

} // namespace
} // namespace korvana::testing
