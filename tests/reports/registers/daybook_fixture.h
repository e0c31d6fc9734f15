#pragma once
// Tests of the day book: the registers' company and documents, and on their
// first day one document of every other kind: a receipt, a payment, a
// journal of three lines, a debit and a credit note, a journal without
// lines, a quotation, a production entry (no voucher row) and a purchase
// return without its detail row.
#include "registers_fixture.h"

#include "reports/registers/daybook.h"

namespace korvana::testing {

class DayBookTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        storeBooks();
        store({.tId = 501, .type = 2, .date = kFirst, .vNo = 21, .narration = "Part payment", .amount = "1000",
               .postings = {{1, "1000", "0"}, {kapoor, "0", "1000"}}});
        store({.tId = 502, .type = 3, .date = kFirst, .vNo = 22, .narration = {}, .amount = "800.5",
               .postings = {{1, "0", "800.5"}, {gupta, "800.5", "0"}}});
        store({.tId = 503, .type = 4, .date = kFirst, .vNo = 23, .narration = "Rent", .amount = "1500",
               .postings = {{rent, "1500", "0", "June rent"}, {1, "0", "1000", "paid"}, {kapoor, "0", "500"}}});
        store({.tId = 504, .type = 11, .date = kFirst, .vNo = 24, .narration = "Short", .amount = "50",
               .postings = {{kapoor, "50", "0"}, {2, "0", "50"}}});
        store({.tId = 505, .type = 12, .date = kFirst, .vNo = 25, .narration = "Rate difference", .amount = "20",
               .postings = {{2, "20", "0"}, {kapoor, "0", "20"}}});
        store({.tId = 506, .type = 4, .date = kFirst, .vNo = 26, .narration = "Nothing", .amount = "0"});
        store({.tId = 507, .type = 21, .date = kFirst, .vNo = 27, .narration = "Quotation", .amount = "999"});
        db().execute(QStringLiteral(R"(INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, UserID) VALUES (508, 6, ?, 1))"),
                     {kFirst});
        store({.tId = 509, .type = 10, .date = kFirst, .vNo = 29, .narration = "No detail", .amount = "40", .withDetail = false,
               .lines = {{rice, 1, 0, "40", "40"}}});
    }

    // The rows of ReportTemplate in order, as
    // NField1|NField2|NField3|NField4|NField5|SField2|SField3|SField4|SField6|DField1|DField2:
    // "~" for Null, numbers written plainly, dates as yyyy-MM-dd.
    static QStringList dayBookRows()
    {
        QStringList out;
        auto st = db().prepare(QStringLiteral(
            "SELECT NField1, NField2, NField3, NField4, NField5, SField2, SField3, SField4, SField6, DField1, DField2 "
            "FROM temp.ReportTemplate ORDER BY rowid"));
        st->bindAll({});
        while (st->step()) {
            QStringList cells;
            for (int i = 0; i < 11; ++i) {
                const QVariant v = st->value(i);
                cells << (v.isNull()                       ? QStringLiteral("~")
                          : i < 5                          ? QString::number(v.toDouble(), 'g', 15)
                          : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                           : v.toString());
            }
            out << cells.join(u'|');
        }
        st->reset();
        return out;
    }

    // The rows of one document: its header row and those below it, up to the next header.
    static QStringList blockOf(const QStringList& rows, int tId)
    {
        QStringList out;
        bool in = false;
        for (const QString& r : rows) {
            const bool header = r.section(u'|', 9, 9) != u"~";
            if (header)
                in = r.section(u'|', 0, 0) == QString::number(tId);
            if (in)
                out << r;
        }
        return out;
    }
};

} // namespace korvana::testing
