#include "amountboxes.h"

#include "linerefusal.h"
#include "refusalmarks.h"
#include "platform/messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QValidator>
#include <memory>

namespace korvana {

namespace {

constexpr char kFigureBox[] = "korvanaFigureBox";

// A figure box's kind, name and words, and its check of every edit: the
// characters an edit puts in are typed anew, one after another, by the rules
// of its kind. It stands in front of any check the box had before.
class FigureBox : public QValidator {
public:
    explicit FigureBox(QLineEdit* box) : QValidator(box), box_(box), inner_(box->validator()), last_(box->text())
    {
        setObjectName(QLatin1String(kFigureBox));
        box->setValidator(this);
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t; });
    }

    State validate(QString& input, int& pos) const override
    {
        // Only the user's edits: a text the program shows is its own.
        if (kind && box_->isModified() && input != last_) {
            // What the edit put in between what stayed before and after it:
            // what follows the cursor stayed (a paste over a selection too),
            // unless the edit was no insertion at the cursor (an undo).
            const qsizetype shorter = std::min(input.size(), last_.size());
            qsizetype s = input.size() - pos;
            if (pos < 0 || s < 0 || s > shorter || !last_.endsWith(QStringView(input).mid(pos))) {
                s = 0;
                while (s < shorter && input[input.size() - 1 - s] == last_[last_.size() - 1 - s])
                    ++s;
            }
            qsizetype p = 0;
            while (p < shorter - s && input[p] == last_[p])
                ++p;
            const QString put = input.mid(p, input.size() - p - s);
            if (!put.isEmpty()) {
                const QString around = input.left(p) + input.right(s);
                // Blanks around a pasted figure are no part of it.
                const QString typed = put.size() > 1 ? put.trimmed() : put;
                FiguresTyped t = TypeFigures(around, p, typed, *kind);
                // A figure put in whole is complete: a comma in it stands
                // between full groups, or it is no figure ("1,5").
                if (t.refusal == FigureRefusal::None && put.size() > 1 && kind->groups() && !WithoutGroups(t.text)) {
                    t.refusal = FigureRefusal::Groups;
                    t.refused = QStringLiteral(",");
                }
                // Refused, nothing of it is taken: no part of a slip becomes
                // another figure. The box holds what it held.
                if (t.refusal != FigureRefusal::None) {
                    const QString would = around.left(p) + typed + around.mid(p);
                    say(t.refusal == FigureRefusal::NotAFigure && put.size() > 1
                            ? noFigureWords(typed)
                            : FigureRefusalMessage(box_, t.refusal, would, t.refused),
                        would);
                    return Invalid;
                }
                input = t.text;
                pos = int(t.cursor);
            }
        }
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (inner_)
            inner_->fixup(input);
    }

    // Says a refusal of `refused` (the text the refused characters would
    // have made); the box holds what it held, and keeps the focus only
    // while that is no figure.
    void say(const QString& why, const QString& refused) const
    {
        if (!NoFigureIn(last_, *kind))
            return RefuseKeyInPassing(box_, why, refused);
        QLineEdit* box = box_;
        HoldRefusal(box_, why, [box] { return !HoldsNoFigure(box); }, AfterRefusal::CursorKept, refused);
    }

    // What is said of a text put in whole that is no figure: the box's own
    // words for it, else the common ones, naming the text.
    QString noFigureWords(const QString& text) const
    {
        return words.notANumber.isEmpty() ? NotAFigureMessage(FigureBoxName(box_), text) : words.notANumber;
    }

    std::optional<FigureKind> kind;
    QString name;
    FigureWords words;

private:
    QLineEdit* box_;
    QPointer<const QValidator> inner_;
    QString last_;
};

FigureBox* figureBoxOf(const QWidget* w)
{
    const auto* box = qobject_cast<const QLineEdit*>(w);
    return box ? box->findChild<FigureBox*>(QLatin1String(kFigureBox), Qt::FindDirectChildrenOnly) : nullptr;
}

// The figure box `w` is while it takes figures.
FigureBox* activeFigureBox(const QWidget* w)
{
    FigureBox* f = figureBoxOf(w);
    return f && f->kind ? f : nullptr;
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
    again.setTimestamp(key->timestamp()); // typed when the letter was
    QCoreApplication::sendEvent(to, &again);
    return true;
}

} // namespace

void TakeFiguresOnly(QLineEdit* box, FigureKind kind, const QString& name, FigureWords words)
{
    SetFiguresOnly(box, kind, name);
    figureBoxOf(box)->words = std::move(words);
}

void SetFiguresOnly(QLineEdit* box, std::optional<FigureKind> kind, const QString& name)
{
    FigureBox* f = figureBoxOf(box);
    if (!f) {
        if (!kind)
            return;
        f = new FigureBox(box);
    }
    f->kind = kind;
    f->name = name;
}

bool TakesFiguresOnly(const QWidget* w) { return activeFigureBox(w); }

std::optional<FigureKind> FigureKindOf(const QWidget* w)
{
    const FigureBox* f = activeFigureBox(w);
    return f ? f->kind : std::nullopt;
}

QString FigureBoxName(const QLineEdit* box)
{
    if (const FigureBox* f = figureBoxOf(box); f && !f->name.isEmpty())
        return f->name;
    return CaptionOf(box);
}

QString FigureRefusalMessage(const QLineEdit* box, FigureRefusal why, const QString& text, const QString& refused)
{
    const QString name = FigureBoxName(box);
    const FigureBox* f = figureBoxOf(box);
    switch (why) {
    case FigureRefusal::None: return {};
    case FigureRefusal::NotAFigure:
        return QStringLiteral("%1 takes figures only: \"%2\" is left out.").arg(name, refused);
    case FigureRefusal::Minus: return QStringLiteral("%1 takes no negative figure: a minus means nothing here.").arg(name);
    case FigureRefusal::MinusPlace: return QStringLiteral("%1: a minus stands only before the figures.").arg(name);
    case FigureRefusal::WholeOnly: return QStringLiteral("%1 takes whole numbers only.").arg(name);
    case FigureRefusal::SecondPoint:
        if (f && f->words.writing)
            return f->words.writing(text);
        return QStringLiteral("%1 takes one decimal point.").arg(name);
    case FigureRefusal::Decimals: {
        const int kept = f && f->kind ? f->kind->decimals() : 0;
        return QStringLiteral("%1 keeps %2 decimals: a figure past them would be lost.").arg(name).arg(kept);
    }
    case FigureRefusal::Comma:
        if (f && f->words.writing)
            return f->words.writing(text);
        if (f && f->kind && f->kind->decimals() == 0)
            return QStringLiteral("%1 takes no comma: write the figures alone, as 1500.").arg(name);
        return QStringLiteral("%1 takes no comma: write it with one decimal point and no commas, as 1.5.").arg(name);
    case FigureRefusal::Groups:
        return QStringLiteral("%1: \"%2\" is no amount. A comma stands only between groups of figures, as 1,00,000.50 "
                              "or 100,000.50; a decimal is written with a point, as 1.5.")
            .arg(name, text.trimmed());
    case FigureRefusal::Range: return PastTheLargestMessage(name, f && f->kind ? *f->kind : FigureKind::Amount);
    }
    return {};
}

bool RefusedByAmountBox(QWidget* w, const QKeyEvent* key)
{
    auto* box = qobject_cast<QLineEdit*>(w);
    FigureBox* f = activeFigureBox(box);
    if (!f || box->isReadOnly())
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false; // a paste among them: the box's check reads it
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint())
        return false;
    if (text[0].isLetter() && sendLetterOn(box, key))
        return true;
    // Judged here as the box would judge it, so that a refused key reaches
    // no window's handling of it: the selection goes, the key comes at the cursor.
    QString around = box->text();
    qsizetype at = box->cursorPosition();
    if (box->hasSelectedText()) {
        at = box->selectionStart();
        around.remove(at, box->selectedText().size());
    }
    const FiguresTyped t = TypeFigures(around, at, text, *f->kind);
    if (t.refusal != FigureRefusal::None) {
        const QString would = around.left(at) + text + around.mid(at);
        f->say(FigureRefusalMessage(box, t.refusal, would, t.refused), would);
        return true;
    }
    SendLettersTo(box, nullptr); // the amount is being changed: the proposal is gone
    const QChar digit = t.text.at(at);
    if (digit != text[0]) {
        // A digit of an Indian script: the key of the digit it stands for.
        QKeyEvent ascii(key->type(), Qt::Key_0 + digit.digitValue(), key->modifiers(), QString(digit),
                        key->isAutoRepeat(), key->count());
        ascii.setTimestamp(key->timestamp());
        QCoreApplication::sendEvent(box, &ascii);
        return true;
    }
    return false;
}

bool LeaveFigureBox(QLineEdit* box, bool refuse)
{
    const FigureBox* f = activeFigureBox(box);
    if (!f || box->isReadOnly())
        return true;
    // A box whose refusal holds is not left, and holds what was refused.
    if (RefusalHolds(box))
        return false;
    if (!f->kind->groups() || !box->text().contains(u','))
        return true;
    if (const auto plain = WithoutGroups(box->text())) {
        box->setText(*plain);
        return true;
    }
    if (refuse)
        HoldRefusal(box, FigureRefusalMessage(box, FigureRefusal::Groups, box->text(), QString(u',')),
                    [box] { return WithoutGroups(box->text()).has_value(); }, AfterRefusal::TextSelected);
    return false;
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

bool NoFigureIn(const QString& text, std::optional<FigureKind> kind)
{
    if (text.trimmed().isEmpty())
        return false;
    const auto plain = kind && kind->groups() ? WithoutGroups(text) : std::optional<QString>(text);
    return !plain || !IsFigureText(*plain);
}

bool HoldsNoFigure(const QLineEdit* box) { return NoFigureIn(box->text(), FigureKindOf(box)); }

QLineEdit* BoxWithoutFigure(QWidget* within)
{
    // In the order Tab walks the window: the first box the user meets.
    QWidget* w = within;
    do {
        auto* box = qobject_cast<QLineEdit*>(w);
        if (TakesFiguresOnly(box) && within->isAncestorOf(box) && box->isEnabledTo(within) && !box->isReadOnly() &&
            HoldsNoFigure(box))
            return box;
        w = w->nextInFocusChain();
    } while (w && w != within);
    return nullptr;
}

void FocusFigureBox(QLineEdit* box) { ShowAndSelect(box); }

QString NoFigureMessage(const QLineEdit* box)
{
    if (const FigureBox* f = figureBoxOf(box))
        return f->noFigureWords(box->text());
    return NotAFigureMessage(FigureBoxName(box), box->text());
}

bool RefuseBoxWithoutFigure(QWidget* within, const std::function<void(const QString&)>& say)
{
    if (QLineEdit* box = BoxWithoutFigure(within)) {
        const QString why = NoFigureMessage(box);
        say(why);
        FocusFigureBox(box);
        // Said on the message line, it holds the box as a refusal at a key
        // does; answered in a message box, it holds nothing. Either way what
        // is typed after it is asked about before the next save.
        if (Messages::messageLine() == why)
            HoldRefusal(box, why, [box] { return !HoldsNoFigure(box); }, AfterRefusal::TextSelected);
        else
            MarkRefusal(box);
        return true;
    }
    for (QLineEdit* box : within->findChildren<QLineEdit*>())
        LeaveFigureBox(box, false);
    return false;
}

} // namespace korvana
