// Another program given the keyboard while a window of the program is up
// (the user clicks into an xterm while a backup runs, or a message stands on
// screen), then the program's window goes by the program's own doing: the
// backup's long-work window as the copy ends, a message box the program
// closes, a window of the program's closed by it. The other program keeps
// the keyboard: every key typed on the X server's keyboard from before the
// window goes until well after lands in it, in order, and none in the
// program.
//
// A program of its own, run on an Xvfb of its own, with the tests' window
// manager and with none, by keysstay_test; it skips its tests elsewhere than X.
#include "core/companyfiles.h"
#include "platform/appfolder.h"
#include "platform/longwork.h"
#include "support/fixture.h"
#include "support/otherprogram.h"
#include "support/ui/keysonx.h"
#include "support/ui/windows.h"

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QVBoxLayout>
#include <memory>

namespace korvana::testing {
namespace {

// A typist going on in the other program: a key each 40 ms for two seconds,
// across the moment the program's window goes and the second after it.
constexpr int kKeyMs = 40;
const char kTyped[] = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwx";

QWidget* upWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

class KeysStay : public WithWindows<CompanyTest> {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "on a real X server only";
        WithWindows<CompanyTest>::SetUp();
        stopModalWatchdog(); // each window is closed by the program itself
        // The other program first: a window manager gives the keyboard to
        // each window it shows, and the program's comes after.
        other = std::make_unique<OtherProgramOnX>();
        ASSERT_NE(other->window(), 0u) << "the other program's window never came";
        main = std::make_unique<QMainWindow>();
        main->setObjectName(QStringLiteral("mainWindow"));
        main->setCentralWidget(new QLineEdit);
        main->setGeometry(100, 100, 500, 300);
        main->show();
        main->activateWindow();
        // Where the other program keeps the keyboard, the user clicks into
        // the program (the tests' window manager does not focus on a click:
        // the focus is given as a manager's click does).
        if (!QTest::qWaitFor([this] { return XInputFocus() == main->winId(); }, 2000))
            GiveXFocusTo(main->winId());
        ASSERT_TRUE(QTest::qWaitFor([this] { return XInputFocus() == main->winId(); }, 10000))
            << "the X server's keyboard never came to the program";
        Messages::setParentWindow(main.get());
    }
    void TearDown() override
    {
        typing.reset();
        Messages::setParentWindow(nullptr);
        main.reset();
        other.reset();
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            WithWindows<CompanyTest>::TearDown();
    }

    // Once the window `up` finds is on screen with the X server's keyboard:
    // the other program takes the keyboard, the typist begins, and the
    // program takes its window away (`hide`) a moment later.
    void whenUp(std::function<QWidget*()> up, std::function<void(QWidget*)> hide)
    {
        auto* look = new QTimer(main.get());
        look->setInterval(20);
        QObject::connect(look, &QTimer::timeout, [this, look, up, hide] {
            QWidget* w = up();
            if (!w || XInputFocus() != w->winId())
                return;
            look->stop();
            look->deleteLater();
            tookFocus = other->takeFocus();
            typing = std::make_unique<XTyping>(XKeys().text(kTyped), kKeyMs);
            QPointer<QWidget> window = w;
            QTimer::singleShot(300, main.get(), [window, hide] {
                if (window)
                    hide(window);
            });
        });
        look->start();
    }

    // Every key typed reached the other program, in order, none the
    // program, and the other program has the keyboard still.
    void expectKeysStayedWithTheOther()
    {
        ASSERT_TRUE(tookFocus) << "the other program never got the keyboard";
        ASSERT_TRUE(typing) << "the program's window never came up with the keyboard";
        QList<unsigned long> expected;
        for (const char c : std::string(kTyped))
            expected << static_cast<unsigned char>(c);
        EXPECT_EQ(other->keys(int(expected.size()), 15000), expected);
        typing.reset();
        QTest::qWait(500); // whatever the program would do late, it has done
        EXPECT_EQ(ours.events, 0) << "keys typed into the other program reached this one";
        EXPECT_EQ(XInputFocus(), other->window()) << "the program took the keyboard";
        EXPECT_FALSE(other->lostFocus()) << "the keyboard left the other program";
    }

    std::unique_ptr<OtherProgramOnX> other;
    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<XTyping> typing;
    KeysFromServer ours;
    bool tookFocus = false;
};

TEST_F(KeysStay, TheBackupsWindowEndingLeavesTheKeyboardWithTheOtherProgram)
{
    const QString target = AppFolder::backupDir() + QStringLiteral("/while-typing-elsewhere.sdb");
    // The work ended, its window waits for the hold to go: the copy ends then.
    HoldLongWorkEndForTests(true);
    whenUp([] { return upWindow("frmLongWork"); }, [](QWidget*) { HoldLongWorkEndForTests(false); });
    try {
        BackupCompanyTo(target);
    } catch (const CompanyFileError& e) {
        ADD_FAILURE() << e.text().toStdString();
    }
    HoldLongWorkEndForTests(false);
    expectKeysStayedWithTheOther();
    EXPECT_TRUE(QFile::exists(target)) << "no backup was made";
}

TEST_F(KeysStay, AMessageBoxTheProgramClosesLeavesTheKeyboardWithTheOtherProgram)
{
    messages.reset(); // the real box
    whenUp([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
           [](QWidget* box) { static_cast<QDialog*>(box)->done(QDialog::Accepted); });
    Messages::info(QStringLiteral("The books were checked."));
    messages = std::make_unique<ScriptedMessages>();
    expectKeysStayedWithTheOther();
}

TEST_F(KeysStay, AWindowTheProgramClosesLeavesTheKeyboardWithTheOtherProgram)
{
    QDialog form(main.get());
    form.setObjectName(QStringLiteral("form"));
    auto* lay = new QVBoxLayout(&form);
    lay->addWidget(new QLineEdit(&form));
    whenUp([&form]() -> QWidget* { return form.isVisible() ? &form : nullptr; },
           [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    form.exec();
    expectKeysStayedWithTheOther();
}

} // namespace
} // namespace korvana::testing
