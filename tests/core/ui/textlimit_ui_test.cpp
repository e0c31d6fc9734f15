// Texts stored in columns of limited width: more than a column holds is
// refused where it is typed or pasted, with the limit said, never cut; in
// the shared mechanism and in the log-in, screen-lock and company windows.
#include "core/appstate.h"
#include "core/companyfiles.h"
#include "core/ui/frm_lockscreen.h"
#include "core/ui/frm_login.h"
#include "core/ui/frm_new_company.h"
#include "core/ui/textlimit.h"
#include "core/users.h"
#include "platform/appfolder.h"
#include "platform/ui/nulrefusal.h"
#include "ui_fixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace korvana::testing {
namespace {

class TextLimits : public CoreWindowTest {
protected:
    static void paste(QWidget* box, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
};

// The same story on each kind of box, limited to 5: typing stops at the
// limit with the limit said per letter refused, a paste too long is refused
// whole, a longer text the program shows stays, and can be shortened.
TEST_F(TextLimits, EachKindOfBoxRefusesWhatGoesBeyondItsColumn)
{
    QWidget host;
    auto* line = new QLineEdit(&host);
    auto* combo = new QComboBox(&host);
    combo->setEditable(true);
    auto* lines = new QPlainTextEdit(&host);
    LimitText(line, 5);
    LimitText(combo, 5);
    LimitText(lines, 5);
    host.show();
    activate(&host);
    struct Box {
        const char* kind;
        QWidget* widget;
        std::function<QString()> text;
        std::function<void(const QString&)> set;
    } boxes[] = {
        {"line", line, [&] { return line->text(); }, [&](const QString& t) { line->setText(t); }},
        {"drop-down", combo->lineEdit(), [&] { return combo->currentText(); }, [&](const QString& t) { combo->setEditText(t); }},
        {"lines", lines, [&] { return lines->toPlainText(); }, [&](const QString& t) { lines->setPlainText(t); }},
    };
    const QString limit = QStringLiteral("This box takes at most 5 characters.");
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.kind);
        Messages::clearLog();
        b.widget->setFocus();
        QTest::keyClicks(b.widget, QStringLiteral("abcdefg"));
        EXPECT_EQ(b.text(), QStringLiteral("abcde"));
        EXPECT_EQ(messages->texts(), (QStringList{limit, limit}));

        b.set(QStringLiteral("xy"));
        QTest::keyClick(b.widget, Qt::Key_End);
        paste(b.widget, QStringLiteral("123456")); // refused whole, not cut to "xy123"
        EXPECT_EQ(b.text(), QStringLiteral("xy"));
        paste(b.widget, QStringLiteral("123")); // fits
        EXPECT_EQ(b.text(), QStringLiteral("xy123"));
        EXPECT_EQ(messages->texts().size(), 3);

        // A stored text longer than the column is shown whole and can be shortened.
        b.set(QStringLiteral("a longer stored text"));
        EXPECT_EQ(b.text(), QStringLiteral("a longer stored text"));
        QTest::keyClick(b.widget, Qt::Key_End);
        QTest::keyClick(b.widget, Qt::Key_Backspace);
        EXPECT_EQ(b.text(), QStringLiteral("a longer stored tex"));
        EXPECT_EQ(messages->texts().size(), 3);
    }
    // A box's own check still applies within the limit.
    auto* number = new QLineEdit(&host);
    number->setValidator(new QIntValidator(0, 999999, number));
    LimitText(number, 4);
    number->show();
    number->setFocus();
    QTest::keyClicks(number, QStringLiteral("12a34567"));
    EXPECT_EQ(number->text(), QStringLiteral("1234"));
}

TEST_F(TextLimits, ALongUnlockKeyIsRefusedWhereTypedAndTheLongestUnlocks)
{
    App().ScreenUnlockPassword = QString(250, u'k');
    frmLockScreen lock;
    lock.show();
    activate(&lock);
    auto* key = child<QLineEdit>(&lock, "txtPassword");
    key->setFocus();
    QTest::keyClicks(key, QString(251, u'k'));
    EXPECT_EQ(key->text().size(), 250);
    EXPECT_EQ(messages->texts(), QStringList{TextLimitMessage(250)});
    QTest::mouseClick(child<QPushButton>(&lock, "cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(lock.isVisible()); // unlocked
}

TEST_F(TextLimits, TheMasterLogInTakesAtMostItsColumnAndStoresItWhole)
{
    frmCLogin change(100);
    whenModal<frmCLogin>([](frmCLogin* w) {
        auto* user = child<QLineEdit>(w, "txtUserName");
        auto* pass = child<QLineEdit>(w, "txtPassword");
        user->setFocus();
        QTest::keyClicks(user, QStringLiteral("boss"));
        pass->setFocus();
        paste(pass, QString(300, u'p')); // refused whole
        EXPECT_EQ(pass->text(), QString());
        paste(pass, QString(250, u'p'));
        QTest::keyClicks(pass, QStringLiteral("q"));
        EXPECT_EQ(pass->text(), QString(250, u'p'));
        QTest::keyClick(pass, Qt::Key_Return);
    });
    EXPECT_TRUE(change.showModal());
    EXPECT_EQ(messages->texts(), (QStringList{TextLimitMessage(250), TextLimitMessage(250)}));
    EXPECT_TRUE(MasterLogin().check(QStringLiteral("boss"), QString(250, u'p')));
}

TEST_F(TextLimits, TheCompanyDialogRefusesLongTextsAndSaysWhatIsWrongWithAFileName)
{
    frm_New_Company d(0);
    activate(&d);
    auto* name = child<QLineEdit>(&d, "txtName");
    name->setFocus();
    QTest::keyClicks(name, QString(251, u'n'));
    EXPECT_EQ(name->text(), QString(250, u'n'));
    EXPECT_EQ(messages->texts(), QStringList{TextLimitMessage(250)});
    name->setText(QStringLiteral("Long Names"));
    QTest::keyClick(name, Qt::Key_Return);
    auto* msg = child<QLabel>(&d, "lblMsg");
    auto* file = child<QLineEdit>(&d, "txtFileName");
    const QStringList before = QDir(AppFolder::dataDir()).entryList(QDir::Files);
    const struct {
        QString typed;
        QString says;
    } cases[] = {
        {QString(244, u'f'), QStringLiteral("Error: The File Name is too long: it may have at most 243 letters (fewer when "
                                            "they are not English letters).")},
    };
    for (const auto& c : cases) {
        file->setText(c.typed);
        QTest::mouseClick(child<QPushButton>(&d, "cmdOK"), Qt::LeftButton);
        EXPECT_EQ(msg->text(), c.says);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QDir(AppFolder::dataDir()).entryList(QDir::Files), before);
    }
    // A NUL never reaches the file name: the box refuses it as every box does.
    file->setText(QStringLiteral("ab"));
    file->setFocus();
    typeNul(file);
    EXPECT_EQ(file->text(), QStringLiteral("ab"));
    EXPECT_EQ(messages->texts().mid(1), QStringList(2, kNulRefusedMessage));
}

} // namespace
} // namespace korvana::testing
