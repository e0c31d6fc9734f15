#pragma once
// Window tests of the inventory and tax masters: the setup dialogs' company
// fixture with its fake main window (whose message line the windows write),
// a few key helpers, and the Master menu entries of a real main window.
#include "masters/inventory/inventorycommands.h"
#include "masters/inventory/ui/inventorywindows.h"
#include "posting/postingcommands.h"
#include "setup/ui/setup_windows.h"
#include "shell/ui/frmmain.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <utility>

namespace korvana::testing {

class InventoryWindowTest : public SetupWindowTest {
protected:
    void SetUp() override
    {
        SetupWindowTest::SetUp();
        RegisterPostingCommands();
        RegisterInventoryWindows();
    }
    // The main window's message line.
    QString status() const { return window->panels.value(1); }
    // Chooses the first entry of a drop-down list that begins with `typed`
    // as a user does: the letters of its first word (a blank would open the
    // list), then the down arrow until it is reached.
    static void choose(QComboBox* c, const QString& typed)
    {
        c->setFocus();
        QTest::keyClicks(c, typed.section(u' ', 0, 0));
        // Under load the pause between two letters can outlast the combo's
        // search interval, so a later letter starts a new search: then walk
        // the list from its top.
        if (!c->currentText().startsWith(typed, Qt::CaseInsensitive))
            QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < c->count() && !c->currentText().startsWith(typed, Qt::CaseInsensitive); ++i)
            QTest::keyClick(c, Qt::Key_Down);
        // Letters typed a moment before join the search: from the top then.
        if (!c->currentText().startsWith(typed, Qt::CaseInsensitive)) {
            QTest::keyClick(c, Qt::Key_Home);
            for (int i = 0; i < c->count() && !c->currentText().startsWith(typed, Qt::CaseInsensitive); ++i)
                QTest::keyClick(c, Qt::Key_Down);
        }
        EXPECT_TRUE(c->currentText().startsWith(typed, Qt::CaseInsensitive)) << typed.toStdString();
    }
    // Presses Alt+key on `w` (a button's access key clicks it a moment
    // later) and waits until `done` holds; false when it never did.
    static bool altKey(QWidget* w, Qt::Key key, const std::function<bool()>& done)
    {
        QTest::keyClick(w, key, Qt::AltModifier);
        return QTest::qWaitFor(done, kWaitLimitMs);
    }
    // Each entry (action, window) of a real main window's menus is enabled
    // and opens its window.
    static void expectMenuEntriesOpen(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        frmMain main;
        for (const auto& [action, window] : entries) {
            SCOPED_TRACE(action);
            auto* a = main.findChild<QAction*>(QString::fromLatin1(action));
            ASSERT_TRUE(a);
            EXPECT_TRUE(a->isEnabled());
            QString opened;
            whenModal<QDialog>([&opened](QDialog* d) {
                opened = d->objectName();
                QTest::keyClick(d, Qt::Key_Escape);
            });
            a->trigger();
            EXPECT_EQ(opened, QString::fromLatin1(window));
        }
    }
    // Saves with Alt+S and waits for the message line to say something.
    bool save(QWidget* w)
    {
        window->panels.remove(1);
        return altKey(w, Qt::Key_S, [this] { return !status().isEmpty(); });
    }
};

} // namespace korvana::testing
