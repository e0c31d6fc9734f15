/*
 * Builds the dialog that asks for the terms of interest on one manual account, around a shared
 * InterestParameterForm that does the layout, the Enter chain and the run. The constructor makes
 * the name label and the two date pickers, hands them over as Parts, and then Form_Load puts in
 * the starting values. ShowManualInterestWindow sets the name and the ID only after construction,
 * so neither may be read before OK is pressed.
 */
#include "frmminterestrpt.h"

#include "interestparameterform.h"
#include "core/appstate.h"
#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korvana {

frmMInterestRpt::frmMInterestRpt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMInterestRpt"));
    setWindowTitle(QStringLiteral("Interest"));

    // The account's name across the top, centred, bold and blue; it takes no
    // focus, so the Enter chain starts at Rate.
    lblName = new QLabel;
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setAlignment(Qt::AlignCenter);
    lblName->setTextFormat(Qt::PlainText);
    lblName->setMinimumHeight(25);
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    QPalette blue = lblName->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblName->setPalette(blue);
    txtDateFrom = EntryDatePicker("txtDateFrom", nullptr);
    txtDateTo = EntryDatePicker("txtDateTo", nullptr);

    InterestParameterForm::Parts parts;
    parts.book = InterestBook::Manual;
    parts.account = lblName;
    parts.fromCaption = QStringLiteral("From");
    parts.toCaption = QStringLiteral("To");
    parts.dateFrom = txtDateFrom;
    parts.dateTo = txtDateTo;
    // Runs at each OK, not here: it captures `this` alone and so picks up the LID and label text
    // set after the constructor has returned.
    parts.readAccount = [this](InterestForm& f) {
        f.accountChosen = true;
        f.accountId = LID;
        f.accountName = lblName->text();
    };
    form_ = new InterestParameterForm(std::move(parts), this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->addWidget(form_);
    // Ties the dialog to its layout's size hint, so it resizes itself when the period row is
    // hidden or shown.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    Form_Load();
}

void frmMInterestRpt::Form_Load()
{
    ApplySkin(this);
    form_->preset();
    // Nothing before the books' start can be picked; no latest date.
    if (App().BooksFrom.isValid()) {
        txtDateFrom->setMinimumDate(App().BooksFrom);
        txtDateTo->setMinimumDate(App().BooksFrom);
    }
    txtDateFrom->setDate(App().PeriodFrom);
    txtDateTo->setDate(App().PeriodTo);
    form_->txtRate->setFocus();
}

void ShowManualInterestWindow(QWidget* parent, std::int32_t lid, const QString& name)
{
    frmMInterestRpt w(parent);
    w.lblName->setText(name);
    w.LID = lid;
    w.exec();
}

} // namespace korvana
