// Names typed into list boxes: the cases the windows' own boxes do not all
// show (the catalogue's test types into every one of them): typing into the
// open list, a pause that begins a new name or goes on with one, a name typed
// again after a refusal, the entry equal to the text
// before a longer one, and boxes that take free text left to themselves.
#include "platform/ui/dialogkeys.h"
#include "platform/ui/listtyping.h"
#include "platform/messages.h"
#include "support/waits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace korvana;

namespace korvana {
// A dialog of the program's own with a list box and a box that takes text.
class ListBoxDialog : public QDialog {
public:
    ListBoxDialog()
    {
        auto* l = new QVBoxLayout(this);
        list = new QComboBox(this);
        // Not sorted: the longer name stands before the one equal to the text.
        list->addItems({QString(), QStringLiteral("Capital Account"), QStringLiteral("Sundry Creditors"),
                        QStringLiteral("Sundry Debtors"), QStringLiteral("VAT 5% Extra"), QStringLiteral("VAT 5%")});
        free = new QComboBox(this);
        free->setEditable(true);
        free->addItems({QStringLiteral("Sundry Creditors"), QStringLiteral("Sundry Debtors")});
        l->addWidget(list);
        l->addWidget(free);
    }
    QComboBox* list;
    QComboBox* free;
};
} // namespace korvana

namespace {

class ListTyping : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallDialogKeys();
        SetListTypingClockForTests([this] { return clock; });
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d, korvana::testing::kWaitLimitMs));
        d.list->setFocus(Qt::TabFocusReason);
    }
    void TearDown() override { SetListTypingClockForTests(nullptr); }

    // Keys as the user types them: into the open list when one is open.
    void type(const QString& text)
    {
        for (QChar c : text) {
            clock += 200;
            QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->focusWidget()
                                                             : QApplication::focusWidget();
            QTest::keyClick(to, c.toLatin1());
        }
    }

    qint64 clock = 0;
    ListBoxDialog d;
};

TEST_F(ListTyping, TheOpenListStandsOnTheNameTypedAndEnterTakesIt)
{
    QTest::keyClick(d.list, Qt::Key_F4);
    ASSERT_TRUE(d.list->view()->isVisible());
    type(QStringLiteral("sundry d")); // any case
    EXPECT_EQ(d.list->view()->currentIndex().data().toString(), QStringLiteral("Sundry Debtors"));
    EXPECT_TRUE(d.list->view()->isVisible()) << "the space is a letter of the name";
    QTest::keyClick(QApplication::activePopupWidget()->focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(d.list->view()->isVisible());
    EXPECT_EQ(d.list->currentText(), QStringLiteral("Sundry Debtors"));
}

TEST_F(ListTyping, APauseBeginsANewName)
{
    type(QStringLiteral("Sun"));
    EXPECT_EQ(d.list->currentText(), QStringLiteral("Sundry Creditors"));
    clock += kListTypingPauseMs; // a second and a half later
    type(QStringLiteral("Cap"));
    EXPECT_EQ(d.list->currentText(), QStringLiteral("Capital Account"));
    // Leaving the box ends the name too.
    type(QStringLiteral("Sundry"));
    d.free->setFocus(Qt::TabFocusReason);
    d.list->setFocus(Qt::TabFocusReason);
    type(QStringLiteral(" "));
    EXPECT_TRUE(d.list->view()->isVisible()) << "Space on a name not begun opens the list";
    d.list->hidePopup();
}

// Names typed in pieces, a pause of 2 s at "|" (a pause is no key): what the
// box chooses once the last piece is typed, and what the message line says.
TEST_F(ListTyping, APauseOrARefusalLeavesTheWholeNameTypedChosen)
{
    d.list->addItems({QStringLiteral("Indirect Expenses"), QStringLiteral("Indirect Incomes"),
                      QStringLiteral("Goods Inward")});
    const struct {
        const char* typed;
        const char* chosen;
        const char* line;
    } cases[] = {
        {"Indirect| Incomes", "Indirect Incomes", ""},          // the name goes on after the pause
        {"Indirect |Incomes", "Indirect Incomes", ""},
        {"Sundry|Capital", "Capital Account", ""},              // the longer text begins nothing: a new name
        {"Sundry D|ebtors", "Sundry Debtors", ""},
        {"Goods OutwardSundry Debtors", "Sundry Debtors", ""},  // typed again at once after a refusal
        {"Goods Outward|Sundry Debtors", "Sundry Debtors", ""}, // or after a pause
        {"Goods Outward", "VAT 5%", "No entry of the list begins with \"Goods Outward\""},
        {"Sundry Debtors|Zq", "Sundry Debtors", "No entry of the list begins with \"Zq\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        d.list->setCurrentText(QStringLiteral("VAT 5%"));
        d.free->setFocus(Qt::TabFocusReason);
        d.list->setFocus(Qt::TabFocusReason);
        QString line;
        Messages::setMessageLine([&line](const QString& t) { line = t; }, [&line] { return line; });
        for (const QString& piece : QString::fromLatin1(c.typed).split(u'|')) {
            type(piece);
            clock += 2000;
        }
        EXPECT_EQ(d.list->currentText(), QString::fromLatin1(c.chosen));
        EXPECT_EQ(line, QString::fromLatin1(c.line));
        EXPECT_FALSE(d.list->view()->isVisible()) << "a space after the pause opened the list";
        d.list->hidePopup();
        Messages::setMessageLine({});
    }
}

// Shift pressed for a capital is no key of its own: the name goes on.
TEST_F(ListTyping, ShiftForACapitalGoesOnWithTheName)
{
    type(QStringLiteral("Sundry "));
    QTest::keyPress(d.list, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(d.list, 'D', Qt::ShiftModifier);
    QTest::keyRelease(d.list, Qt::Key_Shift);
    EXPECT_EQ(d.list->currentText(), QStringLiteral("Sundry Debtors"));
}

TEST_F(ListTyping, TheEntryEqualToTheNameComesBeforeALongerOne)
{
    type(QStringLiteral("VAT 5"));
    EXPECT_EQ(d.list->currentText(), QStringLiteral("VAT 5% Extra"));
    type(QStringLiteral("%"));
    EXPECT_EQ(d.list->currentText(), QStringLiteral("VAT 5%"));
    QTest::keyClick(d.list, Qt::Key_Backspace);
    EXPECT_EQ(d.list->currentText(), QStringLiteral("VAT 5% Extra"));
}

TEST_F(ListTyping, ABoxThatTakesTextKeepsWhatIsTyped)
{
    d.free->setFocus(Qt::TabFocusReason);
    d.free->setCurrentIndex(-1);
    d.free->clearEditText();
    QTest::keyClicks(d.free, QStringLiteral("Sundry D"));
    EXPECT_TRUE(d.free->currentText().startsWith(QStringLiteral("Sundry D"))) << d.free->currentText().toStdString();
    EXPECT_FALSE(d.free->view()->isVisible());
}

} // namespace
