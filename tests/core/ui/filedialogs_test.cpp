// The program's file chooser asks the file gate before it takes a file:
// typed by keys, a name of the books is refused in words before the
// toolkit's question of replacing it, and the chooser stays for another
// name; a file of the user's is taken, its replace question asked as before.
#include "core/companyload.h"
#include "core/ui/filedialogs.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "ui_fixture.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

class FileChooser : public CoreWindowTest {
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        makeCompany(QStringLiteral("Alpha.sdb"), QStringLiteral("Alpha Traders"));
        OpenCompany(QStringLiteral("Alpha.sdb"));
        held = AppFolder::companyPath(QStringLiteral("Alpha.sdb"));
    }

    static FileDialogRequest backupRequest()
    {
        return {QStringLiteral("Backup"), AppFolder::backupDir(), QStringLiteral("*.sdb"), QStringLiteral("sdb"), true};
    }
    static FileDialogRequest restoreRequest()
    {
        return {QStringLiteral("Restore"), AppFolder::backupDir(), QStringLiteral("*.sdb"), QStringLiteral("sdb"), false};
    }

    // Types each of `names` into the chooser's name box with Enter, as a
    // user does, `between` running after each; then Escape. What the
    // chooser gave back.
    // `late`: the chooser is not given the keyboard back after a box over it
    // has closed (a window manager slow to do it), as if typed meanwhile.
    QString typeNames(const FileDialogRequest& r, const QStringList& names, const std::function<void(QFileDialog*)>& between,
                      bool late = false)
    {
        whenModal<QFileDialog>([names, between, late](QFileDialog* d) {
            auto* box = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(box, nullptr);
            for (const QString& name : names) {
                if (!late)
                    activate(d); // as it is again for a user once a box over it has closed
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, name);
                QTest::keyClick(box, Qt::Key_Return);
                between(d);
                if (!d->isVisible())
                    return;
            }
            QTest::keyClick(box, Qt::Key_Escape);
        });
        return ChooseFile(r);
    }

    QString held;
};

} // namespace

TEST_F(FileChooser, ANameOfTheBooksIsRefusedInWordsAndTheChooserStays)
{
    const OtherCopy other(makeCompany(QStringLiteral("Beta.sdb"), QStringLiteral("Beta Traders")));
    const QString beta = AppFolder::companyPath(QStringLiteral("Beta.sdb"));
    struct Case {
        FileDialogRequest request;
        QString typed;
        QString told;
    };
    const QString backup = AppFolder::backupDir();
    const std::vector<Case> cases = {
        {backupRequest(), held, QStringLiteral("\"Alpha.sdb\" is the company file open in this Korvana window")},
        {backupRequest(), held + QStringLiteral("-wal"), QStringLiteral("\"Alpha.sdb-wal\" is the log of saves of the company file \"Alpha.sdb\"")},
        {backupRequest(), held + QStringLiteral("-shm"), QStringLiteral("\"Alpha.sdb-shm\" is the index of the log of saves")},
        {backupRequest(), beta, QStringLiteral("\"Beta.sdb\" is the company file open in another Korvana window")},
        {backupRequest(), AppFolder::dataDir() + QStringLiteral("/Alpha copy"),
         QStringLiteral("\"Alpha copy.sdb\" would be written into the Data folder")},
        // A pattern typed meant to list files; taken as a name, it would be a file "*.sdb".
        {backupRequest(), backup + QStringLiteral("/*"), QStringLiteral("\"*.sdb\" is a pattern of names")},
        {restoreRequest(), held, QStringLiteral("\"Alpha.sdb\" is the company file open in this Korvana window")},
        {restoreRequest(), AppFolder::masterPath(), QStringLiteral("\"comp.akr\" is the company register")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const qsizetype before = messages->texts().size();
        bool stayed = false, noQuestionOfItsOwn = false;
        const QString chosen = typeNames(c.request, {c.typed}, [&](QFileDialog* d) {
            stayed = d->isVisible();
            noQuestionOfItsOwn = QApplication::activeModalWidget() == d;
        });
        EXPECT_EQ(chosen, QString());
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(noQuestionOfItsOwn);
        ASSERT_EQ(messages->texts().size(), before + 1);
        EXPECT_TRUE(messages->texts().constLast().startsWith(c.told)) << messages->texts().constLast().toStdString();
    }
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral("/*.sdb")));

    // A refusal, then a name of the user's: taken, with the default suffix.
    const QString chosen = typeNames(backupRequest(), {held, backup + QStringLiteral("/Alpha 2026")}, [](QFileDialog*) {});
    EXPECT_EQ(chosen, backup + QStringLiteral("/Alpha 2026.sdb"));

}

// The main path with the program's real boxes, answered by keys: the
// refusal first, then the toolkit's own question of replacing a file of the
// user's, which the gate lets through, answered No, then Yes.
TEST_F(FileChooser, WithTheRealBoxes)
{
    messages.reset(); // the program's real boxes
    const QString existing = AppFolder::backupDir() + QStringLiteral("/Alpha 2025.sdb");
    QFile(existing).open(QIODevice::WriteOnly);
    RealMessageBoxes boxes;
    const QString refusal = QStringLiteral("\"Alpha.sdb\" is the company file open in this Korvana window");

    // The next name typed before the chooser has the keyboard back from the
    // box (a window manager slow to give it): the list keeps what the name
    // box completed meanwhile, the refused file among them, and a dialog
    // taking the first of them would ask to replace the company's own file.
    boxes.answer(Qt::Key_Return); // the refusal
    EXPECT_NE(typeNames(backupRequest(), {held, existing}, [](QFileDialog*) {}, true), held);
    ASSERT_TRUE(boxes.allAnswered());
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
    EXPECT_TRUE(boxes.texts[0].startsWith(refusal)) << boxes.texts[0].toStdString();

    boxes.answer(Qt::Key_Return); // the refusal
    boxes.answer(Qt::Key_N);      // replace it? No
    const auto stays = [](QFileDialog* d) { EXPECT_TRUE(d->isVisible()); };
    EXPECT_EQ(typeNames(backupRequest(), {held, existing}, stays), QString());
    ASSERT_TRUE(boxes.allAnswered());
    boxes.answer(Qt::Key_Y);
    EXPECT_EQ(typeNames(backupRequest(), {existing}, [](QFileDialog*) {}), existing);
    ASSERT_TRUE(boxes.allAnswered());
    ASSERT_EQ(boxes.texts.size(), 4);
    EXPECT_TRUE(boxes.texts[1].startsWith(refusal)) << boxes.texts[1].toStdString();
    for (int i : {2, 3})
        EXPECT_TRUE(boxes.texts[i].startsWith(QStringLiteral("Alpha 2025.sdb already exists."))) << boxes.texts[i].toStdString();
}
