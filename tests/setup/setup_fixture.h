#pragma once
// Window tests of the setup dialogs: a company with its Company row opened
// the way the program opens one, a fake main window that records which menus
// it was told to show, scripted message boxes and common dialogs, modal
// windows answered from the event loop, and a byte-exact dump of GenVar.
#include "support/ui/windows.h"
#include "core/mainwindowmenus.h"
#include "support/fakemainwindow.h"
#include "support/fixture.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace korvana::testing {

class SetupTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the company and opens its file again as the program does.
    void reopenCompany();
    // Plain SQL on the open company; the shared record sets are closed after it.
    void sql(const QString& text, const QVariantList& params = {});
    // The stored value of a key, "<missing>" when it has no row.
    QString stored(const QString& key);
    // Every GenVar row: rowid, name, storage class and the value's bytes.
    QStringList genVarDump();
    // A ledger (group 1) with its look-up name.
    void addLedger(int id, const QString& name, const QString& name1);

    // Presses the space bar on a button or check box, as a user does.
    static void press(QWidget* w);
    // Presses Alt+key on `w` and waits until the button it names has been
    // clicked: until `w` closed or a message was shown.
    static void pressAccessKey(QWidget* w, Qt::Key key);

    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeMainWindow> window;
    QString companyPath;
};

} // namespace korvana::testing
