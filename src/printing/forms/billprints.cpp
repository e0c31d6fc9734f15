/*
 * Prints the bills: sale, pharmacy sale, release memo, purchase and the two returns. Each print
 * chooses a layout file and does its work inside RunPrint's callback, where a ReportError stops
 * it; Finish then shows a failure and passes the result on. The usual path is ReadBill,
 * OpenPrintReport, BindBill, the named formulas and hidden objects, and last ShowReport. The
 * release memo binds its own tables, and the pharmacy bill first rearranges its lines into a work
 * table. Record sets are used by pointer or reference, so they must stay filled until the report
 * is done with them.
 */
#include "billprints.h"

#include "billprintsupport.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "platform/db/dataenvironment.h"
#include "posting/account.h"
#include "posting/inventory.h"

#include <optional>
#include <vector>

namespace korvana {

using namespace billprint;

namespace {

QString noDocument(std::int32_t tId) { return QStringLiteral("there is no document with transaction %1").arg(tId); }

QString noDetailRow(const QString& table) { return QStringLiteral("the document has no %1 row").arg(table); }

// Hides a numbered object of a numbered section: a layout without it cannot
// carry the bill as the settings ask, so that stops the print.
void HideObject(Report& report, int section, int object) { report.Sections(section).ReportObjects(object).suppress = true; }

// The company's registration number for the sale bill's heading: the VAT
// number as TIN, else the CST number, else the TOT number; none when all are blank.
std::optional<QString> CompanyRegistration()
{
    const AppState& a = App();
    // Trimming only decides whether a number counts as blank; the number itself is printed as it
    // is stored.
    if (!a.CompanyVAT.trimmed().isEmpty())
        return QStringLiteral("TIN: ") + a.CompanyVAT;
    if (!a.CompanySTN.trimmed().isEmpty())
        return QStringLiteral("CST: ") + a.CompanySTN;
    if (!a.CompanyTOT.trimmed().isEmpty())
        return QStringLiteral("TOT: ") + a.CompanyTOT;
    return std::nullopt;
}

// The result must stay between 1 and 3, because PrintSaleBill takes each copy's caption from an
// array of three. A new case with more copies needs more captions there.
int SaleBillCopies(bool allCopies)
{
    if (!allCopies)
        return 1;
    switch (App().BillPrintType) {
    case 1: return 2;
    case 2: return 3;
    default: return 1;
    }
}

// The bill's record sets, read once per print.
struct BillData {
    // These pointers are borrowed from what Rerun and LedgerTable return; BillData frees none of
    // them.
    Recordset* voucher = nullptr;
    Recordset* detail = nullptr;
    Recordset* lines = nullptr;
    Recordset* taxes = nullptr;
    Recordset* ledgers = nullptr;
    Recordset* otherTaxes = nullptr;
    Recordset* summary = nullptr; // null: no summary by item group
    Currency amount;              // the bill's total (voucher amount)
};

// Runs the bill's commands for one transaction. The voucher and detail rows go through RequireRow,
// each with its own message, because amount, party and bill type are read from them. Lines and
// taxes are taken as they come, even with no rows. An empty summaryCommand leaves summary null,
// which BindBill understands as a layout without that subreport.
BillData ReadBill(std::int32_t tId, const QString& detailCommand, const QString& detailTable,
                  const QString& linesCommand, bool labelLines, const QString& summaryCommand)
{
    EnsureCommands();
    BillData d;
    d.voucher = &RequireRow(Rerun(QStringLiteral("GetVoucherDetail"), {tId}), noDocument(tId));
    d.amount = NullToCurrency(d.voucher->value(u"Amount"));
    d.lines = &Rerun(linesCommand, {tId});
    // The labels go into the rows in memory, so they are written after the command has filled them
    // and before a report is bound to them.
    if (labelLines)
        LabelStockLines(*d.lines);
    d.taxes = &Rerun(QStringLiteral("GetTaxDetail"), {tId});
    d.otherTaxes = &Rerun(QStringLiteral("GetOtherTaxDetail"), {tId});
    d.detail = &RequireRow(Rerun(detailCommand, {tId}), noDetailRow(detailTable));
    // The id is passed twice because the summary's SQL has two placeholders, one in the half that
    // sums line amounts and one in the half that sums taxes.
    if (!summaryCommand.isEmpty())
        d.summary = &Rerun(summaryCommand, {tId, tId});
    d.ledgers = &LedgerTable();
    return d;
}

// Tables 1 to 5 and the subreports: the voucher row, the detail row, the
// lines, the item taxes and the ledgers; other taxes, summary, tax summary.
void BindBill(Report& r, const BillData& d)
{
    r.SetDataSource(1, *d.voucher);
    r.SetDataSource(2, *d.detail);
    r.SetDataSource(3, *d.lines);
    r.SetDataSource(4, *d.taxes);
    r.SetDataSource(5, *d.ledgers);
    BindSubreport(r, QStringLiteral("Subreport1"), *d.otherTaxes);
    // The subreport is bound even when the setting hides it. Without a summary Subreport2 is not
    // touched at all, so a layout for such a bill need not have one.
    if (d.summary) {
        BindSubreport(r, QStringLiteral("Subreport2"), *d.summary);
        if (App().ShowSaleSummaryInBill == 0)
            r.object(QStringLiteral("Subreport2")).suppress = true;
    }
    BindTaxSummary(r, *d.taxes);
}

// Portrait, and A4 unless the layout is made for roll paper of its own.
void SetBillPaper(Report& r, bool a4)
{
    SetPortrait(r);
    if (a4 && !r.hasCustomPaper())
        SetPaperA4(r);
}

// The surcharge section prints whenever surcharges are in use or the bill
// carries one, so that the printed figures add up to the bill amount.
void HideUnusedSurcharge(Report& r, Currency surcharge)
{
    // With surcharges switched off, a bill that carries 12.50 still shows the section, while one
    // with zero hides it. A layout that has no such section is left as it is.
    if (App().UseSurcharge == 0 && surcharge.isZero())
        if (ReportSection* s = r.findSection(QStringLiteral("SurchargeSection")))
            s->suppress = true;
}

PrintResult Finish(const PrintResult& result)
{
    ShowPrintFailure(result);
    return result;
}

} // namespace

// ------------------------------------------------------------------ sale bill

PrintResult PrintSaleBill(std::int32_t tId, bool preview, bool allCopies)
{
    const QString file = ReportVariant(QStringLiteral("Sale.rpt"), true, true);
    return Finish(RunPrint(file, [&] {
        const AppState& a = App();
        const BillData d = ReadBill(tId, QStringLiteral("GetSaleDetail"), QStringLiteral("SaleDetail"),
                                    QStringLiteral("GetConsumptionDetail"), true, QStringLiteral("GetSaleItemGroupAmount"));
        const std::int32_t buyer = d.detail->value(u"DrID").toInt();
        const bool retail = d.detail->value(u"BillType").toInt() == 0;
        const Currency surcharge = NullToCurrency(d.detail->value(u"SURCHARGE"));

        // The buyer's area, when the ledger table holds the buyer.
        std::optional<QString> area;
        // Moving to the first row makes the search independent of where earlier use left the
        // table. A buyer who is not found only leaves the area unset here; the bill still prints.
        d.ledgers->MoveFirst();
        if (d.ledgers->Find(u"Ledger_ID", buyer))
            area = modAccount::GetAreaName(d.ledgers->value(u"Area").toInt());

        // The balance is read once for all copies.
        BalanceLines balance;
        // Ledger 1 gets no balance lines, whatever the setting says, and the balance is read only
        // when it will be shown.
        balance.show = buyer != 1 && a.ShowOldBalanceSale != 0;
        if (balance.show)
            balance.net = ReadBalance(buyer);

        const std::optional<QString> registration = CompanyRegistration();
        static const char* const captions[] = {"Original Copy", "Second Copy", "Consignee Copy"};
        const int copies = SaleBillCopies(allCopies);
        // Each copy is a report of its own, opened, bound, filled and shown in turn over the same
        // record sets. Only the InvoiceCopyType caption differs: with BillPrintType 2 and
        // allCopies set, the three are Original, Second and Consignee.
        for (int copy = 1; copy <= copies; ++copy) {
            Report& r = OpenPrintReport(file);
            BindBill(r, d);
            SetCompanyHeading(r);
            SetNamedFormula(r, QStringLiteral("InvoiceCopyType"), QString::fromLatin1(captions[copy - 1]));
            // The formula named CST carries whichever number was chosen, with its label in front,
            // so it may well hold a TIN. When there is none, the formula keeps what the layout
            // gives it.
            if (registration)
                SetNamedFormula(r, QStringLiteral("CST"), *registration);
            if (area)
                SetNamedFormula(r, QStringLiteral("Area"), *area);
            // Section and object are both looked up first, so a layout without them prints without
            // the bill text instead of failing.
            if (ReportSection* s = r.findSection(QStringLiteral("SignatorySection")))
                if (ReportObject* o = s->findObject(QStringLiteral("BillText")))
                    o->SetText(a.BillText);
            const bool named = a.ShowBillTypeInSalebill == 1;
            SetNamedFormula(r, QStringLiteral("VoucherType"),
                            !named ? QStringLiteral("INVOICE")
                                   : (retail ? QStringLiteral("RETAIL INVOICE") : QStringLiteral("VAT INVOICE")));
            // Objects are hidden by position, not by name: the layouts chosen above must keep
            // these two as the first and second objects of section 12. Moving them in a layout
            // means changing the numbers here.
            if (retail) {
                HideObject(r, 12, 1);
                HideObject(r, 12, 2);
            }
            // The date is not hidden from here; the formula hands the layout a "0" to act on.
            if (a.ShowDateInSaleInvoice == 0)
                SetNamedFormula(r, QStringLiteral("ShowDate"), QStringLiteral("0"));
            SetBalanceFields(r, d.amount, balance);
            if (a.ShowBillNoInReport == 0) {
                HideObject(r, 9, 1);
                HideObject(r, 9, 2);
            }
            HideUnusedSurcharge(r, surcharge);
            SetReportMargins(r);
            SetBillPaper(r, true);
            ShowReport(r, preview);
        }
    }));
}

// --------------------------------------------------------- pharmacy sale bill

PrintResult PrintMedicalSaleBill(std::int32_t tId, bool preview)
{
    const QString file = App().MedicalBillNotFullPage == 1 ? QStringLiteral("SaleMedicalNotFullPage.rpt")
                                                           : QStringLiteral("SaleMedical.rpt");
    // This layout reads one flat table, so the lines are first rearranged into ReportTemplate.
    // Each stock line becomes one row with its amount in just one of NField6 to NField9, chosen by
    // its tax, while the tax amounts gather in three totals. Voucher, buyer and totals then reach
    // the layout as named formulas.
    return Finish(RunPrint(file, [&] {
        EnsureCommands();
        const AppState& a = App();
        Connection& db = DataEnv().Connection1();
        Recordset& voucher = RequireRow(Rerun(QStringLiteral("GetVoucherDetail"), {tId}), noDocument(tId));
        const Currency amount = NullToCurrency(voucher.value(u"Amount"));
        Recordset& lines = Rerun(QStringLiteral("GetConsumptionDetail"), {tId});

        // The payable tax types give the tax columns: the first two each a
        // column of their own, every other tax the column "Other".
        struct TaxType {
            std::int32_t id;
            QString name;
        };
        std::vector<TaxType> payable;
        {
            Recordset types;
            // The order by ID decides the columns: the lowest payable ID becomes the first tax
            // column and the next one the second. A new payable type with a lower ID therefore
            // shifts them.
            types.openQuery(db, QStringLiteral("SELECT ID, Name FROM TAXTYPE WHERE TaxPayable = 1 ORDER BY ID"));
            for (types.MoveFirst(); !types.isEOF(); types.MoveNext())
                payable.push_back({types.value(u"ID").toInt(), NullToText(types.value(u"Name"))});
        }
        // The first tax row of each line chooses its column. A line's further
        // taxes (a cess on top of VAT) count with the other taxes, so that the
        // printed figures add up to the bill amount.
        struct LineTax {
            std::int32_t id;
            Currency amount;
            Currency rate;
        };
        QHash<std::int32_t, LineTax> firstTax;
        Currency furtherTaxes;
        {
            Recordset taxRows;
            taxRows.openQuery(db, QStringLiteral("SELECT SN, ID, Amount, \"Value\" FROM Tax WHERE T_ID = ? ORDER BY SN, rowid"),
                              {tId});
            for (taxRows.MoveFirst(); !taxRows.isEOF(); taxRows.MoveNext()) {
                const std::int32_t sn = taxRows.value(u"SN").toInt();
                if (!firstTax.contains(sn))
                    firstTax.insert(sn, {taxRows.value(u"ID").toInt(), NullToCurrency(taxRows.value(u"Amount")),
                                         NullToCurrency(taxRows.value(u"Value"))});
                else
                    furtherTaxes += NullToCurrency(taxRows.value(u"Amount"));
            }
        }

        // The work table, emptied, then one row per stock line.
        Recordset& work = DataEnv().rs(QStringLiteral("ReportTemplate"));
        // The work table is closed before table() prepares it, and the rows below are added
        // through the reference taken before. Keep this order, or rows of an earlier bill could
        // mix with this one.
        work.Close();
        DataEnv().table(QStringLiteral("ReportTemplate"));
        Recordset& items = DataEnv().rs(QStringLiteral("tblItem"));
        Currency taxFirst, taxSecond, taxOther;
        std::int16_t lineNo = 0;
        for (lines.MoveFirst(); !lines.isEOF(); lines.MoveNext()) {
            const std::int32_t itemNo = lines.value(u"Item_No").toInt();
            const QString itemName = modInventory::GetItemName(itemNo); // leaves rstblItem on the item
            // A result of "-1" means that the item was not found. Going on would take description,
            // packing and MRP from a row of tblItem that does not belong to this line.
            if (itemName == QLatin1String("-1"))
                throw ReportError(QStringLiteral("item %1 of the bill is not in the item list").arg(itemNo));
            const QString batch = modInventory::GetBatchName(lines.value(u"Batch").toInt());
            const Currency lineAmount = NullToCurrency(lines.value(u"Amount"));
            // Counts the printed lines from 1 without gaps; it is not the SN, which serves below
            // to find the line's tax.
            ++lineNo;
            work.AddNew();
            work.setValue(u"NField1", lineNo);
            work.setValue(u"SField1", NullToText(items.value(u"Description")));
            work.setValue(u"SField2", itemName);
            work.setValue(u"SField3", NullToText(items.value(u"Packing")));
            work.setValue(u"SField4", batch);
            work.setValue(u"NField2", lines.value(u"Quantity").toDouble());
            work.setValue(u"NField3", lines.value(u"Free").toDouble());
            work.setValue(u"NField4", NullToCurrency(items.value(u"MRP")).toDouble());
            work.setValue(u"NField5", NullToCurrency(lines.value(u"Rate")).toDouble());
            // Suppose the payable IDs are 2, 5 and 7. A line taxed with 2 puts its amount in
            // NField7, one with 5 in NField8, one with 7 in NField9, and a line without tax in
            // NField6. The size checks come before the indexing, so with no payable types a taxed
            // line falls through to NField9.
            const auto tax = firstTax.constFind(lines.value(u"SN").toInt());
            if (tax == firstTax.constEnd()) {
                work.setValue(u"NField6", lineAmount.toDouble());
            } else if (!payable.empty() && tax->id == payable[0].id) {
                work.setValue(u"NField7", lineAmount.toDouble());
                taxFirst += tax->amount;
            } else if (payable.size() > 1 && tax->id == payable[1].id) {
                work.setValue(u"NField8", lineAmount.toDouble());
                taxSecond += tax->amount;
            } else {
                work.setValue(u"NField9", lineAmount.toDouble());
                // Different tax types can meet in this column, so each line carries its own rate
                // beside the amount.
                work.setValue(u"SField5", QStringLiteral("'@") + tax->rate.toPlainString());
                taxOther += tax->amount;
            }
            work.Update();
        }

        // Added after the loop because these taxes chose no column for their line: they appear in
        // the total of the other taxes, but in no row of the work table.
        taxOther += furtherTaxes;

        Recordset& otherTaxes = Rerun(QStringLiteral("GetOtherTaxDetail"), {tId});
        Recordset& detail = RequireRow(Rerun(QStringLiteral("GetSaleDetail"), {tId}), noDetailRow(QStringLiteral("SaleDetail")));
        const Currency surcharge = NullToCurrency(detail.value(u"SURCHARGE"));
        const Currency roundOff = NullToCurrency(detail.value(u"ROUNDOFF"));
        const std::int32_t buyer = detail.value(u"DrID").toInt();
        Recordset& ledgers = LedgerTable();
        ledgers.MoveFirst();
        // A missing buyer stops this print, because name and address are taken from the ledger row
        // here. The sale bill goes on without one.
        if (!ledgers.Find(u"Ledger_ID", buyer))
            throw ReportError(QStringLiteral("the buyer's ledger %1 is not in the ledger list").arg(buyer));
        // Copied out while the table stands on the buyer, so the formulas filled in later do not
        // depend on its position.
        const QString buyerName = NullToText(ledgers.value(u"Name"));
        const QString buyerAddress1 = NullToText(ledgers.value(u"Address1"));
        const QString buyerAddress2 = NullToText(ledgers.value(u"Address2"));
        const QString buyerCst = NullToText(ledgers.value(u"CST"));
        Recordset& summary = Rerun(QStringLiteral("GetSaleItemGroupAmount"), {tId, tId});

        Report& r = OpenPrintReport(file);
        // Only the work table and the subreports are bound. Voucher and ledger are not tables of
        // this report, which is why their fields are set one by one below.
        r.SetDataSource(1, work);
        BindSubreport(r, QStringLiteral("Subreport1"), otherTaxes);
        BindSubreport(r, QStringLiteral("Subreport2"), summary);
        if (a.ShowSaleSummaryInBill == 0)
            r.object(QStringLiteral("Subreport2")).suppress = true;
        SetCompanyHeading(r);
        // Rounds to two places with ties going to the even digit: 0.125 becomes 0.12 and 0.135
        // becomes 0.14.
        auto money2 = [](Currency c) { return c.rounded(2, Rounding::HalfEven).toString2(); };
        SetNamedFormula(r, QStringLiteral("BillText"), a.BillText);
        SetNamedFormula(r, QStringLiteral("VoucherType"), QStringLiteral("=  VAT/RETAIL INVOICE  ="));
        SetNamedFormula(r, QStringLiteral("TotalBillAmount"), money2(amount));
        SetNamedFormula(r, QStringLiteral("VNo"), NullToText(voucher.value(u"VNo")));
        if (a.ShowDateInSaleInvoice != 0)
            SetNamedFormula(r, QStringLiteral("InvoiceDate"), Dates::formatShort(voucher.value(u"Date1").toDate()));
        SetNamedFormula(r, QStringLiteral("LedgerName"), buyerName);
        SetNamedFormula(r, QStringLiteral("LedgerAddress"), buyerAddress1);
        SetNamedFormula(r, QStringLiteral("LedgerAddress2"), buyerAddress2);
        SetNamedFormula(r, QStringLiteral("LedgerCST"), buyerCst);
        SetNamedFormula(r, QStringLiteral("VATAMOUNT2"), money2(taxFirst));
        SetNamedFormula(r, QStringLiteral("VATAMOUNT3"), money2(taxSecond));
        SetNamedFormula(r, QStringLiteral("VATAMOUNT4"), money2(taxOther));
        // Every amount the bill amount is made of prints, as on the sale bill.
        SetNamedFormula(r, QStringLiteral("Surcharge"), money2(surcharge));
        // A zero round-off prints as blank, while a zero surcharge is written as an amount and
        // left to HideUnusedSurcharge.
        SetNamedFormula(r, QStringLiteral("RoundOff"), roundOff.isZero() ? QString() : money2(roundOff));
        HideUnusedSurcharge(r, surcharge);
        SetNamedFormula(r, QStringLiteral("VAT1"), QStringLiteral("TAXFREE"));
        // The captions follow the same payable list as the columns, so VAT2 and VAT3 name the
        // types whose taxes went into VATAMOUNT2 and VATAMOUNT3. With fewer payable types the
        // remaining captions are left to the layout.
        if (!payable.empty())
            SetNamedFormula(r, QStringLiteral("VAT2"), payable[0].name);
        if (payable.size() > 1)
            SetNamedFormula(r, QStringLiteral("VAT3"), payable[1].name);
        if (payable.size() > 2)
            SetNamedFormula(r, QStringLiteral("VAT4"), QStringLiteral("Other"));
        BalanceLines balance;
        balance.show = buyer != 1 && a.ShowOldBalanceSale != 0;
        if (balance.show)
            balance.net = ReadBalance(buyer);
        SetBalanceFields(r, amount, balance);
        SetReportMargins(r);
        SetPortrait(r);
        ShowReport(r, preview);
    }));
}

// ---------------------------------------------------------------- release memo

PrintResult PrintReleaseMemo(std::int32_t tId, bool preview)
{
    const QString file = QStringLiteral("ReleaseMemo.rpt");
    return Finish(RunPrint(file, [&] {
        const AppState& a = App();
        const BillData d = ReadBill(tId, QStringLiteral("GetSaleDetail"), QStringLiteral("SaleDetail"),
                                    QStringLiteral("GetConsumptionDetail"), true, QString());
        Report& r = OpenPrintReport(file);
        // The tables have the same numbers as in BindBill, which is not used here because it binds
        // Subreport1 without asking whether the layout has it. No summary was read, so Subreport2
        // plays no part.
        r.SetDataSource(1, *d.voucher);
        r.SetDataSource(2, *d.detail);
        r.SetDataSource(3, *d.lines);
        r.SetDataSource(4, *d.taxes);
        r.SetDataSource(5, *d.ledgers);
        BindTaxSummary(r, *d.taxes);
        // The bill's own taxes, surcharge and round-off print as on the sale
        // bill, so that the memo's figures add up to its amount.
        if (r.findObject(QStringLiteral("Subreport1")))
            BindSubreport(r, QStringLiteral("Subreport1"), *d.otherTaxes);
        HideUnusedSurcharge(r, NullToCurrency(d.detail->value(u"SURCHARGE")));
        SetCompanyHeading(r);
        SetNamedFormula(r, QStringLiteral("BillText"), a.stReleaseMemo);
        SetNamedFormula(r, QStringLiteral("BillText2"), a.stReleaseMemoText2);
        SetNamedFormula(r, QStringLiteral("BillText3"), a.stReleaseMemoText3);
        // Bill type 0 gets the memo's own title from the settings and loses the first two objects
        // of section 10. Other types keep the layout's caption and both objects.
        if (d.detail->value(u"BillType").toInt() == 0) {
            SetNamedFormula(r, QStringLiteral("VoucherType"), a.stReleaseMemoTitle);
            HideObject(r, 10, 2);
            HideObject(r, 10, 1);
        }
        if (a.ShowBillNoInReport == 0) {
            HideObject(r, 8, 1);
            HideObject(r, 8, 2);
        }
        SetReportMargins(r);
        SetPortrait(r);
        ShowReport(r, preview);
    }));
}

// --------------------------------------------------------------- purchase bill

PrintResult PrintPurchaseBill(std::int32_t tId, bool preview)
{
    const QString file = ReportVariant(QStringLiteral("Purchase.rpt"), false, true);
    return Finish(RunPrint(file, [&] {
        // The lines of a purchase are goods in, hence the Production command. The empty last
        // argument means no summary by item group, so BindBill leaves Subreport2 alone.
        const BillData d = ReadBill(tId, QStringLiteral("GetPurchaseDetail"), QStringLiteral("PurchaseDetail"),
                                    QStringLiteral("GetProductionDetail"), true, QString());
        const std::int32_t supplier = d.detail->value(u"CrID").toInt();
        BalanceLines balance;
        balance.show = supplier != 1 && App().ShowOldBalancePurchase != 0;
        balance.partyDebited = false; // the bill credits the supplier
        if (balance.show)
            balance.net = ReadBalance(supplier);

        Report& r = OpenPrintReport(file);
        BindBill(r, d);
        SetCompanyHeading(r);
        SetBalanceFields(r, d.amount, balance);
        SetReportMargins(r);
        // Unlike the other bills, this one sets no orientation before it is shown, so the layout's
        // own stands.
        ShowReport(r, preview);
    }));
}

// ---------------------------------------------------------------- return bills

namespace {

// Holds what differs between the two return bills, so that one routine can print both. The values
// are given by position, so a new member must be added at the same place in both initialisers.
// partyColumn names the detail column with the other party's ledger, and partyDebited goes on to
// the balance lines.
struct ReturnKind {
    const char* layout;
    const char* detailCommand;
    const char* detailTable;
    const char* linesCommand;
    const char* summaryCommand;
    const char* partyColumn;
    bool partyDebited;
    bool billTypeCaption; // the detail row's BillType chooses the caption
};

// Follows the sale bill's path with a single copy, taking command, table and column names from k.
// The party's balance is read before the layout is opened.
PrintResult PrintReturnBill(const ReturnKind& k, std::int32_t tId, bool preview)
{
    const QString file = ReportVariant(QString::fromLatin1(k.layout), true, false);
    return Finish(RunPrint(file, [&] {
        const AppState& a = App();
        // The false keeps the stock lines as the command gave them, without the labels that the
        // sale and purchase bills write into them.
        const BillData d = ReadBill(tId, QString::fromLatin1(k.detailCommand), QString::fromLatin1(k.detailTable),
                                    QString::fromLatin1(k.linesCommand), false, QString::fromLatin1(k.summaryCommand));
        const std::int32_t party = d.detail->value(QString::fromLatin1(k.partyColumn)).toInt();
        // The bill type counts only for a kind that asks for it. A sale return does not, so it is
        // headed RETAIL INVOICE whatever its row holds.
        const bool vat = k.billTypeCaption && d.detail->value(u"BillType").toInt() != 0;
        BalanceLines balance;
        // The sale setting governs both kinds, purchase returns included; ShowOldBalancePurchase
        // has no say here.
        balance.show = party != 1 && a.ShowOldBalanceSale != 0;
        balance.partyDebited = k.partyDebited;
        if (balance.show)
            balance.net = ReadBalance(party);

        Report& r = OpenPrintReport(file);
        BindBill(r, d);
        SetCompanyHeading(r);
        SetNamedFormula(r, QStringLiteral("VoucherType"), vat ? QStringLiteral("VAT INVOICE") : QStringLiteral("RETAIL INVOICE"));
        SetBalanceFields(r, d.amount, balance);
        // The bill number's objects are found by position in section 8, not in section 9 as on the
        // sale bill, so both return layouts must keep them there.
        if (a.ShowBillNoInReport == 0) {
            HideObject(r, 8, 1);
            HideObject(r, 8, 2);
        }
        SetReportMargins(r);
        SetPortrait(r);
        ShowReport(r, preview);
    }));
}

} // namespace

PrintResult PrintPurchaseReturnBill(std::int32_t tId, bool preview)
{
    // Goods sent back to a supplier leave the stock, so lines and summary both come from
    // Consumption. The party is the debited ledger, DrID, and the caption follows the bill type.
    static const ReturnKind k{"PurchaseRtn.rpt", "GetPurchaseRtnDetail", "PurchaseRtnDetail", "GetConsumptionDetail",
                              "GetSaleItemGroupAmount", "DrID", true, true};
    return PrintReturnBill(k, tId, preview);
}

// Here the party is the credited ledger, CrID, so partyDebited is false. Lines and summary must
// name the same stock table, or the summary would not match the printed lines.
PrintResult PrintSaleReturnBill(std::int32_t tId, bool preview)
{
    // A sale return keeps its lines as goods in; its summary sums those.
    static const ReturnKind k{"SaleRtn.rpt", "GetSaleRtnDetail", "SaleRtnDetail", "GetProductionDetail",
                              "GetSaleRtnItemGroupAmount", "CrID", false, false};
    return PrintReturnBill(k, tId, preview);
}

} // namespace korvana
