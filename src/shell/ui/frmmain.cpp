#include "frmmain.h"

#include "core/appstate.h"
#include "core/companyfiles.h"
#include "core/startup.h"
#include "core/ui/filedialogs.h"
#include "core/ui/frm_date.h"
#include "core/ui/frm_lockscreen.h"
#include "core/ui/frm_login.h"
#include "core/ui/frm_new_company.h"
#include "core/ui/frm_select_company.h"
#include "core/ui/pictures.h"
#include "core/ui/skinui.h"
#include "core/ui/startup_ui.h"
#include "frmscheduler.h"
#include "frmtools.h"
#include "shell/maintenance.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "posting/transaction.h"
#include "toolbaricons.h"
#include "shell/tools.h"
#include "windowopeners.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace korvana {

namespace {
// The status-bar panels, in twips at 15 twips a pixel: 6000, 2000, 2000, 2000.
constexpr int kPanelWidths[] = {400, 133, 133, 133};
constexpr int kMarqueeLast = 150;

// The entries that company settings hide: shown again before the next
// company is chosen, which then hides what its own settings hide.
const char* const kCompanyMenus[] = {"mnuItem",     "mnuItemGroup",    "mnuBatch",  "mnuTax",
                                     "mnuSaleType", "mnuPurchaseType", "mnuVehicle", "mnuStockReports",
                                     "mnuVATPunjab", "mnuVATRajasthan"};
} // namespace

frmMain::Target frmMain::voucher(int vType) { return {QStringLiteral("frmVoucher"), vType}; }

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Korvana"));
    setWindowIcon(QIcon(Pictures::logo(64)));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0)); // &H00E0E0E0&
    setPalette(pal);
    resize(1024, 700);

    buildMenus();
    BuildToolbar();

    // The marquee strip under the toolbar, and the background picture below it.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Picture2Frame"));
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(25); // 380 twips
    Picture1->setAutoFillBackground(true);
    Picture1->installEventFilter(this);
    // The company's text, so that nothing shows before a company is open.
    lblMarquee = new QLabel(App().MarqueeText, Picture1);
    lblMarquee->setObjectName(QStringLiteral("lblMarquee"));
    QFont mf(QStringLiteral("MS Sans Serif"));
    mf.setPointSizeF(9.75);
    mf.setBold(true);
    lblMarquee->setFont(mf);
    lblMarquee->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblMarquee->setWordWrap(false);
    lblMarquee->setTextFormat(Qt::PlainText);
    QPalette strip = Picture1->palette();
    strip.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(strip);
    v->addWidget(Picture1);
    Image1 = new QLabel(central);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setMinimumSize(1, 1);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture_ = Pictures::background(1280, 800);
    Image1->setPixmap(picture_);
    v->addWidget(Image1, 1);
    setCentralWidget(central);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("Status"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        auto* p = new QLabel(bar);
        p->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setMinimumWidth(kPanelWidths[i]);
        if (i > 0)
            p->setMaximumWidth(kPanelWidths[i]);
        bar->addWidget(p, i == 0 ? 1 : 0);
        panels_ << p;
    }

    marqueePos_ = 0;
    TimerMarquee = new QTimer(this);
    TimerMarquee->setObjectName(QStringLiteral("TimerMarquee"));
    TimerMarquee->setInterval(200);
    connect(TimerMarquee, &QTimer::timeout, this, &frmMain::TimerMarquee_Timer);
    TimerMarquee->start();

    CompName->setText(QString());
    Messages::setParentWindow(this);
    SetWindowOpenersChangedHook([this] { refreshMenuStates(); });
    qApp->installEventFilter(this); // F1 in every window opens the help page
    refreshMenuStates();
}

frmMain::~frmMain()
{
    qApp->removeEventFilter(this);
    SetWindowOpenersChangedHook(nullptr);
    delete scheduler_;
    scheduler_ = nullptr;
    if (HasMainWindow() && &MainWindow() == this)
        SetMainWindow(nullptr);
    Messages::setParentWindow(nullptr);
}

// ------------------------------------------------------------------ menus

QMenu* frmMain::top(const char* name, const QString& caption)
{
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    entries_.insert(m->objectName(), m->menuAction());
    menus_.insert(m->objectName(), m);
    connect(m, &QMenu::aboutToShow, this, &frmMain::refreshMenuStates);
    return m;
}

QMenu* frmMain::sub(QMenu* parent, const char* name, const QString& caption)
{
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    entries_.insert(m->objectName(), m->menuAction());
    menus_.insert(m->objectName(), m);
    return m;
}

QAction* frmMain::addEntry(QMenu* m, const char* name, const QString& caption, Entry e, const QKeySequence& key)
{
    QAction* a = m ? m->addAction(caption) : menuBar()->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    entries_.insert(a->objectName(), a);
    actions_.insert(a, std::move(e));
    connect(a, &QAction::triggered, this, [this, a] { trigger(a->objectName()); });
    return a;
}

QAction* frmMain::own(QMenu* m, const char* name, const QString& caption, std::function<void()> act, const QKeySequence& key)
{
    Entry e;
    e.own = std::move(act);
    return addEntry(m, name, caption, std::move(e), key);
}

QAction* frmMain::dyn(QMenu* m, const char* name, const QString& caption, std::function<Target()> target,
                      const QKeySequence& key)
{
    Entry e;
    e.target = std::move(target);
    return addEntry(m, name, caption, std::move(e), key);
}

QAction* frmMain::win(QMenu* m, const char* name, const QString& caption, const char* window, const QVariant& arg,
                      const QKeySequence& key)
{
    const Target t{QString::fromLatin1(window), arg};
    return dyn(m, name, caption, [t] { return t; }, key);
}

QAction* frmMain::none(QMenu* m, const char* name, const QString& caption)
{
    QAction* a = m->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    entries_.insert(a->objectName(), a);
    actions_.insert(a, Entry{});
    // An entry without a command is shown but disabled: nothing pretends to work.
    a->setEnabled(false);
    return a;
}

void frmMain::separator(QMenu* m, const char* name)
{
    QAction* s = m->addSeparator();
    if (name) {
        s->setObjectName(QString::fromLatin1(name));
        entries_.insert(s->objectName(), s);
    }
}

void frmMain::buildMenus()
{
    // ---- Company
    QMenu* company = top("mnuCompany", QStringLiteral("&Company"));
    own(company, "mnuSelectCompany", QStringLiteral("Select Company"), [this] { mnuSelectCompany_Click(); });
    own(company, "mnuModifyCompany", QStringLiteral("Modify Company"), [this] {
        frm_New_Company dlg(-1, this);
        dlg.exec();
    });
    own(company, "mnuDeleteCompany", QStringLiteral("Delete Company"), [this] { mnuDeleteCompany_Click(); });
    own(company, "mnuDeleteData", QStringLiteral("Delete Data"), [this] { mnuDeleteData_Click(); });
    own(company, "mnuCreateNewCompanyFromThisCompany", QStringLiteral("Delete Data and Convert Balance to Opening"),
        [this] { mnuCreateNewCompanyFromThisCompany_Click(); });
    none(company, "mnuRestoreCompany", QStringLiteral("Restore"))->setVisible(false);

    // ---- Master
    QMenu* master = top("mnuMaster", QStringLiteral("&Master"));
    win(master, "mnuGroup", QStringLiteral("&Group"), "frmListGroup");
    win(master, "mnuLedger", QStringLiteral("Ledger"), "frmListLedger", -1);
    win(master, "mnuItem", QStringLiteral("&Item"), "frmListItem");
    win(master, "mnuItemAttributeS", QStringLiteral("Item Attributes"), "frmItemAttributes");
    win(master, "mnuItemAttributeSetting", QStringLiteral("Item Attribute Setting"), "frmItemAttributeSetup");
    win(master, "mnuItemGroup", QStringLiteral("Item Group"), "frmItemGroup");
    QMenu* batch = sub(master, "mnuBatch", QStringLiteral("&Batch"));
    win(batch, "mnuNewBatch", QStringLiteral("New Batch"), "frm_NewBatch");
    win(batch, "mnuListBatch", QStringLiteral("List Batch"), "frm_ListBatch");
    win(master, "mnuTax", QStringLiteral("&Tax"), "frmTax");
    win(master, "mnuArea", QStringLiteral("&Area"), "frmArea");
    win(master, "mnuVehicle", QStringLiteral("&Vehicle"), "frmVehicle");
    win(master, "mnuNarration", QStringLiteral("&Narration"), "frmNarration");
    win(master, "mnuChequeDDType", QStringLiteral("&Cheque/DD Type"), "frmCheque")->setVisible(false);
    win(master, "mnuForm", QStringLiteral("&Form Type"), "frmForm")->setVisible(false);
    win(master, "mnuSaleType", QStringLiteral("&Sale Type"), "frmSaleType");
    win(master, "mnuPurchaseType", QStringLiteral("&Purchase Type"), "frmPurchaseType");
    win(master, "mnuLOVCOde", QStringLiteral("LOV Code"), "frmLOV");
    win(master, "mnuLOVData", QStringLiteral("LOV Data"), "frmLOVData");

    // ---- Transaction
    QMenu* trans = top("mnuTransaction", QStringLiteral("&Transaction"));
    win(trans, "Reciept", QStringLiteral("Reciepts"), "frmVoucher", TransTypeCode::Receipt, Qt::Key_F6);
    win(trans, "Payment", QStringLiteral("Payments"), "frmVoucher", TransTypeCode::Payment, Qt::Key_F5);
    trans->addSeparator();
    // Without inventory the bills are entered as account-only vouchers.
    auto bill = [](const char* form, int vType) {
        const QString f = QString::fromLatin1(form);
        return [f, vType]() -> Target { return App().UseInventory == 1 ? Target{f, 0} : voucher(vType); };
    };
    dyn(trans, "Sale", QStringLiteral("Sales"), bill("frmSale", TransTypeCode::SaleVoucher), Qt::Key_F8);
    dyn(trans, "Purchase", QStringLiteral("Purchase"), bill("frmPurchase", TransTypeCode::PurchaseVoucher), Qt::Key_F9);
    trans->addSeparator();
    win(trans, "Journal", QStringLiteral("Journal"), "frmVoucher", TransTypeCode::Journal, Qt::Key_F7);
    win(trans, "mnuDebitNote", QStringLiteral("Dr Note"), "frmVoucher", TransTypeCode::DebitNote);
    win(trans, "mnuCreditNote", QStringLiteral("Cr Note"), "frmVoucher", TransTypeCode::CreditNote);
    trans->addSeparator();
    win(trans, "ProductionMulti", QStringLiteral("Production"), "frmProduction", 0);
    win(trans, "ConsumptionMulti", QStringLiteral("Consumption"), "frmConsumption", 0);
    trans->addSeparator();
    dyn(trans, "mnuSaleReturn", QStringLiteral("Sale Return"), bill("frmSaleReturn", TransTypeCode::SaleReturnVoucher));
    dyn(trans, "mnuPurchaseReturn", QStringLiteral("Purchase Return"),
        bill("frmPurchaseReturn", TransTypeCode::PurchaseReturnVoucher));
    trans->addSeparator();
    win(trans, "mnuGroupEntry", QStringLiteral("Group Entry"), "frmGroupEntry");

    // ---- Quotation and Repair/Replacement: hidden, and nothing shows them
    QMenu* quotation = top("mnuQuotationMain", QStringLiteral("Quotation"));
    win(quotation, "mnuQuotation", QStringLiteral("Quotation"), "frmQuotation", 0);
    quotation->menuAction()->setVisible(false);
    QMenu* repair = top("mnuRepair", QStringLiteral("Repair/Replacement"));
    win(repair, "mnuCustomerRequest", QStringLiteral("Customer Request"), "frmCR", 0);
    win(repair, "mnuSR", QStringLiteral("Service Request to Vendor/ Service Center"), "frmSR");
    win(repair, "mnuCRStatusUpdate", QStringLiteral("Update CR Status"), "frmCRStatusUpdate");
    repair->addSeparator();
    win(repair, "mnuCRMaster", QStringLiteral("CR Master"), "frmCRMaster")->setVisible(false);
    win(repair, "mnuCRStatusDetail", QStringLiteral("CR Item Detail"), "frmCRStatusDetail");
    win(repair, "mnuCRDetail", QStringLiteral("CR Detail"), "frmCRDetail");
    repair->menuAction()->setVisible(false);

    // ---- Reports
    QMenu* reports = top("mnuReports", QStringLiteral("&Reports"));
    win(reports, "mnuTrialBalance", QStringLiteral("Trial Balance"), "frmTrialBalance", {}, Qt::CTRL | Qt::Key_T);
    win(reports, "mnuCashinHand", QStringLiteral("Cash In Hand"), "frmCashInHand");
    reports->addSeparator();
    win(reports, "mnuSearchVoucher", QStringLiteral("Search"), "frmSearchVoucher");
    reports->addSeparator();
    QMenu* books = sub(reports, "mnuAccountBooks", QStringLiteral("Account Books"));
    win(books, "rptLedger", QStringLiteral("Ledger"), "frmAccountDetail", {}, Qt::CTRL | Qt::Key_A);
    win(books, "mnuAreaBalance", QStringLiteral("Area"), "frmAreaBalance");
    books->addSeparator();
    QMenu* saleRep = sub(books, "mnuSaleReport", QStringLiteral("Sale"));
    win(saleRep, "rptSale", QStringLiteral("Sale Register"), "frmSaleDetail");
    win(saleRep, "mnuSaleDaily", QStringLiteral("Daily Sale Summary"), "frmSaleDaily");
    win(saleRep, "mnuLedgerSaleSummary", QStringLiteral("Ledger Sale Summary"), "frmLedgerSaleSummary");
    win(saleRep, "mnuSaleReturnDetail", QStringLiteral("Sale Return Register"), "frmSaleRtnDetail");
    QMenu* purRep = sub(books, "mnuPurchaseReport", QStringLiteral("Purchase"));
    win(purRep, "DispPurchase", QStringLiteral("Purchase Register"), "frmPurchaseDetail");
    win(purRep, "mnuPurchaseDaily", QStringLiteral("Daily Purchase Summary"), "frmPurchaseDaily");
    win(purRep, "mnuLedgerPurchaseSummary", QStringLiteral("&Ledger Purchase Summary"), "frmLedgerPurchaseSummary");
    win(purRep, "mnuPurchaseReturnDetail", QStringLiteral("Purchase Return Register"), "frmPurchaseRtnDetail");
    separator(reports, "mnuStockSeparator");
    entries_.value(QStringLiteral("mnuStockSeparator"))->setVisible(false);
    QMenu* stock = sub(reports, "mnuStockReports", QStringLiteral("Stock Reports"));
    win(stock, "mnuStockSummary", QStringLiteral("Stock Summary"), "frmStockSummary");
    win(stock, "mnuStockItem", QStringLiteral("Stock Register Detailed"), "frmItemDetail", {}, Qt::CTRL | Qt::Key_I);
    win(stock, "mnuDailyStockFlow", QStringLiteral("Item Wise Daily Summary"), "frmDailyStockFlow");
    win(stock, "mnuItemDailySummary", QStringLiteral("Item Detail"), "frmItemDetailDaily");
    win(stock, "mnuStockRegister", QStringLiteral("Stock Register"), "frmStockRegister");
    stock->addSeparator();
    win(stock, "mnuConsumptionDetail", QStringLiteral("Consumption Detail"), "frmConsumptionDetail");
    win(stock, "mnuProductionDetail", QStringLiteral("Production Detail"), "frmProductionDetail");
    stock->addSeparator();
    win(stock, "mnuItemAnalysis", QStringLiteral("Item Analysis"), "frmItemAnalysis")->setVisible(false);
    win(stock, "mnuStockGroupAnalysis", QStringLiteral("Group Analysis"), "frmGroupAnalysis")->setVisible(false);
    win(stock, "mnuStockLedgerAnalysis", QStringLiteral("Ledger Analysis"), "frmLedgerAnalysis")->setVisible(false);
    win(stock, "mnuBatchReport", QStringLiteral("Batch Report"), "frmBatchReport");
    win(stock, "mnuFreeReport", QStringLiteral("Free Report"), "frmFreeReport");
    reports->addSeparator();
    win(reports, "rptDayBook", QStringLiteral("Day Book"), "frmDayBook", {}, Qt::CTRL | Qt::Key_D);
    win(reports, "mnuCashBook", QStringLiteral("Cash Book"), "frmCashBook", {}, Qt::CTRL | Qt::Key_C);
    win(reports, "mnuUgrahiReport", QStringLiteral("Ugrahi Report"), "frmUgrahi");
    reports->addSeparator();
    win(reports, "Interest", QStringLiteral("Interest"), "frmInterest");
    win(reports, "mnuManualInterest", QStringLiteral("Manual Interest"), "frmMInterest");
    none(reports, "mnuTaxCalculation", QStringLiteral("Taxes Applied"))->setVisible(false);
    reports->addSeparator();
    win(reports, "mnuInactiveLedgers", QStringLiteral("Inactive Ledgers"), "frmInactiveLedgers");
    // The ledger list is printed at once; the print routine registers itself.
    win(reports, "mnuAccountList", QStringLiteral("Account List"), "PrintLedgerList");

    // ---- Final Reports
    QMenu* finals = top("mnuFinalReports", QStringLiteral("&Final Reports"));
    QMenu* punjab = sub(finals, "mnuVATPunjab", QStringLiteral("VAT Reports"));
    win(punjab, "mnuVat16", QStringLiteral("VAT 16"), "frmVat16");
    win(punjab, "mnuVat18", QStringLiteral("VAT 18"), "frmVat18");
    win(punjab, "mnuVat19", QStringLiteral("VAT 19"), "frmVat19");
    win(punjab, "mnuVat23", QStringLiteral("VAT 23"), "frmVat23");
    win(punjab, "mnuVat24", QStringLiteral("VAT 24"), "frmVat24", QString());
    win(punjab, "mnuVat24Punjab", QStringLiteral("VAT 24 Punjab"), "frmVat24", QStringLiteral("Punjab"));
    win(punjab, "mnuVATSetup", QStringLiteral("VAT Setup"), "frmVATSetup");
    QMenu* rajasthan = sub(finals, "mnuVATRajasthan", QStringLiteral("VAT Reports"));
    win(rajasthan, "mnuVATRJ7", QStringLiteral("VAT 7"), "frmVatRJ7");
    win(rajasthan, "mnuRJVAT7New", QStringLiteral("VAT 7 (2)"), "frmVatRJ7New");
    win(rajasthan, "mnuVATRJ8", QStringLiteral("VAT 8"), "frmVatRJ8");
    win(rajasthan, "mnuVatRJ9", QStringLiteral("VAT 9"), "frmVatRJ9");
    none(rajasthan, "mnuVATRJ48", QStringLiteral("VAT 48"));
    none(rajasthan, "mnuVATRJ50", QStringLiteral("VAT 50"));
    win(rajasthan, "mnuVATRJSetup", QStringLiteral("Setup"), "frmVATRJSetup");
    win(finals, "rptbalanceSheet", QStringLiteral("Balance Sheet"), "frmBalanceSheet");
    win(finals, "rptProfitLoss", QStringLiteral("Profit && Loss"), "frmProfitLoss");
    win(finals, "mnuTradingAccount", QStringLiteral("&Trading Account"), "frmTradingAccount");
    win(finals, "mnuCapitalAccount", QStringLiteral("&Capital Account"), "frmCapitalAccount");
    win(finals, "mnuPrintAccountBooks", QStringLiteral("Book Printing"), "frmAccountBooks");
    win(finals, "mnuDayBookKeyList", QStringLiteral("Day Book Codes"), "frmDayBookKey")->setVisible(false);
    separator(finals, "mnuIncExpSeparator");
    entries_.value(QStringLiteral("mnuIncExpSeparator"))->setVisible(false);
    none(finals, "mnuIncExpAnls", QStringLiteral("Income Expenses Analysis"))->setVisible(false);

    // ---- Setup
    QMenu* setup = top("mnuSetup", QStringLiteral("&Setup"));
    own(setup, "CurrentDate", QStringLiteral("Date"), [this] {
        frm_Date dlg(this);
        dlg.exec();
    }, Qt::Key_F2);
    own(setup, "period", QStringLiteral("Period"), [this] {
        frm_Period dlg(this);
        dlg.exec();
    }, Qt::Key_F3);
    setup->addSeparator();
    win(setup, "GenVarSetup", QStringLiteral("Features"), "frmSetup", {}, Qt::Key_F12);
    win(setup, "mnuBillLayout", QStringLiteral("Bill Layout"), "frmBillLayout");
    setup->addSeparator();
    win(setup, "mnuSkinConfig", QStringLiteral("Configure Skin"), "frmSkin");
    setup->addSeparator();
    own(setup, "changepass", QStringLiteral("Change Password"), [this] {
        frm_Access dlg(this);
        dlg.exec();
    });
    own(setup, "mnuCLogin", QStringLiteral("Change Master Password"), [this] {
        frmCLogin dlg(100, this);
        dlg.showModal();
    });

    // ---- Tools
    QMenu* tools = top("mnuUtilities", QStringLiteral("&Tools"));
    own(tools, "mnuCalc", QStringLiteral("Calculater"), [] { StartCalculator(); });
    own(tools, "mnuSrcatchPad", QStringLiteral("Scratch Pad"), [this] { mnuSrcatchPad_Click(); });
    own(tools, "mnuMultimediaBrowser", QStringLiteral("Multimedia Browser"), [] { StartMultimediaBrowser(); });
    own(tools, "mnuScheduler", QStringLiteral("Reminder"), [this] { mnuScheduler_Click(); });
    // Where no tray exists, the tray menu's screen lock is here.
    toolsLock_ = own(tools, "mnuToolsLockScreen", QStringLiteral("Lock"), [this] { mnuLockScreen_Click(); });
    toolsLock_->setVisible(!QSystemTrayIcon::isSystemTrayAvailable());
    tools->addSeparator();
    win(tools, "mnuFrm16A", QStringLiteral("Form 16A"), "frm16A");
    tools->addSeparator();
    own(tools, "mnuBackup", QStringLiteral("Backup"), [this] { mnuBackup_Click(); });
    own(tools, "mnuRestore", QStringLiteral("Restore"), [this] { mnuRestore_Click(); });
    tools->addSeparator();
    win(tools, "mnuImportData", QStringLiteral("Import Data"), "frmImportData");
    none(tools, "mnuExportData", QStringLiteral("Export Data"));

    // ---- the entries of the bar itself
    win(nullptr, "mnuTest", QStringLiteral("test"), "frmSaleItem")->setVisible(false);
    own(nullptr, "Exit", QStringLiteral("E&xit"), [this] { Exit_Click(); });
    QMenu* help = top("Help", QStringLiteral("&Help"));
    own(help, "Contents", QStringLiteral("Contents"), [] { OpenHelp(); }, Qt::Key_F1);
    own(help, "TipOfDay", QStringLiteral("Tip Of Day"), [this] { TipOfDay_Click(); });
    own(help, "TechSupport", QStringLiteral("Contact Us"), [this] {
        frmSupport dlg(this);
        dlg.exec();
    });
    own(help, "aboutVex", QStringLiteral("About Korvana"), [this] {
        frm_About dlg(this);
        dlg.exec();
    });
    CompName = menuBar()->addAction(QString());
    CompName->setObjectName(QStringLiteral("CompName"));
    CompName->setEnabled(false);
    entries_.insert(CompName->objectName(), CompName);

    // The tray icon's pop-up menu; the menu bar never shows it.
    lockMenu_ = top("mnuMenuLockScreen", QStringLiteral("mnuMenuLock"));
    lockMenu_->menuAction()->setVisible(false);
    QAction* lock = own(lockMenu_, "mnuLockScreen", QStringLiteral("Lock"), [this] { mnuLockScreen_Click(); });
    actions_[lock].popupOnly = true;
}

frm_Tip* frmMain::tipWindow() const { return tip_; }

QMenu* frmMain::menu(const QString& name) const { return menus_.value(name); }

frmMain::Target frmMain::targetOf(const QString& entryName) const
{
    const QAction* a = entries_.value(entryName);
    const auto it = actions_.constFind(a);
    if (it == actions_.constEnd() || !it->target)
        return {};
    return it->target();
}

void frmMain::trigger(const QString& name)
{
    const QAction* a = entries_.value(name);
    const auto it = actions_.constFind(a);
    if (it == actions_.constEnd())
        return;
    if (it->own)
        it->own();
    else if (it->target)
        openTarget(it->target());
}

void frmMain::openTarget(const Target& t)
{
    if (!t.window.isEmpty())
        OpenRegisteredWindow(t.window, this, t.arg);
}

bool frmMain::isReachable(const QAction* a) const
{
    if (!a->isVisible())
        return false;
    // Up through the menus that hold it: a hidden menu hides what is in it.
    const QWidget* holder = nullptr;
    for (QObject* o : a->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o)) {
            holder = m;
            break;
        }
    while (auto* m = qobject_cast<const QMenu*>(holder)) {
        if (!m->menuAction()->isVisible())
            return false;
        holder = nullptr;
        for (QObject* o : m->menuAction()->associatedObjects())
            if (auto* parent = qobject_cast<QMenu*>(o)) {
                holder = parent;
                break;
            }
    }
    return true;
}

void frmMain::refreshMenuStates()
{
    for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it) {
        auto* a = const_cast<QAction*>(it.key());
        const Entry& e = it.value();
        bool available = bool(e.own);
        if (e.target)
            available = HasWindowOpener(e.target().window);
        const bool reachable = e.popupOnly || isReachable(a);
        a->setEnabled(available && reachable);
    }
    // The toolbar follows the windows it opens.
    for (auto it = buttons_.constBegin(); it != buttons_.constEnd(); ++it) {
        const QString& key = it.key();
        bool available = true;
        if (key == u"NewLedger")
            available = HasWindowOpener(QStringLiteral("frmLedger"));
        else if (key == u"LedgerDetail")
            available = HasWindowOpener(targetOf(QStringLiteral("rptLedger")).window);
        else if (key == u"Payment" || key == u"Sale" || key == u"Purchase")
            available = HasWindowOpener(targetOf(key).window);
        else if (key == u"Receipt")
            available = HasWindowOpener(targetOf(QStringLiteral("Reciept")).window);
        else if (key == u"DayBook")
            available = HasWindowOpener(targetOf(QStringLiteral("rptDayBook")).window);
        else if (key == u"Setting")
            available = HasWindowOpener(targetOf(QStringLiteral("GenVarSetup")).window);
        it.value()->setEnabled(available);
    }
}

// ------------------------------------------------------------------ toolbar

void frmMain::BuildToolbar()
{
    tlBar = addToolBar(QStringLiteral("Toolbar"));
    tlBar->setObjectName(QStringLiteral("tlBar"));
    tlBar->setMovable(false);
    tlBar->setFloatable(false);
    tlBar->setIconSize(QSize(48, 48));
    tlBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tlBar->toggleViewAction()->setVisible(false);
    struct Button {
        const char* key;
        const char* tip;
    };
    const Button buttons[] = {
        {"NewLedger", "New Ledger"}, {"LedgerDetail", "Ledger Detail"}, {"Payment", "Payment"},
        {"Receipt", "Receipt"},      {"Sale", "Sale"},                   {"Purchase", "Purchase"},
        {"DayBook", "Day Book"},     {"Password", "Change Password"},    {"Setting", "Settings"},
        {"Exit", "Exit"},            {"Help", "Help"},
    };
    for (const Button& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* a = tlBar->addAction(QIcon(ToolbarImage(key)), QString());
        a->setObjectName(QStringLiteral("tlBar_") + key);
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setData(key);
        connect(a, &QAction::triggered, this, [this, key] { tlBar_ButtonClick(key); });
        buttons_.insert(key, a);
    }
}

void frmMain::tlBar_ButtonClick(const QString& key)
{
    if (key == u"NewLedger")
        OpenRegisteredWindow(QStringLiteral("frmLedger"), this, 0);
    else if (key == u"LedgerDetail")
        trigger(QStringLiteral("rptLedger"));
    else if (key == u"Payment")
        Payment_Click();
    else if (key == u"Receipt")
        Reciept_Click();
    else if (key == u"Sale")
        Sale_Click();
    else if (key == u"Purchase")
        Purchase_Click();
    else if (key == u"DayBook")
        trigger(QStringLiteral("rptDayBook"));
    else if (key == u"Setting")
        trigger(QStringLiteral("GenVarSetup"));
    else if (key == u"Exit")
        Exit_Click();
    else if (key == u"Password")
        trigger(QStringLiteral("changepass"));
    else if (key == u"Help")
        trigger(QStringLiteral("Contents"));
}

// ------------------------------------------------------------------ operations

void frmMain::Journal_Click() { trigger(QStringLiteral("Journal")); }
void frmMain::Payment_Click() { trigger(QStringLiteral("Payment")); }
void frmMain::Reciept_Click() { trigger(QStringLiteral("Reciept")); }
void frmMain::Sale_Click() { trigger(QStringLiteral("Sale")); }
void frmMain::Purchase_Click() { trigger(QStringLiteral("Purchase")); }

void frmMain::resetCompanyMenus()
{
    for (const char* m : kCompanyMenus)
        setMenuVisible(QString::fromLatin1(m), true);
}

void frmMain::mnuSelectCompany_Click()
{
    unloadScheduler();
    // The next company's settings hide what they hide, and nothing else.
    resetCompanyMenus();
    {
        frm_Select_Company dlg(this);
        dlg.exec();
    }
    applyMarqueeColours();
    refreshMenuStates();
}

void frmMain::applyMarqueeColours()
{
    // Until a company is open the strip keeps its first look: white, black text.
    if (App().CompanyFileName.isEmpty() || !DataEnv().Connection1().isOpen())
        return;
    if (marqueeColours_ == std::make_pair(App().MessageColor, App().MessageBGColor))
        return;
    marqueeColours_ = {App().MessageColor, App().MessageBGColor};
    QPalette text = lblMarquee->palette();
    text.setColor(QPalette::WindowText, SkinColour(App().MessageColor, lblMarquee));
    lblMarquee->setPalette(text);
    QPalette strip = Picture1->palette();
    strip.setColor(QPalette::Window, SkinColour(App().MessageBGColor, Picture1));
    Picture1->setPalette(strip);
}

void frmMain::TimerMarquee_Timer()
{
    // The text and colours follow the company settings (the features dialog
    // changes them) on every tick.
    applyMarqueeColours();
    lblMarquee->setText(QString(marqueePos_, u' ') + App().MarqueeText);
    if (++marqueePos_ > kMarqueeLast)
        marqueePos_ = 0;
}

void frmMain::mnuBackup_Click() { backupCompany(); }

frmMain::BackupResult frmMain::backupCompany()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Backup");
    r.folder = modMaintenance::EnsureBackupFolder();
    r.filter = QStringLiteral("*.sdb");
    r.defaultSuffix = QStringLiteral("sdb");
    r.save = true;
    const QString chosen = ChooseFile(r, this);
    if (chosen.isEmpty())
        return BackupResult::Cancelled;
    const QString own = AppFolder::companyPath(App().CompanyFileName);
    if (QFileInfo(chosen).absoluteFilePath() == QFileInfo(own).absoluteFilePath()) {
        Messages::error(QStringLiteral("A backup cannot be written over the company's own file. Choose another file."));
        return BackupResult::Failed;
    }
    try {
        BackupCompanyTo(chosen);
        // Where the copy went, so that it can be found when it is needed.
        Messages::info(QStringLiteral("The backup of %1 was written to:\n%2")
                           .arg(App().CompanyName, QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath())));
        return BackupResult::Made;
    } catch (const CompanyFileError& e) {
        Messages::error(e.text());
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The backup could not be made: %1").arg(e.text()));
    }
    return BackupResult::Failed;
}

void frmMain::mnuRestore_Click()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Restore");
    r.folder = AppFolder::backupDir();
    r.filter = QStringLiteral("*.sdb");
    r.defaultSuffix = QStringLiteral("sdb");
    const QString chosen = ChooseFile(r, this);
    if (chosen.isEmpty())
        return;
    QString backupCompany;
    try {
        backupCompany = CheckCompanyDatabase(chosen);
    } catch (const CompanyFileError& e) {
        Messages::error(e.text());
        return;
    }
    if (!Messages::askBeforeDestroying(modMaintenance::RestoreQuestion(App().CompanyName, backupCompany, chosen)))
        return;
    try {
        modMaintenance::RestoreOverOpenCompany(chosen);
    } catch (const CompanyFileError& e) {
        Messages::error(e.text());
        return;
    }
    Messages::info(QStringLiteral("Restore has been Completed. \nPlease Run the Program Again"));
    EndProgram(0); // no exit question, no automatic backup
}

QString frmMain::aboutOpenCompany(const QString& question) const
{
    return NameTheCompany(question, App().CompanyName, App().CompanyFileName);
}

void frmMain::mnuDeleteCompany_Click()
{
    if (!Messages::askBeforeDestroying(aboutOpenCompany(QStringLiteral("You want to delete company?"))))
        return;
    Messages::info(QStringLiteral("Please take the backup"));
    // Cancelling the backup does not stop the deletion; a backup that was
    // asked for and failed does, before anything is gone.
    if (backupCompany() == BackupResult::Failed)
        return;
    {
        frmLogin login(this);
        if (!login.showModal())
            return; // the program is ending
    }
    if (!Messages::askBeforeDestroying(aboutOpenCompany(QStringLiteral("Last Warning.....\nDelete the Company ?"))))
        return;
    const QString file = App().CompanyFileName;
    try {
        modMaintenance::RemoveOpenCompanyFile(file);
    } catch (const CompanyFileError& e) {
        Messages::error(e.text());
        return;
    }
    unloadScheduler();
    try {
        modMaintenance::DeleteMasterDetailRow(file);
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The company was deleted, but the master file could not be updated: %1").arg(e.text()));
    }
    mnuSelectCompany_Click();
}

void frmMain::mnuDeleteData_Click()
{
    if (!Messages::askBeforeDestroying(aboutOpenCompany(QStringLiteral("You want to delete Data?"))))
        return;
    {
        frmLogin login(this);
        if (!login.showModal())
            return;
    }
    try {
        if (modTransaction::DeleteAllTransactions(true))
            Messages::info(aboutOpenCompany(QStringLiteral("The data has been deleted; the opening balances and opening stock are kept.")));
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The data could not be deleted: %1 Nothing was deleted.").arg(e.text()));
    }
}

void frmMain::mnuCreateNewCompanyFromThisCompany_Click()
{
    if (!Messages::askBeforeDestroying(aboutOpenCompany(QStringLiteral("You want to delete Data?"))))
        return;
    {
        frmLogin login(this);
        if (!login.showModal())
            return;
    }
    const QString failure = modMaintenance::ConvertBalancesToOpening();
    if (!failure.isEmpty())
        Messages::error(failure);
    else
        Messages::info(aboutOpenCompany(
            QStringLiteral("The balances and stocks have been converted to opening entries, and the other data deleted.")));
}

void frmMain::mnuScheduler_Click()
{
    try {
        if (!scheduler_)
            loadScheduler();
        if (!scheduler_)
            return;
        if (scheduler_->isVisible()) {
            scheduler_->raise();
            scheduler_->activateWindow();
            return;
        }
        scheduler_->setWindowState(scheduler_->windowState() & ~Qt::WindowMinimized);
        scheduler_->exec();
        if (scheduler_ && scheduler_->closedByUser())
            unloadScheduler(); // its close button unloads it with its tray icon
    } catch (...) {
    }
}

void frmMain::mnuSrcatchPad_Click()
{
    frmScratchPad dlg(this);
    dlg.exec();
}

void frmMain::TipOfDay_Click()
{
    SetTipsAtStartup(true);
    showTip();
}

void frmMain::mnuLockScreen_Click()
{
    frmLockScreen dlg(this);
    dlg.exec();
}

// ------------------------------------------------------------------ scheduler

void frmMain::loadScheduler()
{
    if (scheduler_)
        return;
    try {
        scheduler_ = new frmScheduler(lockMenu_, this);
        scheduler_->onShowRequested = [this] { mnuScheduler_Click(); };
    } catch (...) {
        scheduler_ = nullptr;
    }
}

void frmMain::unloadScheduler()
{
    if (!scheduler_)
        return;
    frmScheduler* s = scheduler_;
    scheduler_ = nullptr;
    s->hide();
    // Deleted once control is back in the event loop: it may be in the
    // middle of its own timer or dialog.
    s->deleteLater();
}

// ------------------------------------------------------------------ MainWindowMenus

void frmMain::setMenuVisible(const QString& name, bool visible)
{
    if (QAction* a = entries_.value(name)) {
        a->setVisible(visible);
        refreshMenuStates();
    }
}

bool frmMain::isMenuVisible(const QString& name) const
{
    const QAction* a = entries_.value(name);
    return a && a->isVisible();
}

void frmMain::setStatusPanel(int panel, const QString& text)
{
    if (panel >= 1 && panel <= panels_.size())
        panels_[panel - 1]->setText(text);
}

QString frmMain::statusPanel(int panel) const
{
    return panel >= 1 && panel <= panels_.size() ? panels_[panel - 1]->text() : QString();
}

void frmMain::setTitle(const QString& t) { setWindowTitle(t); }
QString frmMain::title() const { return windowTitle(); }
void frmMain::setPeriodCaption(const QString& text) { CompName->setText(text); }

void frmMain::setBackgroundPicture(const QString& file)
{
    QPixmap pm(file);
    if (pm.isNull())
        return;
    picture_ = pm;
    customPicture_ = true;
    Image1->setPixmap(picture_);
}

void frmMain::showMainWindow()
{
    if (isVisible())
        return;
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry()); // also where no window manager maximises
    showMaximized();
}

void frmMain::selectCompany() { mnuSelectCompany_Click(); }

SkinDefaults frmMain::skinDefaults() const
{
    SkinDefaults d;
    d.formBackColor = 14737632;
    return d;
}

// ------------------------------------------------------------------ events

void frmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Once this window is on screen, or the tip would open beneath it.
    if (TipsAtStartup())
        QTimer::singleShot(0, this, [this] { showTip(); });
}

void frmMain::showTip()
{
    if (!tip_) {
        tip_ = new frm_Tip(this);
        tip_->setAttribute(Qt::WA_DeleteOnClose);
    }
    tip_->show();
    tip_->raise();
    // A question the user must answer first (the company list at start)
    // stays on top of the tip.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    } else {
        tip_->activateWindow();
    }
}

bool frmMain::eventFilter(QObject* o, QEvent* e)
{
    if (o == Picture1 && e->type() == QEvent::Resize) {
        lblMarquee->setGeometry(0, 0, Picture1->width(), Picture1->height());
    } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 &&
               static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier && o->isWidgetType()) {
        // Reached only where no shortcut took the key: the help page for every window.
        OpenHelp();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

bool frmMain::askExit()
{
    return Messages::show(kExitQuestion, MsgButtons::OkCancel, MsgIcon::None, kExitQuestionTitle) == MsgAnswer::Ok;
}

void frmMain::Exit_Click()
{
    if (askExit())
        ExitApplication();
}

void frmMain::closeEvent(QCloseEvent* e)
{
    e->ignore(); // the program ends through ExitApplication, never by closing this window
    if (askExit())
        ExitApplication();
}

// ------------------------------------------------------------------ installation

void InstallMainWindow()
{
    QApplication::setWindowIcon(QIcon(Pictures::logo(64)));
    SetMainWindowFactory([] { return new frmMain; });
}

} // namespace korvana
