/*
 * Lays out the interest parameters around the account and date widgets its window supplies, and
 * runs the request. On OK the window's readAccount callback writes the account into an
 * InterestForm, read adds the other fields, RunInterestRequest does the work on the shared
 * connection, and showOutcome turns the result into a message and a focus move. The chain built in
 * the constructor serves both the Tab order and the event filter that makes Enter step forward.
 */
#include "interestparameterform.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "core/mainwindowmenus.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvana {

namespace {

QComboBox* list(const char* name, const QStringList& entries, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < entries.size(); ++i)
        c->addItem(entries[i], i); // item data: the entry's position
    return c;
}

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

bool isEnter(const QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    // The keypad's Enter arrives with KeypadModifier set, which is masked out so that it counts;
    // Shift+Enter or Ctrl+Enter leaves a modifier over and does not.
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

InterestParameterForm::InterestParameterForm(Parts parts, QWidget* parent) : QWidget(parent), parts_(std::move(parts))
{
    setObjectName(QStringLiteral("InterestParameterForm"));
    txtRate = new QLineEdit(this);
    txtRate->setObjectName(QStringLiteral("txtRate"));
    txtRate->setMaxLength(32);
    // A comma or a second decimal point is no part of a rate: the form says
    // so in its own words.
    TakeFiguresOnly(txtRate, FigureKind::Percentage, QStringLiteral("Rate"), {{}, InterestRateTextMessage});
    txtCIP = list("txtCIP", InterestPeriodEntries(), this);
    lblCIP = new QLabel(QStringLiteral("Compound Interest Period"), this);
    lblCIP->setObjectName(QStringLiteral("lblCIP"));
    lblCIP->setBuddy(txtCIP);
    lblCIP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtGrace = new QLineEdit(this);
    txtGrace->setObjectName(QStringLiteral("txtGrace"));
    txtGrace->setMaxLength(32);
    TakeFiguresOnly(txtGrace, FigureKind::Whole, QStringLiteral("Grace Days"));
    txtGrace->setMaximumWidth(70);
    txtDrCr = list("txtDrCr", InterestGraceOnEntries(), this);
    txtDays = list("txtDays", InterestYearEntries(), this);
    txtDays->setMaximumWidth(70);
    txtType = list("txtType", InterestTypeEntries(), this);
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this)); // runs the interest
    cmdExit = EntryButton(QStringLiteral("E&XIT"), "cmdExit", this);

    // Makes the window's widgets children of the form, which then deletes them with itself. The
    // label may be null, but both dates must be given: the chain below calls into them without a
    // check.
    for (QWidget* w : {parts_.accountLabel, parts_.account, parts_.dateFrom, parts_.dateTo})
        if (w)
            w->setParent(this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    int row = 0;
    if (parts_.accountLabel) {
        grid->addWidget(parts_.accountLabel, row, 0);
        grid->addWidget(parts_.account, row, 1, 1, 3);
    } else {
        grid->addWidget(parts_.account, row, 0, 1, 4);
    }
    // From here the row++ on the last widget of a line moves to the next one, so From and To share
    // a row, as do Grace Days and Grace On.
    ++row;
    grid->addWidget(caption(QStringLiteral("Rate"), txtRate, this), row, 0);
    grid->addWidget(txtRate, row++, 1, 1, 3);
    grid->addWidget(lblCIP, row, 0);
    grid->addWidget(txtCIP, row++, 1, 1, 3);
    grid->addWidget(caption(parts_.fromCaption, parts_.dateFrom, this), row, 0);
    grid->addWidget(parts_.dateFrom, row, 1);
    grid->addWidget(caption(parts_.toCaption, parts_.dateTo, this), row, 2);
    grid->addWidget(parts_.dateTo, row++, 3);
    grid->addWidget(caption(QStringLiteral("Grace Days"), txtGrace, this), row, 0);
    grid->addWidget(txtGrace, row, 1);
    grid->addWidget(caption(QStringLiteral("Grace On"), txtDrCr, this), row, 2);
    grid->addWidget(txtDrCr, row++, 3);
    grid->addWidget(caption(QStringLiteral("Days in Year"), txtDays, this), row, 0);
    grid->addWidget(txtDays, row++, 1);
    grid->addWidget(caption(QStringLiteral("Interest Type"), txtType, this), row, 0);
    grid->addWidget(txtType, row++, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addSpacing(24);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(grid);
    outer->addSpacing(10);
    outer->addLayout(buttons);

    // The Enter chain, which Tab follows too: the account when it takes the
    // focus (the ledger list), then the fields in their rows, ending on OK.
    if (parts_.account && parts_.account->focusPolicy() != Qt::NoFocus)
        chain_.push_back(parts_.account);
    for (QWidget* w : std::initializer_list<QWidget*>{txtRate, txtCIP, parts_.dateFrom, parts_.dateTo, txtGrace, txtDrCr,
                                                      txtDays, txtType, cmdOK})
        chain_.push_back(w);
    // The loop stops one short of the end: without a focusable account the chain has nine entries
    // and the first eight get the filter. cmdOK gets none, so Enter on it is left to the button
    // and its dialog.
    for (size_t i = 0; i + 1 < chain_.size(); ++i) {
        setTabOrder(chain_[i], chain_[i + 1]);
        chain_[i]->installEventFilter(this);
    }
    setTabOrder(cmdOK, cmdExit);

    connect(txtType, &QComboBox::currentIndexChanged, this, &InterestParameterForm::showPeriodForType);
    connect(cmdOK, &QPushButton::clicked, this, &InterestParameterForm::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, [this] { window()->close(); });
}

void InterestParameterForm::preset()
{
    txtRate->clear();
    // A QComboBox selects its first item when it is filled, so -1 is needed to show no period;
    // read then passes -1 on as the period.
    txtCIP->setCurrentIndex(-1);
    txtGrace->clear();
    txtDrCr->setCurrentIndex(0);
    txtDays->setCurrentIndex(0);
    txtType->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) emits no signal when the first type is already
    // the current one.
    showPeriodForType();
}

void InterestParameterForm::showPeriodForType()
{
    // Hidden for "Cross" alone; a period chosen before stays chosen meanwhile.
    const bool shown = txtType->currentText() != QLatin1String("Cross");
    txtCIP->setVisible(shown);
    lblCIP->setVisible(shown);
}

void InterestParameterForm::read(InterestForm& f) const
{
    // Each date goes into one of two fields: a QDateEdit gives a QDate, a QLineEdit its raw text,
    // and the other field keeps what it held.
    auto dateOf = [](QWidget* w, QString& text, QDate& picked) {
        if (auto* picker = qobject_cast<QDateEdit*>(w))
            picked = picker->date();
        else if (auto* box = qobject_cast<QLineEdit*>(w))
            text = box->text();
    };
    f.book = parts_.book;
    dateOf(parts_.dateFrom, f.fromText, f.fromPicked);
    dateOf(parts_.dateTo, f.toText, f.toPicked);
    f.rate = txtRate->text();
    f.period = txtCIP->currentIndex();
    f.grace = txtGrace->text();
    f.graceOn = txtDrCr->currentText();
    f.days = txtDays->currentText();
    // The item data equals the position, so the second type gives 1; with nothing selected the
    // method falls back to 0, the first entry.
    f.method = txtType->currentIndex() < 0 ? 0 : txtType->currentData().toInt();
}

// Each press starts from a new InterestForm, so no value of an earlier run carries over. The
// outcome stays in last_ until the next press, for lastOutcome.
void InterestParameterForm::cmdOK_Click()
{
    // A rate or grace that is no number is refused by the request's own
    // checks, each where its method says it.
    InterestForm f;
    // Without a callback the account fields keep their defaults; read does not touch them.
    if (parts_.readAccount)
        parts_.readAccount(f);
    read(f);
    last_ = RunInterestRequest(DataEnv().Connection1(), f);
    showOutcome(last_);
}

void InterestParameterForm::showOutcome(const InterestRequestOutcome& o)
{
    const InterestFormCheck& c = o.check;
    // Done before the other tests because the filled-in grace stands whatever the run came to.
    // After it a failure outranks the check's verdict, and an outcome that is neither a failure
    // nor Refused shows nothing.
    if (c.graceFilled)
        txtGrace->setText(QStringLiteral("0"));
    if (!o.failure.isEmpty()) {
        Messages::show(InterestErrorMessage(o.failure), MsgButtons::Ok, MsgIcon::Critical, kInterestErrorTitle);
        // The ledger window starts again at its list; the manual one leaves the focus.
        if (parts_.book == InterestBook::Ledger)
            focusOn(parts_.account);
        return;
    }
    if (c.outcome != InterestFormCheck::Outcome::Refused)
        return;
    if (c.place == InterestMessagePlace::StatusLine)
        MainWindow().setStatusPanel(1, c.message);
    else
        Messages::show(c.message);
    switch (c.focus) {
    case InterestField::Account: focusOn(parts_.account); break;
    case InterestField::Rate: focusOn(txtRate); break;
    case InterestField::Period: focusOn(txtCIP); break;
    case InterestField::Stays: break;
    }
}

// Does nothing for a null, hidden or disabled widget, such as the period list while "Cross" is
// chosen; the focus then stays where it is.
void InterestParameterForm::focusOn(QWidget* w)
{
    if (w && w->isVisible() && w->isEnabled())
        w->setFocus(Qt::TabFocusReason); // a text box then has its text selected, to type over
}

bool InterestParameterForm::eventFilter(QObject* o, QEvent* e)
{
    if (isEnter(e)) {
        // With "Cross" chosen, Enter in txtRate finds txtCIP hidden and lands on the From date. An
        // object outside the chain, or its last entry, falls through to the base class.
        const auto at = std::find(chain_.begin(), chain_.end(), o);
        if (at != chain_.end() && at + 1 != chain_.end()) {
            // On to the next field that can take the focus: past the period
            // list while it is hidden.
            for (auto next = at + 1; next != chain_.end(); ++next)
                if ((*next)->isVisible() && (*next)->isEnabled()) {
                    (*next)->setFocus(Qt::TabFocusReason);
                    break;
                }
            // Swallows the key even if no later field could take the focus. Passed on, it could
            // reach QDialog's own Enter handling, which presses the default button, and so start a
            // run from the middle of the form.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace korvana
