#include "saveguard.h"

namespace korvana {

SaveGuard::SaveGuard(Connection& c) : conn_(c), level_(c.guardDepth()), generation_(c.generation())
{
    if (level_ == 0)
        conn_.execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        conn_.execute(QStringLiteral("SAVEPOINT korvana_%1").arg(level_));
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
    if (level_ == 0)
        conn_.execute(QStringLiteral("COMMIT"));
    else
        conn_.execute(QStringLiteral("RELEASE korvana_%1").arg(level_));
    --conn_.guardDepth();
    active_ = false;
}

void SaveGuard::rollback()
{
    if (!active_)
        return;
    active_ = false;
    if (!conn_.isOpen() || conn_.generation() != generation_)
        return; // closing the connection already undid it
    conn_.guardDepth() = level_;
    if (level_ == 0) {
        conn_.execute(QStringLiteral("ROLLBACK"));
    } else {
        conn_.execute(QStringLiteral("ROLLBACK TO korvana_%1").arg(level_));
        conn_.execute(QStringLiteral("RELEASE korvana_%1").arg(level_));
    }
    conn_.notifyRolledBack();
}

} // namespace korvana
