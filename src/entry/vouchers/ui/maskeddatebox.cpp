#include "maskeddatebox.h"

#include "core/dates.h"
#include "entrycontrols.h"

#include <QFocusEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace korvana {

namespace {
const QString kDateMask = QStringLiteral("99/99/99;_");
}

MaskedDateBox::MaskedDateBox(QWidget* parent) : QLineEdit(parent) { setMaximumWidth(120); }

QSize MaskedDateBox::minimumSizeHint() const
{
    QSize hint = QLineEdit::minimumSizeHint();
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    const QMargins margins = textMargins();
    // The line edit keeps two pixels each side of its text, and one for the cursor.
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("28/Sep/2026")) + margins.left() + margins.right() + 5;
    const QSize need = style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(text, hint.height()), this);
    hint.setWidth(std::min(std::max(hint.width(), need.width()), maximumWidth()));
    return hint;
}

MaskedDateBox::MaskedDateBox(const char* name, QWidget* parent) : MaskedDateBox(parent)
{
    setObjectName(QString::fromLatin1(name));
}

void MaskedDateBox::setDateText(const QString& text)
{
    setInputMask(QString());
    setText(text);
    if (hasFocus())
        showForEditing();
    else
        showForReading();
}

void MaskedDateBox::setDate(const QDate& d) { setDateText(d.isValid() ? Dates::formatShort(d) : QString()); }

std::optional<QDate> MaskedDateBox::date() const
{
    // An untouched mask reads "__/__/__" (the blanks are not in text()).
    const QString t = text().trimmed();
    if (t.isEmpty() || t == QLatin1String("//"))
        return std::nullopt;
    const auto d = Dates::parseDate(t);
    if (!d || !d->isValid())
        return std::nullopt;
    return d;
}

void MaskedDateBox::showForReading()
{
    const QString typed = text(); // a half typed date without its blanks: "10/04/"
    const auto d = Dates::parseDate(typed);
    // Taking the mask off empties the box: what was typed goes back in, a
    // date in its reading form ("01/Apr/2026"), anything else as it was typed,
    // so that the box still shows it and its refusal says what is wrong with it.
    setInputMask(QString());
    setText(d ? Dates::formatWorkingDate(*d) : typed);
}

void MaskedDateBox::showForEditing()
{
    const auto d = Dates::parseDate(text());
    const QString shown = d ? Dates::formatShort(*d) : text();
    setInputMask(kDateMask);
    setText(shown);
}

void MaskedDateBox::focusInEvent(QFocusEvent* e)
{
    // Also when the window opens with the focus in the box: it is about to
    // be typed into. A window active again (a message box closed) finds the
    // box still in its editing form and leaves it as it was.
    const bool typedOver = MovesBetweenControls(e) || (e->reason() == Qt::ActiveWindowFocusReason && inputMask().isEmpty());
    if (typedOver)
        showForEditing();
    QLineEdit::focusInEvent(e);
    // Selected after the line edit's own step, which puts a masked box's
    // cursor on its first place and would type "3/3/26" over "01/04/26" as
    // "31/34/26".
    if (typedOver)
        selectAll();
}

void MaskedDateBox::focusOutEvent(QFocusEvent* e)
{
    if (MovesBetweenControls(e))
        showForReading();
    QLineEdit::focusOutEvent(e);
}

} // namespace korvana
