#include "nulrefusal.h"

#include "platform/messages.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>
#include <utility>

namespace korvana {

namespace {

// A line box's check: an edit that would put a NUL into the box is undone by
// the box itself, whether typed, pasted or dropped, and said. A text the
// program shows is not refused, and loses its NULs the moment the box's
// text is taken (Enter, leaving the box).
class LineNulRefusal : public QValidator {
public:
    explicit LineNulRefusal(QLineEdit* box) : QValidator(box), box_(box), inner_(box->validator())
    {
        box->setValidator(this);
        // Told for the program's own texts too, which the box keeps: only an
        // edit of the user's is said.
        // Said before the box undoes the edit: while the box is up (the line
        // box may lose the focus to it) the text is left for the undo.
        connect(box, &QLineEdit::inputRejected, this, [this] {
            if (!std::exchange(refused_, false) || !box_->isModified())
                return;
            saying_ = true;
            Messages::show(kNulRefusedMessage);
            saying_ = false;
        });
    }
    State validate(QString& input, int& pos) const override
    {
        refused_ = input.contains(QChar::Null);
        if (refused_)
            return Invalid;
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (!saying_)
            input.remove(QChar::Null);
        if (inner_)
            inner_->fixup(input);
    }

private:
    QLineEdit* box_;
    QPointer<const QValidator> inner_;
    mutable bool refused_ = false;
    bool saying_ = false;
};

// A box of several lines: the NULs of an edit are taken out again at once.
// Only the user's edits (those the box can undo): a text the program shows
// stays as it is.
template <class Box>
class TextNulRefusal : public QObject {
public:
    explicit TextNulRefusal(Box* box) : QObject(box), box_(box)
    {
        connect(box, &Box::textChanged, this, [this] { changed(); });
    }

private:
    void changed()
    {
        QTextDocument* doc = box_->document();
        if (removing_ || !doc->isUndoAvailable() || !doc->toPlainText().contains(QChar::Null))
            return;
        removing_ = true;
        QTextCursor found(doc);
        while (!(found = doc->find(QString(QChar::Null), found)).isNull())
            found.removeSelectedText();
        removing_ = false;
        Messages::show(kNulRefusedMessage);
    }
    Box* box_;
    bool removing_ = false;
};

} // namespace

void RefuseNul(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // A date or number box checks its own text.
        if (qobject_cast<QAbstractSpinBox*>(line->parentWidget()) ||
            dynamic_cast<const LineNulRefusal*>(line->validator()))
            return;
        new LineNulRefusal(line);
        return;
    }
    static const char kRefusing[] = "korvanaRefusesNul";
    if (w->property(kRefusing).toBool())
        return;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        new TextNulRefusal<QPlainTextEdit>(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        new TextNulRefusal<QTextEdit>(rich);
    else
        return;
    w->setProperty(kRefusing, true);
}

} // namespace korvana
