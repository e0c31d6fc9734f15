#include "companyfile.h"

#include "../messages.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace korvana {

namespace {

const QString kMovingSavesTitle = QStringLiteral("Moving the saves into the company file, which was moved");

bool removeIfThere(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

} // namespace

// ------------------------------------------------------------ the session

CompanyFileSession::CompanyFileSession(const QString& purpose) : conn_(purpose)
{
    conn_.setSaveCheck([this] { checkBeforeSave(); });
}

CompanyFileSession::~CompanyFileSession() { end(); }

void CompanyFileSession::open(const QString& path)
{
    close();
    try {
        // The name worked out once, then, in this order: the hold, the
        // verdict on the log beside the file, the connection.
        const CompanyFilePlace place = placeOf(path);
        hold_ = std::make_unique<CompanyFileLock>(place, [this] {
            if (!noticeWhereTheFileIs())
                moveSavesIntoMovedFile();
        });
        conn_.openForWork(judgeLogForWork(place));
        openedAs_ = place.file;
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
    hold_->later(0, [this] { moveSavesIntoMovedFile(); });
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
        hold_->later(200, [this] { moveSavesIntoMovedFile(); });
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
        } else {
            hold_->later(500, [this] { moveSavesIntoMovedFile(); }); // a reader keeps the log from emptying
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
    if (CompanyFileLock::isHeldHere(place.file) || !CompanyFileLock::logIndexOpenHere(place.file).isEmpty())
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
        const QString aside = setAsideLog(place.log());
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
