#pragma once
// A fresh company for the TDS certificates, with certificates stored under
// chosen IDs, the table's rows read back, and a fault that makes the next
// write of the table fail.
#include "support/fixture.h"
#include "tax_returns/form16a.h"

#include "platform/appfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"

#include <QFile>
#include <initializer_list>

namespace korvana::testing {

class Form16ATest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The certificate's layout, as the build copies it into the application folder.
        QFile::copy(builtAppFolder() + QStringLiteral("/Reports/16A.rpt"), AppFolder::reportsDir() + QStringLiteral("/16A.rpt"));
    }
    static Connection& db() { return DataEnv().Connection1(); }

    // A certificate whose boxes all say which certificate and box they are.
    static Form16AValues sample(const QString& tag)
    {
        Form16AValues v;
        v.cNo = tag;
        v.name = tag + QStringLiteral(" Deductor\nMall Road, Ludhiana");
        v.circle = QStringLiteral("TDS Circle ") + tag;
        v.nameCr = tag + QStringLiteral(" Payee's firm\nCivil Lines");
        v.taxAc = QStringLiteral("LDH-") + tag;
        v.gir = QStringLiteral("AAACG1234K");
        v.nop = QStringLiteral("Contract");
        v.panPayee = QStringLiteral("AAAPP5678Q");
        v.acYear = QStringLiteral("2026-27");
        v.datePayment = QStringLiteral("12/06/26");
        v.amountPaid = QStringLiteral("100000");
        v.amountTax = QStringLiteral("2000");
        v.dateChallan = QStringLiteral("07/07/26");
        v.bankName = QStringLiteral("0510032");
        v.cDate = QStringLiteral("31/07/26");
        v.place = QStringLiteral("Ludhiana");
        v.surcharge = QStringLiteral("0");
        v.educationCess = QStringLiteral("60");
        v.totalTax = QStringLiteral("2060");
        v.dd = QStringLiteral("445566");
        v.challanNo = QStringLiteral("CH-") + tag;
        return v;
    }

    // Stores certificates under exactly these IDs ("C<id>" as their number).
    static void storeWithIds(std::initializer_list<int> ids)
    {
        for (int id : ids) {
            const Form16AResult r = SaveForm16A(db(), std::nullopt, sample(QStringLiteral("C%1").arg(id)));
            ASSERT_TRUE(r.ok) << r.message.toStdString();
            db().execute(QStringLiteral(R"(UPDATE "16A" SET ID = ? WHERE ID = ?)"), {id, r.id});
        }
    }

    static QStringList ids() { return rowsOf(db(), QStringLiteral(R"(SELECT ID, CNo FROM "16A" ORDER BY ID)")); }

    // The next insert, update or delete of the table fails with "disk full".
    static void failWrites()
    {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            db().execute(QStringLiteral(R"(CREATE TEMP TRIGGER "fail16A%1" BEFORE %1 ON main."16A"
                                         BEGIN SELECT RAISE(ABORT, 'disk full'); END)")
                             .arg(QLatin1String(op)));
    }
    static void healWrites()
    {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            db().execute(QStringLiteral(R"(DROP TRIGGER IF EXISTS temp."fail16A%1")").arg(QLatin1String(op)));
    }
};

} // namespace korvana::testing
