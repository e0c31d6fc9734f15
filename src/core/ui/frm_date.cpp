/*
 * Two frameless dialogs share one blue-bordered look: the first stores the working date, the
 * second the start and end of the period. Each fills its masked boxes from the program's current
 * values while it is built, then watches them through an event filter for focus and for Enter. A
 * dialog closes as accepted only after the store function has taken the dates; a refusal leaves it
 * open. The period dialog also remembers in current_ the box the user is in, and moving to the
 * other box, OK, E&XIT and Esc each test that box first.
 */
#include "frm_date.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/mainwindowmenus.h"
#include "core/workingdate.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "platform/ui/datetyping.h"
#include "platform/ui/linerefusal.h"
#include "platform/ui/refusalmarks.h"
#include "skinui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace korvana {

// ------------------------------------------------------------ shared look

DateDialogBase::DateDialogBase(const QString& heading, QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The selector names the frame by its object name. A plain QFrame rule would also draw the
    // border round the labels inside, since QLabel is itself a QFrame.
    frame->setStyleSheet(QStringLiteral("QFrame#Frame1 { border: 3px solid rgb(0, 0, 200); }"));
    auto* title = new QLabel(heading, frame);
    title->setObjectName(QStringLiteral("lblHeading"));
    QFont f = title->font();
    f.setBold(true);
    // Scaled from the inherited font, so a 10 point font gives a 14 point heading.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    QPalette blue = title->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 200));
    title->setPalette(blue);
    // Left without a layout: each derived constructor makes its controls children of body and then
    // installs its own layout on it.
    body = new QWidget(frame);
    auto* v = new QVBoxLayout(frame);
    v->addWidget(title, 0, Qt::AlignHCenter);
    v->addWidget(body);
    auto* outer = new QVBoxLayout(this);
    // With no margin the blue border lies on the window's very edge and stands in for the missing
    // system frame.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

// The mask admits digits only, puts the slashes in by itself and shows an underscore for each open
// place. It checks no calendar: 99/99/99 can be typed, so callers must still test the date. text()
// drops the blanks but keeps the slashes, so an unfilled box reads "//" and not an empty string.
QLineEdit* DateDialogBase::maskedBox(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setInputMask(QStringLiteral("99/99/99;_"));
    e->setMaximumWidth(110);
    return e;
}

// ------------------------------------------------------------ working date

frm_Date::frm_Date(QWidget* parent) : DateDialogBase(QStringLiteral("New Date"), parent)
{
    setObjectName(QStringLiteral("frm_Date"));
    txtDate = maskedBox("txtDate", body);
    auto* cmdOK = DeclareAct(new QPushButton(QStringLiteral("&SAVE"), body));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancle = new QPushButton(QStringLiteral("E&XIT"), body);
    cmdCancle->setObjectName(QStringLiteral("cmdCancle"));
    // QDialog makes its push buttons auto-default, which would let Enter press one of them. With
    // that off, Enter in the box belongs to eventFilter() alone.
    cmdOK->setAutoDefault(false);
    cmdCancle->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frm_Date::save);
    connect(cmdCancle, &QPushButton::clicked, this, &QDialog::reject);
    auto* h = new QHBoxLayout(body);
    h->addWidget(txtDate);
    h->addWidget(cmdOK);
    h->addWidget(cmdCancle);
    setFixedSize(300, 110);
    ApplySkin(this);
    txtDate->setText(Dates::formatShort(ProposedWorkingDate()));
    txtDate->installEventFilter(this);
}

// Sees the box's events before the box does. Enter is handled and consumed here; the rest, focus
// included, goes on to the box as usual.
bool frm_Date::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtDate && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (GoOnAfterRefusals(this)) // Enter stores the date as SAVE does
                save();
            // Consumed even when GoOnAfterRefusals() said no and nothing was saved, so the key has
            // no second effect in the dialog.
            return true;
        }
    } else if (o == txtDate && e->type() == QEvent::FocusIn) {
        // The box has not handled the focus event yet, and a mouse click that brought the focus
        // would still place the cursor and drop the selection. The zero timer selects after both
        // are done, and is dropped if the box is destroyed first.
        QTimer::singleShot(0, txtDate, &QLineEdit::selectAll);
    }
    return DateDialogBase::eventFilter(o, e);
}

// The typed text is handed over unparsed, and SaveWorkingDate() decides whether it is a date to
// store. On refusal the dialog stays open with the text as typed.
void frm_Date::save()
{
    if (!SaveWorkingDate(txtDate->text())) {
        Messages::info(WithReason(kEnterValidDateMessage, WhyNotInPeriod(txtDate->text())));
        return;
    }
    accept();
}

// ------------------------------------------------------------ period

frm_Period::frm_Period(QWidget* parent) : DateDialogBase(QStringLiteral("Period"), parent)
{
    setObjectName(QStringLiteral("frm_Period"));
    txtPeriodFrom = maskedBox("txtPeriodFrom", body);
    txtPeriodTo = maskedBox("txtPeriodTo", body);
    auto* lblFrom = new QLabel(QStringLiteral("&From"), body);
    lblFrom->setBuddy(txtPeriodFrom);
    auto* lblTo = new QLabel(QStringLiteral("&To"), body);
    lblTo->setBuddy(txtPeriodTo);
    // Kept as a member, unlike E&XIT, because Enter in the To box moves the focus to it.
    cmdOK = DeclareAct(new QPushButton(QStringLiteral("&OK"), body)); // stores the period
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancle = new QPushButton(QStringLiteral("E&XIT"), body);
    cmdCancle->setObjectName(QStringLiteral("cmdCancle"));
    cmdOK->setAutoDefault(false);
    cmdCancle->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frm_Period::ok);
    // Tests the box and then calls the base class's reject(), since the override would run the
    // same test a second time.
    connect(cmdCancle, &QPushButton::clicked, this, [this] {
        if (mayLeaveBox())
            QDialog::reject();
    });
    auto* g = new QGridLayout(body);
    g->addWidget(lblFrom, 0, 0);
    g->addWidget(txtPeriodFrom, 0, 1);
    g->addWidget(lblTo, 0, 2);
    g->addWidget(txtPeriodTo, 0, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancle);
    g->addLayout(buttons, 1, 0, 1, 4);
    setFixedSize(340, 130);
    ApplySkin(this);
    RefusesItsOwnRangeOrder(this); // "Check Date" as OK is pressed
    txtPeriodFrom->setText(Dates::formatShort(App().PeriodFrom));
    txtPeriodTo->setText(Dates::formatShort(App().PeriodTo));
    // The filter is what sets current_, which stays null until one of the boxes first receives the
    // focus.
    txtPeriodFrom->installEventFilter(this);
    txtPeriodTo->installEventFilter(this);
}

// Tests only the box last entered, not both, and passes when none has been entered yet. ok()
// therefore still has to parse the two dates itself.
bool frm_Period::mayLeaveBox()
{
    if (!current_ || IsPeriodDateAcceptable(current_->text()))
        return true;
    current_->setFocus();
    sayWhy(current_);
    return false;
}

// The reason is worked out once, from the text as it is refused, while the closure reads the box
// afresh at each call and so follows later typing.
void frm_Period::sayWhy(QLineEdit* box)
{
    // Held on the message line until the box holds a date it takes, or the
    // window closes.
    HoldRefusal(box, WhyPeriodDateRefused(box->text()), [box] { return IsPeriodDateAcceptable(box->text()); });
}

bool frm_Period::eventFilter(QObject* o, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(o);
    if (box && (box == txtPeriodFrom || box == txtPeriodTo)) {
        if (e->type() == QEvent::FocusIn) {
            // For example, From holds a refused text and the user clicks To: current_ is still
            // From, so the focus is sent back. From's own focus event then finds current_ equal to
            // box and passes, which keeps the two boxes from bouncing the focus between them.
            if (current_ && current_ != box && !IsPeriodDateAcceptable(current_->text())) {
                // The box that was left holds no acceptable date: it keeps the focus.
                sayWhy(current_);
                // The focus is given back from a timer because this focus change is still being
                // delivered. The closure holds its own copy of the pointer, so it does not depend
                // on current_ at that later moment.
                QLineEdit* back = current_;
                QTimer::singleShot(0, back, [back] { back->setFocus(); });
                // The box just entered still handles its focus event normally; current_ goes on
                // naming the refused box until the focus is back there.
                return false;
            }
            current_ = box;
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        } else if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // From, To, then OK: Enter never skips the end of the period.
                if (IsPeriodDateAcceptable(box->text()))
                    (box == txtPeriodFrom ? static_cast<QWidget*>(txtPeriodTo) : cmdOK)->setFocus(Qt::TabFocusReason);
                else
                    sayWhy(box);
                return true;
            }
            // A refused Tab is swallowed before the focus moves; an accepted one falls through to
            // the normal focus change. Leaving by mouse sends no key and is caught by the focus
            // branch above.
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                if (!IsPeriodDateAcceptable(box->text())) {
                    sayWhy(box);
                    return true;
                }
            }
        }
    }
    return DateDialogBase::eventFilter(o, e);
}

void frm_Period::reject()
{
    // Esc, like E&XIT, cannot leave a box that holds no acceptable date.
    if (mayLeaveBox())
        QDialog::reject();
}

void frm_Period::ok()
{
    if (!mayLeaveBox())
        return;
    // The box not being edited was not tested by mayLeaveBox(), so both are parsed here before
    // either is dereferenced.
    const auto from = Dates::parseDate(txtPeriodFrom->text());
    const auto to = Dates::parseDate(txtPeriodTo->text());
    // When both fail, From gets the focus, as the first to correct.
    if (!from || !to) {
        (from ? txtPeriodTo : txtPeriodFrom)->setFocus();
        return;
    }
    // Two valid dates can still be refused as a pair; the message then goes to the status panel
    // and the dialog stays open.
    if (!SavePeriod(*from, *to)) {
        MainWindow().setStatusPanel(1, kCheckDateMessage);
        return;
    }
    accept();
}

} // namespace korvana
