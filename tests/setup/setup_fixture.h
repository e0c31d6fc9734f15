#pragma once
// Tests of the company setup: a company with its Company row opened the way
// the program opens one, a fake main window that records which menus it was
// told to show, scripted message boxes, and a byte-exact dump of GenVar. The
// window tests' part (common dialogs, modal windows, keys) is in
// ui/setup_windows.h.
#include "core/mainwindowmenus.h"
#include "support/fakemainwindow.h"
#include "support/fixture.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace korvana::testing {

class SetupTest : public ::testing::Test {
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

    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeMainWindow> window;
    QString companyPath;
};

} // namespace korvana::testing
