#include "messageboxes.h"

#include "keytime.h"
#include "linerefusal.h"
#include "ownaccord.h"
#include "platform/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <optional>

namespace korvana {

namespace {
QPointer<QWidget>& parentWindow()
{
    static QPointer<QWidget> w;
    return w;
}

QMessageBox::StandardButtons toButtons(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}
QMessageBox::StandardButton toButton(MsgAnswer a)
{
    switch (a) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}
QMessageBox::Icon toIcon(MsgIcon i)
{
    switch (i) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
} // namespace

namespace {
// The keys and clicks of a question after a refusal: only a hand that has
// stopped answers it. A key or a click counts once the box has been on
// screen a person's reading time and no key at all was typed in the program
// within that time before it (keys typed before the box came and keys the
// box took alike): a key inside typing that began before the question goes
// nowhere, however late it comes. Then Yes's letter alone or a click on Yes
// goes on (Alt and a letter is a form's key typed blind); N, Return, Enter
// and Escape (and a click on No) go back; any other key goes nowhere.
class ReadFirst : public QObject {
public:
    explicit ReadFirst(QMessageBox* box) : QObject(box), box_(box)
    {
        qApp->installEventFilter(this);
        QPointer<ReadFirst> self = this;
        WhenOnScreen(box, [self](quint32 at) {
            if (!self)
                return;
            self->shownAt_ = at;
            self->box_->setProperty(kOnScreenSince, at); // for whoever waits to read it
        });
    }
    ~ReadFirst() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride ||
                         type == QEvent::Shortcut;
        const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        if ((!key && !press && type != QEvent::MouseButtonRelease) || !within(o))
            return false;
        if (type == QEvent::MouseButtonRelease)
            return std::exchange(pressKept_, false);
        if (press) {
            pressKept_ = !read(static_cast<QInputEvent*>(e));
            return pressKept_;
        }
        if (type == QEvent::ShortcutOverride) {
            e->accept(); // no shortcut of the box's acts on it: it comes as a key, judged here
            return true;
        }
        if (type != QEvent::KeyPress)
            return true;
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool answers = read(k);
        NoteKeyPress(k); // taken here, it still counts against the key after it
        const auto mods = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (!answers || mods != Qt::NoModifier)
            return true;
        switch (k->key()) {
        case Qt::Key_Y: box_->button(QMessageBox::Yes)->click(); break;
        case Qt::Key_N:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: box_->button(QMessageBox::No)->click(); break;
        default: break;
        }
        return true;
    }

private:
    bool within(const QObject* o) const
    {
        if (o == box_)
            return true;
        if (o->isWindowType())
            return box_->windowHandle() == o;
        return o->isWidgetType() && box_->isAncestorOf(static_cast<const QWidget*>(o));
    }

    // Made once the box was on screen and a person could have read it, by a
    // hand that had stopped.
    bool read(const QInputEvent* e) const
    {
        const quint32 at = TypedAt(e);
        return shownAt_ && AtLeastAfter(at, *shownAt_, kRefusalReadingMs) && !KeyTypedWithin(at, kRefusalReadingMs);
    }

    QMessageBox* box_;
    std::optional<quint32> shownAt_;
    bool pressKept_ = false;
};

// The real box. Every button carries its own key (O, C, Y, N pressed alone
// or with Alt); Escape gives the least committal answer of the set, as does
// closing the box without a choice.
MessageReply runRealBox(const MessageRequest& req, QWidget* parent)
{
    QMessageBox box(toIcon(req.icon), req.title, req.text, toButtons(req.buttons), parent);
    struct Caption {
        QMessageBox::StandardButton button;
        const char* text;
    };
    for (const Caption& c : {Caption{QMessageBox::Ok, "&OK"}, Caption{QMessageBox::Cancel, "&Cancel"},
                             Caption{QMessageBox::Yes, "&Yes"}, Caption{QMessageBox::No, "&No"}})
        if (QAbstractButton* b = box.button(c.button))
            b->setText(QString::fromLatin1(c.text));
    const MsgAnswer leastCommittal = LeastCommittalAnswer(req.buttons);
    // Enter presses the box's first button (or the named safe one), Escape its least committal one,
    // whatever order the platform lays the buttons out in.
    const bool yes = req.buttons == MsgButtons::YesNo || req.buttons == MsgButtons::YesNoCancel;
    // A question that destroys data names its safe answer as the default.
    box.setDefaultButton(req.defaultAnswer ? toButton(*req.defaultAnswer) : yes ? QMessageBox::Yes : QMessageBox::Ok);
    box.setEscapeButton(box.button(leastCommittal == MsgAnswer::No     ? QMessageBox::No
                                   : leastCommittal == MsgAnswer::Ok ? QMessageBox::Ok
                                                                     : QMessageBox::Cancel));
    if (req.readFirst)
        new ReadFirst(&box);
    // Shown while the user works in another program (a message of the
    // program's own accord), it waits there for the user to come back.
    ExecOfOwnAccord(&box);
    // Read the button that was pressed, not exec()'s code: that code is a
    // button only for some ways of closing the box.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return {MsgAnswer::Ok, {}};
    case QMessageBox::Yes: return {MsgAnswer::Yes, {}};
    case QMessageBox::No: return {MsgAnswer::No, {}};
    case QMessageBox::Cancel: return {MsgAnswer::Cancel, {}};
    default: return {leastCommittal, {}};
    }
}

// The box the user sees: over the window the user is in, a modal dialog when
// one is open.
MessageReply showBox(const MessageRequest& req)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = parentWindow() ? parentWindow().data() : QApplication::activeWindow();
    if (req.isInput) {
        bool ok = false;
        QString t = QInputDialog::getText(parent, req.title, req.text, QLineEdit::Normal, req.inputDefault, &ok);
        return {ok ? MsgAnswer::Ok : MsgAnswer::Cancel, t};
    }
    return runRealBox(req, parent);
}
} // namespace

namespace {
// What the message line says belongs to the window the user was in when it
// was said (a refusal of that window's box): it goes when that window closes
// or another window becomes the user's. A window that window opened over
// itself (a pick list, a box, the long work's window) keeps it. What a
// window says as it closes ("Group Modified", and the window gone) is for
// the window the user comes back to, and belongs to that one.
class MessageLineOwner : public QObject {
public:
    MessageLineOwner() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &MessageLineOwner::focusMoved);
    }

    void said(const QString& text)
    {
        forget();
        if (text.isEmpty())
            return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            w = QApplication::activeWindow();
        if (!w)
            return; // said with no window of the program in front: it stays
        own(w);
        fresh_ = true;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            fresh_ = false; // what closes the window now is not what said it
            break;
        case QEvent::Hide:
            if (o == owner_)
                ownerGone();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void own(QWidget* w)
    {
        owner_ = w;
        gone_ = connect(w, &QObject::destroyed, this, [this] { ownerGone(); });
    }

    void ownerGone()
    {
        if (!fresh_)
            return clear();
        forget();
        adopt_ = true; // said as it closed: the next window the user is in has it
    }

    void focusMoved(QWindow* now)
    {
        if (!now || (!owner_ && !adopt_))
            return;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() != now)
                continue;
            if (adopt_) {
                adopt_ = false;
                own(top);
                return;
            }
            for (QWidget* w = top; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
                if (w == owner_)
                    return;
            clear();
            return;
        }
    }

    void forget()
    {
        disconnect(gone_);
        owner_ = nullptr;
        adopt_ = false;
    }

    void clear()
    {
        forget();
        Messages::showOnMessageLine(QString());
    }

    QPointer<QWidget> owner_;
    QMetaObject::Connection gone_;
    bool adopt_ = false; // the owner closed as it said it: the next window takes it
    bool fresh_ = false; // no key or click has come since it was said
};
} // namespace

void InstallMessageBoxes()
{
    InstallKeyRecord(); // a question after a refusal asks whether the hand had stopped
    Messages::setBoxShower(showBox);
    static QPointer<MessageLineOwner> owner;
    if (!owner)
        owner = new MessageLineOwner;
    Messages::setMessageLineWatcher([](const QString& text) {
        if (owner)
            owner->said(text);
    });
}

void Messages::setParentWindow(QWidget* w) { parentWindow() = w; }

} // namespace korvana
