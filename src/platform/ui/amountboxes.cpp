#include "amountboxes.h"

#include "platform/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>

namespace korvana {

namespace {

constexpr char kFiguresOnly[] = "korvanaFiguresOnly";
constexpr char kFigureName[] = "korvanaFigureName";

bool isFigure(QChar c) { return c.isDigit() || c == u'.' || c == u'-'; }

bool allFigures(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isFigure(c) || c.isSpace(); });
}

// Where the letters typed into a proposal go, kept on the box.
class LettersTarget : public QObject {
public:
    explicit LettersTarget(QLineEdit* box) : QObject(box) { setObjectName(QStringLiteral("korvanaLettersTarget")); }
    QPointer<QWidget> to;
};

LettersTarget* lettersTargetOf(QLineEdit* box)
{
    return box->findChild<LettersTarget*>(QStringLiteral("korvanaLettersTarget"), Qt::FindDirectChildrenOnly);
}

// The letter goes to the box it names, which takes the focus: the keys after
// it follow the focus there.
bool sendLetterOn(QLineEdit* box, const QKeyEvent* key)
{
    LettersTarget* t = lettersTargetOf(box);
    if (!t || !t->to || !t->to->isEnabled() || !t->to->isVisible())
        return false;
    QWidget* to = t->to;
    t->to = nullptr;
    to->setFocus(Qt::OtherFocusReason);
    QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(to, &again);
    return true;
}

bool isPaste(const QKeyEvent* key)
{
    return key->matches(QKeySequence::Paste) ||
           (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier);
}

} // namespace

void TakeFiguresOnly(QLineEdit* box, const QString& name) { SetFiguresOnly(box, true, name); }

void SetFiguresOnly(QLineEdit* box, bool figures, const QString& name)
{
    box->setProperty(kFiguresOnly, figures);
    box->setProperty(kFigureName, name);
}

bool TakesFiguresOnly(const QWidget* w)
{
    const auto* box = qobject_cast<const QLineEdit*>(w);
    return box && box->property(kFiguresOnly).toBool();
}

QString FigureBoxName(const QLineEdit* box)
{
    if (const QString name = box->property(kFigureName).toString(); !name.isEmpty())
        return name;
    for (QLabel* l : box->window()->findChildren<QLabel*>())
        if (l->buddy() == box) {
            QString caption = l->text();
            caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            caption = caption.trimmed();
            while (caption.endsWith(u':'))
                caption.chop(1);
            if (!caption.isEmpty())
                return caption.trimmed();
        }
    return box->objectName();
}

bool RefusedByAmountBox(QWidget* w, const QKeyEvent* key)
{
    auto* box = qobject_cast<QLineEdit*>(w);
    if (!TakesFiguresOnly(box) || box->isReadOnly())
        return false;
    if (isPaste(key)) {
        // Pasted text is taken whole or not at all.
        if (allFigures(QApplication::clipboard()->text()))
            return false;
        QApplication::beep();
        return true;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint())
        return false;
    if (isFigure(text[0])) {
        SendLettersTo(box, nullptr); // the amount is being changed: the proposal is gone
        return false;
    }
    if (text[0].isLetter() && sendLetterOn(box, key))
        return true;
    QApplication::beep();
    return true;
}

void SendLettersTo(QLineEdit* box, QWidget* to)
{
    LettersTarget* t = lettersTargetOf(box);
    if (!to) {
        if (t)
            t->to = nullptr;
        return;
    }
    (t ? t : new LettersTarget(box))->to = to;
}

bool IsFigureText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)\s*$)"));
    return number.match(text).hasMatch();
}

QLineEdit* BoxWithoutFigure(QWidget* within)
{
    // In the order Tab walks the window: the first box the user meets.
    QWidget* w = within;
    do {
        auto* box = qobject_cast<QLineEdit*>(w);
        if (TakesFiguresOnly(box) && within->isAncestorOf(box) && box->isEnabledTo(within) && !box->isReadOnly() &&
            !box->text().trimmed().isEmpty() && !IsFigureText(box->text()))
            return box;
        w = w->nextInFocusChain();
    } while (w && w != within);
    return nullptr;
}

void FocusFigureBox(QLineEdit* box)
{
    // The page of every tab widget it stands on is turned to first.
    for (QWidget* page = box; page && !page->isWindow(); page = page->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr))
            if (const int i = tabs->indexOf(page); i >= 0)
                tabs->setCurrentIndex(i);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

bool RefuseBoxWithoutFigure(QWidget* within, const std::function<void(const QString&)>& say)
{
    QLineEdit* box = BoxWithoutFigure(within);
    if (!box)
        return false;
    say(NotAFigureMessage(FigureBoxName(box), box->text()));
    FocusFigureBox(box);
    return true;
}

} // namespace korvana
