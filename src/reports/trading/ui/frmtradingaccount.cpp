/*
 * Sets up a two-sided statement window whose radio buttons choose the form of the account and the
 * tax numbers on its print. The base class takes a setup and works through the overrides: compute
 * builds the account in the chosen mode and fills the statement, columns lays out the list, and
 * print sends a statement on. The mode is read only in compute, so switching it changes nothing
 * until the next build.
 */
#include "frmtradingaccount.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvana {

namespace {

// Whole pixels at 15 twips each, the fraction dropped: 1700 gives 113 and 1200 gives 80.
constexpr int px(int twips) { return twips / 15; }

QRadioButton* option(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A free function because the base constructor takes its result before any member of the window is
// initialised.
TwoSidedWindowSetup setup()
{
    TwoSidedWindowSetup s;
    s.name = "frmTradingAccount";
    s.caption = QStringLiteral("Trading Account");
    s.table = StatementTable::TradingAccount;
    s.failure = QStringLiteral("The trading account could not be built.");
    return s;
}

} // namespace

frmTradingAccount::frmTradingAccount(QWidget* parent) : TwoSidedStatementWindow(setup(), parent)
{
    OpnSaleGroup = option(QStringLiteral("By &Sale Group"), "OpnSaleGroup", this);
    OpnByItem = option(QStringLiteral("By &Item"), "OpnByItem", this);
    auto* Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    OpnVAT = option(QStringLiteral("Show &VAT in Print"), "OpnVAT", Frame1);
    OpnTIN = option(QStringLiteral("Show P&AN in Print"), "OpnTIN", Frame1);
    OpnBOTH = option(QStringLiteral("Show &Both"), "OpnBOTH", Frame1);
    auto* printOptions = new QHBoxLayout(Frame1);
    printOptions->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton* b : {OpnVAT, OpnTIN, OpnBOTH})
        printOptions->addWidget(b);
    // The two choices are groups of their own.
    for (auto buttons : {std::initializer_list<QRadioButton*>{OpnSaleGroup, OpnByItem},
                         std::initializer_list<QRadioButton*>{OpnVAT, OpnTIN, OpnBOTH}}) {
        auto* g = new QButtonGroup(this);
        for (QRadioButton* b : buttons)
            g->addButton(b);
    }
    // The mode on one line, the print's choice under it.
    auto* modes = new QHBoxLayout;
    modes->addWidget(OpnSaleGroup);
    modes->addSpacing(12);
    modes->addWidget(OpnByItem);
    modes->addStretch();
    // modes and lines start with no parent; addLayout passes modes to lines and lines to the
    // options row, so neither is deleted here.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addLayout(modes);
    lines->addWidget(Frame1);
    optionsRow()->addLayout(lines);
    optionsRow()->addStretch();
    // Each call places its second widget after its first, so the chain is built in order from the
    // OK button.
    setTabOrder(okButton(), OpnSaleGroup);
    setTabOrder(OpnSaleGroup, OpnByItem);
    setTabOrder(OpnByItem, OpnVAT);
    setTabOrder(OpnVAT, OpnTIN);
    setTabOrder(OpnTIN, OpnBOTH);

    // Each showing starts by sale group with the VAT number on the print.
    OpnSaleGroup->setChecked(true);
    OpnVAT->setChecked(true);
    fromBox()->setFocus();
}

TaxNumberChoice frmTradingAccount::taxNumbers() const
{
    if (OpnBOTH->isChecked())
        return TaxNumberChoice::Both;
    if (OpnTIN->isChecked())
        return TaxNumberChoice::Pan;
    if (OpnVAT->isChecked())
        return TaxNumberChoice::Vat;
    // Reached only with no button checked: the constructor checks OpnVAT, and its exclusive group
    // keeps one checked through clicks.
    return TaxNumberChoice::None;
}

StatementResult frmTradingAccount::compute(const StatementDates& dates, BuiltStatement& built)
{
    const TradingMode mode = OpnSaleGroup->isChecked() ? TradingMode::ByGroups : TradingMode::ByItem;
    TradingAccount t = ComputeTrading(mode, dates.from, dates.to); // left by the user: trading_ as it was
    // From here a failed build leaves trading_ empty instead of holding the previous account.
    trading_.reset();
    // r and built are filled from t before the move into trading_, after which t's contents can't
    // be relied on.
    StatementResult r{t.ok, t.error, t.rows};
    built = TradingAccountPrint(t, taxNumbers());
    if (t.ok)
        trading_ = std::move(t);
    return r;
}

std::vector<TwoSidedColumn> frmTradingAccount::columns() const
{
    // The C side on the left, "Assets" over its group amount; quantities
    // shown as amounts are.
    return {
        {"CGroup", px(1700), false, "Liabilities"},
        {"CName", px(1700)},
        {"CQuantity", px(1200), true, nullptr, false, true},
        {"CAmount", px(1200), true},
        {"CGAmount", px(1200), true, "Assets", true},
        {"DGroup", px(1700)},
        {"DName", px(1700)},
        {"DQuantity", px(1200), true, nullptr, false, true},
        {"DAmount", px(1200), true},
        {"DGAmount", px(1200), true},
    };
}

PrintResult frmTradingAccount::print(const BuiltStatement& s)
{
    // The rows and dates of the last OK; the tax numbers as chosen now.
    BuiltStatement now = s;
    now.taxNumbers = taxNumbers();
    return PrintTradingAccount(now);
}

void ShowTradingAccount(QWidget* parent)
{
    // Lives on the stack while exec runs, so the choices and trading_ end with each showing.
    frmTradingAccount w(parent);
    w.exec();
}

} // namespace korvana
