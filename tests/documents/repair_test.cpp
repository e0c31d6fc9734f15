// The repair desk's storage and checked saves, headless: next ids, requests
// new and changed, line statuses, service requests, the request list built
// into the work table, and a write made to fail at every table.
#include "documents/repairforms.h"
#include "documents/repairlists.h"
#include "documents/repair_fixture.h"
#include "core/converters.h"
#include "core/workingdate.h"
#include "posting/posting_fixture.h"

#include <functional>

namespace korvana::testing {
namespace {

// Each test stores data through the modCR saves or the form functions of the windows, then reads
// the tables back as lines of text and compares them with the rows expected. PostingTest brings
// the database and RepairRows the readers and builders, while SetUp makes the customer, the vendor
// and the two items that the tests share. Refusals are checked by taking everything() before the
// save and comparing it afterwards, so one stray row in a repair table or in "Transaction" shows
// up. Some tests plant rows with plain SQL to reach states the saves would not give. Ids and row
// order are part of the expectations, so the order of the saves inside a test matters.
class RepairTest : public PostingTest, public RepairRows {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        kapoor = ledger(QStringLiteral("Kapoor & Sons"));
        vendor = ledger(QStringLiteral("Sharma Service Centre"), QStringLiteral("Sundry Creditors"));
        fan = item(QStringLiteral("Table Fan"), QStringLiteral("Pcs"));
        mixer = item(QStringLiteral("Mixer"), QStringLiteral("Pcs"));
    }
    // A request of `lines` for Kapoor, type 1, on the day.
    int storeLines(const QDate& day, const std::vector<int>& ids)
    {
        // The lines differ only in their id and the serial number made from it: id 12 gives SN-12,
        // a Table Fan with charges of 10 rupees. The ids are the caller's, so they must be free in
        // the tables.
        std::vector<CCRLine> lines;
        for (int id : ids)
            lines.push_back(crLine(id, fan, QStringLiteral("SN-%1").arg(id), QString(), QStringLiteral("Noise"), "10"));
        return store(request(day, 1, kapoor, QStringLiteral("Fans"), lines));
    }
    // The default day is later than the 4 May on which most tests store their request, so the date
    // in a row tells the status change apart from the request.
    static RepairSaveResult setStatus(int line, int status, const QString& note, const QDate& day = QDate(2026, 5, 10))
    {
        // The status object is local, so the id of the transaction it creates is not handed back;
        // tests that need it ask lastTransaction() straight after the call.
        CCRLineStatus s;
        s.ID = line;
        s.CRStatus = status;
        s.Description = note;
        s.TDate = day;
        return modCR::UpdateCRLineStatus(s);
    }
    // Gives the transaction of the latest save only when asked before anything else is stored,
    // because it just takes the largest T_ID in the table.
    static int lastTransaction() { return value(QStringLiteral(R"(SELECT max(T_ID) FROM "Transaction")")).toInt(); }

    // These hold 0 until SetUp has stored the names; the expected rows are built from them, so no
    // test relies on a fixed ledger or item number.
    int kapoor = 0, vendor = 0, fan = 0, mixer = 0;
};

// ---------------------------------------------------------------- next ids

TEST_F(RepairTest, NextIdsFollowTheLargestStoredIdsAndStopAt32767)
{
    // An expected value of nullopt means that no id is left to give, which is different from the 1
    // that an empty table gives.
    struct Case {
        const char* what;
        const char* rows; // %1: a transaction
        std::optional<int> cr, line, sr;
    };
    // In the third case the largest line id is 3 but a status row holds 120, so the next line id
    // is 121. Going by RR_CRLine alone would give 4, and later on 120 again, which the dropped
    // line still uses in the status table.
    const Case cases[] = {
        {"empty tables", "", 1, 1, 1},
        {"largest 41, 97 and 5",
         "INSERT INTO RR_CR (ID, T_ID) VALUES (41, %1); INSERT INTO RR_CRLine (ID, CR_ID) VALUES (97, 41);"
         "INSERT INTO RR_SR (ID, T_ID) VALUES (5, %1)",
         42, 98, 6},
        {"a dropped line's status row counts",
         "INSERT INTO RR_CR (ID, T_ID) VALUES (1, %1); INSERT INTO RR_CRLine (ID, CR_ID) VALUES (3, 1);"
         "INSERT INTO RR_CRLine_Status (ID, Status, T_ID) VALUES (120, 2, %1)",
         2, 121, 1},
        {"full tables",
         "INSERT INTO RR_CR (ID, T_ID) VALUES (32767, %1); INSERT INTO RR_CRLine (ID, CR_ID) VALUES (32767, 32767);"
         "INSERT INTO RR_SR (ID, T_ID) VALUES (32767, %1)",
         std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from empty tables, or the ids of the case before would count as well.
        // The lines go before the requests they name in CR_ID.
        for (const char* t : {"RR_SR", "RR_CRLine_Status", "RR_CRLine", "RR_CR"})
            db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The planted requests need a transaction to point at. A new one is made for each case,
        // and one arg call puts its id in every %1 of the script.
        const int t = transaction(TransTypeCode::CR);
        // The first case has no script and so no %1 to fill; it is left out rather than handed to
        // arg and run as an empty script.
        if (*c.rows)
            db().executeScript(QString::fromLatin1(c.rows).arg(t));
        EXPECT_EQ(modCR::GetNextCRID(), c.cr);
        EXPECT_EQ(modCR::GetNextCRLineID(), c.line);
        EXPECT_EQ(modCR::GetNextSRID(), c.sr);
    }
    // The window's own list counts too.
    db().execute(QStringLiteral("DELETE FROM RR_CRLine"));
    // The status table is already empty here, as the last case planted no status row, so only the
    // ids passed in can raise the result below.
    db().execute(QStringLiteral("DELETE FROM RR_CR"));
    // The list need not be sorted: its largest id, 200, decides and gives 201, not one more than
    // the last entry.
    EXPECT_EQ(modCR::GetNextCRLineID({5, 200, 7}), 201);
    // An unsaved 32767 in the window uses up the range just as a stored one does.
    EXPECT_EQ(modCR::GetNextCRLineID({32767}), std::nullopt);
}

// The refusal must come as a failed save with a cause that names the limit, not as an id past
// 32767 or one that starts again at 1.
TEST_F(RepairTest, ANewRequestSavedAtFullIdsStoresNothing)
{
    const int t = transaction(TransTypeCode::CR);
    // Planting the last id directly avoids storing thousands of requests. Line id 1 is still free,
    // so only the request's own id can stop the save.
    db().execute(QStringLiteral("INSERT INTO RR_CR (ID, T_ID) VALUES (32767, ?)"), {t});
    // Taken after the planted row, so the comparison at the end covers only what the save itself
    // did, its transaction included.
    const QStringList before = everything();
    CCustomerRequest r = request(QDate(2026, 5, 4), 1, kapoor, QString(), {crLine(1, fan, {}, {}, {}, "0")});
    const RepairSaveResult s = modCR::SaveCustomerRequest(r, false);
    EXPECT_FALSE(s.saved);
    EXPECT_TRUE(s.cause.contains(QStringLiteral("32767"))) << s.cause.toStdString();
    EXPECT_EQ(everything(), before);
}

// ---------------------------------------------------------------- requests

TEST_F(RepairTest, ANewRequestWritesItsTransactionRowLinesStatusesAndHistory)
{
    // The id is the next one when the request is saved, whatever was proposed before.
    ASSERT_EQ(modCR::GetNextCRID(), 1);
    // This request takes id 1, which was proposed just before, so the next one has to be stored as
    // 2. Two windows open at once would meet the same situation.
    storeLines(QDate(2026, 5, 1), {1});
    CCustomerRequest r = request(QDate(2026, 5, 4), 2, kapoor, QStringLiteral("Two machines, both noisy"),
                                 {crLine(2, fan, QStringLiteral("SN-2"), QStringLiteral("B/77"), QStringLiteral("No air"), "150"),
                                  crLine(3, mixer, QStringLiteral("MX 9"), QString(), QStringLiteral("Hums"), "99.5")});
    // store() works on its own copy of the request, so r keeps no ids here; the transaction id
    // comes only from the return value.
    const int t = store(r);
    EXPECT_EQ(repairTransactions().last(), QStringLiteral("%1|18|2026-05-04|2026-05-04").arg(t));
    EXPECT_EQ(requests().last(), QStringLiteral("2|%1|2|%2|Two machines, both noisy").arg(t).arg(kapoor));
    // The reader divides the stored charges by 10000, so 99.5 rupees lie in the table as 995000
    // and come back as 99.5. mid(1) leaves out the line of the first request.
    EXPECT_EQ(crLines().mid(1), (QStringList{QStringLiteral("2|2|%1|SN-2|B/77|No air|150|0").arg(fan),
                                             QStringLiteral("3|2|%1|MX 9||Hums|99.5|0").arg(mixer)}));
    // A new line starts in status 0 with an empty note and the request's own transaction. The note
    // is an empty text and not a null, which rowsOf would write as <null>. The same list serves
    // for both tables because the first status is also the first history row.
    const QStringList status{QStringLiteral("2|0||%1").arg(t), QStringLiteral("3|0||%1").arg(t)};
    EXPECT_EQ(statuses().mid(1), status);
    EXPECT_EQ(history().mid(1), status);
    // A repair request moves no money: the expected charges stay on the line, and neither a
    // voucher nor a ledger entry may carry its transaction.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Voucher WHERE T_ID = ?"), {t}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger_detail WHERE T_ID = ?"), {t}), 0);
}

TEST_F(RepairTest, AChangedRequestIsRewrittenInPlaceAndItsLinesGoBackToTheOffice)
{
    // Two lines are needed so that one can be kept and the other dropped. Both leave the office
    // before the change, which shows what the second save does to each status.
    const int t = store(request(QDate(2026, 5, 4), 1, kapoor, QStringLiteral("Fans"),
                                {crLine(7, fan, QStringLiteral("F-7"), QString(), QStringLiteral("Noise"), "100"),
                                 crLine(8, fan, QStringLiteral("F-8"), QString(), QStringLiteral("Dead"), "50")}));
    ASSERT_TRUE(setStatus(7, CRLineStatusCode::Returned, QStringLiteral("Fixed, call the customer")).saved);
    const int returned = lastTransaction();
    ASSERT_TRUE(setStatus(8, CRLineStatusCode::InProcess, QStringLiteral("At the vendor"), QDate(2026, 5, 11)).saved);
    const int sent = lastTransaction();

    std::optional<CCustomerRequest> r = modCR::LoadCustomerRequest(t);
    ASSERT_TRUE(r);
    r->TDate = QDate(2026, 5, 6);
    r->CRType = 2;
    r->Description = QStringLiteral("Fans, one taken back");
    CCRLine seven = r->GetCRLines()[0];
    seven.Problem = QStringLiteral("Noise again");
    r->ClearCRLines();
    // An empty request answers -1, so the value is the index of the last line and not the number
    // of lines.
    EXPECT_EQ(r->LastLineIndex(), -1);
    r->AddCRLine(seven);
    r->AddCRLine(crLine(9, mixer, QStringLiteral("M-9"), QStringLiteral("B1"), QStringLiteral("Hums"), "25.75"));
    const RepairSaveResult s = modCR::SaveCustomerRequest(*r, true);
    ASSERT_TRUE(s.saved) << s.cause.toStdString();

    // The document date changes, the interest date stays; no new transaction.
    EXPECT_EQ(repairTransactions(), (QStringList{QStringLiteral("%1|18|2026-05-06|2026-05-04").arg(t),
                                                 QStringLiteral("%1|19|2026-05-10|2026-05-10").arg(returned),
                                                 QStringLiteral("%1|19|2026-05-11|2026-05-11").arg(sent)}));
    // The request keeps id 1 and transaction t, so whatever refers to either still finds it after
    // the change.
    EXPECT_EQ(requests(), QStringList{QStringLiteral("1|%1|2|%2|Fans, one taken back").arg(t).arg(kapoor)});
    EXPECT_EQ(crLines(), (QStringList{QStringLiteral("7|1|%1|F-7||Noise again|100|0").arg(fan),
                                      QStringLiteral("9|1|%1|M-9|B1|Hums|25.75|0").arg(mixer)}));
    // Line 7 is back in the office; the dropped line 8 keeps its status and history.
    EXPECT_EQ(statuses(), (QStringList{QStringLiteral("7|0||%1").arg(t), QStringLiteral("8|1|At the vendor|%1").arg(sent),
                                       QStringLiteral("9|0||%1").arg(t)}));
    EXPECT_EQ(history(), (QStringList{QStringLiteral("7|0||%1").arg(t), QStringLiteral("8|0||%1").arg(t),
                                      QStringLiteral("7|2|Fixed, call the customer|%1").arg(returned),
                                      QStringLiteral("8|1|At the vendor|%1").arg(sent), QStringLiteral("7|0||%1").arg(t),
                                      QStringLiteral("9|0||%1").arg(t)}));
}

TEST_F(RepairTest, ARequestLoadsWithItsOwnLinesInIdOrder)
{
    // The lines are handed over as 3, 1, 2 so that a load in the order of storing would fail the
    // comparison below.
    const int t = store(request(QDate(2026, 5, 4), 2, kapoor, QStringLiteral("Three"),
                                {crLine(3, mixer, QStringLiteral("C"), QStringLiteral("B3"), QStringLiteral("Third"), "3.3"),
                                 crLine(1, fan, QStringLiteral("A"), QStringLiteral("B1"), QStringLiteral("First"), "1"),
                                 crLine(2, fan, QStringLiteral("B"), QString(), QStringLiteral("Second"), "0.25")}));
    const std::optional<CCustomerRequest> r = modCR::LoadCustomerRequest(t);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ID, 1);
    EXPECT_EQ(r->TransID, t);
    EXPECT_EQ(r->TDate, QDate(2026, 5, 4));
    EXPECT_EQ(r->CRType, 2);
    EXPECT_EQ(r->Ledger_ID, kapoor);
    EXPECT_EQ(r->Description, QStringLiteral("Three"));
    // The index counts from zero, so three lines give 2. An ASSERT stops the test here if a line
    // is missing or too many came back.
    ASSERT_EQ(r->LastLineIndex(), 2);
    QStringList got;
    // The amounts are compared as plain decimal text, so 3.3 and 0.25 must come back exactly and
    // without added zeros.
    for (const CCRLine& l : r->GetCRLines())
        got << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(l.ID)
                   .arg(l.Item_No)
                   .arg(l.SerialNo, l.BillNo, l.Problem, l.ExpectedCharges.toPlainString())
                   .arg(l.ItemComponent);
    EXPECT_EQ(got, (QStringList{QStringLiteral("1|%1|A|B1|First|1|0").arg(fan), QStringLiteral("2|%1|B||Second|0.25|0").arg(fan),
                                QStringLiteral("3|%1|C|B3|Third|3.3|0").arg(mixer)}));
    // A transaction without a request gives none.
    EXPECT_FALSE(modCR::LoadCustomerRequest(transaction(TransTypeCode::CR)));
    EXPECT_FALSE(modCR::LoadCustomerRequest(99999));
}

TEST_F(RepairTest, TextsLongerThanTheirColumnsStopTheWholeSave)
{
    // The change gets the request and its first line by reference, before the line is added, so
    // one table can try the texts of both.
    struct Case {
        const char* what;
        std::function<void(CCustomerRequest&, CCRLine&)> change;
        bool saved;
    };
    // One character over the limit of 250. The bill number has a shorter limit of 50, which the
    // cases try with 51 and 50.
    const QString x251(251, u'x');
    const Case cases[] = {
        {"description of 251", [&](CCustomerRequest& r, CCRLine&) { r.Description = x251; }, false},
        {"serial number of 251", [&](CCustomerRequest&, CCRLine& l) { l.SerialNo = x251; }, false},
        {"bill number of 51", [](CCustomerRequest&, CCRLine& l) { l.BillNo = QString(51, u'7'); }, false},
        {"problem of 251", [&](CCustomerRequest&, CCRLine& l) { l.Problem = x251; }, false},
        {"bill number of 50, the rest 250", [](CCustomerRequest& r, CCRLine& l) {
             l.BillNo = QString(50, u'7');
             l.Problem = l.SerialNo = r.Description = QString(250, u'y');
         }, true},
    };
    // Moves on by two only after a save that worked. Refused saves leave their ids free, so the
    // first four cases all use 1 and 2.
    int nextLine = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCustomerRequest r = request(QDate(2026, 5, 4), 1, kapoor, QString(), {});
        CCRLine first = crLine(nextLine, fan, {}, {}, {}, "0");
        c.change(r, first);
        r.AddCRLine(first);
        // A second line without any fault shows that one text too long holds back the good line as
        // well.
        r.AddCRLine(crLine(nextLine + 1, fan, {}, {}, {}, "0"));
        const QStringList before = everything();
        const RepairSaveResult s = modCR::SaveCustomerRequest(r, false);
        EXPECT_EQ(s.saved, c.saved) << s.cause.toStdString();
        if (!c.saved) {
            EXPECT_TRUE(s.cause.contains(QStringLiteral("longer than"))) << s.cause.toStdString();
            EXPECT_EQ(everything(), before); // not even the transaction
        } else {
            nextLine += 2;
        }
    }
}

TEST_F(RepairTest, DatesNoPickerOffersAreRefusedByEverySave)
{
    storeLines(QDate(2026, 5, 4), {12});
    const QStringList before = everything();
    // 13 September 1752 is the day before the earliest one accepted, and QDate() is no date at
    // all; the invalid one shows as an empty trace text.
    for (const QDate& far : {QDate(1, 1, 1), QDate(1752, 9, 13), QDate()}) {
        SCOPED_TRACE(far.toString(Qt::ISODate).toStdString());
        CCustomerRequest r = request(far, 1, kapoor, QString(), {});
        r.AddCRLine(crLine(20, fan, {}, {}, {}, "0"));
        CServiceRequest sr;
        sr.TDate = far;
        sr.Ledger_ID = vendor;
        sr.AddSRLine({12, 0, {}});
        // The braces run all three saves, left to right, before the first result is looked at. A
        // save that wrongly worked would therefore not stop the others, and the comparison after
        // the loops would still find its rows.
        for (const RepairSaveResult& s : {modCR::SaveCustomerRequest(r, false), setStatus(12, CRLineStatusCode::Returned, {}, far),
                                          modCR::SaveServiceRequest(sr, false)}) {
            EXPECT_FALSE(s.saved);
            EXPECT_EQ(s.cause, kEnterValidDateMessage);
        }
    }
    EXPECT_EQ(everything(), before);
    // The pickers' own ends are dates they offer.
    for (const QDate& end : {QDate(1752, 9, 14), QDate(9999, 12, 31)})
        EXPECT_TRUE(setStatus(12, CRLineStatusCode::Returned, {}, end).saved) << end.toString(Qt::ISODate).toStdString();
}

// ---------------------------------------------------------------- line status

TEST_F(RepairTest, AStatusChangeIsATransactionOfItsOwnWithAHistoryRow)
{
    // The first history row comes from this save, under the request's own transaction, and the
    // status changes add theirs after it.
    const int t = storeLines(QDate(2026, 5, 4), {12});
    ASSERT_TRUE(setStatus(12, CRLineStatusCode::InProcess, QStringLiteral("Sent out")).saved);
    const int first = lastTransaction();
    // The same status again: one more transaction, note and transaction rewritten.
    ASSERT_TRUE(setStatus(12, CRLineStatusCode::InProcess, QStringLiteral("Owner's call: still out"), QDate(2026, 5, 12)).saved);
    const int second = lastTransaction();
    EXPECT_EQ(repairTransactions(), (QStringList{QStringLiteral("%1|18|2026-05-04|2026-05-04").arg(t),
                                                 QStringLiteral("%1|19|2026-05-10|2026-05-10").arg(first),
                                                 QStringLiteral("%1|19|2026-05-12|2026-05-12").arg(second)}));
    // The status table keeps one row per line, the latest; its T_ID points to the second change,
    // and what went before is found only in the history.
    EXPECT_EQ(statuses(), QStringList{QStringLiteral("12|1|Owner's call: still out|%1").arg(second)});
    EXPECT_EQ(history(), (QStringList{QStringLiteral("12|0||%1").arg(t), QStringLiteral("12|1|Sent out|%1").arg(first),
                                      QStringLiteral("12|1|Owner's call: still out|%1").arg(second)}));

    // A line that does not exist and a note too long store nothing, not even a transaction.
    const QStringList before = everything();
    // The line must exist already: a status change does not create a row for an unknown id, and
    // the cause names the id that was asked for.
    RepairSaveResult s = setStatus(99, CRLineStatusCode::Returned, QString());
    EXPECT_FALSE(s.saved);
    EXPECT_EQ(s.cause, QStringLiteral("No request line has the id 99"));
    s = setStatus(12, CRLineStatusCode::Returned, QString(251, u'n'));
    EXPECT_FALSE(s.saved);
    EXPECT_EQ(everything(), before);
}

// ---------------------------------------------------------------- service requests

TEST_F(RepairTest, AServiceRequestSendsItsLinesToTheVendor)
{
    // Three lines are stored but only two are sent, so the third shows that a service request
    // leaves lines it does not name alone.
    const int t = storeLines(QDate(2026, 5, 4), {1, 2, 3});
    CServiceRequest sr;
    sr.TDate = QDate(2026, 5, 6);
    sr.Ledger_ID = vendor;
    sr.Description = QStringLiteral("Two fans to the centre");
    // The text given with the line is not stored: the row in RR_SRLine reads back with an empty
    // description.
    sr.AddSRLine({1, 0, QStringLiteral("ignored")});
    sr.AddSRLine({2, 0, {}});
    RepairSaveResult s = modCR::SaveServiceRequest(sr, false);
    ASSERT_TRUE(s.saved) << s.cause.toStdString();
    // The save fills in ID and TransID of the object passed to it, so it must be called on the
    // variable itself and not on a copy.
    const int t20 = sr.TransID;
    EXPECT_EQ(sr.ID, 1);
    EXPECT_EQ(repairTransactions().last(), QStringLiteral("%1|20|2026-05-06|2026-05-06").arg(t20));
    EXPECT_EQ(serviceRequests(), QStringList{QStringLiteral("1|%1|%2|Two fans to the centre").arg(t20).arg(vendor)});
    EXPECT_EQ(serviceLines(), (QStringList{QStringLiteral("1|%1|").arg(t20), QStringLiteral("2|%1|").arg(t20)}));
    EXPECT_EQ(statuses(), (QStringList{QStringLiteral("1|1||%1").arg(t20), QStringLiteral("2|1||%1").arg(t20),
                                       QStringLiteral("3|0||%1").arg(t)}));
    // The first three history rows belong to the request, so mid(3) leaves those the service
    // request added, one for each line sent.
    EXPECT_EQ(history().mid(3), (QStringList{QStringLiteral("1|1||%1").arg(t20), QStringLiteral("2|1||%1").arg(t20)}));
    ASSERT_EQ(CRLinesInStatus(CRLineStatusCode::InOffice).size(), 1u);

    // Without lines it is stored all the same, and takes the next number.
    CServiceRequest empty;
    empty.TDate = QDate(2026, 5, 7);
    empty.Ledger_ID = vendor;
    ASSERT_TRUE(modCR::SaveServiceRequest(empty, false).saved);
    EXPECT_EQ(empty.ID, 2);
    EXPECT_EQ(serviceLines().size(), 2);

    // A line back in the office is sent again: a second row for it.
    ASSERT_TRUE(setStatus(1, CRLineStatusCode::InOffice, QStringLiteral("Came back")).saved);
    CServiceRequest again;
    again.TDate = QDate(2026, 5, 12);
    again.Ledger_ID = vendor;
    again.AddSRLine({1, 0, {}});
    ASSERT_TRUE(modCR::SaveServiceRequest(again, false).saved);
    // RR_SRLine may hold the same line id several times, once for each time the line went out, so
    // the id alone does not pick out one row there.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RR_SRLine WHERE ID = 1")), 2);

    // A line without a status row, and a "modification", store nothing.
    const QStringList before = everything();
    CServiceRequest stray;
    stray.TDate = QDate(2026, 5, 12);
    stray.Ledger_ID = vendor;
    stray.AddSRLine({3, 0, {}});
    stray.AddSRLine({50, 0, {}});
    s = modCR::SaveServiceRequest(stray, false);
    EXPECT_FALSE(s.saved);
    EXPECT_EQ(s.cause, QStringLiteral("No request line has the id 50"));
    // With true as second argument the save answers saved without writing a row, even for the list
    // just refused. The comparison below covers this call too.
    EXPECT_TRUE(modCR::SaveServiceRequest(stray, true).saved);
    EXPECT_EQ(everything(), before);
}

// ---------------------------------------------------------------- failures

TEST_F(RepairTest, AWriteThatFailsAnywhereLeavesEveryTableAsItWas)
{
    const int t = storeLines(QDate(2026, 5, 4), {1, 2, 3});
    ASSERT_TRUE(setStatus(3, CRLineStatusCode::Returned, QStringLiteral("Done")).saved);

    using Operation = std::function<RepairSaveResult()>;
    // The operations run once for every fault, and those the fault does not touch really store
    // their rows. Each one therefore works out its ids from the tables as they are at that moment.
    const std::vector<std::pair<const char*, Operation>> operations{
        {"new request", [&] {
             const int next = *modCR::GetNextCRLineID();
             CCustomerRequest r = request(QDate(2026, 5, 8), 1, kapoor, QString(),
                                          {crLine(next, fan, {}, {}, {}, "5"), crLine(next + 1, mixer, {}, {}, {}, "6")});
             return modCR::SaveCustomerRequest(r, false);
         }},
        {"change", [&] {
             CCustomerRequest r = *modCR::LoadCustomerRequest(t);
             // A copy of the lines, since the list is cleared next. Keeping the first, dropping
             // the rest and adding one makes the change insert as well as delete.
             const std::vector<CCRLine> lines = r.GetCRLines();
             r.ClearCRLines();
             r.TDate = r.TDate.addDays(1);
             r.AddCRLine(lines.front());
             r.AddCRLine(crLine(*modCR::GetNextCRLineID(), fan, {}, {}, QStringLiteral("Added"), "1"));
             return modCR::SaveCustomerRequest(r, true);
         }},
        {"status", [&] { return setStatus(1, CRLineStatusCode::Returned, QStringLiteral("Back")); }},
        {"service request", [&] {
             CServiceRequest sr;
             sr.TDate = QDate(2026, 5, 9);
             sr.Ledger_ID = vendor;
             // The new request runs first in each round and puts its lines in the office. Under
             // the fault on RR_SRLine it still saves, so there are lines to send and the trigger
             // is reached.
             for (const CRStatusLine& l : CRLinesInStatus(CRLineStatusCode::InOffice))
                 sr.AddSRLine({l.id, 0, {}});
             return modCR::SaveServiceRequest(sr, false);
         }},
    };
    // Not every fault meets every save: a failing INSERT on "Transaction" spares the change, which
    // keeps its old transaction and only updates it.
    const std::pair<const char*, const char*> faults[] = {
        {"INSERT", "Transaction"},      {"UPDATE", "Transaction"},      {"INSERT", "RR_CR"},
        {"UPDATE", "RR_CR"},            {"INSERT", "RR_CRLine"},        {"DELETE", "RR_CRLine"},
        {"INSERT", "RR_CRLine_Status"}, {"UPDATE", "RR_CRLine_Status"}, {"DELETE", "RR_CRLine_Status"},
        {"INSERT", "RR_CRLine_Status_History"}, {"INSERT", "RR_SR"},    {"INSERT", "RR_SRLine"},
    };
    for (const auto& [event, table] : faults) {
        SCOPED_TRACE(std::string(event) + " " + table);
        breakWrites(QLatin1String(event), QLatin1String(table));
        int failed = 0;
        for (const auto& [what, run] : operations) {
            SCOPED_TRACE(what);
            // Taken anew before each operation, because the ones before it may have saved under
            // this same fault.
            const QStringList before = everything();
            const RepairSaveResult s = run();
            // A save that never writes to the broken table in this way is right to succeed; its
            // rows stay for the next operations.
            if (s.saved)
                continue;
            ++failed;
            // The text comes from the trigger's RAISE, so it must travel unchanged from the
            // database to the cause shown to the user.
            EXPECT_TRUE(s.cause.contains(QStringLiteral("disk I/O error"))) << s.cause.toStdString();
            EXPECT_EQ(everything(), before);
            EXPECT_TRUE(db().autocommit()); // no transaction left open
        }
        // Without this a fault that no save ever meets would pass unnoticed, and its table would
        // count as tested when it is not.
        EXPECT_GT(failed, 0); // the fault met some save
        // The trigger has one fixed name, so it has to go before the next fault can be set up.
        mendWrites();
    }
}

// ---------------------------------------------------------------- types

TEST_F(RepairTest, RequestTypesAreAddedByNameOnly)
{
    EXPECT_EQ(modCR::GetCRTypeName(1), QStringLiteral("Repair"));
    EXPECT_EQ(modCR::GetCRTypeName(2), QStringLiteral("Replacement"));
    // An unknown type gives the text "-1" in place of a name, and not an empty one.
    EXPECT_EQ(modCR::GetCRTypeName(99), QStringLiteral("-1"));

    struct Case {
        const char* name;
        bool ok;
        const char* message;
        int id;
    };
    // The cases build on each other. Names are compared without regard to case, and a refused name
    // uses up no id: after "repair" is turned down, the next new type still gets 4. The apostrophe
    // checks that a name is not broken by the quotes of an SQL text.
    const Case cases[] = {
        {"Warranty", true, "CR Type Added", 3},
        {"repair", false, "Duplicate Entry", -1},
        {"Owner's Choice", true, "CR Type Added", 4},
        {"OWNER'S CHOICE", false, "Duplicate Entry", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NameResult r = AddName(CRTypeList(), QString::fromUtf8(c.name));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message));
        EXPECT_EQ(r.key, c.id);
    }
    EXPECT_EQ(modCR::GetCRTypeName(4), QStringLiteral("Owner's Choice"));
    QStringList names;
    for (const NamedId& t : CRTypeChoices())
        names << QStringLiteral("%1 %2").arg(t.id).arg(t.name);
    // The choices come in the order of their names, so the ids run 4, 1, 2, 3.
    EXPECT_EQ(names, (QStringList{QStringLiteral("4 Owner's Choice"), QStringLiteral("1 Repair"),
                                  QStringLiteral("2 Replacement"), QStringLiteral("3 Warranty")}));
}

// ---------------------------------------------------------------- the windows' checks

TEST_F(RepairTest, SaveCRRefusesWhatCannotBeStored)
{
    storeLines(QDate(2026, 5, 1), {5});
    // Status row 40 has no line in RR_CRLine, which is the state a line dropped from a request
    // leaves behind.
    const int taken = transaction(TransTypeCode::CR);
    db().execute(QStringLiteral("INSERT INTO RR_CRLine_Status (ID, Status, Description, T_ID) VALUES (40, 2, '', ?)"), {taken});
    const auto valid = [&] {
        CRForm f;
        f.crIdText = QStringLiteral("2");
        f.ledgerId = kapoor;
        f.typeId = 1;
        f.date = QDate(2026, 5, 4);
        f.description = QStringLiteral("Fan");
        f.rows = {{QStringLiteral("6"), QString::number(fan), QStringLiteral("Table Fan"), QStringLiteral("SN"),
                   QStringLiteral("B1"), QStringLiteral("Noise"), QStringLiteral("150")}};
        return f;
    };
    using R = RepairField;
    struct Case {
        const char* what;
        std::function<void(CRForm&)> change;
        QString message;
        RepairField focus;
    };
    // The case with neither customer nor lines fixes the order of the checks, as the customer is
    // asked for first. Amounts are kept in ten-thousandths in 64 bits, so the largest is
    // 922337203685477.5807 and the 922337203685477.59 tried below is just beyond it.
    const Case cases[] = {
        {"no CR ID", [](CRForm& f) { f.crIdText.clear(); }, kEnterValidCRIDMessage, R::None},
        {"CR ID not a number", [](CRForm& f) { f.crIdText = QStringLiteral("x"); }, kEnterValidCRIDMessage, R::None},
        {"no customer, no lines", [](CRForm& f) { f.ledgerId.reset(); f.rows.clear(); }, kRepairSelectLedgerMessage, R::Name},
        {"no lines", [](CRForm& f) { f.rows.clear(); }, kEnterItemDetailMessage, R::ItemID},
        {"no type", [](CRForm& f) { f.typeId.reset(); }, kSelectCRTypeMessage, R::CRType},
        {"ID No empty", [](CRForm& f) { f.rows[0].idNo.clear(); }, kEnterItemDetailMessage, R::ItemID},
        {"ID No letters", [](CRForm& f) { f.rows[0].idNo = QStringLiteral("6a"); }, kEnterItemDetailMessage, R::ItemID},
        {"ID No 0", [](CRForm& f) { f.rows[0].idNo = QStringLiteral("0"); }, kEnterItemDetailMessage, R::ItemID},
        {"ID No twice", [](CRForm& f) { f.rows.push_back(f.rows[0]); }, kEnterItemDetailMessage, R::ItemID},
        {"ID No of another request's line", [](CRForm& f) { f.rows[0].idNo = QStringLiteral("5"); }, kEnterItemDetailMessage, R::ItemID},
        {"ID No of a dropped line", [](CRForm& f) { f.rows[0].idNo = QStringLiteral("40"); }, kEnterItemDetailMessage, R::ItemID},
        {"Item ID with a fraction", [](CRForm& f) { f.rows[0].itemId = QStringLiteral("1.5"); }, kEnterItemDetailMessage, R::ItemID},
        {"Item ID empty", [](CRForm& f) { f.rows[0].itemId.clear(); }, kEnterItemDetailMessage, R::ItemID},
        // The charges have messages of their own, naming the box and the row.
        {"charges not a number", [](CRForm& f) { f.rows[0].charges = QStringLiteral("abc"); },
         QStringLiteral("The Expected Charges \"abc\" of ID No 6 are not a number."), R::ItemID},
        {"charges beyond an amount", [](CRForm& f) { f.rows[0].charges = QStringLiteral("1e15"); },
         QStringLiteral("The Expected Charges of ID No 6 is beyond the largest amount that can be kept (922337203685477.58)."),
         R::ItemID},
        {"charges a paisa past the range", [](CRForm& f) { f.rows[0].charges = QStringLiteral("922337203685477.59"); },
         ChargesRangeMessage(QStringLiteral("6")), R::ItemID},
        {"charges of a later row", [](CRForm& f) {
             // The second row is a copy of the first with a number of its own, so only its charges
             // are wrong. The message must name 7, without the blanks typed around it, and not the
             // good row 6.
             f.rows.push_back(f.rows[0]);
             f.rows[1].idNo = QStringLiteral(" 7 ");
             f.rows[1].charges = QStringLiteral("1e30");
         },
         ChargesRangeMessage(QStringLiteral("7")), R::ItemID},
    };
    const QStringList before = everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRForm f = valid();
        c.change(f);
        const RepairFormResult r = SaveCRForm(f);
        EXPECT_EQ(r.outcome, RepairFormResult::Outcome::Refused);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
    }
    EXPECT_EQ(everything(), before);

    // Blank charges count 0, blanks around the numbers are read past.
    CRForm f = valid();
    f.rows[0].charges.clear();
    f.rows[0].idNo = QStringLiteral(" 6 ");
    const RepairFormResult r = SaveCRForm(f);
    ASSERT_TRUE(r.saved()) << r.cause.toStdString();
    EXPECT_EQ(r.id, 2);
    EXPECT_EQ(crLines().last(), QStringLiteral("6|2|%1|SN|B1|Noise|0|0").arg(fan));
}

TEST_F(RepairTest, UpdateStatusReadsTheNumberTheIdNoStartsWith)
{
    storeLines(QDate(2026, 5, 4), {12, 14});
    struct Case {
        const char* idNo;
        std::optional<int> status;
        QString message; // "" when saved
        int line;        // the line changed
    };
    const Case cases[] = {
        {"", 2, kEnterItemIDNoMessage, 0},
        {"12", std::nullopt, kSelectStatusMessage, 0},
        {"12abc", 2, {}, 12},
        {"  12.5", 1, {}, 12},   // halves to the even neighbour
        {"13.5", 2, {}, 14},
        {"abc", 2, kRepairErrorMessage, 0},
        {"1e12", 2, kRepairErrorMessage, 0}, // beyond 32 bits: no line
        {"-3000000000", 2, kRepairErrorMessage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idNo);
        // Counted before each case because the updates of earlier cases stay in the table; a saved
        // one must add exactly one and a refused one none.
        const qint64 updates = count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 19)"));
        CRStatusForm f;
        f.idNoText = QString::fromLatin1(c.idNo);
        f.status = c.status;
        f.note = QStringLiteral("note");
        f.date = QDate(2026, 5, 20);
        const RepairFormResult r = SaveCRStatusForm(f);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.saved(), c.message.isEmpty());
        EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 19)")),
                  updates + (r.saved() ? 1 : 0));
        if (r.saved())
            EXPECT_EQ(value(QStringLiteral("SELECT Status FROM RR_CRLine_Status WHERE ID = ?"), {c.line}).toInt(), *c.status);
    }
}

TEST_F(RepairTest, SaveSRChecksItsBoxesBeforeStoring)
{
    storeLines(QDate(2026, 5, 4), {1});
    struct Case {
        const char* what;
        std::function<void(SRForm&)> change;
        QString message;
        RepairField focus;
    };
    // The form says that one row is listed but ticks none, which is enough to pass the checks.
    const auto valid = [&] {
        SRForm f;
        f.srIdText = QStringLiteral("1");
        f.ledgerId = vendor;
        f.date = QDate(2026, 5, 5);
        f.listedRows = 1;
        return f;
    };
    // A description of 251 characters passes the box checks and is refused by the save, so it
    // brings the general message and no box to go to.
    const Case cases[] = {
        {"no SR ID (numbers used up)", [](SRForm& f) { f.srIdText.clear(); }, kEnterValidSRIDMessage, RepairField::None},
        {"no vendor", [](SRForm& f) { f.ledgerId.reset(); }, kRepairSelectLedgerMessage, RepairField::Name},
        {"nothing listed", [](SRForm& f) { f.listedRows = 0; }, kEnterItemDetailMessage, RepairField::Name},
        {"too long a description", [](SRForm& f) { f.description = QString(251, u'd'); }, kRepairErrorMessage, RepairField::None},
    };
    const QStringList before = everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SRForm f = valid();
        c.change(f);
        const RepairFormResult r = SaveSRForm(f);
        EXPECT_FALSE(r.saved());
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
    }
    EXPECT_EQ(everything(), before);
    // Listed but none ticked: stored without lines.
    const RepairFormResult r = SaveSRForm(valid());
    ASSERT_TRUE(r.saved()) << r.cause.toStdString();
    EXPECT_EQ(r.id, 1);
    EXPECT_EQ(serviceRequests().size(), 1);
    EXPECT_TRUE(serviceLines().isEmpty());
}

TEST_F(RepairTest, TheTotalAddsTheChargesThatAreNumbers)
{
    struct Case {
        std::vector<QString> charges;
        const char* shown;
    };
    // Texts that are no number are left out without stopping the sum: 100, abc, blank and 50 give
    // 150. So is 1e40, which is beyond any amount that can be kept. 0.1 and 0.2 must give exactly
    // 0.3, which sums of binary fractions do not promise.
    const Case cases[] = {
        {{}, "Total Expected Charges Rs. 0"},
        {{QStringLiteral("150"), QStringLiteral("99.5")}, "Total Expected Charges Rs. 249.5"},
        {{QStringLiteral("100"), QStringLiteral("abc"), QString(), QStringLiteral("50")}, "Total Expected Charges Rs. 150"},
        {{QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("1e40")}, "Total Expected Charges Rs. 0.3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TotalChargesText(c.charges), QString::fromLatin1(c.shown));
}

// ---------------------------------------------------------------- lists

TEST_F(RepairTest, TheRequestListHoldsEachRequestFollowedByItsLines)
{
    // Request 1 is dated later than request 2, and its lines are handed over as 5 and 2, so
    // neither the order of storing nor the ids alone would give the list expected.
    const int a = store(request(QDate(2026, 5, 10), 1, kapoor, QStringLiteral("Fans"),
                                {crLine(5, fan, QStringLiteral("F-5"), QStringLiteral("B5"), QStringLiteral("Noise"), "150"),
                                 crLine(2, mixer, QStringLiteral("M-2"), QString(), QStringLiteral("Hums"), "99.5")}));
    const int b = store(request(QDate(2026, 5, 4), 2, kapoor, QStringLiteral("Nothing yet"), {}));
    // A request whose customer and item are gone shows "-1" for their names.
    const int c = store(request(QDate(2026, 5, 10), 1, 9999, QStringLiteral("Lost"), {crLine(9, 8888, {}, {}, {}, "0")}));

    const auto listed = [&](const QDate& from, const QDate& to) {
        // The report has to be filled before CRDetailRows() is read, as the reader only pages
        // through the work table. The number it returns must match the rows found there.
        const int n = FillCRDetailReport(from, to);
        QStringList out;
        for (const QVariantList& row : pagedRows(db(), CRDetailRows())) {
            QStringList cells;
            for (int i = 1; i < row.size(); ++i) // without the row key
                cells << NullToText(row[i]);
            out << cells.join(u'|');
        }
        EXPECT_EQ(out.size(), n);
        return out;
    };
    // Date|ID|Name|DescSrNo|Problem|Charges|TID|Kind; by date, then id; lines by id.
    EXPECT_EQ(listed(QDate(2026, 5, 4), QDate(2026, 5, 10)),
              (QStringList{QStringLiteral("04/05/26|2|Kapoor & Sons|Nothing yet|||%1|1").arg(b),
                           QStringLiteral("10/05/26|1|Kapoor & Sons|Fans|||%1|1").arg(a),
                           QStringLiteral("|2|Mixer|M-2|Hums|99.5|%1|2").arg(a),
                           QStringLiteral("|5|Table Fan|F-5|Noise|150|%1|2").arg(a),
                           QStringLiteral("10/05/26|3|-1|Lost|||%1|1").arg(c),
                           QStringLiteral("|9|-1|||0|%1|2").arg(c)}));
    // Both ends of the range count: 10 May alone gives request 1 with two lines and request 3 with
    // one, five rows in all.
    EXPECT_EQ(listed(QDate(2026, 5, 10), QDate(2026, 5, 10)).size(), 5);
    EXPECT_TRUE(listed(QDate(2026, 5, 5), QDate(2026, 5, 9)).isEmpty());
    EXPECT_TRUE(listed(QDate(2026, 5, 10), QDate(2026, 5, 4)).isEmpty()); // start after end
    // The type and the bill number are in the work table though not listed.
    FillCRDetailReport(QDate(2026, 5, 10), QDate(2026, 5, 10));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT NField3, SField4 FROM temp.ReportTemplate WHERE rowid IN (1, 3)")),
              (QStringList{QStringLiteral("1|<null>"), QStringLiteral("<null>|B5")}));
}

TEST_F(RepairTest, TheLinesOfAStatusAreListedByLineId)
{
    store(request(QDate(2026, 5, 4), 1, kapoor, {},
                  {crLine(8, fan, QStringLiteral("F-8"), {}, {}, "0"), crLine(3, 7777, QStringLiteral("X-3"), {}, {}, "0"),
                   crLine(5, mixer, QStringLiteral("M-5"), {}, {}, "0")}));
    ASSERT_TRUE(setStatus(5, CRLineStatusCode::Returned, QStringLiteral("Given back")).saved);
    const auto listed = [](int status) {
        QStringList out;
        for (const CRStatusLine& l : CRLinesInStatus(status))
            out << QStringLiteral("%1|%2|%3|%4").arg(l.id).arg(l.item, l.serialNo, l.note);
        return out;
    };
    EXPECT_EQ(listed(CRLineStatusCode::InOffice), (QStringList{QStringLiteral("3|-1|X-3|"), QStringLiteral("8|Table Fan|F-8|")}));
    EXPECT_EQ(listed(CRLineStatusCode::Returned), QStringList{QStringLiteral("5|Mixer|M-5|Given back")});
    EXPECT_TRUE(listed(CRLineStatusCode::InProcess).isEmpty());
    // The paged query is a second way to the same list and must find the same two lines, the one
    // without an item included.
    EXPECT_EQ(pagedRows(db(), CRLinesInStatusRows(CRLineStatusCode::InOffice)).size(), 2u);
}

} // namespace
} // namespace korvana::testing
