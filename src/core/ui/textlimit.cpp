#include "textlimit.h"

#include "platform/messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <algorithm>
#include <QValidator>

namespace korvana {

namespace {

// Refuses an edit that makes the text longer than the limit: the box undoes
// it itself (a paste too long is refused whole, not cut) and reports it,
// and the limit is then said. A longer text the program put into the box is
// left as it is. A validator the box had is still asked after the length.
class LineLimit : public QValidator {
public:
    LineLimit(QLineEdit* box, int width) : QValidator(box), box_(box), width_(width), inner_(box->validator())
    {
        box->setMaxLength(32767); // the box's own limit would cut pasted text without a word
        box->setValidator(this);
        within_ = box->text().size() <= width;
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { within_ = t.size() <= width_; });
        // Reported before the box undoes the edit. A longer text the program
        // puts there is reported too, but as no edit of the user's (the box
        // is not modified then): it is shown as it is, and so is an edit of
        // it, which the box does not undo.
        connect(box, &QLineEdit::inputRejected, this, [this] {
            const bool tooLong = tooLong_;
            tooLong_ = false;
            if (tooLong && within_ && box_->isModified())
                Messages::show(TextLimitMessage(width_));
        });
    }
    State validate(QString& input, int& pos) const override
    {
        if (input.size() > width_) {
            tooLong_ = true;
            return Invalid;
        }
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (inner_)
            inner_->fixup(input);
    }

private:
    QLineEdit* box_;
    int width_;
    QPointer<const QValidator> inner_;
    mutable bool tooLong_ = false;
    bool within_ = true; // the text before the edit was within the limit
};

class PlainLimit : public QObject {
public:
    PlainLimit(QPlainTextEdit* box, int width) : QObject(box), box_(box), width_(width)
    {
        kept_ = box->toPlainText();
        connect(box, &QPlainTextEdit::textChanged, this, [this] { changed(); });
        connect(box, &QPlainTextEdit::cursorPositionChanged, this, [this] {
            if (!restoring_ && box_->document()->characterCount() - 1 <= width_)
                cursor_ = box_->textCursor().position();
        });
    }

private:
    void changed()
    {
        if (restoring_)
            return;
        const QString t = box_->toPlainText();
        // Only what the user types or pastes is refused (the program's own
        // texts come without an undo step), and only when it grows the text:
        // a longer text the program showed can still be shortened.
        if (t.size() <= width_ || t.size() <= kept_.size() || !box_->document()->isUndoAvailable()) {
            kept_ = t;
            return;
        }
        restoring_ = true;
        // Put back as an edit of its own, so that the next one is still
        // told from a text the program set.
        QTextCursor all(box_->document());
        all.select(QTextCursor::Document);
        all.insertText(kept_);
        QTextCursor c = box_->textCursor();
        c.setPosition(std::min(cursor_, int(kept_.size())));
        box_->setTextCursor(c);
        restoring_ = false;
        Messages::show(TextLimitMessage(width_));
    }
    QPlainTextEdit* box_;
    int width_;
    QString kept_;
    int cursor_ = 0;
    bool restoring_ = false;
};

} // namespace

void LimitText(QLineEdit* box, int width)
{
    if (box)
        new LineLimit(box, width);
}

void LimitText(QComboBox* box, int width)
{
    if (box && box->lineEdit())
        new LineLimit(box->lineEdit(), width);
}

void LimitText(QPlainTextEdit* box, int width)
{
    if (box)
        new PlainLimit(box, width);
}

} // namespace korvana
