#pragma once
// Test fixtures: a temporary application folder holding the built template and
// master file, a fresh company copied from the template and opened on the
// shared connection with its settings loaded, and message boxes answered by
// script instead of shown.
#include "platform/messages.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace korvana {
class Connection;
}

// Texts in test failures as readable text (also inside lists and maps).
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace korvana::testing {

// Every row of `sql` as text, cells joined by '|' ("<null>" for Null), one line per row.
QStringList rowsOf(Connection& c, const QString& sql);

// The folder the build generated the template and master file into.
QString builtAppFolder();

// A temporary application folder with Default.sdb, Data/comp.akr, Reports/,
// Backup/ and its own per-user settings file; made current while it lives.
class TempAppFolder {
public:
    TempAppFolder();
    ~TempAppFolder();
    QString path() const { return dir_.path(); }
    // Copies the template into Data/<fileName> and returns its full path.
    QString newCompanyFile(const QString& fileName = QStringLiteral("Test.sdb")) const;

private:
    QTemporaryDir dir_;
};

// Answers message boxes in order from a queue; when the queue is empty,
// questions get `fallback` and plain boxes Ok. Everything asked is kept.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    void push(MsgAnswer a, const QString& text = {});
    MsgAnswer fallback = MsgAnswer::No;
    const QList<MessageRequest>& asked() const;
    QStringList texts() const;

private:
    std::deque<MessageReply> queue_;
};

// A fresh company open on Connection1 with every fixed setting loaded into App().
class CompanyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
    QString companyPath;
};

} // namespace korvana::testing
