#include "mainwindow_fixture.h"

#include "core/appstate.h"
#include "core/companyload.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/ui/filedialogs.h"
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "platform/registry.h"
#include "posting/postingcommands.h"
#include "shell/ui/frmscheduler.h"
#include "shell/tools.h"
#include "shell/ui/frmtools.h"
#include "core/windowcatalogue.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>

namespace korvana::testing {

void ShellTest::SetUp()
{
    RegisterPostingCommands();
    folder = std::make_unique<TempAppFolder>();
    messages = std::make_unique<ScriptedMessages>();
    ResetAppState();
    SetProgramEnderForTests([this](int code) { endCodes << code; });
    SetTipsAtStartup(false); // no tip window unless a test asks for one
    startModalWatchdog();
}

// The order matters: window openers go before the window, and the window before the company it
// shows. The program ender stays until the company is closed, so an end asked for on the way is
// still recorded instead of stopping the test run.
void ShellTest::TearDown()
{
    stopModalWatchdog();
    SetFileDialogResponder(nullptr);
    SetPrintDialogResponder(nullptr);
    SetProgramStarter(nullptr);
    frmScheduler::setClockForTests(nullptr);
    for (Window f : fakes)
        DetachWindowOpener(f);
    window.reset();
    // Objects handed to deleteLater are destroyed here, while the company is still open and the
    // folder object still exists; otherwise they would wait for an event loop and could outlive
    // both.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DataEnv().closeCompany();
    SetProgramEnderForTests(nullptr);
    messages.reset();
    folder.reset();
    ResetAppState();
}

// The name fills both Name and CompanyAlias, and the state goes into Address3. The connection is
// local, so it is gone before a test opens the same file in the window. The full path is returned,
// while openInWindow is given the bare file name.
QString ShellTest::makeCompany(const QString& file, const QString& name, const QString& state,
                               const QList<std::pair<QString, QString>>& settings)
{
    const QString path = folder->newCompanyFile(file);
    Connection c(QStringLiteral("test-company"));
    c.open(path);
    c.execute(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, Address1, Address3, BooksFrom)
                                VALUES (?, ?, 'Mall Road', ?, '2026-04-01'))"),
              {name, name, state});
    for (const auto& [key, v] : settings)
        SaveCompanySetting(c, key, v);
    return path;
}

frmMain& ShellTest::openInWindow(const QString& file)
{
    // A window the test made earlier is kept, so a test can look at it before a company is open,
    // and a second call opens another company in the same window.
    if (!window)
        window = std::make_unique<frmMain>();
    SetMainWindow(window.get());
    OpenCompany(file);
    FinishCompanyOpening();
    return *window;
}

// An argument without a value becomes empty text: frmSetup opened with none is recorded as
// "frmSetup:", frmSale opened with 0 as "frmSale:0". The window is also noted in fakes, from which
// TearDown detaches the opener that captures this test.
void ShellTest::fakeWindow(Window w)
{
    fakes << w;
    AttachWindowOpener(w,
                       [this, w](QWidget*, const QVariant& arg) { opened << WindowName(w) + u':' + arg.toString(); });
}

// Follows the parent names upwards and puts each menu in front, so the top menu ends up first. An
// entry without a parent gives an empty list. Each parent name must itself be in the catalogue, as
// the entry found is used at once.
QList<QMenu*> ShellTest::menusAbove(const MenuEntry& e) const
{
    QList<QMenu*> chain;
    for (const char* p = e.parent; p; p = FindMenuEntry(QString::fromLatin1(p))->parent)
        chain.prepend(window->menu(QString::fromLatin1(p)));
    return chain;
}

bool ShellTest::reachable(const MenuEntry& e) const
{
    if (!window->isMenuVisible(QString::fromLatin1(e.name)))
        return false;
    for (QMenu* m : menusAbove(e))
        if (!m->menuAction()->isVisible())
            return false;
    return true;
}

// A failed ASSERT leaves just this function, so the caller goes on; the failure is still counted
// against the test.
void ShellTest::openByKeys(const MenuEntry& e)
{
    const QList<QMenu*> chain = menusAbove(e);
    ASSERT_FALSE(chain.isEmpty());
    activate(window.get());
    window->menuBar()->setActiveAction(chain.first()->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return chain.first()->isVisible(); }, kWaitLimitMs));
    walkDownTo(e);
}

bool ShellTest::openByAltKeys(const MenuEntry& e)
{
    const QList<QMenu*> chain = menusAbove(e);
    if (chain.isEmpty())
        return false;
    const QKeySequence mnemonic = QKeySequence::mnemonic(chain.first()->title());
    if (mnemonic.isEmpty())
        return false;
    // For a title such as "&Masters" the mnemonic is Alt+M, key and modifier together, and both
    // are sent to the focused widget, or to the active window when nothing has the focus.
    const QKeyCombination alt = mnemonic[0];
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!at)
        return false;
    QTest::keyClick(at, alt.key(), alt.keyboardModifiers());
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, kWaitLimitMs))
        return false;
    // (A letter the bar's menus shared would open them in turn: the menu
    // wanted is gone to all the same.)
    if (!chain.first()->isVisible()) {
        window->menuBar()->setActiveAction(chain.first()->menuAction());
        if (!QTest::qWaitFor([&] { return chain.first()->isVisible(); }, kWaitLimitMs))
            return false;
    }
    // True means that the menu opened. A walk that does not reach the entry is reported by the
    // asserts in walkDownTo, not by the result.
    walkDownTo(e);
    return true;
}

bool ShellTest::openByLetters(const MenuEntry& e)
{
    const QList<QMenu*> chain = menusAbove(e);
    if (chain.isEmpty())
        return false;
    activate(window.get());
    const QKeySequence bar = QKeySequence::mnemonic(chain.first()->title());
    if (bar.isEmpty())
        return false;
    QTest::keyClick(window.get(), bar[0].key(), bar[0].keyboardModifiers());
    if (!QTest::qWaitFor([&] { return chain.first()->isVisible(); }, kWaitLimitMs))
        return false;
    // With a top menu and one sub-menu, level 0 types the sub-menu's letter and waits for it to
    // show, and level 1 types the entry's own. The mnemonic includes Alt, so just its key is
    // taken: inside an open menu the bare letter is enough.
    for (int level = 0; level < chain.size(); ++level) {
        const QString caption = level + 1 < chain.size() ? chain[level + 1]->title()
                                                          : window->menuEntry(QString::fromLatin1(e.name))->text();
        const QKeySequence letter = QKeySequence::mnemonic(caption);
        if (letter.isEmpty())
            return false;
        QTest::keyClick(chain[level], letter[0].key());
        if (level + 1 < chain.size() && !QTest::qWaitFor([&] { return chain[level + 1]->isVisible(); }, kWaitLimitMs))
            return false;
    }
    QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, kWaitLimitMs);
    return true;
}

void ShellTest::walkDownTo(const MenuEntry& e)
{
    const QList<QMenu*> chain = menusAbove(e);
    for (int level = 0; level < chain.size(); ++level) {
        QMenu* m = chain[level];
        QAction* target = level + 1 < chain.size() ? chain[level + 1]->menuAction()
                                                   : window->menuEntry(QString::fromLatin1(e.name));
        // The limit of 60 presses ends the loop when the target cannot be made active; the assert
        // below then names the menu where the walk stopped.
        for (int presses = 0; presses < 60 && m->activeAction() != target; ++presses)
            QTest::keyClick(m, Qt::Key_Down);
        ASSERT_EQ(m->activeAction(), target) << "not reached in " << m->objectName().toStdString();
        if (level + 1 < chain.size()) {
            QTest::keyClick(m, Qt::Key_Right);
            ASSERT_TRUE(QTest::qWaitFor([&] { return chain[level + 1]->isVisible(); }, kWaitLimitMs));
        } else {
            QTest::keyClick(m, Qt::Key_Return);
        }
    }
    QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, kWaitLimitMs);
}

Connection& ShellTest::db() { return DataEnv().Connection1(); }
QVariant ShellTest::value(const QString& sql, const QVariantList& p) { return db().scalar(sql, p); }
// A query that yields no value counts as 0, since an empty QVariant converts to 0.
qint64 ShellTest::count(const QString& sql, const QVariantList& p) { return value(sql, p).toLongLong(); }

QStringList ShellTest::rows(Connection& c, const QString& sql) { return rowsOf(c, sql); }

// Takes either a Currency or a plain integer already in ten-thousandths. The sign is written apart
// from the digits because the whole part may be 0: -5 gives "-", 0 and 5 padded to "0005", so
// "-0.0005", where -5 / 10000 alone would lose the minus.
QString ShellTest::balanceText(const QVariant& raw)
{
    const qint64 v = raw.typeId() == qMetaTypeId<Currency>() ? raw.value<Currency>().raw() : raw.toLongLong();
    return QStringLiteral("%1%2.%3").arg(v < 0 ? QStringLiteral("-") : QString()).arg(qAbs(v) / 10000).arg(qAbs(v) % 10000, 4, 10, QChar(u'0'));
}

} // namespace korvana::testing
