#include "companyfile.h"

#include "../messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace korvana {

namespace {

const QString kMovingSavesTitle = QStringLiteral("Moving the saves into the company file, which was moved");

// A free name beside the log that says what it is and when it was put there.
QString setAsideName(const QString& log)
{
    const QString stem = log + QStringLiteral(".set-aside-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + u'-' + QString::number(n);
    return name;
}

// Moves the log at `log` aside, never deleting it; the name it went to, or
// "" when it could not be moved.
QString setAside(const QString& log)
{
    const QString aside = setAsideName(log);
    if (std::rename(QFile::encodeName(log).constData(), QFile::encodeName(aside).constData()) != 0)
        return {};
    return aside;
}

bool removeIfThere(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

} // namespace

// ------------------------------------------------------------ the watch

// Tells the session, on its own thread, each time the held file's name or
// links change (moved, renamed, deleted). The kernel watches the file
// itself: whatever name it goes by next, the watch follows it.
struct CompanyFileSession::Watch {
    int inotify = -1;
    int wake = -1;
    std::thread thread;
    std::unique_ptr<QObject> context; // where the session is told, on its thread

    Watch(const QString& file, std::function<void()> changed)
    {
        if (!QCoreApplication::instance())
            return; // no event loop to be told through: the check before each save stands alone
        inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        wake = ::eventfd(0, EFD_CLOEXEC);
        if (inotify < 0 || wake < 0 ||
            ::inotify_add_watch(inotify, QFile::encodeName(file).constData(), IN_MOVE_SELF | IN_DELETE_SELF | IN_ATTRIB) < 0) {
            closeAll();
            return;
        }
        context = std::make_unique<QObject>();
        QObject* const ctx = context.get();
        const int in = inotify, stop = wake;
        thread = std::thread([in, stop, ctx, changed = std::move(changed)] {
            pollfd fds[2] = {{in, POLLIN, 0}, {stop, POLLIN, 0}};
            for (;;) {
                if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                    return;
                if (fds[1].revents)
                    return;
                if (fds[0].revents) {
                    char events[4096];
                    while (::read(in, events, sizeof events) > 0) {
                    }
                    QMetaObject::invokeMethod(ctx, changed, Qt::QueuedConnection);
                }
            }
        });
    }
    ~Watch()
    {
        if (thread.joinable()) {
            const quint64 one = 1;
            [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
            thread.join();
        }
        closeAll();
    }
    void closeAll()
    {
        if (inotify >= 0)
            ::close(inotify);
        if (wake >= 0)
            ::close(wake);
        inotify = wake = -1;
    }
    // Runs `work` on the session's thread after `ms`, while the watch lives.
    void later(int ms, std::function<void()> work)
    {
        if (context)
            QTimer::singleShot(ms, context.get(), std::move(work));
    }
};

// ------------------------------------------------------------ the session

CompanyFileSession::CompanyFileSession(const QString& purpose) : conn_(purpose)
{
    conn_.setSaveCheck([this] { checkBeforeSave(); });
}

CompanyFileSession::~CompanyFileSession() { end(); }

void CompanyFileSession::open(const QString& path)
{
    close();
    const CompanyFilePlace place = placeOf(path);
    hold_ = std::make_unique<CompanyFileLock>(place); // throws: nothing held
    try {
        // A log or index beside this name that a running copy still works
        // with (its company file moved while open there) is not this file's.
        if (CompanyFileLock::logIndexInUseElsewhere(place))
            throw DbError(QStringLiteral("'%1' cannot be opened for work now: a Korvana window still works with the log "
                                         "of saves beside this name, for a company file that was moved or renamed "
                                         "while it was open there. Close that company there first.")
                              .arg(QFileInfo(path).fileName()));
        CompanyFileSurvey file = judgeLogForWork(place);
        if (file.owner == LogOwner::Foreign) {
            const QString aside = setAside(place.log());
            if (aside.isEmpty())
                throw DbError(QStringLiteral("'%1' cannot be opened for changes: a log of saves that does not belong to "
                                             "it lies beside it and cannot be moved aside.")
                                  .arg(path));
            Messages::info(foreignLogText(file, aside));
            file.owner = LogOwner::None;
            file.savedFrames = 0;
        }
        conn_.openForWork(file);
        openedAs_ = place.file;
        watch_ = std::make_unique<Watch>(place.file, [this] {
            if (!noticeWhereTheFileIs())
                moveSavesIntoMovedFile();
        });
    } catch (...) {
        end();
        throw;
    }
}

void CompanyFileSession::close()
{
    if (conn_.isOpen()) {
        if (fileMoved() && !savesMoved_)
            moveSavesIntoMovedFile();
        else
            conn_.finishWork();
    }
    end();
}

void CompanyFileSession::end()
{
    watch_.reset();
    conn_.close();
    hold_.reset();
    openedAs_.clear();
    movedText_.clear();
    movedTold_ = savesMoved_ = false;
}

void CompanyFileSession::checkBeforeSave()
{
    if (noticeWhereTheFileIs())
        return;
    // Told with the refused save; the saves before it go into the file as
    // soon as this one has been undone.
    movedTold_ = true;
    if (watch_)
        watch_->later(0, [this] { moveSavesIntoMovedFile(); });
    throw DbError(movedText_);
}

bool CompanyFileSession::noticeWhereTheFileIs()
{
    if (!hold_ || !conn_.isOpen())
        return true;
    if (!movedText_.isEmpty())
        return false;
    if (hold_->reaches(openedAs_))
        return true;
    const QString now = hold_->fileNowAt();
    const QString name = QFileInfo(openedAs_).fileName();
    movedText_ = now.isEmpty()
                     ? QStringLiteral("The company file \"%1\" was deleted while it was open. Nothing more can be saved "
                                      "to it: close the company, and copy the file back or restore it from a backup.")
                           .arg(name)
                     : QStringLiteral("The company file \"%1\" was moved or renamed while it was open: it is now \"%2\". "
                                      "Every save made before is in it; nothing more can be saved here. Close the "
                                      "company and open it again where it now is.")
                           .arg(name, now);
    return false;
}

void CompanyFileSession::moveSavesIntoMovedFile()
{
    if (savesMoved_ || !conn_.isOpen() || movedText_.isEmpty())
        return;
    if (conn_.inUse()) {
        // A save open, or long work on the connection: when it has ended.
        if (watch_)
            watch_->later(200, [this] { moveSavesIntoMovedFile(); });
        return;
    }
    const QString now = hold_->fileNowAt();
    if (!now.isEmpty()) {
        if (conn_.moveLogIntoFile(kMovingSavesTitle)) {
            savesMoved_ = true;
        } else if (conn_.checkAnswer() == Connection::CheckAnswer::Damaged) {
            // A damaged file takes nothing more: its log goes where the next
            // opening of the file finds it, as its own.
            const CompanyFilePlace there = placeOf(now);
            if (!QFileInfo::exists(there.log()) &&
                std::rename(QFile::encodeName(placeOf(openedAs_).log()).constData(),
                            QFile::encodeName(there.log()).constData()) == 0)
                conn_.keepLogAtClose();
            savesMoved_ = true;
        } else if (watch_) {
            watch_->later(500, [this] { moveSavesIntoMovedFile(); }); // a reader keeps the log from emptying
        }
        hold_->followTo(placeOf(now));
    } else {
        savesMoved_ = true; // deleted: there is no file to move them into
    }
    if (!std::exchange(movedTold_, true))
        Messages::info(movedText_);
}

// ------------------------------------------------------------ beside a name

void CompanyFileSession::refuseIfNameInUse(const QString& path)
{
    const CompanyFilePlace place = placeOf(path);
    const QString name = QFileInfo(path).fileName();
    if (CompanyFileLock::isHeldHere(place.file) || !logIndexOpenHere(place.file).isEmpty())
        throw DbError(QStringLiteral("'%1' is open in this Korvana window.").arg(name));
    CompanyFileLock::refuseIfOpenElsewhere(place.file);
    if (CompanyFileLock::logIndexInUseElsewhere(place))
        throw DbError(QStringLiteral("'%1' cannot be used now: a Korvana window still works with the log of saves "
                                     "beside this name, for a company file that was moved or renamed while it was "
                                     "open there. Close that company there first.")
                          .arg(name));
}

void CompanyFileSession::clearBesideNewFile(const QString& path)
{
    refuseIfNameInUse(path);
    const CompanyFilePlace place = placeOf(path);
    // A log of saves whose file is gone (deleted, or moved while open and
    // then ended by a crash) is all that is left of those saves.
    if (QFileInfo(place.log()).size() > 32) {
        const QString aside = setAside(place.log());
        if (aside.isEmpty())
            throw DbError(QStringLiteral("'%1' cannot be made: a log of saves left beside the name cannot be moved aside.")
                              .arg(QFileInfo(path).fileName()));
        Messages::info(QStringLiteral("Beside the name \"%1\" lay a log of saves of a company file that is no longer "
                                      "there. It was kept, set aside as \"%2\".")
                           .arg(QFileInfo(path).fileName(), QFileInfo(aside).fileName()));
    }
    for (const QString& suffix : companionSuffixes())
        removeIfThere(place.file + suffix);
}

void CompanyFileSession::clearBesideReplacedFile(const QString& path)
{
    refuseIfNameInUse(path);
    const CompanyFilePlace place = placeOf(path);
    for (const QString& suffix : companionSuffixes())
        removeIfThere(place.file + suffix);
}

QStringList CompanyFileSession::companionSuffixes()
{
    return {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
}

} // namespace korvana
