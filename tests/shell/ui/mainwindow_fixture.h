#pragma once
// Tests of the main window and its tools: a temporary application folder
// with a company of its own opened through the real main window, message
// boxes and file dialogs answered by script, the end of the program recorded
// instead of done, stand-in windows of later subsystems that record how they
// were opened, and readers of stored rows.
#include "support/ui/windows.h"
#include "core/mainwindowmenus.h"
#include "platform/db/connection.h"
#include "shell/ui/frmmain.h"
#include "support/fixture.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace korvana::testing {

class ShellTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A company file made from the template, with its Company row and the
    // settings given (key, value).
    QString makeCompany(const QString& file, const QString& name, const QString& state = QStringLiteral("PUNJAB"),
                        const QList<std::pair<QString, QString>>& settings = {});
    // Makes the main window and opens the company in it, as the company list does.
    frmMain& openInWindow(const QString& file);

    // A stand-in for a window of a later subsystem: every opening is recorded
    // as "<window>:<arg>".
    void fakeWindow(const QString& window);
    QStringList opened;

    static Connection& db();
    static QVariant value(const QString& sql, const QVariantList& p = {});
    static qint64 count(const QString& sql, const QVariantList& p = {});
    static QStringList rows(Connection& c, const QString& sql);
    static QString balanceText(const QVariant& raw); // ten-thousandths to "123.4500"


    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<frmMain> window;
    QList<int> endCodes;
    QStringList fakes;
};

} // namespace korvana::testing
