// A figure box takes what comes into it by any way, as the same keys typed
// one by one, whole or not at all: an input method's committed text (a Hindi
// layout through an input method), and on a real X server the selection
// pasted by the middle button (selectionpaste_x, run on an Xvfb of the
// test's own). A refusal marks the box, and the keys typed after it go on as
// typed: the window's next Save asks about it before anything is saved, in
// a question no key typed before it could be read answers.
#include "support/waits.h"
#include "support/xserver.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/keytime.h"
#include "platform/ui/linerefusal.h"
#include "platform/ui/messageboxes.h"
#include "platform/ui/refusalmarks.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace korvana {
namespace {

TEST(FigureBox, AnInputMethodsTextReadsAsTheKeysTypedOneByOne)
{
    InstallDialogKeys();
    QWidget window;
    auto* box = new QLineEdit(&window);
    TakeFiguresOnly(box, FigureKind::Amount, QStringLiteral("Amount"));
    window.show();
    box->setFocus();
    QString said;
    Messages::setMessageLine([&said](const QString& t) { said = t; }, [&said] { return said; });
    const struct {
        QString committed;
        QString held;
        bool refused;
    } cases[] = {
        {QString::fromUtf8("१,२५०.५"), QStringLiteral("1,250.5"), false},
        // Refused whole: no part of a slip becomes another figure.
        {QString::fromUtf8("-१२"), QString(), true},
        {QStringLiteral("12 kg"), QString(), true},
        {QStringLiteral("1,5"), QString(), true}, // no comma in it that stands between full groups
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.committed.toStdString());
        box->clear();
        said.clear();
        QInputMethodEvent im;
        im.setCommitString(c.committed);
        QApplication::sendEvent(box, &im);
        EXPECT_EQ(box->text(), c.held);
        EXPECT_EQ(!said.isEmpty(), c.refused);
    }
    EXPECT_TRUE(RefusalsMarked(box));
    Messages::setMessageLine({});
}

// A window of two figure boxes and a Save (Alt+S, the default button), whose
// message line the refusals write, and whose questions a script answers.
class AfterARefusal : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallDialogKeys();
        Messages::setMessageLine(
            [this](const QString& t) {
                line = t;
                said << t;
            },
            [this] { return line; });
        Messages::setResponder([this](const MessageRequest& r) {
            asked << r;
            return MessageReply{answers.empty() ? MsgAnswer::No : answers.takeFirst(), {}};
        });
        auto* l = new QVBoxLayout(&window);
        l->addWidget(a = new QLineEdit);
        l->addWidget(b = new QLineEdit);
        l->addWidget(save = DeclareAct(new QPushButton(QStringLiteral("&Save"))));
        l->addWidget(exit = new QPushButton(QStringLiteral("E&xit")));
        save->setDefault(true);
        TakeFiguresOnly(a, FigureKind::Amount, QStringLiteral("Amount"));
        TakeFiguresOnly(b, FigureKind::Amount, QStringLiteral("Rate"));
        QObject::connect(save, &QPushButton::clicked, [this] { saved << a->text() + u'|' + b->text(); });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, korvana::testing::kWaitLimitMs));
        a->setFocus();
    }
    void TearDown() override
    {
        AnswerRefusal(a);
        Messages::setResponder(nullptr);
        Messages::setMessageLine({});
    }
    static void type(const QString& keys)
    {
        for (const QChar c : keys) {
            if (c == u'\t')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
        QCoreApplication::processEvents();
    }
    // Alt+S where the window has the focus (the program may not have given
    // the window the keyboard back yet after a box).
    void altS()
    {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, korvana::testing::kWaitLimitMs));
        QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_S, Qt::AltModifier);
    }
    // Alt+S, with `read` given the program's real question once it is up
    // (and, in it, while it is shown).
    void altSAsked(const std::function<void(QMessageBox*)>& read)
    {
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                poll.stop();
                read(box);
            }
        });
        poll.start();
        altS();
    }
    QStringList questions() const
    {
        QStringList out;
        for (const MessageRequest& r : asked)
            if (r.readFirst)
                out << r.text;
        return out;
    }

    QString line;
    QStringList said; // every text the message line was given
    QDialog window;
    QLineEdit* a = nullptr;
    QLineEdit* b = nullptr;
    QPushButton* save = nullptr;
    QPushButton* exit = nullptr;
    QStringList saved;
    QList<MessageRequest> asked;
    QList<MsgAnswer> answers;
};

// Each slip, then Tab, "50" and Alt+S typed straight on without looking: the
// keys go on as typed, nothing is saved until the question about the slip
// is answered Yes, and then exactly what the boxes show.
TEST_F(AfterARefusal, ASlipTypedOnIsAskedAboutAtTheSaveAndOnlyYesSavesWhatTheBoxesShow)
{
    const struct {
        const char* typed;   // then Tab, "50" and Alt+S
        const char* saying;  // on the message line as it was refused
        const char* mark;    // what the question says of it
        const char* boxes;   // what Yes saves: the first box | the second
    } slips[] = {
        // Refused at the key: the box keeps its figure and the keys after it.
        {"1e3", "Amount takes figures only: \"e\" is left out.", "Amount: \"1e\" was refused; it now holds 13", "13|50"},
        {"5 5", "Amount takes figures only: \" \" is left out.", "Amount: \"5 \" was refused; it now holds 55", "55|50"},
        {"1.5.0", "Amount takes one decimal point.", "Amount: \"1.5.\" was refused; it now holds 1.50", "1.50|50"},
        {"9999999999999", "Amount takes figures up to 999,999,999,999.9999.",
         "Amount: \"9999999999999\" was refused; it now holds 999999999999", "999999999999|50"},
        // Refused as the box is left: it keeps the focus, its slip selected,
        // so "50" replaces it and Alt+S leaves it.
        {"1,5", "Amount: \"1,5\" is no amount.", "Amount: \"1,5\" was refused; it now holds 50", "50|"},
        {"15,00,0", "Amount: \"15,00,0\" is no amount.", "Amount: \"15,00,0\" was refused; it now holds 50", "50|"},
    };
    for (const auto& slip : slips) {
        SCOPED_TRACE(slip.typed);
        a->clear();
        b->clear();
        a->setFocus();
        said.clear();
        asked.clear();
        saved.clear();
        type(QString::fromLatin1(slip.typed) + QStringLiteral("\t"));
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const QString& t) { return t.startsWith(QLatin1String(slip.saying)); }))
            << said.join(u'\n').toStdString();
        type(QStringLiteral("50"));
        altS();
        ASSERT_EQ(questions().size(), 1);
        EXPECT_TRUE(questions().first().contains(QLatin1String(slip.mark))) << questions().first().toStdString();
        EXPECT_EQ(saved, QStringList()) << "saved without a Yes";
        // No goes back to the box, its text selected.
        EXPECT_EQ(QApplication::focusWidget(), a);
        EXPECT_EQ(a->selectedText(), a->text());
        // Asked again at the next save; Yes saves what the boxes show.
        answers = {MsgAnswer::Yes};
        altS();
        EXPECT_EQ(questions().size(), 2);
        EXPECT_EQ(saved, QStringList{QLatin1String(slip.boxes)});
        // The marks are gone with the Yes: the next save asks nothing.
        altS();
        EXPECT_EQ(questions().size(), 2);
        EXPECT_EQ(saved.size(), 2);
    }
}

// A box holds the user only while what it holds is no figure: a letter
// refused in a box of figures leaves Tab free, and takes no key after it.
TEST_F(AfterARefusal, AKeyRefusedLeavesTheBoxFreeWhileItHoldsAFigureAndTakesNoKeyAfterIt)
{
    type(QStringLiteral("z1"));
    EXPECT_EQ(a->text(), QStringLiteral("1")) << "the key after a refused one is kept";
    type(QStringLiteral("5\t7"));
    EXPECT_EQ(a->text(), QStringLiteral("15"));
    EXPECT_EQ(b->text(), QStringLiteral("7")) << "Tab left the box";
    // An empty box is no slip either.
    b->clear();
    b->setFocus();
    type(QStringLiteral("x\t"));
    EXPECT_EQ(QApplication::focusWidget(), save);
    // "1," is no figure yet: a letter after it holds the box.
    a->clear();
    a->setFocus();
    type(QStringLiteral("1,x\t"));
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_TRUE(RefusalHolds(a));
}

// Every way a Save is pressed asks once a refusal is marked, and a window's
// Exit never does; where nothing was refused nothing is asked.
TEST_F(AfterARefusal, EveryWayOfPressingSaveAsksAndExitNeverDoes)
{
    const std::function<void()> presses[] = {
        [this] { altS(); },
        [this] { QTest::mouseClick(save, Qt::LeftButton); },
        [this] { save->setFocus(); QTest::keyClick(save, Qt::Key_Return); },
        [this] { save->setFocus(); QTest::keyClick(save, Qt::Key_Space); },
        [this] { b->setFocus(); QTest::keyClick(b, Qt::Key_Return); }, // Enter for the default button
    };
    type(QStringLiteral("12\t3"));
    for (const auto& press : presses)
        press();
    EXPECT_EQ(questions(), QStringList()) << "asked where nothing was refused";
    EXPECT_EQ(saved.size(), 5);
    saved.clear();
    a->setFocus();
    type(QStringLiteral("x"));
    int n = 0;
    for (const auto& press : presses) {
        SCOPED_TRACE(n);
        press();
        EXPECT_EQ(questions().size(), ++n);
        EXPECT_EQ(saved, QStringList());
        EXPECT_EQ(QApplication::focusWidget(), a);
    }
    // Buttons not declared acts go on without a question, whatever their
    // captions say.
    for (const char* caption : {"Ne&xt", "&Back", "&Help", "&Setup", "...", "&Print", "Sa&ve All"}) {
        SCOPED_TRACE(caption);
        QPushButton other(QString::fromLatin1(caption), &window);
        window.layout()->addWidget(&other);
        QSignalSpy pressed(&other, &QPushButton::clicked);
        QTest::mouseClick(&other, Qt::LeftButton);
        EXPECT_EQ(pressed.count(), 1);
        EXPECT_EQ(questions().size(), n) << "asked at a button that acts on nothing";
    }
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_EQ(questions().size(), n) << "Exit asked";
    // The marks go with the window.
    window.hide();
    window.show();
    altS();
    EXPECT_EQ(questions().size(), n);
    EXPECT_EQ(saved.size(), 1);
}

// The real question: no key typed before it was on screen, nor within a
// person's reaction time after, answers it; Return, Enter and Escape go
// back; only Yes's letter, typed once it could be read, goes on.
TEST_F(AfterARefusal, TheRealQuestionTakesNoKeyTypedBeforeItCouldBeRead)
{
    qint64 now = 0;
    SetKeyClockForTests([&now] { return now; });
    Messages::setResponder(nullptr);
    InstallMessageBoxes();
    type(QStringLiteral("1,5\t50"));
    struct Step {
        QList<int> early; // typed as the box shows
        QList<int> read;  // typed once it could be read
        bool saves;
    };
    const Step steps[] = {
        {{Qt::Key_Y, Qt::Key_Return}, {Qt::Key_Return}, false},
        {{Qt::Key_Y}, {Qt::Key_X, Qt::Key_Enter}, false},
        {{}, {Qt::Key_Escape}, false},
        {{Qt::Key_Y, Qt::Key_Y}, {Qt::Key_Y}, true},
    };
    int shown = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(shown);
        bool done = false;
        altSAsked([&](QMessageBox* box) {
            ++shown;
            EXPECT_TRUE(box->text().contains(QStringLiteral("Amount: \"1,5\" was refused; it now holds 50")));
            QTest::qWaitFor([box] { return box->windowHandle() && box->windowHandle()->isExposed(); },
                            korvana::testing::kWaitLimitMs);
            QCoreApplication::processEvents();
            QWidget* at = box->focusWidget() ? box->focusWidget() : box;
            for (int key : step.early)
                QTest::keyClick(at, Qt::Key(key));
            EXPECT_TRUE(box->isVisible()) << "answered by a key typed before it could be read";
            now += kRefusalReadingMs;
            for (int key : step.read)
                QTest::keyClick(at, Qt::Key(key));
            done = true;
            if (box->isVisible())
                box->button(QMessageBox::No)->click();
        });
        EXPECT_TRUE(done);
        EXPECT_EQ(saved.size(), step.saves ? 1 : 0);
    }
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(saved, QStringList{QStringLiteral("50|")});
    SetKeyClockForTests(nullptr);
}

// Only a hand that has stopped answers the real question: a key or a click
// on Yes counts once the question has been on screen the reading time and no
// key at all came within that time before it (the save's own key, keys the
// question took). Yes is its letter alone, never with Alt.
TEST_F(AfterARefusal, OnlyAHandThatHasStoppedAnswersTheRealQuestion)
{
    qint64 now = 0;
    SetKeyClockForTests([&now] { return now; });
    Messages::setResponder(nullptr);
    InstallMessageBoxes();
    constexpr int kClickYes = 0;
    struct Act {
        qint64 at; // ms after Alt+S, as the question comes on screen
        int key;   // kClickYes: a click on Yes
        Qt::KeyboardModifiers mods = Qt::NoModifier;
    };
    const auto typing = [](qint64 from, const char* letters, qint64 apart) {
        std::vector<Act> acts;
        for (const char* c = letters; *c; ++c, from += apart)
            acts.push_back({from, Qt::Key_A + (*c - 'a')});
        return acts;
    };
    const auto with = [](std::vector<Act> acts, std::initializer_list<Act> more) {
        acts.insert(acts.end(), more);
        return acts;
    };
    struct Case {
        const char* name;
        std::vector<Act> acts;
        int answeredBy; // the act that answered; -1: none
        bool saves;
    } cases[] = {
        {"y after reading", {{600, Qt::Key_Y}}, 0, true},
        {"y as the reading time ends", {{500, Qt::Key_Y}}, 0, true},
        {"Y with Shift after reading", {{700, Qt::Key_Y, Qt::ShiftModifier}}, 0, true},
        {"y too soon, and each y too soon after the one before", {{499, Qt::Key_Y}, {998, Qt::Key_Y}, {1498, Qt::Key_Y}}, 2, true},
        // A name typed straight on through the question at 80 ms a key, its
        // y's up to 1.4 s after it: none counts until the hand stops.
        {"a name typed on through the question", with(typing(80, "sonamoongdalyellow", 80), {{2020, Qt::Key_Y}}), 18, true},
        {"Alt+Y, typed blind after a pause", {{1000, Qt::Key_Y, Qt::AltModifier}, {1200, Qt::Key_Y}, {1700, Qt::Key_Y}}, 2, true},
        {"Alt+N and Ctrl+Return after a pause", {{800, Qt::Key_N, Qt::AltModifier}, {1600, Qt::Key_Return, Qt::ControlModifier}}, -1, false},
        {"Return after reading", {{900, Qt::Key_Return}}, 0, false},
        {"Return typed on after a stray key", {{300, Qt::Key_X}, {700, Qt::Key_Return}, {1300, Qt::Key_Escape}}, 2, false},
        {"a click on Yes after reading", {{600, kClickYes}}, 0, true},
        {"a click on Yes just after a key", {{800, Qt::Key_X}, {1100, kClickYes}, {1400, kClickYes}}, 2, true},
    };
    qint64 base = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base += 100000;
        now = base;
        saved.clear();
        a->clear();
        b->clear();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000));
        a->setFocus();
        type(QStringLiteral("1,5\t50"));
        now = base + 5000;
        int answeredBy = -1;
        bool shown = false;
        altSAsked([&](QMessageBox* box) {
            shown = true;
            QTest::qWaitFor([box] { return box->property(kOnScreenSince).isValid(); }, 60000);
            for (size_t i = 0; i < c.acts.size() && box->isVisible(); ++i) {
                const Act& act = c.acts[i];
                now = base + 5000 + act.at;
                if (act.key == kClickYes)
                    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                else
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(act.key), act.mods);
                if (!box->isVisible())
                    answeredBy = int(i);
            }
            if (box->isVisible())
                box->button(QMessageBox::No)->click();
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(answeredBy, c.answeredBy);
        EXPECT_EQ(saved.size(), c.saves ? 1 : 0);
        AnswerRefusal(a);
    }
    SetKeyClockForTests(nullptr);
}

// A mark goes only with Yes or with its window closing: minimized and
// brought back, or covered by another window, the window keeps it.
TEST_F(AfterARefusal, AMarkStaysWhileItsWindowIsMinimizedOrCoveredAndGoesWhenItCloses)
{
    type(QStringLiteral("1,5\t50"));
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(window.isMinimized());
    window.setWindowState(Qt::WindowNoState);
    window.show();
    altS();
    EXPECT_EQ(questions().size(), 1) << "the mark went with the window minimized";
    QWidget over;
    over.setGeometry(window.geometry());
    over.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&over, 60000));
    over.close();
    altS();
    EXPECT_EQ(questions().size(), 2) << "the mark went with a window over it";
    window.hide();
    window.show();
    altS();
    EXPECT_EQ(questions().size(), 2) << "the mark stayed after the window closed";
}

TEST(FigureBoxOnX, TheSelectionPastedByTheMiddleButtonReadsAsTheKeysTypedOneByOne)
{
    const testing::XRun run
        = testing::RunOnOwnXServer(QStringLiteral(KORVANA_SELECTIONPASTE_X), {}, testing::kXRunLimitMs);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("grouped=1,00,000.50/refused=0 minus=/refused=1 lines=/refused=1")))
        << run.output.toStdString();
}

} // namespace
} // namespace korvana
