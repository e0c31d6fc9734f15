#pragma once
// Every message box, question and input box of the program goes through here,
// titled "Korvana" unless a title is given. Tests install a responder that
// answers instead of a modal box, and read back what was shown. The real
// boxes are the windows' side (platform/ui/messageboxes.h), installed at
// start-up; a program without them gives every box its least committal answer.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace korvana {

enum class MsgButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    bool isInput = false;   // an input box: the reply's text is the answer
    QString inputDefault;
    // The button Enter presses; none: the box's own choice. Questions that
    // delete, overwrite or replace data make the safe answer the default.
    std::optional<MsgAnswer> defaultAnswer;
    // A question after a refusal (a Yes/No whose default is No): only Yes's
    // letter or a click on Yes, made once the box was on screen and could
    // be read, answers Yes; Return, Enter, Escape and No answer No, and any
    // other key, or one typed before, goes nowhere.
    bool readFirst = false;
};

// What a refusal says of a text that is no number in a box or cell of
// figures, naming it: "Value takes figures only: "12.x5" is not a number."
QString NotAFigureMessage(const QString& box, const QString& text);

// The answer Escape gives a box of `buttons`: No of Yes/No, Ok of Ok alone,
// otherwise Cancel.
MsgAnswer LeastCommittalAnswer(MsgButtons buttons);

struct MessageReply {
    MsgAnswer answer = MsgAnswer::Ok;
    QString text;           // input boxes only
};

class Messages {
public:
    static inline const QString kTitle = QStringLiteral("Korvana");

    static MsgAnswer show(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                          MsgIcon icon = MsgIcon::None, const QString& title = kTitle);
    static void info(const QString& text, const QString& title = kTitle);
    static void error(const QString& text, const QString& title = kTitle);
    // A Yes/No question without icon; only Yes confirms.
    static bool ask(const QString& text, const QString& title = kTitle);
    // A Yes/No question before deleting, overwriting or replacing data: No is
    // the default button, so Enter never destroys anything; only Yes confirms.
    static bool askBeforeDestroying(const QString& text, const QString& title = kTitle);
    // The question after a refusal (MessageRequest::readFirst): only a Yes
    // typed or clicked once it could be read confirms.
    static bool askAfterRefusal(const QString& text, const QString& title = kTitle);
    // An input box; nothing when cancelled.
    static std::optional<QString> input(const QString& prompt, const QString& title = kTitle,
                                        const QString& initial = {});

    using Responder = std::function<MessageReply(const MessageRequest&)>;
    // Tests: answer every box with `r` instead of showing it (nullptr: show again).
    static void setResponder(Responder r);
    static bool hasResponder();
    // What was asked since the last clearLog(), in order (kept only while a responder is set).
    static const QList<MessageRequest>& log();
    static void clearLog();
    // The window boxes stand over when no modal window is open (defined with
    // the real boxes, platform/ui/messageboxes.cpp).
    static void setParentWindow(QWidget* w);

    // How a box is shown when no responder answers it: set once at start-up
    // by the real boxes (nullptr: no boxes, least committal answers).
    using BoxShower = std::function<MessageReply(const MessageRequest&)>;
    static void setBoxShower(BoxShower shower);

    // The message line (the first panel of the main window's status bar):
    // what a control says in passing, without a box. Where it goes is set by
    // the main window's side (core's SetMainWindow); until then it is lost.
    static void showOnMessageLine(const QString& text);
    // What the message line shows now ("" where there is none).
    static QString messageLine();
    using MessageLine = std::function<void(const QString&)>;
    using MessageLineReader = std::function<QString()>;
    static void setMessageLine(MessageLine line, MessageLineReader read = {});
    // Told by the message line each time its text is set. What a window puts
    // there is its own: the windows' side (platform/ui/messageboxes.h) sets
    // a watcher that takes it away when that window closes or another window
    // becomes the user's; a program without windows keeps it.
    static void messageLineSet(const QString& text);
    using MessageLineWatcher = std::function<void(const QString&)>;
    static void setMessageLineWatcher(MessageLineWatcher watcher);

private:
    static MessageReply dispatch(const MessageRequest& req);
};

} // namespace korvana
