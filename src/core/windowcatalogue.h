#pragma once
// The window catalogue: every window one subsystem opens in another (from the
// main window's menus and toolbar, or from another window), named by an enum
// so that a misspelt window does not compile, and the main window's menus as
// one table of entries that name those windows.
//
// The catalogue sits low so that every floor can name a window; the windows
// themselves live higher up, so each subsystem's ui library attaches the
// openers of its own windows at start-up (AttachWindowOpener). A menu entry
// or toolbar button whose window has no opener yet stays disabled, so nothing
// pretends to work. To add a window: an id below, its row in the window
// table and, if the menus show it, its entry in the menu table (both in
// windowcatalogue.cpp); then attach its opener in the ui library that holds it.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace korvana {

// Each enumerator is the window's own name.
enum class Window {
    // masters
    frmListGroup, frmGroup, frmListLedger, frmLedger, frmInactiveLedgers, frmArea, frmImportData, PrintLedgerList,
    frmNarration, frmForm, frmVehicle, frmCheque, frmItemAttributes, frmLOV, frmItemGroup,
    frmListItem, frmItem, frmItemAttributeSetup, frm_NewBatch, frm_ListBatch, frmTax, frmSaleType, frmPurchaseType,
    frmLOVData, frmSaleItem,
    // entry
    frmVoucher, frmSale, frmPurchase, frmSaleReturn, frmPurchaseReturn, ShowTransactionForEdit, frmProduction,
    frmConsumption, frmGroupEntry,
    // quotations and the repair desk
    frmQuotation, frmCR, frmSR, frmCRStatusUpdate, frmCRMaster, frmCRStatusDetail, frmCRDetail,
    // reports
    frmTrialBalance, frmCashInHand, frmSearchVoucher, frmAccountDetail, frmAreaBalance, frmSaleDetail, frmSaleDaily,
    frmLedgerSaleSummary, frmSaleRtnDetail, frmPurchaseDetail, frmPurchaseDaily, frmLedgerPurchaseSummary,
    frmPurchaseRtnDetail, frmStockSummary, frmItemDetail, frmDailyStockFlow, frmItemDetailDaily, frmStockRegister,
    frmConsumptionDetail, frmProductionDetail, frmItemAnalysis, frmGroupAnalysis, frmLedgerAnalysis, frmBatchReport,
    frmFreeReport, frmDayBook, frmCashBook, frmUgrahi, frmInterest, frmMInterest,
    // final reports
    frmVat16, frmVat18, frmVat19, frmVat23, frmVat24, frmVATSetup, frmVatRJ7, frmVatRJ7New, frmVatRJ8, frmVatRJ9,
    frmVATRJSetup, frmBalanceSheet, frmProfitLoss, frmTradingAccount, frmCapitalAccount, frmAccountBooks, frmDayBookKey,
    // setup and tools
    frmSetup, frmBillLayout, frmSkin, frm16A,
};

// What an opener is given besides its parent.
enum class WindowArg {
    None,          // nothing (a null QVariant)
    VoucherType,   // frmVoucher: the VType of the new voucher
    FlagModify,    // entry forms: 0, a new document
    CanModify,     // frmListLedger: -1 (True), rows may be changed
    ItemId,        // frmItem: 0 a new item, a positive id the change of that item
    TransactionId, // ShowTransactionForEdit: the stored document's tId
    VatVariant,    // frmVat24: "Punjab" or ""
};

struct WindowInfo {
    Window id;
    const char* name; // "frmVoucher"
    WindowArg arg;
};

// Every window, in the order of the enum.
const QList<WindowInfo>& CatalogueWindows();
const WindowInfo& WindowInfoOf(Window w);
QString WindowName(Window w);

// ---- the main window's menus

enum class MenuKind {
    Menu,      // a menu: on the bar when it has no parent, else a sub-menu
    Window,    // opens a catalogued window
    Command,   // one of the main window's own commands
    NoCommand, // shown (or hidden) but never enabled: nothing is behind it
    Separator,
    Caption,   // the disabled entry of the bar that shows the working period
};

struct MenuEntry {
    MenuKind kind = MenuKind::Menu;
    const char* name = nullptr;   // the entry's object name ("mnuGroup"); may be null for a separator
    const char* parent = nullptr; // the menu that holds it; null: the menu bar
    QString caption;              // the menu text, with its & mnemonic
    Window window = Window::frmSetup;
    QVariant arg;                 // what the entry sets on the window
    int key = 0;                  // the shortcut (QKeyCombination::toCombined()), 0 for none
    bool hidden = false;          // hidden from the start
    // A bill entry: without inventory the bill is entered as a voucher of this
    // type instead (frmVoucher); 0 for every other entry.
    int voucherWithoutInventory = 0;
};

// The menu bar from left to right, each menu followed by what it holds.
const QList<MenuEntry>& CatalogueMenus();
// The entry of that name; nullptr when there is none.
const MenuEntry* FindMenuEntry(const QString& name);
// "Reports/Account Books/Ledger": the captions from the bar down, without mnemonics.
QString MenuPath(const MenuEntry& e);

// ---- openers

using WindowOpener = std::function<void(QWidget* parent, const QVariant& arg)>;

// Attaches the opener of a window; an empty opener removes it.
void AttachWindowOpener(Window w, WindowOpener opener);
void DetachWindowOpener(Window w);
bool HasWindowOpener(Window w);
// Opens the window through its opener; false when none is attached.
bool OpenWindow(Window w, QWidget* parent, const QVariant& arg = {});

// Called after every attachment, so an open main window can enable its entries.
void SetWindowOpenersChangedHook(std::function<void()> hook);

} // namespace korvana
