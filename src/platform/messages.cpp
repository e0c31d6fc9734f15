/*
 * Turns each kind of box into a MessageRequest and hands it to dispatch(), which picks who
 * answers: the responder, else the box shower, else a fixed answer with a warning in the log
 * output. The message line takes a separate path through its own handlers and is never logged. All
 * handlers and the log sit in one state shared by the whole process, without a lock.
 */
#include "messages.h"

#include <QtGlobal>

namespace korvana {

namespace {
struct State {
    Messages::Responder responder;
    Messages::BoxShower shower;
    Messages::MessageLine line;
    Messages::MessageLineReader readLine;
    Messages::MessageLineWatcher lineWatcher;
    QList<MessageRequest> log;
};
State& state()
{
    static State s;
    return s;
}

// The answer of a box nobody can see: the least committal one of its set;
// an input box is cancelled.
MessageReply unseenBox(const MessageRequest& req)
{
    qWarning("Korvana: no message box to show \"%s\"", qUtf8Printable(req.text));
    return {req.isInput ? MsgAnswer::Cancel : LeastCommittalAnswer(req.buttons), {}};
}
} // namespace

QString NotAFigureMessage(const QString& box, const QString& text)
{
    return QStringLiteral("%1 takes figures only: \"%2\" is not a number.").arg(box, text.trimmed());
}

// In a program without boxes, a YesNo request gets No here, so ask() returns false and nothing is
// confirmed.
MsgAnswer LeastCommittalAnswer(MsgButtons buttons)
{
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

MessageReply Messages::dispatch(const MessageRequest& req)
{
    State& s = state();
    // The responder wins even when a shower is installed. The request is logged before the call,
    // so a responder reading log() finds its own request last.
    if (s.responder) {
        s.log.append(req);
        return s.responder(req);
    }
    if (s.shower)
        return s.shower(req);
    return unseenBox(req);
}

MsgAnswer Messages::show(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    return dispatch({text, title, buttons, icon, false, {}, std::nullopt}).answer;
}

void Messages::info(const QString& text, const QString& title) { show(text, MsgButtons::Ok, MsgIcon::Information, title); }
void Messages::error(const QString& text, const QString& title) { show(text, MsgButtons::Ok, MsgIcon::Critical, title); }

bool Messages::ask(const QString& text, const QString& title)
{
    return show(text, MsgButtons::YesNo, MsgIcon::None, title) == MsgAnswer::Yes;
}

bool Messages::askBeforeDestroying(const QString& text, const QString& title)
{
    // The last value makes No the default button; ask() passes none and leaves that choice to the
    // box.
    MessageRequest req{text, title, MsgButtons::YesNo, MsgIcon::None, false, {}, MsgAnswer::No};
    return dispatch(req).answer == MsgAnswer::Yes;
}

bool Messages::askAfterRefusal(const QString& text, const QString& title)
{
    MessageRequest req{text, title, MsgButtons::YesNo, MsgIcon::Question, false, {}, MsgAnswer::No};
    req.readFirst = true;
    return dispatch(req).answer == MsgAnswer::Yes;
}

std::optional<QString> Messages::input(const QString& prompt, const QString& title, const QString& initial)
{
    MessageReply r = dispatch({prompt, title, MsgButtons::OkCancel, MsgIcon::None, true, initial, std::nullopt});
    // Ok with an empty text returns an empty string, not nullopt, so a caller can tell an emptied
    // box from a cancelled one.
    if (r.answer != MsgAnswer::Ok)
        return std::nullopt;
    return r.text;
}

void Messages::setResponder(Responder r)
{
    state().responder = std::move(r);
    // Removing a responder clears the log as well, so read it first.
    state().log.clear();
}
bool Messages::hasResponder() { return bool(state().responder); }
// This refers to the live list: later boxes and clearLog() change it, so copy what must be kept.
const QList<MessageRequest>& Messages::log() { return state().log; }
void Messages::clearLog() { state().log.clear(); }
void Messages::setBoxShower(BoxShower shower) { state().shower = std::move(shower); }

void Messages::showOnMessageLine(const QString& text)
{
    if (state().line)
        state().line(text);
}
QString Messages::messageLine() { return state().readLine ? state().readLine() : QString(); }
void Messages::setMessageLine(MessageLine line, MessageLineReader read)
{
    state().line = std::move(line);
    // Without a reader, messageLine() returns an empty string even though texts still reach
    // `line`.
    state().readLine = std::move(read);
}
// showOnMessageLine() does not call this itself; the watcher hears only what the line reports
// here.
void Messages::messageLineSet(const QString& text)
{
    if (state().lineWatcher)
        state().lineWatcher(text);
}
void Messages::setMessageLineWatcher(MessageLineWatcher watcher) { state().lineWatcher = std::move(watcher); }

} // namespace korvana
