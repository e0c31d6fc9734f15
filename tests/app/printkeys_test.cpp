// Every report window's print and preview buttons by their keys, offscreen,
// on a company with stock and bills: each key is shown on its button or in
// its tip, no other control of the window claims it, and the key prints (the
// report handed to the preview or printed) or, where these books give the
// window nothing to print, presses the button. The preview closed by Esc
// leaves the window with its keys, on the control that had them.
#include "printing/printframe.h"
#include "printing/reportengine.h"
#include "programbooks_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

namespace korvana::testing {
namespace {

class PrintKeys : public ProgramOnBooks {
protected:
    void SetUp() override
    {
        ProgramOnBooks::SetUp();
        direct = out.filePath(QStringLiteral("direct.pdf"));
        SetDirectPrintFileForTests(direct);
    }
    void TearDown() override
    {
        SetDirectPrintFileForTests({});
        ProgramOnBooks::TearDown();
    }

    // The keys the window's own controls claim: button shortcuts (mnemonics
    // among them), labels' and group boxes' mnemonics, actions' shortcuts.
    static QList<QKeySequence> claimedKeys(QWidget* window)
    {
        QList<QKeySequence> keys;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(window) && !b->shortcut().isEmpty())
                keys << b->shortcut();
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->buddy() && l->isVisibleTo(window) && !QKeySequence::mnemonic(l->text()).isEmpty())
                keys << QKeySequence::mnemonic(l->text());
        for (QGroupBox* g : window->findChildren<QGroupBox*>())
            if (g->isVisibleTo(window) && !QKeySequence::mnemonic(g->title()).isEmpty())
                keys << QKeySequence::mnemonic(g->title());
        for (QAction* a : window->findChildren<QAction*>())
            keys << a->shortcuts();
        return keys;
    }

    QString direct;
};

struct KeyCase {
    Window window;
    const char* choice;  // "box=letters": a list's entry chosen by typing its first letters ("" none)
    const char* build;   // the button that lists the report first ("" none)
    const char* button;  // the print or preview button (or master list's action)
    QKeyCombination key;
    const char* printed; // the report the key prints; "" where these books give the window nothing to print
};

TEST_F(PrintKeys, EveryReportWindowPrintsByItsKey)
{
    const auto altP = QKeyCombination(Qt::ALT, Qt::Key_P), altV = QKeyCombination(Qt::ALT, Qt::Key_V);
    const KeyCase cases[] = {
        {Window::frmListGroup, "", "", "tlBar_Print", QKeyCombination(Qt::CTRL, Qt::Key_P), "Group.rpt"},
        {Window::frmListLedger, "", "", "tlBar_Print", QKeyCombination(Qt::CTRL, Qt::Key_P), "LedgerList.rpt"},
        {Window::frmListItem, "", "", "tlBar_Print", QKeyCombination(Qt::CTRL, Qt::Key_P), "ItemList.rpt"},
        {Window::frmTrialBalance, "", "cmdOk", "cmdPrint", altP, "TrialBalance.rpt"},
        {Window::frmCashInHand, "", "cmdOK", "cmdPrint", altP, "CashInHand.rpt"},
        {Window::frmAccountDetail, "txtName=Kap", "cmdOK", "cmdPrint", altP, "ReportLedger.rpt"},
        {Window::frmAccountDetail, "txtName=Kap", "cmdOK", "cmdPrintVoucher", QKeyCombination(Qt::ALT, Qt::Key_I), ""},
        {Window::frmAreaBalance, "", "cmdOK", "cmdPrint", altP, ""},
        {Window::frmSaleDetail, "", "cmdOK", "cmdPrint", altP, "ReportSale.rpt"},
        {Window::frmSaleDaily, "", "cmdOK", "cmdPreview", altV, "rpt_SaleDaily"},
        {Window::frmSaleDaily, "", "cmdOK", "cmdPrint", altP, "rpt_SaleDaily"},
        {Window::frmLedgerSaleSummary, "txtName=Kap", "cmdOK", "cmdPrint", altP, "LedgerSaleSummary.rpt"},
        {Window::frmSaleRtnDetail, "", "cmdOK", "cmdPrint", altP, "ReportSale.rpt"},
        {Window::frmPurchaseDetail, "", "cmdOK", "cmdPrint", altP, "ReportPurchase.rpt"},
        {Window::frmPurchaseDaily, "", "cmdOK", "cmdPreview", altV, "rpt_PurchaseDaily"},
        {Window::frmPurchaseDaily, "", "cmdOK", "cmdPrint", altP, "rpt_PurchaseDaily"},
        {Window::frmLedgerPurchaseSummary, "txtName=Gup", "cmdOK", "cmdPrint", altP, "LedgerPurchaseSummary.rpt"},
        {Window::frmPurchaseRtnDetail, "", "cmdOK", "cmdPrint", altP, "ReportPurchase.rpt"},
        {Window::frmStockSummary, "", "cmdShow", "cmdPreview", altV, "rptStockSummary"},
        {Window::frmItemDetail, "txtName=Bas", "cmdShow", "cmdPreview", altV, "rpt_ItemDetail"},
        {Window::frmItemDetail, "txtName=Bas", "cmdShow", "cmdPrint", altP, "rpt_ItemDetail"},
        {Window::frmDailyStockFlow, "", "cmdShow", "cmdPreview", altV, "rpt_ItemDaily"},
        {Window::frmDailyStockFlow, "", "cmdShow", "cmdPrint", altP, "rpt_ItemDaily"},
        {Window::frmItemDetailDaily, "txtName=Bas", "cmdShow", "cmdPreview", altV, "rptItemDetailDaily"},
        {Window::frmItemDetailDaily, "txtName=Bas", "cmdShow", "cmdPrint", altP, "rptItemDetailDaily"},
        {Window::frmStockRegister, "txtName=Bas", "cmdShow", "cmdPrint", altP, "StockRegister.rpt"},
        {Window::frmConsumptionDetail, "", "cmdOK", "cmdPrint", altP, "ConsumptionDetail.rpt"},
        {Window::frmProductionDetail, "", "cmdOK", "cmdPrint", altP, "ProductionDetail.rpt"},
        {Window::frmItemAnalysis, "txtName=Bas", "cmdOK", "cmdPreview", altV, "rptItemAnalysis"},
        {Window::frmItemAnalysis, "txtName=Bas", "cmdOK", "cmdPrint", altP, "rptItemAnalysis"},
        {Window::frmGroupAnalysis, "", "cmdOK", "cmdPreview", altV, ""},
        {Window::frmGroupAnalysis, "", "cmdOK", "cmdPrint", altP, ""},
        {Window::frmLedgerAnalysis, "", "cmdOK", "cmdPreview", altV, ""},
        {Window::frmLedgerAnalysis, "", "cmdOK", "cmdPrint", altP, ""},
        {Window::frmDayBook, "", "", "cmdPrint", QKeyCombination(Qt::CTRL, Qt::Key_P), "DayBook.rpt"},
        {Window::frmDayBook, "", "", "cmdPrintVoucher", QKeyCombination(Qt::CTRL, Qt::Key_V), "Sale.rpt"},
        {Window::frmDayBook, "", "", "cmdPrintReleaseMemo", QKeyCombination(Qt::ALT, Qt::Key_R), "ReleaseMemo.rpt"},
        {Window::frmUgrahi, "txtGroup=Sun", "", "cmdOK", QKeyCombination(Qt::ALT, Qt::Key_O), "Ugrahi.rpt"},
        {Window::frmBalanceSheet, "", "cmdOK", "cmdPrint", altP, "BalanceSheet.rpt"},
        {Window::frmProfitLoss, "", "cmdOK", "cmdPrint", altP, "ProfitLoss.rpt"},
        {Window::frmTradingAccount, "", "cmdOK", "cmdPrint", altP, "TradingAccount.rpt"},
        {Window::frmCapitalAccount, "", "cmdOK", "cmdPrint", altP, "CapitalAccount.rpt"},
        {Window::frmAccountBooks, "", "", "cmdPrintLedgers", QKeyCombination(Qt::ALT, Qt::Key_L), ""},
        {Window::frmAccountBooks, "", "", "cmdPrintDayBook", QKeyCombination(Qt::ALT, Qt::Key_D), ""},
        {Window::frmAccountBooks, "", "", "cmdPrintCashBook", QKeyCombination(Qt::ALT, Qt::Key_C), "CashBook.rpt"},
        {Window::frmAccountBooks, "", "", "cmdPrintDailySummary", QKeyCombination(Qt::ALT, Qt::Key_S), ""},
        {Window::frmAccountBooks, "", "", "cmdPrintDetail", QKeyCombination(Qt::ALT, Qt::Key_E), ""},
        {Window::frm16A, "", "", "cmdPrint", altP, ""},
    };
    for (const KeyCase& c : cases) {
        const QKeySequence key(c.key);
        // How the key reads on a button or in a tip ("Alt+P").
        const QString keyText = key.toString(QKeySequence::NativeText);
        SCOPED_TRACE(WindowName(c.window).toStdString() + ' ' + c.button + ' ' + keyText.toStdString());
        openAndLook(c.window, {}, [&](QDialog* w) {
            if (!choose(w, c.choice))
                return;
            if (*c.build) {
                auto* build = w->findChild<QAbstractButton*>(QLatin1String(c.build));
                ASSERT_NE(build, nullptr);
                build->click();
                settle();
                activate(w);
            }
            // The key, shown where the user looks for it.
            QSignalSpy* pressed = nullptr;
            QString mnemonicText, tip;
            if (auto* b = w->findChild<QAbstractButton*>(QLatin1String(c.button))) {
                ASSERT_TRUE(b->isVisibleTo(w));
                ASSERT_TRUE(b->isEnabled());
                mnemonicText = b->text();
                tip = b->toolTip();
                pressed = new QSignalSpy(b, &QAbstractButton::clicked);
            } else if (auto* a = w->findChild<QAction*>(QLatin1String(c.button))) {
                tip = a->toolTip();
                pressed = new QSignalSpy(a, &QAction::triggered);
            } else {
                FAIL() << "no " << c.button;
            }
            const std::unique_ptr<QSignalSpy> spy(pressed);
            EXPECT_TRUE(QKeySequence::mnemonic(mnemonicText) == key || tip.contains(u'(' + keyText + u')'))
                << "text: " << mnemonicText.toStdString() << ", tip: " << tip.toStdString();
            // No other control of the window answers the same key.
            EXPECT_LE(claimedKeys(w).count(key), 1);

            // Where a list was chosen from, the key is pressed there, as by a
            // user who went back to it: the window's keys work from its boxes.
            if (*c.choice)
                w->findChild<QComboBox*>(QString::fromLatin1(c.choice).section(u'=', 0, 0))->setFocus();
            previews.clear();
            ViewerReportName().clear();
            QFile::remove(direct);
            // A print that asks for its printer is answered with the PDF printer.
            QTimer printDialogs;
            QObject::connect(&printDialogs, &QTimer::timeout, [&] {
                if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                    d->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(direct);
                    d->accept();
                }
            });
            printDialogs.start(5);
            const QPointer<QWidget> had = QApplication::focusWidget();
            QTest::keyClick(had ? had.data() : w, c.key.key(), c.key.keyboardModifiers());
            const QString printed = QString::fromLatin1(c.printed);
            if (printed.isEmpty()) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return spy->count() == 1; }, kWaitLimitMs))
                    << "the key pressed nothing";
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return ViewerReportName() == printed; }, kWaitLimitMs))
                    << "printed: " << ViewerReportName().toStdString();
                EXPECT_TRUE(previews.contains(printed) || QFile::exists(direct)) << previews.join(u' ').toStdString();
            }
            settle();
            // The preview closed by Esc, as a user closes it: the window
            // beneath has the keys again, on the control that had them.
            bool previewed = false;
            while (QWidget* m = QApplication::activeModalWidget()) {
                if (m == w)
                    break;
                if (m->objectName() == u"frmViewer") {
                    previewed = true;
                    activate(m);
                    QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Escape);
                } else {
                    m->close();
                }
                settle();
            }
            if (previewed) {
                QTest::qWaitFor(
                    [&] { return QApplication::activeWindow() == w && QApplication::focusWidget() == had.data(); },
                    kWaitLimitMs);
                EXPECT_EQ(QApplication::activeWindow(), w);
                EXPECT_EQ(QApplication::focusWidget(), had.data())
                    << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
                if (had && QApplication::focusWidget() == had) {
                    QTest::keyClick(had, Qt::Key_Tab); // and it answers a key
                    EXPECT_NE(QApplication::focusWidget(), had.data());
                }
            }
        });
    }
}

} // namespace
} // namespace korvana::testing
