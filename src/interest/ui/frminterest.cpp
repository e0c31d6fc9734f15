#include "frminterest.h"

#include "interestparameterform.h"
#include "core/appstate.h"
#include "core/dates.h"
#include "core/ui/skinui.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvana {

namespace {

// A date box that holds "dd/MM/yy" under its mask; reached by the keyboard
// it has its whole text selected, so that a date is typed over the last one
// (a masked box by itself only puts the cursor at its first blank).
class ShortDateBox : public QLineEdit {
public:
    explicit ShortDateBox(const char* name)
    {
        setObjectName(QString::fromLatin1(name));
        setInputMask(QStringLiteral("99/99/99;_"));
        setMaximumWidth(90);
    }

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        if (e->reason() != Qt::MouseFocusReason && e->reason() != Qt::PopupFocusReason &&
            e->reason() != Qt::ActiveWindowFocusReason)
            selectAll();
    }
};

} // namespace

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
    txtDateTo = new ShortDateBox("txtDateTo");

    InterestParameterForm::Parts parts;
    parts.book = InterestBook::Ledger;
    parts.accountLabel = lblName;
    parts.account = txtName;
    parts.fromCaption = QStringLiteral("&From");
    parts.toCaption = QStringLiteral("&To");
    parts.dateFrom = txtDateFrom;
    parts.dateTo = txtDateTo;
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
