#pragma once
// Helpers of window tests: make a window active as a user's would be, answer
// the next modal window from the event loop, find controls by their names,
// save pictures of windows for looking at. WindowTest is a fixture of them;
// WithWindows<Base> gives them to a logic fixture's window tests.
#include "support/waits.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QTableView;
#include <gtest/gtest.h>

namespace korvana::testing {

class WindowHelpers {
public:
    // Makes `w` the active window so that keys and focus behave as for a user.
    static void activate(QWidget* w);
    // Runs `act` on the next modal window of class T once it is up (made active first).
    template <class T> static void whenModal(std::function<void(T*)> act)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                activate(w);
                act(w);
            }
        });
        timer->start();
    }
    // Presses `button` by its key typed to `window` (its underlined letter
    // with Alt) once the window has the keyboard, and waits for its click: a
    // button clicked by its key is clicked a moment later, as on screen, and
    // the wait ends once the work the click runs is done. False, as a test
    // failure, when it never comes.
    static bool pressByKey(QWidget* window, QAbstractButton* button, Qt::Key key,
                           Qt::KeyboardModifiers mods = Qt::AltModifier);
    // The control called `name`; a test failure when there is none.
    template <class T> static T* child(QWidget* parent, const char* name)
    {
        T* w = parent->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            ADD_FAILURE() << "no control " << name;
        return w;
    }
    // Focuses a text box, selects what it holds and types `text` over it.
    static void typeInto(QLineEdit* e, const QString& text);
    // Chooses a list box's entry by typing the first letters of its name, as
    // a user does: into the box, after a pause when it has the focus already
    // (letters typed within the pause go on with the name typed before).
    static void typeNewName(QComboBox* box, const QString& letters);
    // Tries to put the character NUL into the focused box `box` the ways a
    // user can: Ctrl+V of a clipboard holding "a", NUL, "b", and a key whose
    // text carries a NUL (as an input method sends it).
    static void typeNul(QWidget* box);
    // The keyboard as a user at it: the control that has the focus and its
    // name ("<none>"), a key or text to it, each followed by the queued work
    // it causes (settle: a focus moved on from a handler, a warning).
    static void settle();
    static QWidget* focus() { return QApplication::focusWidget(); }
    static QString focusName();
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier);
    static void type(const QString& text);
    // What a box shows: a text box's text, a list box's choice (its text and
    // index, "Salt#2"); "" for other controls.
    static QString shownIn(QWidget* box);
    // The rows a list has read so far as it shows them, cells joined by '|'.
    static QStringList rowsShown(QTableView* list);
    // Every row of a list as it shows them, cells joined by '|': the list is
    // first read on to its end, as scrolling down it reads it, and Ctrl+End
    // goes to its last row.
    static QStringList allRowsShown(QTableView* list);
    // Saves a window's picture when KORVANA_SCREENSHOTS names a folder.
    static void screenshot(QWidget* w, const QString& name);
    // The long work's window once the work waits where a test holds it
    // (platform/longwork.h) and the window has the keyboard; nullptr before.
    static QWidget* heldLongWorkWindow();
    // Holds the next long work at its start and, from the event loop, once
    // its window is up and has the keyboard, acts on that window; the work
    // then goes on, however `act` ends.
    static void whenLongWorkHeld(std::function<void(QWidget*)> act);

    // Closes, as a test failure, a modal window a test left unanswered for
    // the wait limit, so the run goes on; stopModalWatchdog() ends it.
    void startModalWatchdog();
    void stopModalWatchdog() { watchdog_.reset(); }

private:
    std::unique_ptr<QTimer> watchdog_;
};

class WindowTest : public ::testing::Test, public WindowHelpers {};

// The window-test helpers, reachable from a fixture that is not a WindowTest.
struct Ui : WindowTest {
    using WindowTest::activate;
    using WindowTest::shownIn;
    using WindowTest::allRowsShown;
    using WindowTest::rowsShown;
    using WindowTest::child;
    using WindowTest::screenshot;
    using WindowTest::startModalWatchdog;
    using WindowTest::typeInto;
    using WindowTest::stopModalWatchdog;
    using WindowTest::whenModal;
    void TestBody() override {}
};

// The window tests of a logic fixture `Base`: its company and rows, the window
// helpers, and a watchdog over modal windows for the length of each test.
template <class Base> class WithWindows : public Base, public WindowHelpers {
protected:
    void SetUp() override
    {
        Base::SetUp();
        startModalWatchdog();
    }
    void TearDown() override
    {
        stopModalWatchdog();
        Base::TearDown();
    }
    using WindowHelpers::key;
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w, k, mods); }
    // The focused widget's object name.
    static QString focused()
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    Ui ui; // the same helpers by name
};

// Keys typed as a person types them: each to the control that has the focus
// then, with a short pause after it; "\r" is Enter.
void TypeAtFocus(const QString& keys);

// Whether a line box's name says it holds figures: an amount, a rate, a
// value, a quantity, a price, a discount, a charge, a balance, a priority,
// a margin, a page, an hour or a minute (txtOpenBal, txtRate, UnitConv1...).
bool NamedAsFigureBox(const QString& objectName);
// A line box that takes typed text: not a list box's, a spin box's nor a
// masked date box's.
bool PlainLineBox(const QLineEdit* box);
// Every window of the program's own that a window test shows has its boxes
// named as figure boxes marked as such (amountboxes.h): one that is not is a
// box forgotten, which takes letters and reads them as 0. Told as a failure
// of the test that showed it. Installed by the window tests' main().
void InstallFigureBoxWatch();

// The window tests' clock of keys that carry no time of their own
// (keytime.h) stands still, so that every key a test types once a question
// after a refusal is on screen was typed before it could be read, however
// slowly the test runs; this moves it on past a person's reaction time, as
// a person who has read it types on. Installed by the window tests' main().
void InstallRefusalClockForTests();
void PassRefusalReadingTime();

// Answers the program's real message boxes from the event loop with the keys
// queued, one key per box, and keeps each box's text: the message service's
// real path, as a user at the keyboard meets it.
// Answers the real message boxes as a person at the keyboard does: each by
// the next key queued, once the box is on screen and read.
class RealMessageBoxes {
public:
    RealMessageBoxes();
    ~RealMessageBoxes();
    // The key that answers the next box.
    void answer(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // True once every queued key was used (waits up to `ms`).
    bool allAnswered(int ms = kWaitLimitMs);
    QStringList texts;

private:
    struct State;
    std::unique_ptr<State> s_;
};

// While it lives, long work (platform/longwork.h) runs where it is called
// and its titles are kept, one for each wait: what a window's step gives
// its long work window to say, and how many waits it makes. The windows'
// runner is installed again after.
class LongWorkTitles {
public:
    LongWorkTitles();
    ~LongWorkTitles();
    LongWorkTitles(const LongWorkTitles&) = delete;
    LongWorkTitles& operator=(const LongWorkTitles&) = delete;
    // The titles since the last call.
    QStringList take();

private:
    QStringList titles_;
};

} // namespace korvana::testing
