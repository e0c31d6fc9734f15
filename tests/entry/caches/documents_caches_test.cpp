// The copies of looked-up rows after the saves of the documents beside the
// books (quotations, the repair desk) and of the manual-interest book: the
// next read through the named command gives the stored rows; each kept save
// is told to the windows once, a rolled-back one leaves the copies as they
// were and tells nothing.
#include "caches_fixture.h"
#include "documents/quotation_fixture.h"
#include "documents/repair_fixture.h"

#include "interest/manualinterest.h"
#include "masters/accounts/namelists.h"

#include <QSignalSpy>
#include <functional>
#include <map>

namespace korvana::testing {
namespace {

// Checks that the rows kept for the named commands follow what was committed. The first test hands
// expectEachChangeSeen a list of steps, each a label, a command name and a change; later steps use
// ids that earlier ones left in local variables, so the list must run in order. The other two
// listen to TableChanges::committed: one signal for a kept quotation, none when a save fails
// halfway. Quotations come from widgets() and quoted(), repair requests from fanRequest(), and the
// fan they refer to is created in SetUp.
class DocumentCaches : public QuotationTest, public RepairRows {
protected:
    void SetUp() override
    {
        QuotationTest::SetUp();
        fan = item(QStringLiteral("Table Fan"), QStringLiteral("Pcs"));
        // Comes last, so that no recordset opened during the setup is carried into a test.
        DataEnv().closeAllRecordsets();
    }
    void widgets(QuotationEditor& e, const char* quantity, const char* amount)
    {
        // The amount is passed in, not worked out here, so callers must keep it at quantity times
        // 10.00: "3 Nos" goes with "30.00".
        setRows(e, {QLine("Widget", quantity, "10.00", amount), QTax(ItemTaxLine, "VAT 5%", "Add", "Percent", "5", "0")});
    }
    // Saves a quotation of widgets with VAT; its transaction.
    int quoted(const char* number, const char* quantity, const char* amount, int replaced = -1)
    {
        QuotationEditor e;
        widgets(e, quantity, amount);
        // With replaced left at -1 the quotation is a new one; otherwise it takes the place of
        // that transaction. A caller replacing the same quotation again must pass the id returned
        // by the latest save.
        return save(header(number), e, replaced);
    }
    CCustomerRequest fanRequest(int lineId, const char* problem) const
    {
        return request(QDate(2026, 5, 4), 1, party, QStringLiteral("Fans"),
                       {crLine(lineId, fan, QStringLiteral("SN-%1").arg(lineId), {}, q(problem), "40")});
    }

    int fan = 0;
};

TEST_F(DocumentCaches, TheNextReadThroughTheNamedCommandSeesEachSave)
{
    Connection& c = DataEnv().Connection1();
    // The steps capture these by reference: a saving step fills them and a later step reads them,
    // so they must outlive the whole call below.
    int quotation = 0, requestTid = 0, requestId = 0, account = 0, entry = 0;
    const NameList& crTypes = CRTypeList();
    expectEachChangeSeen({
        {"a quotation saved", "tblSaleDetail",
         [&] { quotation = quoted("7", "3 Nos", "30.00"); }},
        {"a quotation saved: its voucher row", "tblVoucher",
         [&] { quoted("8", "4 Nos", "40.00"); }},
        {"a quotation saved: its stock lines", "tblConsumption",
         [&] { quoted("9", "5 Nos", "50.00"); }},
        {"a quotation saved: its tax rows", "tblTax",
         [&] { quoted("10", "6 Nos", "60.00"); }},
        {"a quotation replaced", "tblVoucher",
         [&] { quotation = quoted("7", "12 Nos", "120.00", quotation); }},
        {"a quotation replaced: its ledger lines", "tblLedger_Detail",
         [&] { quotation = quoted("7", "15 Nos", "150.00", quotation); }},
        {"a request type added", "tblCRMaster",
         [&] { ASSERT_TRUE(AddName(crTypes, QStringLiteral("Warranty")).ok); }},
        {"a repair request saved", "tblTransaction",
         [&] {
             CCustomerRequest r = fanRequest(1, "Noise");
             // An ASSERT inside a step leaves only that lambda, not the test; after a failure here
             // the ids below stay 0.
             ASSERT_TRUE(modCR::SaveCustomerRequest(r, false).saved);
             // Both ids are read back from r after the save, because the modification in the next
             // step has to name the stored request by both.
             requestTid = r.TransID;
             requestId = r.ID;
         }},
        {"a repair request modified", "tblTransaction",
         [&] {
             // The request is built afresh with the same line id 1, then given the stored ids;
             // only the problem text and the date differ.
             CCustomerRequest r = fanRequest(1, "Noise and smoke");
             r.TDate = QDate(2026, 5, 6);
             r.ID = requestId;
             r.TransID = requestTid;
             ASSERT_TRUE(modCR::SaveCustomerRequest(r, true).saved);
         }},
        {"a repair line's status changed", "tblTransaction",
         [&] {
             CCRLineStatus s;
             // This is the line id given to fanRequest above, so the step needs the repair request
             // to be stored already.
             s.ID = 1;
             s.CRStatus = CRLineStatusCode::InProcess;
             s.Description = QStringLiteral("Sent for rewinding");
             s.TDate = QDate(2026, 5, 8);
             ASSERT_TRUE(modCR::UpdateCRLineStatus(s).saved);
         }},
        {"a service request saved", "tblTransaction",
         [&] {
             CServiceRequest r;
             r.TDate = QDate(2026, 5, 9);
             r.Ledger_ID = party;
             r.Description = QStringLiteral("To the service centre");
             r.AddSRLine({1, 0, {}});
             ASSERT_TRUE(modCR::SaveServiceRequest(r, false).saved);
         }},
        {"a manual-interest account added", "tblMLedger",
         [&] {
             // The -1 asks for a new account; the rename, the entries and the deletion below all
             // use the id returned here.
             const ManualAccountSave s = SaveManualAccount(c, -1, QStringLiteral("Gupta's deposit"));
             ASSERT_EQ(s.outcome, ManualAccountSave::Outcome::Saved) << s.message.toStdString();
             account = s.id;
         }},
        {"a manual-interest account renamed", "tblMLedger",
         [&] { ASSERT_EQ(SaveManualAccount(c, account, QStringLiteral("Gupta deposit")).outcome, ManualAccountSave::Outcome::Saved); }},
        {"a manual-interest entry added", "tblMInterest",
         [&] {
             const ManualEntrySave s = SaveManualEntry(c, account, -1, {QStringLiteral("01/05/26"), QStringLiteral("Lent"),
                                                                        QStringLiteral("5000.25"), {}});
             ASSERT_EQ(s.outcome, ManualEntrySave::Outcome::Saved) << s.message.toStdString();
             entry = s.entry.tid;
         }},
        {"a manual-interest entry changed", "tblMInterest",
         [&] {
             // The entry's own id takes the place of -1. The deletion further down still uses this
             // id, so it relies on a change keeping it.
             const ManualEntrySave s = SaveManualEntry(c, account, entry, {QStringLiteral("02/05/26"), QStringLiteral("Lent"),
                                                                           QStringLiteral("5100"), {}});
             ASSERT_EQ(s.outcome, ManualEntrySave::Outcome::Saved) << s.message.toStdString();
         }},
        {"a second manual-interest entry added", "tblMInterest",
         [&] {
             // This entry is there for the last step: the first entry is deleted in between, and
             // without a second one the deletion of the account would have no row to remove from
             // tblMInterest.
             const ManualEntrySave s = SaveManualEntry(c, account, -1, {QStringLiteral("03/05/26"), {}, {}, QStringLiteral("75")});
             ASSERT_EQ(s.outcome, ManualEntrySave::Outcome::Saved) << s.message.toStdString();
         }},
        {"a manual-interest entry deleted", "tblMInterest", [&] { ASSERT_TRUE(DeleteManualEntry(c, entry)); }},
        {"a manual-interest account deleted: its entries go with it", "tblMInterest",
         [&] { ASSERT_TRUE(DeleteManualAccount(c, account)); }},
    });
}

TEST_F(DocumentCaches, AQuotationSaveIsToldOnceNamingEveryTableItWrote)
{
    // The spy must exist before the save, since it records only signals sent after it is
    // connected.
    QSignalSpy told(&DataEnv().changes(), &TableChanges::committed);
    QuotationEditor e;
    widgets(e, "3 Nos", "30.00");
    save(header("7"), e);
    // An ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(told.count(), 1);
    const QStringList tables = told.first().at(0).toStringList();
    for (const char* t : {"transaction", "voucher", "consumption", "tax", "ledger_detail", "saledetail"})
        EXPECT_TRUE(tables.contains(QLatin1String(t))) << t << " in " << tables.join(u' ').toStdString();
    // A table that a quotation does not write: a signal that simply named every table would pass
    // the loop above but fail here.
    EXPECT_FALSE(tables.contains(QStringLiteral("mledger")));
}

TEST_F(DocumentCaches, RolledBackSavesLeaveTheCachesAsTheyWereAndTellNoWindow)
{
    QuotationEditor kept;
    widgets(kept, "3 Nos", "30.00");
    // Stored so that the copies have rows to lose and there is a quotation to try to replace
    // below.
    const int quotation = save(header("7"), kept);
    CCustomerRequest r = fanRequest(1, "Noise");
    ASSERT_TRUE(modCR::SaveCustomerRequest(r, false).saved);
    const QStringList commands{QStringLiteral("tblTransaction"), QStringLiteral("tblVoucher"), QStringLiteral("tblConsumption"),
                               QStringLiteral("tblLedger_Detail"), QStringLiteral("tblSaleDetail"), QStringLiteral("tblMLedger")};
    std::map<QString, QStringList> before;
    for (const QString& c : commands)
        before[c] = cached(c);
    // Connected only after the two kept saves, so the count of 0 at the end speaks of the failed
    // ones alone.
    QSignalSpy told(&DataEnv().changes(), &TableChanges::committed);

    // The detail row is the last a quotation writes: everything before it goes back.
    breakWrites(QStringLiteral("INSERT"), QStringLiteral("SaleDetail"));
    QuotationEditor next;
    widgets(next, "4 Nos", "40.00");
    // Both ways of saving are tried against the same broken insert: a new number 8, and number 7
    // in place of the stored one.
    EXPECT_FALSE(SaveQuotation(header("8"), next).saved());
    EXPECT_FALSE(SaveQuotation(header("7"), next, quotation).saved()) << "the stored one stays";
    mendWrites();
    // A request whose history cannot be written keeps nothing of its transaction.
    breakWrites(QStringLiteral("INSERT"), QStringLiteral("RR_CRLine_Status_History"));
    CCustomerRequest second = fanRequest(2, "Hums");
    EXPECT_FALSE(modCR::SaveCustomerRequest(second, false).saved);
    mendWrites();

    // Each break is mended before the next is set, so every save here fails at its own table and
    // not at one left broken earlier.
    breakWrites(QStringLiteral("INSERT"), QStringLiteral("mLedger"));
    EXPECT_EQ(SaveManualAccount(DataEnv().Connection1(), -1, QStringLiteral("Gupta")).outcome, ManualAccountSave::Outcome::Failed);
    mendWrites();

    EXPECT_EQ(told.count(), 0);
    for (const QString& c : commands) {
        EXPECT_EQ(cached(c), before[c]) << c.toStdString();
        // Needed beside the line above: if the database had kept rows of a failed save, copies
        // left untouched would still equal the earlier ones, and only the comparison with the
        // stored rows would show it.
        EXPECT_EQ(cached(c), stored(c)) << c.toStdString();
    }
}

} // namespace
} // namespace korvana::testing
