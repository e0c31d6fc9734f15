#include "application.h"

#include "platform/db/connection.h"
#include "platform/longwork.h"
#include "platform/messages.h"

#include <QDebug>

namespace korvana {

KorvanaApplication::KorvanaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KorvanaApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportEscapedFailure(std::current_exception());
        return false;
    }
}

QString EscapedFailureText(std::exception_ptr failure)
{
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        // The program's own errors (DbError, CompanyFileError, ...) keep the
        // user's words as their UTF-8 text.
        text = QString::fromUtf8(e.what());
    } catch (...) {
    }
    if (text.trimmed().isEmpty())
        text = QStringLiteral("An unexpected error occurred.");
    return text + QStringLiteral("\n\nWhat was being done has stopped; anything it had not finished saving was undone.");
}

void ReportEscapedFailure(std::exception_ptr failure)
{
    // Long work the user left is no failure: whoever asked for it kept
    // nothing of it, and there is nothing to tell.
    try {
        std::rethrow_exception(failure);
    } catch (const WorkLeft&) {
        return;
    } catch (...) {
    }
    static bool showing = false;
    const QString text = EscapedFailureText(failure);
    Connection::abandonEveryOpenSave(text.section(u'\n', 0, 0));
    if (showing) {
        qWarning().noquote() << "A further failure while one is shown:" << text;
        return;
    }
    showing = true;
    try {
        Messages::error(text);
    } catch (...) {
    }
    showing = false;
}

} // namespace korvana
