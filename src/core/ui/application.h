#pragma once
// The program's application object. An exception that escapes a slot or an
// event handler ends here instead of ending the program: any save still open
// beneath it is undone, its text is shown in one message box, and the event
// loop goes on.
#include <QApplication>
#include <exception>

namespace korvana {

class KorvanaApplication : public QApplication {
public:
    KorvanaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// What the user is told of a failure that reached the top: its own text (the
// program's errors carry the user's words), then that the action stopped.
QString EscapedFailureText(std::exception_ptr failure);

// Undoes every open save and shows EscapedFailureText in one message box; a
// failure met while that box is up is not shown again. Long work the user
// left (WorkLeft) is no failure: nothing is undone or shown for it.
// KorvanaApplication calls it; exposed for the windows that run work outside
// the event loop.
void ReportEscapedFailure(std::exception_ptr failure);

} // namespace korvana
