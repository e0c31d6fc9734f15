// The character NUL is refused by every kind of text box, however it comes:
// pasted, sent with a key as an input method does, or dropped; the box says
// so, keeps what it held (a line box) or drops the NULs (a box of several
// lines), and a check of the box's own still applies.
#include "platform/messages.h"
#include "platform/ui/nulrefusal.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QIntValidator>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace korvana;

namespace {

const QString kNul(QChar::Null);

class NulRefusal : public ::testing::Test {
protected:
    void SetUp() override
    {
        Messages::clearLog();
        Messages::setResponder([](const MessageRequest&) { return MessageReply{}; });
    }
    void TearDown() override { Messages::setResponder(nullptr); }
    static QStringList said()
    {
        QStringList out;
        for (const auto& m : Messages::log())
            out << m.text;
        return out;
    }
    static void show(QWidget& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, korvana::testing::kWaitLimitMs));
    }
    static void paste(QWidget* box, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    static void keyWithText(QWidget* box, const QString& text)
    {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
    }
};

TEST_F(NulRefusal, EveryKindOfTextBoxRefusesItHoweverItComes)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* line = new QLineEdit;
    auto* combo = new QComboBox;
    combo->setEditable(true);
    auto* lines = new QPlainTextEdit;
    auto* rich = new QTextEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{line, combo, lines, rich})
        layout->addWidget(w);
    show(host);
    struct Box {
        const char* kind;
        QWidget* widget;
        std::function<QString()> text;
        QString afterPaste; // "Ram" then a paste of "x", NUL, "y"
    } boxes[] = {
        {"line", line, [&] { return line->text(); }, "Ram"},
        {"editable list", combo->lineEdit(), [&] { return combo->currentText(); }, "Ram"},
        {"lines", lines, [&] { return lines->toPlainText(); }, "Ramxy"},
        {"rich text", rich, [&] { return rich->toPlainText(); }, "Ramxy"},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.kind);
        Messages::clearLog();
        b.widget->setFocus();
        QTest::keyClicks(b.widget, QStringLiteral("Ram"));
        paste(b.widget, QStringLiteral("x") + kNul + QStringLiteral("y"));
        EXPECT_EQ(b.text(), b.afterPaste);
        keyWithText(b.widget, QStringLiteral("z") + kNul);
        EXPECT_FALSE(b.text().contains(kNul));
        EXPECT_EQ(said(), QStringList(2, kNulRefusedMessage));
        // Text without NUL goes in as ever.
        paste(b.widget, QStringLiteral("!"));
        EXPECT_TRUE(b.text().endsWith(u'!'));
        EXPECT_EQ(said().size(), 2);
    }
}

TEST_F(NulRefusal, ADroppedTextIsRefusedAsAPastedOneIs)
{
    QWidget host;
    auto* line = new QLineEdit(&host);
    show(host);
    line->setText(QStringLiteral("Ram"));
    line->setFocus();
    QMimeData data;
    data.setText(QStringLiteral("Sh") + kNul + QStringLiteral("yam"));
    const QPoint at = line->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(line, &drop);
    EXPECT_EQ(line->text(), QStringLiteral("Ram"));
    EXPECT_EQ(said(), QStringList{kNulRefusedMessage});
}

TEST_F(NulRefusal, TheBoxsOwnCheckStillAppliesAndAShownNulIsDroppedWhenTheTextIsTaken)
{
    QWidget host;
    auto* number = new QLineEdit(&host);
    number->setValidator(new QIntValidator(0, 999, number));
    auto* date = new QDateEdit(&host);
    show(host);
    number->setFocus(); // the window's own check, set before: wrapped
    QTest::keyClicks(number, QStringLiteral("12a3"));
    paste(number, QStringLiteral("4") + kNul);
    EXPECT_EQ(number->text(), QStringLiteral("123"));
    EXPECT_EQ(said(), QStringList{kNulRefusedMessage});

    // A date box checks its own text and is left alone.
    date->setFocus();
    paste(date, kNul);
    EXPECT_EQ(said().size(), 1);

    // A text the program shows is not refused; Enter takes it without its NUL.
    number->setValidator(nullptr);
    number->clearFocus();
    number->setFocus(); // wrapped again on the way in
    number->setText(QStringLiteral("4") + kNul + QStringLiteral("5"));
    EXPECT_EQ(said().size(), 1);
    QSignalSpy entered(number, &QLineEdit::returnPressed);
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(number->text(), QStringLiteral("45"));
}

// The refusal in the real message box, closed by Enter: the typing goes on
// in the box, which kept its text (or dropped the NUL alone).
TEST(NulRefusalBox, TheRealBoxSaysItAndEnterClosesIt)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* line = new QLineEdit;
    auto* lines = new QPlainTextEdit;
    layout->addWidget(line);
    layout->addWidget(lines);
    korvana::testing::WindowHelpers::activate(&host);
    const struct {
        QWidget* box;
        std::function<QString()> text;
        QString after;
    } boxes[] = {{line, [&] { return line->text(); }, "Ram"}, {lines, [&] { return lines->toPlainText(); }, "Ramx"}};
    for (const auto& b : boxes) {
        b.box->setFocus();
        QTest::keyClicks(b.box, QStringLiteral("Ram"));
        korvana::testing::RealMessageBoxes real;
        real.answer(Qt::Key_Return);
        QApplication::clipboard()->setText(QStringLiteral("x") + kNul);
        QTest::keyClick(b.box, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(real.allAnswered());
        EXPECT_EQ(real.texts, QStringList{kNulRefusedMessage});
        EXPECT_EQ(b.text(), b.after);
        QTest::qWaitFor([&] { return QApplication::focusWidget() == b.box; }, korvana::testing::kWaitLimitMs);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("esh"));
        EXPECT_EQ(b.text(), b.after + QStringLiteral("esh"));
    }
}

} // namespace
