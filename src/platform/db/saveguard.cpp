#include "saveguard.h"

namespace korvana {

SaveGuard::SaveGuard(Connection& c) : conn_(c), level_(c.guardDepth()), generation_(c.generation())
{
    // A file its check found damaged takes no more saves. The check itself
    // is never waited for: until it answers, saves stay in the log.
    if (level_ == 0 && !conn_.openingWrites())
        conn_.refuseIfDamaged();
    if (level_ == 0)
        conn_.execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        conn_.execute(QStringLiteral("SAVEPOINT korvana_%1").arg(level_)); // refused in a lost save
    ++conn_.guardDepth();
}

SaveGuard::~SaveGuard()
{
    if (active_) {
        try {
            rollback();
        } catch (...) {
            // Nothing more can be done here; the connection reports on its next use.
        }
    }
}

void SaveGuard::commit()
{
    if (!active_)
        throw DbError(QStringLiteral("The change was already finished."));
    if (!conn_.isOpen() || conn_.generation() != generation_) {
        active_ = false;
        throw DbError(QStringLiteral("The connection closed before the change was saved."));
    }
    if (conn_.guardDepth() != level_ + 1)
        throw DbError(QStringLiteral("An inner change is still open."));
    if (conn_.transactionLost() || conn_.autocommit()) {
        // The engine rolled the whole save back by itself: nothing of it may
        // be reported as kept.
        const QString text = conn_.lostTransactionText();
        rollback();
        throw DbError(text);
    }
    if (level_ == 0)
        conn_.executeControl(QStringLiteral("COMMIT"));
    else
        conn_.executeControl(QStringLiteral("RELEASE korvana_%1").arg(level_));
    --conn_.guardDepth();
    active_ = false;
    conn_.guardEnded(level_, true);
}

void SaveGuard::rollback()
{
    if (!active_)
        return;
    active_ = false;
    if (!conn_.isOpen() || conn_.generation() != generation_)
        return; // closing the connection already undid it
    conn_.guardDepth() = level_;
    // After a full disk or a disk error the engine may have rolled the whole
    // transaction back already: there is nothing left to undo.
    if (!conn_.autocommit()) {
        if (level_ == 0) {
            conn_.executeControl(QStringLiteral("ROLLBACK"));
        } else {
            conn_.executeControl(QStringLiteral("ROLLBACK TO korvana_%1").arg(level_));
            conn_.executeControl(QStringLiteral("RELEASE korvana_%1").arg(level_));
        }
    }
    if (level_ == 0)
        conn_.clearLostTransaction();
    conn_.guardEnded(level_, false);
}

} // namespace korvana
