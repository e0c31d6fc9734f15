/*
 * Puts a ledger list and two date boxes into an InterestParameterForm and shows it as a modal
 * window of fixed size. The constructor makes the boxes, hands them over with a callback that
 * reads the chosen ledger, and ends with Form_Load, which fills the list from the database and the
 * dates from the open period. Form_Load uses form_ and the boxes, so they must exist before it
 * runs.
 */
#include "frminterest.h"

#include "interestparameterform.h"
#include "shortdatebox.h"
#include "core/appstate.h"
#include "core/dates.h"
#include "core/ui/skinui.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/ui/datetyping.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvana {

frmInterest::frmInterest(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmInterest"));
    setWindowTitle(QStringLiteral("Interest"));

    txtName = new QComboBox;
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMinimumWidth(260);
    auto* lblName = new QLabel(QStringLiteral("Name"));
    lblName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblName->setBuddy(txtName);
    txtDateFrom = new ShortDateBox("txtDateFrom");
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    txtDateTo = new ShortDateBox("txtDateTo");

    InterestParameterForm::Parts parts;
    parts.book = InterestBook::Ledger;
    parts.accountLabel = lblName;
    parts.account = txtName;
    parts.fromCaption = QStringLiteral("&From");
    parts.toCaption = QStringLiteral("&To");
    parts.dateFrom = txtDateFrom;
    parts.dateTo = txtDateTo;
    // Index -1 means no ledger is chosen, and the ID is then -1, not the 0 that toInt() gives for
    // an empty value. The boxes are read when the callback runs.
    parts.readAccount = [this](InterestForm& f) {
        f.accountChosen = txtName->currentIndex() >= 0;
        f.accountId = f.accountChosen ? txtName->currentData().toInt() : -1;
        f.accountName = txtName->currentText();
    };
    form_ = new InterestParameterForm(std::move(parts), this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->addWidget(form_);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    Form_Load();
}

void frmInterest::Form_Load()
{
    ApplySkin(this);
    form_->preset();
    // The ledger list is read at every opening and not again while the window is open.
    txtName->clear();
    try {
        for (const InterestLedgerChoice& l : InterestLedgerChoices(DataEnv().Connection1()))
            txtName->addItem(l.name, l.id);
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    // addItem makes the first entry of an empty box current; -1 undoes that, so a ledger must be
    // picked on purpose.
    txtName->setCurrentIndex(-1);
    txtDateFrom->setText(Dates::formatShort(App().PeriodFrom));
    txtDateTo->setText(Dates::formatShort(App().PeriodTo));
    txtName->setFocus();
}

void ShowInterestWindow(QWidget* parent)
{
    frmInterest w(parent);
    w.exec();
}

} // namespace korvana
