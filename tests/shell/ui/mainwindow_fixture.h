#pragma once
// Tests of the main window and its tools: a temporary application folder
// with a company of its own opened through the real main window, message
// boxes and file dialogs answered by script, the end of the program recorded
// instead of done, stand-in windows of later subsystems that record how they
// were opened, and readers of stored rows.
#include "support/ui/windows.h"
#include "core/mainwindowmenus.h"
#include "core/windowcatalogue.h"
#include "platform/db/connection.h"
#include "shell/ui/frmmain.h"
#include "support/fixture.h"

#include <QApplication>
#include <QMenu>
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
    void fakeWindow(Window window);
    QStringList opened;

    // The menus from the bar down to a catalogue entry.
    QList<QMenu*> menusAbove(const MenuEntry& e) const;
    // True when the entry and every menu above it are shown.
    bool reachable(const MenuEntry& e) const;
    // Opens the entry's top menu, walks down with the arrow keys, Right into
    // each sub-menu, and Return on the entry.
    void openByKeys(const MenuEntry& e);
    // The same from the keyboard as it stands: Alt and the top menu's letter
    // typed where the focus is (the main window must take it), then down to
    // the entry. False when the menu did not open.
    bool openByAltKeys(const MenuEntry& e);
    // Opens the entry by its letters alone: Alt and its menu's on the bar,
    // then the letter of each sub-menu and its own. False where one is missing.
    bool openByLetters(const MenuEntry& e);
    // From the open top menu down to the entry, by keys, and Return on it.
    void walkDownTo(const MenuEntry& e);

    static Connection& db();
    static QVariant value(const QString& sql, const QVariantList& p = {});
    static qint64 count(const QString& sql, const QVariantList& p = {});
    static QStringList rows(Connection& c, const QString& sql);
    static QString balanceText(const QVariant& raw); // ten-thousandths to "123.4500"


    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<frmMain> window;
    QList<int> endCodes;
    QList<Window> fakes;
};

} // namespace korvana::testing
