#pragma once
// A date box that holds "dd/MM/yy" under its mask, as the interest window and
// the manual-interest book take dates. Reached by the keyboard it has its
// whole text selected, so that a date is typed over the last one (a masked
// box by itself only puts the cursor at its first blank).
#include <QFocusEvent>
#include <QLineEdit>

namespace korvana {

class ShortDateBox : public QLineEdit {
public:
    explicit ShortDateBox(const char* name, QWidget* parent = nullptr) : QLineEdit(parent)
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

} // namespace korvana
