#include "returnperioddialog.h"

#include "platform/ui/acts.h"
#include "tax_returns/punjabvat.h"
#include "tax_returns/rajasthanvat.h"
#include "tax_returns/returnperiod.h"
#include "tax_returns/vatreturns.h"

#include "core/appstate.h"
#include "core/ui/skinui.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "printing/report.h"
#include "platform/ui/datetyping.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace korvana {

const std::vector<ReturnMember>& ReturnMembers()
{
    // Each member's OK builds its return and then prints it, for the same
    // dates; a return built into the shared work table prints its own build.
    using Routine = void (*)(const QDate&, const QDate&);
    auto pair = [](Routine build, Routine print) {
        return [build, print](const QDate& from, const QDate& to) {
            build(from, to);
            print(from, to);
        };
    };
    using Stamped = WorkTableBuild (*)(const QDate&, const QDate&);
    using PrintBuilt = void (*)(const WorkTableBuild&);
    auto stamped = [](Stamped build, PrintBuilt print) {
        return [build, print](const QDate& from, const QDate& to) { print(build(from, to)); };
    };
    static const std::vector<ReturnMember> members = {
        {Window::frmVat16, QStringLiteral("VAT 16"), "mnuVat16", nullptr,
         [](const QDate& from, const QDate& to) { PrintVat16(from, to, ComputeVat16(from, to)); }},
        {Window::frmVat18, QStringLiteral("Vat 18"), "mnuVat18", nullptr, pair(LoadVat18Data, PrintVat18)},
        {Window::frmVat19, QStringLiteral("Vat 19"), "mnuVat19", nullptr, pair(LoadVat19Data, PrintVat19)},
        {Window::frmVat23, QStringLiteral("VAT 23"), "mnuVat23", nullptr, pair(ComputeVat23, PrintVat23)},
        {Window::frmVat24, QStringLiteral("VAT 24"), "mnuVat24", nullptr, pair(ComputeVat24, PrintVat24)},
        {Window::frmVat24, QStringLiteral("VAT 24"), "mnuVat24Punjab", "Punjab", stamped(ComputeVat24Punjab, PrintVat24Punjab)},
        {Window::frmVatRJ7, QStringLiteral("VAT 7"), "mnuVATRJ7", nullptr, stamped(PrepareVatRJ7, PrintVatRJ7)},
        {Window::frmVatRJ7New, QStringLiteral("VAT 7"), "mnuRJVAT7New", nullptr, stamped(PrepareVatRJ7New, PrintVatRJ7New)},
        {Window::frmVatRJ8, QStringLiteral("VAT 8"), "mnuVATRJ8", nullptr, stamped(PrepareVatRJ8, PrintVatRJ8)},
        {Window::frmVatRJ9, QStringLiteral("VAT 9"), "mnuVatRJ9", nullptr, stamped(PrepareVatRJ9, PrintVatRJ9)},
    };
    return members;
}

namespace {

// A box's text as the user left it: with the mask on, the blanks of a half
// typed date stay in it, so that it is no date.
QString boxText(const MaskedDateBox* b) { return b->inputMask().isEmpty() ? b->text() : b->displayText(); }

QPushButton* yellowButton(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("background: rgb(255, 255, 192);"));
    return b;
}

} // namespace

ReturnPeriodDialog::ReturnPeriodDialog(const ReturnMember& member, QWidget* parent) : QDialog(parent), member_(member)
{
    setObjectName(WindowName(member.window));
    setWindowTitle(member.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* grid = new QGridLayout(this);
    auto* lblFrom = new QLabel(QStringLiteral("&From"), this);
    auto* lblTo = new QLabel(QStringLiteral("&To"), this);
    txtDateFrom = new MaskedDateBox("txtDateFrom", this);
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    txtDateTo = new MaskedDateBox("txtDateTo", this);
    for (MaskedDateBox* b : {txtDateFrom, txtDateTo}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    lblFrom->setBuddy(txtDateFrom);
    lblTo->setBuddy(txtDateTo);
    cmdOK = DeclareAct(yellowButton(this, QStringLiteral("&OK"), "cmdOK")); // builds and shows the return
    cmdCancel = yellowButton(this, QStringLiteral("E&XIT"), "cmdCancel");
    grid->addWidget(lblFrom, 0, 0);
    grid->addWidget(txtDateFrom, 0, 1);
    grid->addWidget(lblTo, 0, 2);
    grid->addWidget(txtDateTo, 0, 3);
    grid->addWidget(cmdOK, 1, 1);
    grid->addWidget(cmdCancel, 1, 3);
    setTabOrder(txtDateFrom, txtDateTo);
    setTabOrder(txtDateTo, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &ReturnPeriodDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    ApplySkin(this);
    // A return not built yet (its menu entry shares a window with one that
    // is) offers no OK that would do nothing.
    cmdOK->setEnabled(bool(member.run));
    txtDateFrom->setDate(App().PeriodFrom);
    txtDateTo->setDate(App().PeriodTo);
    txtDateFrom->setFocus();
}

void ReturnPeriodDialog::cmdOK_Click()
{
    const ReturnPeriod p = CheckReturnPeriod(boxText(txtDateFrom), boxText(txtDateTo));
    if (!p.ok) {
        Messages::show(p.message);
        return;
    }
    if (!member_.run)
        return;
    // A failed build or print says why and leaves the dialog as it was; no
    // half-built return is previewed.
    try {
        member_.run(p.from, p.to);
    } catch (const WorkLeft&) {
        // Left by the user: nothing printed, the dialog as it was.
    } catch (const DbError& e) {
        Messages::error(e.text());
    } catch (const ReportError& e) {
        Messages::error(QString::fromUtf8(e.what()));
    }
}

void ShowReturnDialog(Window window, const QString& argument, QWidget* parent)
{
    for (const ReturnMember& m : ReturnMembers()) {
        // The entry's own form every time: the plain VAT 24 entry hands no argument.
        const bool wanted = m.argument ? argument == QLatin1String(m.argument) : argument != QLatin1String("Punjab");
        if (m.window != window || !wanted)
            continue;
        ReturnPeriodDialog d(m, parent);
        d.exec();
        return;
    }
}

} // namespace korvana
