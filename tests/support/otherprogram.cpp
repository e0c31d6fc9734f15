/*
 * Runs a helper process and talks to it in lines of text: "focus" goes to its input, and what it
 * prints becomes the window id, focus flags and key list. That output is parsed only in read(),
 * which readUntil() repeats while this program's events are processed. Keys are never cleared, so
 * a count asked for is a total since the start.
 */
#include "otherprogram.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace korvana::testing {

OtherProgramOnX::OtherProgramOnX()
{
    process_.start(QStringLiteral(KORVANA_OTHERPROGRAM_X), {});
    if (process_.waitForStarted(10000))
        readUntil([this] { return window_ != 0; }, 10000);
}

OtherProgramOnX::~OtherProgramOnX()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel(); // it ends with its input
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool OtherProgramOnX::takeFocus()
{
    // A "focused" line left from an earlier request, if read after the reset, would end the wait
    // below too soon.
    read(); // what it said before
    focused_ = false;
    process_.write("focus\n");
    return readUntil([this] { return focused_; }, 10000);
}

QList<unsigned long> OtherProgramOnX::keys(int count, int ms)
{
    readUntil([&] { return keys_.size() >= count; }, ms);
    return keys_;
}

bool OtherProgramOnX::lostFocus()
{
    read();
    return lost_;
}

template <typename Done> bool OtherProgramOnX::readUntil(Done done, int ms)
{
    // The program under test keeps turning its event loop meanwhile: the
    // other program's doings reach its windows too.
    const QDeadlineTimer deadline(ms);
    for (;;) {
        read();
        if (done())
            return true;
        // Tested after the read and the condition, so a limit of 0 still gets one look.
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

void OtherProgramOnX::read()
{
    pending_ += process_.readAllStandardOutput();
    // Only whole lines are taken: of "key 61\nkey 6", 0x61 is stored and "key 6" stays until its
    // newline comes.
    for (qsizetype at; (at = pending_.indexOf('\n')) >= 0; pending_.remove(0, at + 1)) {
        const QByteArray line = pending_.left(at);
        const qsizetype space = line.indexOf(' ');
        const QByteArray word = space < 0 ? line : line.left(space), rest = space < 0 ? QByteArray() : line.mid(space + 1);
        if (word == "window")
            window_ = rest.toULong(nullptr, 16);
        else if (word == "focused")
            focused_ = true, lost_ = false; // the focus it lost before does not count
        else if (word == "lost")
            lost_ = true;
        else if (word == "key")
            keys_ << rest.toULong(nullptr, 16);
    }
}

} // namespace korvana::testing
