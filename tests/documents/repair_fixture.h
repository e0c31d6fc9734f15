#pragma once
// Tests of the repair desk: the stored rows of its tables read back as text
// (dates as stored, money in rupees with every decimal it holds), requests
// built in a line, and a trigger that makes one write fail as a full disk
// or a broken file would.
#include "documents/repairrecords.h"
#include "platform/db/dataenvironment.h"
#include "support/fixture.h"

#include <QDate>
#include <QStringList>

namespace korvana::testing {

struct RepairRows {
    static Connection& repairDb() { return DataEnv().Connection1(); }
    // Trans_Type|Date1|IDate of every transaction of the repair types, by T_ID.
    static QStringList repairTransactions()
    {
        return rowsOf(repairDb(), QStringLiteral(R"(SELECT T_ID, Trans_Type, Date1, IDate FROM "Transaction"
                                                    WHERE Trans_Type IN (18, 19, 20) ORDER BY T_ID)"));
    }
    // ID|T_ID|CRType|Ledger_ID|Description
    static QStringList requests()
    {
        return rowsOf(repairDb(), QStringLiteral("SELECT ID, T_ID, CRType, Ledger_ID, Description FROM RR_CR ORDER BY ID"));
    }
    // ID|CR_ID|Item_No|SerialNo|BillNo|Problem|ExpectedCharges (rupees)|ItemComponent
    static QStringList crLines()
    {
        return rowsOf(repairDb(), QStringLiteral(R"(SELECT ID, CR_ID, Item_No, SerialNo, BillNo, Problem,
                                                           ExpectedCharges / 10000.0, ItemComponent FROM RR_CRLine ORDER BY ID)"));
    }
    // ID|Status|Description|T_ID
    static QStringList statuses()
    {
        return rowsOf(repairDb(), QStringLiteral("SELECT ID, Status, Description, T_ID FROM RR_CRLine_Status ORDER BY ID"));
    }
    // ID|Status|Description|T_ID, in the order appended.
    static QStringList history()
    {
        return rowsOf(repairDb(),
                      QStringLiteral("SELECT ID, Status, Description, T_ID FROM RR_CRLine_Status_History ORDER BY rowid"));
    }
    static QStringList serviceRequests()
    {
        return rowsOf(repairDb(), QStringLiteral("SELECT ID, T_ID, Ledger_ID, Description FROM RR_SR ORDER BY ID"));
    }
    static QStringList serviceLines()
    {
        return rowsOf(repairDb(), QStringLiteral("SELECT ID, T_ID, Description FROM RR_SRLine ORDER BY rowid"));
    }
    // Every row of every table a repair save writes.
    static QStringList everything()
    {
        QStringList out;
        out << rowsOf(repairDb(), QStringLiteral(R"(SELECT * FROM "Transaction" ORDER BY T_ID)")) << requests() << crLines()
            << statuses() << history() << serviceRequests() << serviceLines();
        return out;
    }

    static CCRLine crLine(int id, int item, const QString& serial, const QString& bill, const QString& problem,
                          const char* charges)
    {
        CCRLine l;
        l.ID = id;
        l.Item_No = item;
        l.SerialNo = serial;
        l.BillNo = bill;
        l.Problem = problem;
        l.ExpectedCharges = *Currency::parse(QString::fromLatin1(charges));
        return l;
    }
    static CCustomerRequest request(const QDate& date, int type, int ledger, const QString& description,
                                    const std::vector<CCRLine>& lines)
    {
        CCustomerRequest r;
        r.TDate = date;
        r.CRType = type;
        r.Ledger_ID = ledger;
        r.Description = description;
        for (const CCRLine& l : lines)
            r.AddCRLine(l);
        return r;
    }
    // Stores a new request; its transaction id.
    static int store(CCustomerRequest r)
    {
        const RepairSaveResult s = modCR::SaveCustomerRequest(r, false);
        EXPECT_TRUE(s.saved) << s.cause.toStdString();
        return r.TransID;
    }
    // Makes every `event` (INSERT, UPDATE or DELETE) on `table` fail.
    static void breakWrites(const QString& event, const QString& table)
    {
        repairDb().execute(QStringLiteral(R"(CREATE TRIGGER broken BEFORE %1 ON "%2" BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END)")
                               .arg(event, table));
    }
    static void mendWrites() { repairDb().execute(QStringLiteral("DROP TRIGGER IF EXISTS broken")); }
};

} // namespace korvana::testing
