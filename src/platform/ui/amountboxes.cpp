#include "amountboxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace korvana {

namespace {

constexpr char kFiguresOnly[] = "korvanaFiguresOnly";

bool isFigure(QChar c) { return c.isDigit() || c == u'.' || c == u'-'; }

} // namespace

void TakeFiguresOnly(QLineEdit* box) { box->setProperty(kFiguresOnly, true); }

bool RefusedByAmountBox(QWidget* w, const QKeyEvent* key)
{
    auto* box = qobject_cast<QLineEdit*>(w);
    if (!box || !box->property(kFiguresOnly).toBool() || box->isReadOnly())
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint() || isFigure(text[0]))
        return false;
    QApplication::beep();
    return true;
}

} // namespace korvana
