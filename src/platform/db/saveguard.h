#pragma once
// Makes a change all-or-nothing: made at the start of a save, commit() at the
// end; a guard dropped without commit rolls back everything done since it was
// made. Guards nest: one made while another is open on the same connection is
// a savepoint of the outer one, so a writer can be called alone or inside a
// larger save. Every document save and maintenance step goes through one.
// The connection tells which tables the save wrote once the outermost guard
// commits, and nothing when it rolls back (see Connection::TableChange).
#include "connection.h"

namespace korvana {

class SaveGuard {
public:
    explicit SaveGuard(Connection& c);
    ~SaveGuard();
    SaveGuard(const SaveGuard&) = delete;
    SaveGuard& operator=(const SaveGuard&) = delete;

    void commit();
    void rollback();
    bool active() const { return active_; }

private:
    Connection& conn_;
    int level_;
    quint64 generation_;
    bool active_ = true;
};

} // namespace korvana
