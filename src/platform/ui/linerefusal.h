#pragma once
// A refusal said in passing, on the message line rather than in a box: a
// list box's text that no entry begins with, a date that does not exist or
// that a box does not take. The refusal sounds, and the reason stands on the
// message line until the user moves on: the next key typed that is taken (a
// key refused again says its own reason), or another window opening or
// closing. What a window writes on the line meanwhile is its own: it stays.
#include <QString>

class QEvent;
class QObject;

namespace korvana {

void RefuseOnMessageLine(const QString& why);

// The user moving on, as the dialog keys (InstallDialogKeys) see every
// event: the refusal still on the message line is taken off.
void EndRefusalOnMessageLine(const QObject* receiver, const QEvent* e);

} // namespace korvana
