/*
 * Keeps two fixed tables, one of windows and one of menu entries, and a changeable table of the
 * functions that open those windows. A menu entry holds a window id and an argument, which are
 * what OpenWindow needs to find the attached opener and call it. Entries refer to windows by
 * enumerator, which the compiler checks, but to their parent menu by text, which is matched only
 * at run time. The fixed tables are built on first use and never change afterwards, so references
 * and pointers into them stay good. Openers must be attached before a window can be opened, and
 * each attachment or removal runs one shared hook so that a listener can refresh.
 */
#include "windowcatalogue.h"

#include <QHash>
#include <QKeyCombination>

namespace korvana {

namespace {

// Voucher types the menus carry (the posting engine's TransTypeCode; the
// catalogue sits below it, and the main window's tests hold the two equal).
constexpr int kReceipt = 2, kPayment = 3, kJournal = 4, kDebitNote = 11, kCreditNote = 12, kSaleVoucher = 14,
              kPurchaseVoucher = 15, kSaleReturnVoucher = 16, kPurchaseReturnVoucher = 17;

// Packs the key and its modifiers into the one int that MenuEntry::key stores. A plain Qt::Key_F6
// converts to a QKeyCombination without modifiers. Qt::CTRL | Qt::Key_T gives 0x04000000 | 0x54 =
// 0x04000054. No key used here packs to 0, which leaves 0 free to mean "no shortcut".
constexpr int key(QKeyCombination k) { return k.toCombined(); }

// One argument yields both the enumerator and its text, so the stored name cannot drift from the
// enum's spelling. Renaming an enumerator therefore also changes what WindowName returns for it.
// The macro is undefined again right after the table.
#define KORVANA_WINDOW(name, arg) WindowInfo{Window::name, #name, WindowArg::arg}

} // namespace

// The list is shared and handed out by const reference, so callers can keep pointers to its rows.
// The third column only declares what kind of argument a window expects; nothing in this file
// checks a passed argument against it.
const QList<WindowInfo>& CatalogueWindows()
{
    // Row order matters because WindowInfoOf uses the enumerator's number as the index. Insert a
    // new window at the same place here as in the enum: a row added only at the end, for an
    // enumerator put in the middle, would make that id and the ones after it return a neighbour's
    // row.
    static const QList<WindowInfo> windows = {
        KORVANA_WINDOW(frmListGroup, None),
        KORVANA_WINDOW(frmGroup, None),
        KORVANA_WINDOW(frmListLedger, CanModify),
        KORVANA_WINDOW(frmLedger, FlagModify),
        KORVANA_WINDOW(frmInactiveLedgers, None),
        KORVANA_WINDOW(frmArea, None),
        KORVANA_WINDOW(frmImportData, None),
        KORVANA_WINDOW(PrintLedgerList, None),
        KORVANA_WINDOW(frmNarration, None),
        KORVANA_WINDOW(frmForm, None),
        KORVANA_WINDOW(frmVehicle, None),
        KORVANA_WINDOW(frmCheque, None),
        KORVANA_WINDOW(frmItemAttributes, None),
        KORVANA_WINDOW(frmLOV, None),
        KORVANA_WINDOW(frmItemGroup, None),
        KORVANA_WINDOW(frmListItem, None),
        KORVANA_WINDOW(frmItem, ItemId),
        KORVANA_WINDOW(frmItemAttributeSetup, None),
        KORVANA_WINDOW(frm_NewBatch, None),
        KORVANA_WINDOW(frm_ListBatch, None),
        KORVANA_WINDOW(frmTax, None),
        KORVANA_WINDOW(frmSaleType, None),
        KORVANA_WINDOW(frmPurchaseType, None),
        KORVANA_WINDOW(frmLOVData, None),
        KORVANA_WINDOW(frmSaleItem, None),
        KORVANA_WINDOW(frmVoucher, VoucherType),
        KORVANA_WINDOW(frmSale, FlagModify),
        KORVANA_WINDOW(frmPurchase, FlagModify),
        KORVANA_WINDOW(frmSaleReturn, FlagModify),
        KORVANA_WINDOW(frmPurchaseReturn, FlagModify),
        KORVANA_WINDOW(ShowTransactionForEdit, TransactionId),
        KORVANA_WINDOW(frmProduction, FlagModify),
        KORVANA_WINDOW(frmConsumption, FlagModify),
        KORVANA_WINDOW(frmGroupEntry, None),
        KORVANA_WINDOW(frmQuotation, FlagModify),
        KORVANA_WINDOW(frmCR, FlagModify),
        KORVANA_WINDOW(frmSR, None),
        KORVANA_WINDOW(frmCRStatusUpdate, None),
        KORVANA_WINDOW(frmCRMaster, None),
        KORVANA_WINDOW(frmCRStatusDetail, None),
        KORVANA_WINDOW(frmCRDetail, None),
        KORVANA_WINDOW(frmTrialBalance, None),
        KORVANA_WINDOW(frmCashInHand, None),
        KORVANA_WINDOW(frmSearchVoucher, None),
        KORVANA_WINDOW(frmAccountDetail, None),
        KORVANA_WINDOW(frmAreaBalance, None),
        KORVANA_WINDOW(frmSaleDetail, None),
        KORVANA_WINDOW(frmSaleDaily, None),
        KORVANA_WINDOW(frmLedgerSaleSummary, None),
        KORVANA_WINDOW(frmSaleRtnDetail, None),
        KORVANA_WINDOW(frmPurchaseDetail, None),
        KORVANA_WINDOW(frmPurchaseDaily, None),
        KORVANA_WINDOW(frmLedgerPurchaseSummary, None),
        KORVANA_WINDOW(frmPurchaseRtnDetail, None),
        KORVANA_WINDOW(frmStockSummary, None),
        KORVANA_WINDOW(frmItemDetail, None),
        KORVANA_WINDOW(frmDailyStockFlow, None),
        KORVANA_WINDOW(frmItemDetailDaily, None),
        KORVANA_WINDOW(frmStockRegister, None),
        KORVANA_WINDOW(frmConsumptionDetail, None),
        KORVANA_WINDOW(frmProductionDetail, None),
        KORVANA_WINDOW(frmItemAnalysis, None),
        KORVANA_WINDOW(frmGroupAnalysis, None),
        KORVANA_WINDOW(frmLedgerAnalysis, None),
        KORVANA_WINDOW(frmBatchReport, None),
        KORVANA_WINDOW(frmFreeReport, None),
        KORVANA_WINDOW(frmDayBook, None),
        KORVANA_WINDOW(frmCashBook, None),
        KORVANA_WINDOW(frmUgrahi, None),
        KORVANA_WINDOW(frmInterest, None),
        KORVANA_WINDOW(frmMInterest, None),
        KORVANA_WINDOW(frmVat16, None),
        KORVANA_WINDOW(frmVat18, None),
        KORVANA_WINDOW(frmVat19, None),
        KORVANA_WINDOW(frmVat23, None),
        KORVANA_WINDOW(frmVat24, VatVariant),
        KORVANA_WINDOW(frmVATSetup, None),
        KORVANA_WINDOW(frmVatRJ7, None),
        KORVANA_WINDOW(frmVatRJ7New, None),
        KORVANA_WINDOW(frmVatRJ8, None),
        KORVANA_WINDOW(frmVatRJ9, None),
        KORVANA_WINDOW(frmVATRJSetup, None),
        KORVANA_WINDOW(frmBalanceSheet, None),
        KORVANA_WINDOW(frmProfitLoss, None),
        KORVANA_WINDOW(frmTradingAccount, None),
        KORVANA_WINDOW(frmCapitalAccount, None),
        KORVANA_WINDOW(frmAccountBooks, None),
        KORVANA_WINDOW(frmDayBookKey, None),
        KORVANA_WINDOW(frmSetup, None),
        KORVANA_WINDOW(frmBillLayout, None),
        KORVANA_WINDOW(frmSkin, None),
        KORVANA_WINDOW(frm16A, None),
    };
    // The static list is filled on the first call and the same object is returned every time, so
    // nothing is copied.
    return windows;
}

#undef KORVANA_WINDOW

// Finds the row by position, without a search. The enum has no explicit values, so its numbers run
// from 0 without gaps: frmItem is 16 and its row is the seventeenth. The argument has to be a real
// enumerator; a number cast from elsewhere may lie outside the list, and at() has no fallback row
// for that.
const WindowInfo& WindowInfoOf(Window w)
{
    // The table follows the enum; the catalogue test holds the two together.
    return CatalogueWindows().at(static_cast<int>(w));
}

// The name comes from a stringised C++ identifier and so is plain ASCII, which makes the Latin-1
// conversion exact.
QString WindowName(Window w) { return QString::fromLatin1(WindowInfoOf(w).name); }

// ------------------------------------------------------------------ menus

namespace {

// The base of the other builders: each of them starts from this entry, directly or through win(),
// and then overwrites the kind and whatever else differs. The name and parent are stored as bare
// pointers, so they must be string literals or otherwise outlive the table; the caption is
// converted into a QString of its own.
MenuEntry menu(const char* name, const char* parent, const char* caption, bool hidden = false)
{
    // Fields not set below keep their defaults. In particular window stays frmSetup for an entry
    // that opens no window, so look at kind before using window.
    MenuEntry e;
    e.kind = MenuKind::Menu;
    e.name = name;
    e.parent = parent;
    e.caption = QString::fromUtf8(caption);
    e.hidden = hidden;
    return e;
}

// The default argument is a null QVariant, which is not the same as a QVariant holding 0 or an
// empty string. Entry forms are therefore given an explicit 0, and mnuVat24 an explicit QString(),
// while windows that take nothing leave the argument out. The value should fit the WindowArg in
// the window's row.
MenuEntry win(const char* name, const char* parent, const char* caption, Window w, const QVariant& arg = {},
              int shortcut = 0)
{
    MenuEntry e = menu(name, parent, caption);
    // Has to follow the call of menu(), which has already marked the entry as a Menu.
    e.kind = MenuKind::Window;
    e.window = w;
    e.arg = arg;
    e.key = shortcut;
    return e;
}

// Takes neither an argument nor a shortcut, so a hidden entry that needs one must be built another
// way. Hiding affects only the menu entry; OpenWindow still opens the window if an opener is
// attached.
MenuEntry hiddenWin(const char* name, const char* parent, const char* caption, Window w)
{
    MenuEntry e = win(name, parent, caption, w);
    e.hidden = true;
    return e;
}

// Sale and purchase bills and returns: the bill form (FlagModify 0), or
// without inventory a voucher of the type given.
MenuEntry bill(const char* name, const char* parent, const char* caption, Window w, int voucherType, int shortcut = 0)
{
    // The 0 travels as a QVariant holding an int, not as a null one, because these forms expect a
    // FlagModify value.
    MenuEntry e = win(name, parent, caption, w, 0, shortcut);
    // Both choices are only recorded here; whoever handles the entry picks one. The Sale entry,
    // for example, holds frmSale with argument 0 and also voucher type 14, the latter for
    // frmVoucher when there is no inventory.
    e.voucherWithoutInventory = voucherType;
    return e;
}

// No window or handler is stored, so the entry's name is what identifies the command. Renaming
// such an entry means changing the code that acts on that name as well.
MenuEntry cmd(const char* name, const char* parent, const char* caption, int shortcut = 0)
{
    MenuEntry e = menu(name, parent, caption);
    e.kind = MenuKind::Command;
    e.key = shortcut;
    return e;
}

// Such an entry may still be visible: mnuVATRJ48 and mnuExportData are shown, while
// mnuRestoreCompany is hidden. Giving one a function means building it with win() or cmd()
// instead, since the kind is what marks it as having nothing behind it.
MenuEntry none(const char* name, const char* parent, const char* caption, bool hidden = false)
{
    MenuEntry e = menu(name, parent, caption, hidden);
    e.kind = MenuKind::NoCommand;
    return e;
}

// The parent comes first here, unlike in the other builders, because most separators have no name.
// A name is given only where the separator must be told apart from the others, as with
// mnuStockSeparator, which starts hidden.
MenuEntry sep(const char* parent, const char* name = nullptr, bool hidden = false)
{
    MenuEntry e = menu(name, parent, "", hidden);
    e.kind = MenuKind::Separator;
    return e;
}

} // namespace

// Nesting comes from the parent names, not from the position: entries of mnuReports go on after
// its sub-menus have been listed. Position still sets the order within a menu, and a menu stands
// before the entries that name it as parent, so the list can be built in a single pass. Keep both
// when adding entries.
const QList<MenuEntry>& CatalogueMenus()
{
    using W = Window;
    // The hidden flag belongs to the entry alone and is not passed down. mnuQuotation, for
    // example, is not marked hidden although the menu that holds it is, so whether an entry can be
    // seen also depends on its parents. Parent names must match exactly, including case, or the
    // entry has no menu to go into.
    static const QList<MenuEntry> entries = {
        // ---- Company
        menu("mnuCompany", nullptr, "&Company"),
        cmd("mnuSelectCompany", "mnuCompany", "&Select Company"),
        cmd("mnuModifyCompany", "mnuCompany", "&Modify Company"),
        cmd("mnuDeleteCompany", "mnuCompany", "&Delete Company"),
        cmd("mnuDeleteData", "mnuCompany", "Delete Dat&a"),
        cmd("mnuCreateNewCompanyFromThisCompany", "mnuCompany", "Delete Data and &Convert Balance to Opening"),
        none("mnuRestoreCompany", "mnuCompany", "&Restore", true),

        // ---- Master
        menu("mnuMaster", nullptr, "&Master"),
        win("mnuGroup", "mnuMaster", "&Group", W::frmListGroup),
        win("mnuLedger", "mnuMaster", "&Ledger", W::frmListLedger, -1),
        win("mnuItem", "mnuMaster", "&Item", W::frmListItem),
        win("mnuItemAttributeS", "mnuMaster", "Item Attrib&utes", W::frmItemAttributes),
        win("mnuItemAttributeSetting", "mnuMaster", "Item Att&ribute Setting", W::frmItemAttributeSetup),
        win("mnuItemGroup", "mnuMaster", "Ite&m Group", W::frmItemGroup),
        menu("mnuBatch", "mnuMaster", "&Batch"),
        win("mnuNewBatch", "mnuBatch", "&New Batch", W::frm_NewBatch),
        win("mnuListBatch", "mnuBatch", "&List Batch", W::frm_ListBatch),
        win("mnuTax", "mnuMaster", "&Tax", W::frmTax),
        win("mnuArea", "mnuMaster", "&Area", W::frmArea),
        win("mnuVehicle", "mnuMaster", "&Vehicle", W::frmVehicle),
        win("mnuNarration", "mnuMaster", "&Narration", W::frmNarration),
        hiddenWin("mnuChequeDDType", "mnuMaster", "&Cheque/DD Type", W::frmCheque),
        hiddenWin("mnuForm", "mnuMaster", "&Form Type", W::frmForm),
        win("mnuSaleType", "mnuMaster", "&Sale Type", W::frmSaleType),
        win("mnuPurchaseType", "mnuMaster", "&Purchase Type", W::frmPurchaseType),
        win("mnuLOVCOde", "mnuMaster", "LOV Co&de", W::frmLOV),
        win("mnuLOVData", "mnuMaster", "L&OV Data", W::frmLOVData),

        // ---- Transaction
        menu("mnuTransaction", nullptr, "&Transaction"),
        win("Reciept", "mnuTransaction", "&Reciepts", W::frmVoucher, kReceipt, key(Qt::Key_F6)),
        win("Payment", "mnuTransaction", "&Payments", W::frmVoucher, kPayment, key(Qt::Key_F5)),
        sep("mnuTransaction"),
        bill("Sale", "mnuTransaction", "&Sales", W::frmSale, kSaleVoucher, key(Qt::Key_F8)),
        bill("Purchase", "mnuTransaction", "P&urchase", W::frmPurchase, kPurchaseVoucher, key(Qt::Key_F9)),
        sep("mnuTransaction"),
        win("Journal", "mnuTransaction", "&Journal", W::frmVoucher, kJournal, key(Qt::Key_F7)),
        win("mnuDebitNote", "mnuTransaction", "&Dr Note", W::frmVoucher, kDebitNote),
        win("mnuCreditNote", "mnuTransaction", "&Cr Note", W::frmVoucher, kCreditNote),
        sep("mnuTransaction"),
        win("ProductionMulti", "mnuTransaction", "Pr&oduction", W::frmProduction, 0),
        win("ConsumptionMulti", "mnuTransaction", "Co&nsumption", W::frmConsumption, 0),
        sep("mnuTransaction"),
        bill("mnuSaleReturn", "mnuTransaction", "Sale R&eturn", W::frmSaleReturn, kSaleReturnVoucher),
        bill("mnuPurchaseReturn", "mnuTransaction", "Purchase Re&turn", W::frmPurchaseReturn, kPurchaseReturnVoucher),
        sep("mnuTransaction"),
        win("mnuGroupEntry", "mnuTransaction", "&Group Entry", W::frmGroupEntry),

        // ---- Quotation and Repair/Replacement: hidden, and nothing shows them
        menu("mnuQuotationMain", nullptr, "&Quotation", true),
        win("mnuQuotation", "mnuQuotationMain", "&Quotation", W::frmQuotation, 0),
        menu("mnuRepair", nullptr, "Re&pair/Replacement", true),
        win("mnuCustomerRequest", "mnuRepair", "Customer &Request", W::frmCR, 0),
        win("mnuSR", "mnuRepair", "&Service Request to Vendor/ Service Center", W::frmSR),
        win("mnuCRStatusUpdate", "mnuRepair", "&Update CR Status", W::frmCRStatusUpdate),
        sep("mnuRepair"),
        hiddenWin("mnuCRMaster", "mnuRepair", "CR &Master", W::frmCRMaster),
        win("mnuCRStatusDetail", "mnuRepair", "CR &Item Detail", W::frmCRStatusDetail),
        win("mnuCRDetail", "mnuRepair", "CR &Detail", W::frmCRDetail),

        // ---- Reports
        menu("mnuReports", nullptr, "&Reports"),
        win("mnuTrialBalance", "mnuReports", "&Trial Balance", W::frmTrialBalance, {}, key(Qt::CTRL | Qt::Key_T)),
        win("mnuCashinHand", "mnuReports", "Cash &In Hand", W::frmCashInHand),
        sep("mnuReports"),
        win("mnuSearchVoucher", "mnuReports", "&Search", W::frmSearchVoucher),
        sep("mnuReports"),
        menu("mnuAccountBooks", "mnuReports", "&Account Books"),
        win("rptLedger", "mnuAccountBooks", "&Ledger", W::frmAccountDetail, {}, key(Qt::CTRL | Qt::Key_A)),
        win("mnuAreaBalance", "mnuAccountBooks", "&Area", W::frmAreaBalance),
        sep("mnuAccountBooks"),
        menu("mnuSaleReport", "mnuAccountBooks", "&Sale"),
        win("rptSale", "mnuSaleReport", "Sale &Register", W::frmSaleDetail),
        win("mnuSaleDaily", "mnuSaleReport", "&Daily Sale Summary", W::frmSaleDaily),
        win("mnuLedgerSaleSummary", "mnuSaleReport", "&Ledger Sale Summary", W::frmLedgerSaleSummary),
        win("mnuSaleReturnDetail", "mnuSaleReport", "Sale Re&turn Register", W::frmSaleRtnDetail),
        menu("mnuPurchaseReport", "mnuAccountBooks", "&Purchase"),
        win("DispPurchase", "mnuPurchaseReport", "Purchase &Register", W::frmPurchaseDetail),
        win("mnuPurchaseDaily", "mnuPurchaseReport", "&Daily Purchase Summary", W::frmPurchaseDaily),
        win("mnuLedgerPurchaseSummary", "mnuPurchaseReport", "&Ledger Purchase Summary", W::frmLedgerPurchaseSummary),
        win("mnuPurchaseReturnDetail", "mnuPurchaseReport", "Purchase Re&turn Register", W::frmPurchaseRtnDetail),
        sep("mnuReports", "mnuStockSeparator", true),
        menu("mnuStockReports", "mnuReports", "Stoc&k Reports"),
        win("mnuStockSummary", "mnuStockReports", "Stock &Summary", W::frmStockSummary),
        win("mnuStockItem", "mnuStockReports", "Stock Register &Detailed", W::frmItemDetail, {},
            key(Qt::CTRL | Qt::Key_I)),
        win("mnuDailyStockFlow", "mnuStockReports", "Item &Wise Daily Summary", W::frmDailyStockFlow),
        win("mnuItemDailySummary", "mnuStockReports", "&Item Detail", W::frmItemDetailDaily),
        win("mnuStockRegister", "mnuStockReports", "Stock &Register", W::frmStockRegister),
        sep("mnuStockReports"),
        win("mnuConsumptionDetail", "mnuStockReports", "&Consumption Detail", W::frmConsumptionDetail),
        win("mnuProductionDetail", "mnuStockReports", "&Production Detail", W::frmProductionDetail),
        sep("mnuStockReports"),
        hiddenWin("mnuItemAnalysis", "mnuStockReports", "Item &Analysis", W::frmItemAnalysis),
        hiddenWin("mnuStockGroupAnalysis", "mnuStockReports", "&Group Analysis", W::frmGroupAnalysis),
        hiddenWin("mnuStockLedgerAnalysis", "mnuStockReports", "&Ledger Analysis", W::frmLedgerAnalysis),
        win("mnuBatchReport", "mnuStockReports", "&Batch Report", W::frmBatchReport),
        win("mnuFreeReport", "mnuStockReports", "&Free Report", W::frmFreeReport),
        sep("mnuReports"),
        win("rptDayBook", "mnuReports", "&Day Book", W::frmDayBook, {}, key(Qt::CTRL | Qt::Key_D)),
        win("mnuCashBook", "mnuReports", "&Cash Book", W::frmCashBook, {}, key(Qt::CTRL | Qt::Key_C)),
        win("mnuUgrahiReport", "mnuReports", "&Ugrahi Report", W::frmUgrahi),
        sep("mnuReports"),
        win("Interest", "mnuReports", "Int&erest", W::frmInterest),
        win("mnuManualInterest", "mnuReports", "&Manual Interest", W::frmMInterest),
        none("mnuTaxCalculation", "mnuReports", "Taxes A&pplied", true),
        sep("mnuReports"),
        win("mnuInactiveLedgers", "mnuReports", "I&nactive Ledgers", W::frmInactiveLedgers),
        // The ledger list is printed at once, without a window of its own.
        win("mnuAccountList", "mnuReports", "Account &List", W::PrintLedgerList),

        // ---- Final Reports
        menu("mnuFinalReports", nullptr, "&Final Reports"),
        menu("mnuVATPunjab", "mnuFinalReports", "&VAT Reports"),
        win("mnuVat16", "mnuVATPunjab", "VAT 1&6", W::frmVat16),
        win("mnuVat18", "mnuVATPunjab", "VAT 1&8", W::frmVat18),
        win("mnuVat19", "mnuVATPunjab", "VAT 1&9", W::frmVat19),
        win("mnuVat23", "mnuVATPunjab", "VAT 2&3", W::frmVat23),
        win("mnuVat24", "mnuVATPunjab", "VAT 2&4", W::frmVat24, QString()),
        win("mnuVat24Punjab", "mnuVATPunjab", "VAT 24 &Punjab", W::frmVat24, QStringLiteral("Punjab")),
        win("mnuVATSetup", "mnuVATPunjab", "VAT &Setup", W::frmVATSetup),
        menu("mnuVATRajasthan", "mnuFinalReports", "V&AT Reports"),
        win("mnuVATRJ7", "mnuVATRajasthan", "VAT &7", W::frmVatRJ7),
        win("mnuRJVAT7New", "mnuVATRajasthan", "VAT 7 (&2)", W::frmVatRJ7New),
        win("mnuVATRJ8", "mnuVATRajasthan", "VAT &8", W::frmVatRJ8),
        win("mnuVatRJ9", "mnuVATRajasthan", "VAT &9", W::frmVatRJ9),
        none("mnuVATRJ48", "mnuVATRajasthan", "VAT &48"),
        none("mnuVATRJ50", "mnuVATRajasthan", "VAT &50"),
        win("mnuVATRJSetup", "mnuVATRajasthan", "&Setup", W::frmVATRJSetup),
        win("rptbalanceSheet", "mnuFinalReports", "&Balance Sheet", W::frmBalanceSheet),
        win("rptProfitLoss", "mnuFinalReports", "&Profit && Loss", W::frmProfitLoss),
        win("mnuTradingAccount", "mnuFinalReports", "&Trading Account", W::frmTradingAccount),
        win("mnuCapitalAccount", "mnuFinalReports", "&Capital Account", W::frmCapitalAccount),
        win("mnuPrintAccountBooks", "mnuFinalReports", "B&ook Printing", W::frmAccountBooks),
        hiddenWin("mnuDayBookKeyList", "mnuFinalReports", "&Day Book Codes", W::frmDayBookKey),
        sep("mnuFinalReports", "mnuIncExpSeparator", true),
        none("mnuIncExpAnls", "mnuFinalReports", "&Income Expenses Analysis", true),

        // ---- Setup
        menu("mnuSetup", nullptr, "&Setup"),
        cmd("CurrentDate", "mnuSetup", "&Date", key(Qt::Key_F2)),
        cmd("period", "mnuSetup", "&Period", key(Qt::Key_F3)),
        sep("mnuSetup"),
        win("GenVarSetup", "mnuSetup", "&Features", W::frmSetup, {}, key(Qt::Key_F12)),
        win("mnuBillLayout", "mnuSetup", "&Bill Layout", W::frmBillLayout),
        sep("mnuSetup"),
        win("mnuSkinConfig", "mnuSetup", "Configure &Skin", W::frmSkin),
        sep("mnuSetup"),
        cmd("changepass", "mnuSetup", "&Change Password"),
        cmd("mnuCLogin", "mnuSetup", "Change &Master Password"),

        // ---- Tools
        menu("mnuUtilities", nullptr, "T&ools"),
        cmd("mnuCalc", "mnuUtilities", "&Calculater"),
        cmd("mnuSrcatchPad", "mnuUtilities", "&Scratch Pad"),
        cmd("mnuMultimediaBrowser", "mnuUtilities", "&Multimedia Browser"),
        cmd("mnuScheduler", "mnuUtilities", "&Reminder"),
        // Where no tray exists, the tray menu's screen lock is here (the main window decides).
        cmd("mnuToolsLockScreen", "mnuUtilities", "&Lock"),
        sep("mnuUtilities"),
        win("mnuFrm16A", "mnuUtilities", "&Form 16A", W::frm16A),
        sep("mnuUtilities"),
        cmd("mnuBackup", "mnuUtilities", "&Backup"),
        cmd("mnuRestore", "mnuUtilities", "Res&tore"),
        sep("mnuUtilities"),
        win("mnuImportData", "mnuUtilities", "&Import Data", W::frmImportData),
        none("mnuExportData", "mnuUtilities", "&Export Data"),

        // ---- the entries of the bar itself
        hiddenWin("mnuTest", nullptr, "test", W::frmSaleItem),
        cmd("Exit", nullptr, "E&xit"),
        menu("Help", nullptr, "&Help"),
        cmd("Contents", "Help", "&Contents", key(Qt::Key_F1)),
        cmd("TipOfDay", "Help", "&Tip Of Day"),
        cmd("TechSupport", "Help", "Contact &Us"),
        cmd("aboutVex", "Help", "&About Korvana"),
        [] {
            // No builder makes a Caption, and this is the only one, so the kind is changed on the
            // spot. The text is empty in the table because the period it shows is not known when
            // the table is built.
            MenuEntry e = menu("CompName", nullptr, "");
            e.kind = MenuKind::Caption;
            return e;
        }(),

        // The tray icon's pop-up menu; the menu bar never shows it.
        menu("mnuMenuLockScreen", nullptr, "mnuMenuLock", true),
        cmd("mnuLockScreen", "mnuMenuLockScreen", "&Lock"),
    };
    return entries;
}

// Scans the table from the top and returns the first match, so names must be unique for every
// entry to be reachable. The comparison is exact and case-sensitive. The pointer refers to the
// table's own entry: the caller must not delete it and can keep it.
const MenuEntry* FindMenuEntry(const QString& name)
{
    // Unnamed separators have a null name and are skipped. Without that test an empty search text
    // would match the first of them, since a null Latin-1 string compares equal to an empty one.
    for (const MenuEntry& e : CatalogueMenus())
        if (e.name && name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

// Paths are meant for reading, not as keys. Both VAT menus give "Final Reports/VAT Reports",
// because their captions differ only in the place of the mnemonic. A slash inside a caption is
// kept too, so mnuChequeDDType gives "Master/Cheque/DD Type" and the text cannot be split back
// reliably.
QString MenuPath(const MenuEntry& e)
{
    QStringList parts;
    // Climbs from the entry to the bar by looking up each parent's name. The walk ends at a null
    // parent, and also at a parent name that is not in the table, in which case the path simply
    // starts lower down. Parents must not form a circle, or the loop would not end.
    for (const MenuEntry* m = &e; m; m = m->parent ? FindMenuEntry(QString::fromLatin1(m->parent)) : nullptr) {
        // Works on a copy, as the table's caption has to keep its mnemonic for the menu itself.
        QString c = m->caption;
        // A doubled ampersand stands for a real one and is parked as the character U+0001 while
        // the single ones are removed. "&Profit && Loss" becomes "&Profit \x01 Loss", then "Profit
        // \x01 Loss", then "Profit & Loss". Removing the single ones first would lose the real
        // ampersand as well.
        c.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        c.remove(u'&');
        c.replace(u'\x01', u'&');
        // The walk runs from the bottom up, so each caption goes in front of those already
        // collected.
        parts.prepend(c);
    }
    return parts.join(u'/');
}

// ------------------------------------------------------------------ openers

namespace {
// A static inside a function is created on first use. Openers can therefore be attached even from
// another file's static initialisers, whatever order those run in. The key is the enumerator's
// number.
QHash<int, WindowOpener>& openers()
{
    static QHash<int, WindowOpener> o;
    return o;
}
// Returns a reference, so the same function serves to read, call and replace the one hook. It is
// empty until a hook is set.
std::function<void()>& changedHook()
{
    static std::function<void()> h;
    return h;
}
} // namespace

// Attaching to a window that already has an opener replaces it, so the last call wins.
void AttachWindowOpener(Window w, WindowOpener opener)
{
    // An empty function is never stored, and HasWindowOpener relies on this: it only asks whether
    // the key exists.
    if (opener)
        openers().insert(static_cast<int>(w), std::move(opener));
    else
        openers().remove(static_cast<int>(w));
    // Runs after the table has changed, so a hook that asks HasWindowOpener sees the new state. It
    // also runs after a removal, even when there was nothing to remove, and is not told which
    // window was meant.
    if (changedHook())
        changedHook()();
}

// The nullptr turns into an empty WindowOpener, which sends AttachWindowOpener down its removal
// branch, so the hook runs here too.
void DetachWindowOpener(Window w) { AttachWindowOpener(w, nullptr); }

bool HasWindowOpener(Window w) { return openers().contains(static_cast<int>(w)); }

// Returns true once the opener has been called, which says nothing about what the opener did,
// since openers return no result. The caller must handle false itself, as no message is shown
// here.
bool OpenWindow(Window w, QWidget* parent, const QVariant& arg)
{
    // A copy: the opener may attach others while its window is open.
    const WindowOpener opener = openers().value(static_cast<int>(w));
    // For a window without an entry, value() returns an empty function and adds nothing to the
    // table, so this one test covers the missing case. Calling an empty std::function would throw.
    if (!opener)
        return false;
    // The argument is passed on as it came. A caller that leaves it out hands the opener a null
    // QVariant, even for a window whose row asks for a value.
    opener(parent, arg);
    return true;
}

// There is a single hook: a new one replaces the old, and an empty function switches the notice
// off. Setting it does not call it, so openers attached earlier are not reported, and a caller
// that needs the present state has to ask HasWindowOpener once itself. A hook that refers to an
// object should be cleared before that object goes away.
void SetWindowOpenersChangedHook(std::function<void()> hook) { changedHook() = std::move(hook); }

} // namespace korvana
