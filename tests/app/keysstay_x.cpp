// Another program given the keyboard while a window of the program is up
// (the user clicks into an xterm while a backup runs, or a message stands on
// screen), then the program's window goes by the program's own doing: the
// backup's long-work window as the copy ends, a message box the program
// closes, a window of the program's closed by it. The other program keeps
// the keyboard: every key typed on the X server's keyboard from before the
// window goes until well after lands in it, in order, and none in the
// program.
//
// And a window the program shows of its own accord while the keyboard is in
// the other program (the message at the end of a backup, the message that
// another program wrote over the open company file) takes none of it: every
// key typed there lands there while the message comes and stands; the
// message waits, asking for attention, until the user clicks into the
// program, then takes the keyboard and is answered there.
//
// A program of its own, run on an Xvfb of its own, with the tests' window
// manager and with none, by keysstay_test; it skips its tests elsewhere than X.
#include "core/companyfiles.h"
#include "platform/appfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "platform/longwork.h"
#include "platform/ui/linerefusal.h"
#include "support/ui/clicksonx.h"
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
#include <X11/keysym.h>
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
        // Given by the window manager as it shows the window, late on a busy
        // machine: a focus given before the manager came to it would be taken
        // back by it later, from whichever program has it then (the window
        // was shown before the program knew the server's time, so the manager
        // cannot tell it older than the other program's). Where the other
        // program keeps the keyboard, the user clicks into the program (the
        // tests' window manager does not focus on a click: the focus is given
        // as a manager's click does).
        if (!QTest::qWaitFor([this] { return XInputFocus() == main->winId(); }, kXWaitLimitMs))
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

// The message the program shows of its own accord while the user types in
// the other program, found once it is on screen.
QMessageBox* messageSaying(const QString& words)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text().contains(words))
            return box;
    return nullptr;
}

// Whether the window asks the window manager for attention: the urgency
// hint of its WM_HINTS.
bool AsksForAttention(QWidget* w)
{
    xcb_connection_t* c = clicksonx_detail::toolkitConnection();
    const auto id = xcb_window_t(w->winId());
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, false, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    const bool urgent = r && r->format == 32 && xcb_get_property_value_length(r) >= 4 &&
                        (*static_cast<const std::uint32_t*>(xcb_get_property_value(r)) & (1u << 8));
    std::free(r);
    return urgent;
}

// A round of typing in the other program across a message of the
// program's own accord, followed by a timer of the test's (the message's
// own wait runs the event loop meanwhile): the typist goes on, a line at a
// time, until the message has stood on screen through a whole line; then
// every key is looked for in the other program, the message looked at as
// it waits, the program's main window clicked, and once the message has
// the keyboard it is answered by Return on the X server's keyboard.
class AcrossAMessage : public QObject {
public:
    AcrossAMessage(OtherProgramOnX& other, QMainWindow& main, const QString& words)
        : other_(other), main_(main), words_(words)
    {
        look_.setInterval(20);
        connect(&look_, &QTimer::timeout, this, &AcrossAMessage::step);
    }
    ~AcrossAMessage() override { typing_.reset(); }

    // Begins typing `first` into the other program, which has the keyboard.
    void begin(const XKeys& first)
    {
        since_.start();
        before_ = other_.keys().size();
        type(first);
        look_.start();
    }
    // Once every key typed so far has landed, `then` runs once (a line's
    // Return reached the other program: what the line does there is done).
    void whenLanded(std::function<void()> then) { landed_ = std::move(then); }
    // `then` runs once the round is over, as it should be or not.
    void whenOver(std::function<void()> then) { over_ = std::move(then); }
    bool over() const { return state_ == State::Over; }
    QString failure() const { return failure_; }

private:
    enum class State { Typing, ComingBack, Answering, Over };

    void type(const XKeys& keys)
    {
        typing_.reset(); // the line before is typed whole by now
        for (const XKey& k : keys.list())
            typed_ << k.sym;
        typing_ = std::make_unique<XTyping>(keys, kKeyMs);
    }

    // What reached the other program since the round began.
    QList<unsigned long> landed() { return other_.keys().mid(before_); }
    bool allLanded() { return landed().size() >= typed_.size(); }

    void fail(const QString& why)
    {
        failure_ = why;
        if (QMessageBox* box = messageSaying(words_))
            box->done(QDialog::Rejected);
        end();
    }

    void end()
    {
        state_ = State::Over;
        look_.stop();
        if (over_)
            std::exchange(over_, nullptr)();
    }

    // Where the X server's keyboard is, told by whose window it is.
    QString keyboardIsOn(QMessageBox* box)
    {
        const unsigned long on = XInputFocus();
        if (on == other_.window())
            return QStringLiteral("the other program");
        if (on == main_.winId())
            return QStringLiteral("the main window");
        if (box && on == box->winId())
            return QStringLiteral("the message");
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() && w->winId() == on)
                return QStringLiteral("the program's window %1 (%2)").arg(w->objectName(), w->isVisible() ? "up" : "hidden");
        return QStringLiteral("the window %1").arg(on, 0, 16);
    }

    void step()
    {
        QMessageBox* box = messageSaying(words_);
        if (since_.elapsed() > kXWaitLimitMs)
            return fail(QStringLiteral("a round never ended: at step %1, %2 of %3 keys landed, the message %4, the "
                                       "keyboard on %5; the active window %6, the focus window %7")
                            .arg(int(state_))
                            .arg(landed().size())
                            .arg(typed_.size())
                            .arg(box ? QStringLiteral("up") : QStringLiteral("not up"))
                            .arg(keyboardIsOn(box))
                            .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QString())
                            .arg(QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->winId() : 0, 0, 16));
        switch (state_) {
        case State::Typing: {
            // Each key typed lands in the other program only while it has the keyboard.
            if (XInputFocus() != other_.window())
                return fail(QStringLiteral("the program took the keyboard: it is on %1 after %2 of %3 keys, the message %4")
                                .arg(keyboardIsOn(box))
                                .arg(landed().size())
                                .arg(typed_.size())
                                .arg(box ? QStringLiteral("up") : QStringLiteral("not up")));
            if (!allLanded())
                return;
            if (landed_)
                std::exchange(landed_, nullptr)();
            if (box && !shownWhileTyping_)
                shownWhileTyping_ = true; // the next line is typed with it up
            else if (!box || !shownWhileTyping_)
                return type(XKeys().text("ls -l ").enter());
            // It stood through a line typed into the other program: it waits.
            if (landed() != typed_)
                return fail(QStringLiteral("keys typed into the other program went elsewhere"));
            if (other_.lostFocus())
                return fail(QStringLiteral("the keyboard left the other program"));
            if (box->isActiveWindow() || !AsksForAttention(box))
                return fail(QStringLiteral("the message took the keyboard or asks for no attention"));
            if (keysOfOurs_.events != 0)
                return fail(QStringLiteral("keys typed into the other program reached the program"));
            // The user comes back: a click into the main window, beside the
            // message (which stands over its middle).
            const std::optional<QPoint> at = ShownOnXScreen(&main_, QPoint(15, 15));
            if (!at)
                return; // not where a click reaches it yet
            ClickOnXScreen(at->x(), at->y());
            state_ = State::ComingBack;
            return;
        }
        case State::ComingBack:
            if (box && XInputFocus() == box->winId() && box->isActiveWindow()) {
                TypeOnXKeyboard({XK_Return});
                state_ = State::Answering;
            }
            return;
        case State::Answering:
            if (!box)
                end();
            return;
        case State::Over: return;
        }
    }

    OtherProgramOnX& other_;
    QMainWindow& main_;
    const QString words_;
    QTimer look_;
    QElapsedTimer since_;
    State state_ = State::Typing;
    std::unique_ptr<XTyping> typing_;
    QList<unsigned long> typed_;
    qsizetype before_ = 0; // keys the other program had before
    std::function<void()> landed_;
    std::function<void()> over_;
    bool shownWhileTyping_ = false;
    KeysFromServer keysOfOurs_;
    QString failure_;
};

class OwnAccord : public KeysStay {
protected:
    static constexpr int kRounds = 5;

    // Gives the other program the keyboard, where the user clicks into it.
    void otherTakesTheKeyboard() { ASSERT_TRUE(other->takeFocus()) << "the other program never got the keyboard"; }
    // The round ended as it should: the message answered once it had the keyboard.
    void expectRound(const AcrossAMessage& round)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return round.over(); }, kXWaitLimitMs)) << "the message was never answered";
        EXPECT_EQ(round.failure(), QString()) << round.failure().toStdString();
    }
};

TEST_F(OwnAccord, TheBackupsMessageWaitsWhileTheUserTypesInAnotherProgram)
{
    messages.reset(); // the real boxes
    for (int n = 1; n <= kRounds; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(QTest::qWaitFor([this] { return XInputFocus() == main->winId(); }, kXWaitLimitMs))
            << "the keyboard never came back to the program";
        const QString target = AppFolder::backupDir() + QStringLiteral("/round-%1.sdb").arg(n);
        AcrossAMessage round(*other, *main, QStringLiteral("was written to"));
        // The backup's work waits to end until the user is typing elsewhere:
        // once its window has the keyboard, the user goes to the other
        // program and types there.
        HoldLongWorkEndForTests(true);
        QTimer up;
        QElapsedTimer since;
        since.start();
        QObject::connect(&up, &QTimer::timeout, [&] {
            // Up, with the keyboard, and the program told so: the user sees it and goes.
            QWidget* w = upWindow("frmLongWork");
            if (!w || XInputFocus() != w->winId() || !w->isActiveWindow()) {
                if (since.elapsed() < kXWaitLimitMs)
                    return;
                ADD_FAILURE() << "the backup's window " << (w ? "never got the keyboard" : "never came")
                              << "; the keyboard is on " << XInputFocus();
                up.stop();
                HoldLongWorkEndForTests(false);
                return;
            }
            up.stop();
            otherTakesTheKeyboard();
            round.whenLanded([] { HoldLongWorkEndForTests(false); });
            round.whenOver([] { HoldLongWorkEndForTests(false); });
            round.begin(XKeys().text("make all "));
        });
        up.start(20);
        BackupCompanyTo(target);
        HoldLongWorkEndForTests(false);
        Messages::info(QStringLiteral("The backup of Test was written to:\n%1").arg(target));
        expectRound(round);
        EXPECT_TRUE(QFile::exists(target));
        if (HasFailure())
            break;
    }
    messages = std::make_unique<ScriptedMessages>();
}

TEST_F(OwnAccord, TheMessageOfACopyOverTheCompanyWaitsWhileTheUserTypesTheCopy)
{
    messages.reset(); // the real boxes
    for (int n = 1; n <= kRounds; ++n) {
        SCOPED_TRACE(n);
        // A company of the round's own (what was written over is told once),
        // and another company's file beside it.
        DataEnv().closeCompany();
        const QString company = folder->newCompanyFile(QStringLiteral("a%1.sdb").arg(n));
        DataEnv().openCompany(company);
        DataEnv().companyFile().keepWriteAheadLog();
        const QString otherBooks = folder->newCompanyFile(QStringLiteral("other%1.sdb").arg(n));
        {
            Connection c(QStringLiteral("other books"));
            c.open(otherBooks);
            c.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
            SaveGuard g(c);
            c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Bathinda')"));
            g.commit();
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return XInputFocus() == main->winId(); }, kXWaitLimitMs))
            << "the keyboard never came back to the program";
        otherTakesTheKeyboard();
        AcrossAMessage round(*other, *main, QStringLiteral("Another program wrote over"));
        // The copy is made as cp makes it, once its line's Return reached the
        // other program: over the open file, in place.
        round.whenLanded([&] {
            QFile from(otherBooks), to(company);
            ASSERT_TRUE(from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly));
            ASSERT_EQ(to.write(from.readAll()), from.size());
        });
        round.begin(XKeys().text(QStringLiteral("cp other%1.sdb a%1.sdb").arg(n).toStdString()).enter());
        expectRound(round);
        if (HasFailure())
            break;
    }
    messages = std::make_unique<ScriptedMessages>();
}

// A question after a refusal shown while the user types in the other
// program counts as read from when the user came back to it, not from when
// it came on screen: a Yes typed right after the click that brings the user
// back goes nowhere, however long the question stood there before; a Yes
// after a reader's pause answers it. (Times on the X server's clock.)
TEST_F(OwnAccord, AQuestionShownWhileTheUserWasAwayIsReadFromTheUsersComingBack)
{
    messages.reset(); // the real boxes
    otherTakesTheKeyboard();
    const QString asked = QStringLiteral("Save what the boxes hold now?");
    const XKeys line = XKeys().text("ls -l /var/log/syslog").enter(); // longer than a reader's pause
    enum class Step { Away, TypingElsewhere, ComingBack, Paused } step = Step::Away;
    std::optional<bool> answer;
    qsizetype before = 0;
    QString failure;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QMessageBox* box = messageSaying(asked);
        switch (step) {
        case Step::Away:
            if (!box || !box->windowHandle()->isExposed())
                return;
            before = other->keys().size();
            typing = std::make_unique<XTyping>(line, kKeyMs);
            step = Step::TypingElsewhere;
            return;
        case Step::TypingElsewhere: {
            if (other->keys().size() < before + qsizetype(line.size()))
                return;
            if (!box || XInputFocus() != other->window() || box->isActiveWindow())
                failure = QStringLiteral("the question took the keyboard from the other program");
            // Beside the question, which stands over the main window's middle.
            const std::optional<QPoint> at = ShownOnXScreen(main.get(), QPoint(15, 15));
            if (!at)
                return;
            // The user clicks into the program and types Yes at once.
            typing = std::make_unique<XTyping>(ScreenPoint{at->x(), at->y()}, XKeys().key('y'), int(kRefusalReadingMs) * 3 / 5);
            step = Step::ComingBack;
            return;
        }
        case Step::ComingBack:
            if (answer) {
                failure = QStringLiteral("a Yes typed as the user came back answered the question");
                look.stop();
                return;
            }
            // The Yes made (wherever the keyboard was then: on a machine
            // slower than it, still in the other program) and handled, with
            // the question on screen and in the keyboard.
            if (!typing->made() || !box || XInputFocus() != box->winId() || !box->isActiveWindow() || !KeysAllHandled())
                return;
            // A reader's pause, then Yes.
            typing = std::make_unique<XTyping>(XKeys().key('y'), int(kRefusalReadingMs) * 2);
            step = Step::Paused;
            return;
        case Step::Paused:
            if (answer)
                look.stop();
            return;
        }
    });
    look.start(20);
    // Asked of the program's own accord while the user is in the other program.
    QTimer::singleShot(0, [&] { answer = Messages::askAfterRefusal(asked); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value() && !look.isActive(); }, kXWaitLimitMs))
        << "the question was never answered (at step " << int(step) << ", the keyboard on " << XInputFocus() << ")";
    EXPECT_EQ(failure, QString()) << failure.toStdString();
    EXPECT_EQ(answer, std::optional<bool>(true)) << "the Yes typed after a pause did not answer the question";
    messages = std::make_unique<ScriptedMessages>();
}

} // namespace
} // namespace korvana::testing
