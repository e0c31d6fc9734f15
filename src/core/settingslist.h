/*
 * Supplies the settings keys as macro lists that apply a caller's macro X to each row, so one list
 * can produce whatever code X stands for. settings.cpp expands them into SettingEntry rows, using
 * the first argument both as a field of AppState and, turned into a string, as its name; it must
 * therefore be spelled exactly as the field is. Defaults are quoted text even for numbers, because
 * they pass through the same conversion as stored values. NONE and APP_BACKUP are left for the
 * expanding file to define. Row order is catalogue order, so moving a row changes when its key is
 * read.
 */
#pragma once
// The fixed keys of a company's settings table, in the order the company
// loader reads them: X(member, "key", type, default). `member` is the
// program-wide value in AppState (the key's own name, except the working date).
// Types: I16, I32, REAL, DATE, TEXT. NONE: the key has no usable default and
// must exist in the template. APP_BACKUP: the application folder's Backup.
#define KORVANA_SETTINGS_FIRST_HALF(X) \
    X(WorkingDate, "Date1", DATE, NONE) \
    X(PeriodFrom, "PeriodFrom", DATE, NONE) \
    X(PeriodTo, "PeriodTo", DATE, NONE) \
    X(StockInProfitLoss, "StockInProfitLoss", I16, NONE) \
    X(UseTaxOnItem, "UseTaxOnItem", I16, "1") \
    X(BillName, "BillName", TEXT, "") \
    X(BillAddress, "BillAddress", TEXT, "") \
    X(billoptional1, "billoptional1", TEXT, "") \
    X(billoptional2, "billoptional2", TEXT, "") \
    X(billoptional3, "billoptional3", TEXT, "") \
    X(billoptional4, "billoptional4", TEXT, "") \
    X(UseItemCodeInSale, "UseItemCodeInSale", I16, NONE) \
    X(UseBatchNumber, "UseBatchNumber", I16, NONE) \
    X(EnableFreeItems, "EnableFreeItems", I16, NONE) \
    X(ShowOtherTax, "ShowOtherTax", I16, NONE) \
    X(UseInventory, "UseInventory", I32, "1") \
    X(PrintAfterVoucherEntry, "PrintAfterVoucherEntry", I16, NONE) \
    X(ShowOldBalancePurchase, "ShowOldBalancePurchase", I16, NONE) \
    X(ShowOldBalancePurchaseReturn, "ShowOldBalancePurchaseReturn", I16, NONE) \
    X(ShowOldBalanceSale, "ShowOldBalanceSale", I16, "0") \
    X(ShowOldBalanceSaleReturn, "ShowOldBalanceSaleReturn", I16, "0") \
    X(ShowOldBalancePayment, "ShowOldBalancePayment", I16, "0") \
    X(ShowOldBalanceReciept, "ShowOldBalanceReciept", I16, "0") \
    X(ClosingStockEvaluation, "ClosingStockEvaluation", I16, "1") \
    X(OpeningStockEvaluation, "OpeningStockEvaluation", I16, "1") \
    X(BGPicture, "BGPicture", TEXT, "") \
    X(InterestDateVoucher, "InterestDateVoucher", I16, "0") \
    X(InterestDateSale, "InterestDateSale", I16, "0") \
    X(InterestDatePurchase, "InterestDatePurchase", I16, "0") \
    X(ShowStockMenu, "ShowStockMenu", I16, NONE) \
    X(ShowItemInSalereport, "ShowItemInSalereport", I32, "1") \
    X(ShowSaleAccountInSaleReport, "ShowSaleAccountInSaleReport", I32, "1") \
    X(ShowFreeInSaleReport, "ShowFreeInSaleReport", I32, "1") \
    X(ShowBatchInSaleReport, "ShowBatchInSaleReport", I32, "1") \
    X(ShowTransportInSaleReport, "ShowTransportInSaleReport", I32, "1") \
    X(ShowVNoInSaleReport, "ShowVNoInSaleReport", I32, "1") \
    X(ShowNarrationInSaleReport, "ShowNarrationInSaleReport", I32, "1") \
    X(ShowTaxInSaleReport, "ShowTaxInSaleReport", I32, "1") \
    X(ShowItemInPurchasereport, "ShowItemInPurchasereport", I32, "1") \
    X(ShowPurchaseAccountInPurchaseReport, "ShowPurchaseAccountInPurchaseReport", I32, "1") \
    X(ShowFreeInPurchaseReport, "ShowFreeInPurchaseReport", I32, "1") \
    X(ShowBatchInPurchaseReport, "ShowBatchInPurchaseReport", I32, "1") \
    X(ShowTransportInPurchaseReport, "ShowTransportInPurchaseReport", I32, "1") \
    X(ShowVNoInPurchaseReport, "ShowVNoInPurchaseReport", I32, "1") \
    X(ShowNarrationInPurchaseReport, "ShowNarrationInPurchaseReport", I32, "1") \
    X(ShowTaxInPurchaseReport, "ShowTaxInPurchaseReport", I32, "1") \
    X(ShowItemInLedgerreport, "ShowItemInLedgerreport", I32, "1") \
    X(ShowOtherAccountInLedgerReport, "ShowOtherAccountInLedgerReport", I32, "1") \
    X(ShowFreeInLedgerReport, "ShowFreeInLedgerReport", I32, "1") \
    X(ShowBatchInLedgerReport, "ShowBatchInLedgerReport", I32, "1") \
    X(ShowTransportInLedgerReport, "ShowTransportInLedgerReport", I32, "1") \
    X(ShowVNoInLedgerReport, "ShowVNoInLedgerReport", I32, "1") \
    X(ShowNarrationInLedgerReport, "ShowNarrationInLedgerReport", I32, "1") \
    X(ShowTaxInLedgerReport, "ShowTaxInLedgerReport", I32, "1") \
    X(ShowSaleInDayBook, "ShowSaleInDayBook", I32, "1") \
    X(ShowPurchaseInDayBook, "ShowPurchaseInDayBook", I32, "1") \
    X(ShowPaymentInDayBook, "ShowPaymentInDayBook", I32, "1") \
    X(ShowRecieptInDayBook, "ShowRecieptInDayBook", I32, "1") \
    X(ShowJournalInDayBook, "ShowJournalInDayBook", I32, "1") \
    X(ShowDrNoteInDayBook, "ShowDrNoteInDayBook", I32, "1") \
    X(ShowCrNoteInDayBook, "ShowCrNoteInDayBook", I32, "1") \
    X(ShowCashInHandInDayBook, "ShowCashInHandInDayBook", I32, "1") \
    X(ShowVNoInDayBook, "ShowVNoInDayBook", I32, "1") \
    X(ShowNarrationInDayBook, "ShowNarrationInDayBook", I32, "1") \
    X(ShowItemInSaleDayBook, "ShowItemInSaleDayBook", I32, "1") \
    X(ShowSaleAccountInSaleDayBook, "ShowSaleAccountInSaleDayBook", I32, "1") \
    X(ShowFreeInSaleDayBook, "ShowFreeInSaleDayBook", I32, "1") \
    X(ShowBatchInSaleDayBook, "ShowBatchInSaleDayBook", I32, "1") \
    X(ShowTransportInSaleDayBook, "ShowTransportInSaleDayBook", I32, "1") \
    X(ShowVNoInSaleDayBook, "ShowVNoInSaleDayBook", I32, "1") \
    X(ShowNarrationInSaleDayBook, "ShowNarrationInSaleDayBook", I32, "1") \
    X(ShowTaxInSaleDayBook, "ShowTaxInSaleDayBook", I32, "1") \
    X(ShowItemInPurchaseDayBook, "ShowItemInPurchaseDayBook", I32, "1") \
    X(ShowPurchaseAccountInPurchaseDayBook, "ShowPurchaseAccountInPurchaseDayBook", I32, "1") \
    X(ShowFreeInPurchaseDayBook, "ShowFreeInPurchaseDayBook", I32, "1") \
    X(ShowBatchInPurchaseDayBook, "ShowBatchInPurchaseDayBook", I32, "1") \
    X(ShowTransportInPurchaseDayBook, "ShowTransportInPurchaseDayBook", I32, "1") \
    X(ShowVNoInPurchaseDayBook, "ShowVNoInPurchaseDayBook", I32, "1") \
    X(ShowNarrationInPurchaseDayBook, "ShowNarrationInPurchaseDayBook", I32, "1") \
    X(ShowTaxInPurchaseDayBook, "ShowTaxInPurchaseDayBook", I32, "1") \
    X(ShowDayBookSecurity, "ShowDayBookSecurity", I32, "0") \
    X(VchSaleWIColor, "VchSaleWIColor", I32, "16777215") \
    X(VchPaymentColor, "VchPaymentColor", I32, "65280") \
    X(VchPurchaseWIColor, "VchPurchaseWIColor", I32, "16776960") \
    X(VchRecieptColor, "VchRecieptColor", I32, "65535") \
    X(VchDrNoteColor, "VchDrNoteColor", I32, "65535") \
    X(VchCrNoteColor, "VchCrNoteColor", I32, "16776960") \
    X(VchJournalColor, "VchJournalColor", I32, "65535") \
    X(VchPurchaseRtnWIColor, "VchPurchaseRtnWIColor", I32, "16777215") \
    X(VchSaleRtnWIColor, "VchSaleRtnWIColor", I32, "16776960") \
    X(ShowFormType, "ShowFormType", I32, "0") \
    X(MessageInBalanceSheet, "MessageInBalanceSheet", TEXT, "As Per Attatched List...") \
    X(MaxNoInBalanceSheet, "MaxNoInBalanceSheet", I32, "0") \
    X(ShowProfitDetailInBalanceSheet, "ShowProfitDetailInBalanceSheet", I32, "1") \
    X(PrinterType, "PrinterType", I32, "0") \
    X(UseTransportDetail, "UseTransportDetail", I32, "0") \
    X(PrintBillOnRoll, "PrintBillOnRoll", I32, "0")

// Rows here get firstHalf false in the catalogue, so moving one between the lists changes that
// flag as well as its place. Each row but the last needs its closing backslash; a row without one
// ends the macro there. A row's type must suit both the field and the default: 16777215 needs I32,
// since I16 stops at 32767 and the conversion would throw an overflow. The key text "BackupPath"
// is also compared literally in buildCatalogue and SettingDefault, so a change of its spelling
// must be made there too.
#define KORVANA_SETTINGS_SECOND_HALF(X) \
    X(vexTopMargin, "vexTopMargin", REAL, "720") \
    X(vexLeftMargin, "vexLeftMargin", REAL, "360") \
    X(vexRightMargin, "vexRightMargin", REAL, "360") \
    X(vexBottomMargin, "vexBottomMargin", REAL, "720") \
    X(AutoPopulateRate, "AutoPopulateRate", I32, "1") \
    X(VerticalBalanceSheet, "VerticalBalanceSheet", I32, "0") \
    X(AutoIncrementDate, "AutoIncrementDate", I32, "1") \
    X(BackupPath, "BackupPath", TEXT, APP_BACKUP) \
    X(AutoBackup, "AutoBackup", I32, "0") \
    X(ShowBillNoInReport, "ShowBillNoInReport", I32, "1") \
    X(UseTaxOnTax, "UseTaxOnTax", I32, "0") \
    X(ShowSalePurchaseInProfitLoss, "ShowSalePurchaseInProfitLoss", I32, "1") \
    X(ShowSaleSummaryInBill, "ShowSaleSummaryInBill", I32, "0") \
    X(AutoApplyTax, "AutoApplyTax", I32, "0") \
    X(DeductTaxFromAmount, "DeductTaxFromAmount", I32, "0") \
    X(stUseSkin, "stUseSkin", I32, "0") \
    X(BackUpPrefix, "BackUpPrefix", TEXT, "") \
    X(AllowDuplicateBillsAcrossPeriod, "AllowDuplicateBillsAcrossPeriod", I32, "0") \
    X(ShowProductionInTradingAccount, "ShowProductionInTradingAccount", I32, "0") \
    X(ShowConsumptionInTradingAccount, "ShowConsumptionInTradingAccount", I32, "0") \
    X(ConsumptionLabelInTradingAccount, "ConsumptionLabelInTradingAccount", TEXT, "Consumption") \
    X(ProductionLabelInTradingAccount, "ProductionLabelInTradingAccount", TEXT, "Production") \
    X(AllowDuplicateBillNo, "AllowDuplicateBillNo", I32, "0") \
    X(AutoPopulateVNoInSale, "AutoPopulateVNoInSale", I32, "1") \
    X(BillText, "BillText", TEXT, "") \
    X(stReleaseMemo, "stReleaseMemo", TEXT, "") \
    X(stReleaseMemoText2, "stReleaseMemoText2", TEXT, "") \
    X(stReleaseMemoText3, "stReleaseMemoText3", TEXT, "") \
    X(stReleaseMemoTitle, "stReleaseMemoTitle", TEXT, "Release Memo") \
    X(CompanyDBVersion, "CompanyDBVersion", TEXT, "") \
    X(MedicalBill, "MedicalBill", I32, "0") \
    X(MedicalBillNotFullPage, "MedicalBillNotFullPage", I32, "0") \
    X(ScreenUnlockPassword, "ScreenUnlockPassword", TEXT, "") \
    X(MarqueeText, "MarqueeText", TEXT, "Korvana - Your Personal Accountant") \
    X(MessageColor, "MessageColor", I32, "0") \
    X(MessageBGColor, "MessageBGColor", I32, "16777215") \
    X(stVATRJ1stTax, "stVATRJ1stTax", I32, "1") \
    X(stVATRJ2ndTax, "stVATRJ2ndTax", I32, "2") \
    X(stVAT1stTax, "stVAT1stTax", I32, "1") \
    X(stVAT2ndTax, "stVAT2ndTax", I32, "2") \
    X(stVAT3rdTax, "stVAT3rdTax", I32, "3") \
    X(ShowDateInSaleInvoice, "ShowDateInSaleInvoice", I32, "1") \
    X(UseSeparateBooksForRetailAndVAT, "UseSeparateBooksForRetailAndVAT", I32, "1") \
    X(ShowBillTypeInSalebill, "ShowBillTypeInSalebill", I32, "1") \
    X(UseSurcharge, "UseSurcharge", I32, "0") \
    X(SurchargeValue, "SurchargeValue", REAL, "10") \
    X(SurchargeAccount, "SurchargeAccount", I32, "0") \
    X(UseRoundOff, "UseRoundOff", I32, "0") \
    X(RoundOffAccount, "RoundOffAccount", I32, "0") \
    X(BillPrintType, "BillPrintType", I32, "0")

// Applies one X to both lists, first half first, for code that treats all keys alike. X cannot
// tell from its arguments which half a row came from, which is why buildCatalogue expands the
// halves separately with two wrappers. Nothing is put between the rows, so X must bring its own
// semicolon or comma.
#define KORVANA_SETTINGS(X) KORVANA_SETTINGS_FIRST_HALF(X) KORVANA_SETTINGS_SECOND_HALF(X)
