// The skin editor driven by keys: each change shows on its sample and is
// stored at once; cancelled dialogs, the actions an element does not have,
// and the reload of the skin when the editor closes.
#include "core/appstate.h"
#include "core/skin.h"
#include "platform/db/dataenvironment.h"
#include "setup/ui/commondialogs.h"
#include "setup/features.h"
#include "setup/ui/frmskin.h"
#include "setup_windows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace korvana::testing {
namespace {

// Drives the skin editor through its own keys and checks each change in two places: the sample
// widget inside the dialog and the rows of GenVar. Each test first installs what it needs (a
// scripted colour or font dialog, or changed rows), then registers a handler with whenModal, and
// only then calls ShowSkinEditor, whose window that handler works and closes. Dumps of GenVar
// taken before and after show that cancelling, looking, or using an action the element lacks
// stores nothing. The rows and the skin as read again are checked once the editor has returned.
class SkinEditorTest : public SetupWindowTest {
protected:
    // Moves the list to `entry` with the arrow keys, as a user does.
    static void choose(frmSkin* d, const char* entry)
    {
        auto* list = child<QListWidget>(d, "lstOption");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        // The count bounds the walk, so an entry that isn't in the list ends in the assertion
        // below instead of an endless loop. That assertion returns from this helper only; the
        // calling test runs on with the wrong element selected.
        for (int i = 0; i < list->count() && list->currentItem()->text() != QLatin1String(entry); ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentItem()->text(), QLatin1String(entry));
    }
    static void closeEditor(frmSkin* d)
    {
        d->close();
        // Lets events queued by the close run before the handler goes on.
        QApplication::processEvents();
    }
};

TEST_F(SkinEditorTest, ColoursStartOnTheSampleAndCancellingStoresNothing)
{
    QList<QColor> offered;
    // Captured by reference, so the test changes the reply between key presses. While it is empty
    // the dialog counts as cancelled.
    std::optional<QColor> answer;
    SetColourDialogResponder([&](const QColor& c) {
        offered << c;
        return answer;
    });
    const QStringList before = genVarDump();
    whenModal<frmSkin>([&](frmSkin* d) {
        EXPECT_EQ(child<QListWidget>(d, "lstOption")->currentRow(), 0); // "Form"
        EXPECT_FALSE(child<QRadioButton>(d, "Opn3D")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "OpnFlat")->isChecked());
        screenshot(d, QStringLiteral("skineditor"));
        choose(d, "TextBox");
        auto* sample = child<QLineEdit>(d, "stText");
        const QColor base = sample->palette().color(QPalette::Base);
        press(child<QPushButton>(d, "cmdBackColor")); // cancelled
        EXPECT_EQ(genVarDump(), before);
        EXPECT_EQ(sample->palette().color(QPalette::Base), base);
        answer = QColor(0x10, 0x20, 0x30);
        press(child<QPushButton>(d, "cmdBackColor"));
        EXPECT_EQ(sample->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
        press(child<QPushButton>(d, "cmdBackColor")); // opens on the colour now shown
        ASSERT_EQ(offered.size(), 3);
        // Even with nothing stored yet, the dialog opens on the colour the sample shows.
        EXPECT_EQ(offered[0], base);
        EXPECT_EQ(offered[2], QColor(0x10, 0x20, 0x30));
        // A command button's text colour is not part of the skin.
        choose(d, "CommandButton");
        // A fresh dump is needed because the text box colour has been stored since the first one.
        const QStringList beforeCommand = genVarDump();
        answer = QColor(Qt::red);
        press(child<QPushButton>(d, "cmdForeColor"));
        // The count going from 3 to 4 proves the dialog did open and return red; the unchanged
        // dump then shows the choice was dropped.
        EXPECT_EQ(offered.size(), 4);
        EXPECT_EQ(genVarDump(), beforeCommand);
        // Labels keep a text colour of their own.
        choose(d, "Label1");
        answer = QColor(0, 0, 255);
        press(child<QPushButton>(d, "cmdForeColor"));
        closeEditor(d);
    });
    ShowSkinEditor(nullptr);
    // Colours are stored as decimal text with red in the lowest byte: red 0x10, green 0x20, blue
    // 0x30 become 0x302010, which is 3153936. Pure blue likewise becomes 0xFF0000. The key prefix
    // isn't the list's wording: "TextBox" is stored under "Text".
    EXPECT_EQ(stored(QStringLiteral("Text.BackColor")), QString::number(0x302010));
    EXPECT_EQ(stored(QStringLiteral("Label1.ForeColor")), QString::number(0xFF0000));
    EXPECT_EQ(stored(QStringLiteral("Command.ForeColor")), QStringLiteral("<missing>"));
    // Closing read the skin again, for windows opened from now on.
    EXPECT_EQ(Skin().colour(QStringLiteral("Text.BackColor")), 0x302010);
    EXPECT_EQ(Skin().colour(QStringLiteral("Label1.ForeColor")), 0xFF0000);
}

TEST_F(SkinEditorTest, FontsAndAppearance)
{
    QList<QFont> offered;
    std::optional<QFont> answer;
    SetFontDialogResponder([&](const QFont& f) {
        offered << f;
        return answer;
    });
    const QStringList before = genVarDump();
    whenModal<frmSkin>([&](frmSkin* d) {
        // The window itself has neither font nor appearance.
        press(child<QPushButton>(d, "cmdFont"));
        // Form is still selected here, as the list starts on it. The missing Form.Appearance row
        // at the end confirms that this press left nothing behind.
        press(child<QRadioButton>(d, "OpnFlat"));
        EXPECT_TRUE(offered.isEmpty());
        EXPECT_EQ(genVarDump(), before);

        choose(d, "CheckBox");
        EXPECT_TRUE(child<QRadioButton>(d, "Opn3D")->isChecked()); // shown, not chosen: nothing stored
        EXPECT_EQ(genVarDump(), before);
        auto* sample = child<QCheckBox>(d, "stCheck");
        press(child<QPushButton>(d, "cmdFont")); // cancelled
        ASSERT_EQ(offered.size(), 1);
        EXPECT_EQ(offered[0], sample->font());
        EXPECT_EQ(genVarDump(), before);
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPointSizeF(12);
        f.setBold(true);
        f.setItalic(true);
        f.setStrikeOut(true);
        answer = f;
        // The same button as before, but the responder now returns a font, so this press stores
        // it.
        press(child<QPushButton>(d, "cmdFont"));
        EXPECT_TRUE(sample->font().bold());
        EXPECT_FALSE(sample->font().strikeOut()); // strikeout is not part of the skin

        choose(d, "TextBox");
        press(child<QRadioButton>(d, "OpnFlat"));
        EXPECT_FALSE(child<QLineEdit>(d, "stText")->hasFrame());
        // Going to another element and back shows that the two radio buttons follow the selected
        // element: the check box is still 3D after the text box was made flat.
        choose(d, "CheckBox");
        EXPECT_TRUE(child<QRadioButton>(d, "Opn3D")->isChecked());
        choose(d, "TextBox");
        EXPECT_TRUE(child<QRadioButton>(d, "OpnFlat")->isChecked());
        closeEditor(d);
    });
    ShowSkinEditor(nullptr);
    // Font flags are stored as the words True and False, and underline is written as False
    // although the chosen font never set it. Flat is stored as 0.
    const std::pair<const char*, const char*> expected[] = {
        {"Check.FontBold", "True"}, {"Check.FontUnderline", "False"}, {"Check.FontSize", "12"},
        {"Check.FontItalic", "True"}, {"Check.FontName", "DejaVu Serif"}, {"Text.Appearance", "0"},
        {"Form.Appearance", "<missing>"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(QString::fromLatin1(key)), QLatin1String(value)) << key;
    EXPECT_EQ(Skin().text(QStringLiteral("Check.FontName")), QStringLiteral("DejaVu Serif"));
}

TEST_F(SkinEditorTest, WithTheSkinOnTheSamplesShowTheStoredSkin)
{
    // These rows are written behind the editor's back, and an UPDATE changes only rows that
    // already exist. The value 255 has only the low byte set, so the text box must come up pure
    // red, QColor(255, 0, 0).
    sql(QStringLiteral("UPDATE GenVar SET \"Value\" = '0' WHERE Name = 'Combo.Appearance'"));
    sql(QStringLiteral("UPDATE GenVar SET \"Value\" = '255' WHERE Name = 'Text.BackColor'"));
    sql(QStringLiteral("UPDATE GenVar SET \"Value\" = '1' WHERE Name = 'stUseSkin'"));
    // The company is opened again so that the changed rows are read; the assertion after it stops
    // the test if the skin is not switched on.
    reopenCompany();
    ASSERT_EQ(App().stUseSkin, 1);
    // Taken after the direct updates, so the comparison at the end covers only what the editor
    // does.
    const QStringList before = genVarDump();
    whenModal<frmSkin>([&](frmSkin* d) {
        // It opens in its list of elements.
        EXPECT_EQ(QApplication::focusWidget(), child<QListWidget>(d, "lstOption"));
        EXPECT_EQ(child<QLineEdit>(d, "stText")->palette().color(QPalette::Base), QColor(255, 0, 0));
        choose(d, "ComboBox");
        // Follows from the '0' stored for Combo.Appearance above.
        EXPECT_TRUE(child<QRadioButton>(d, "OpnFlat")->isChecked());
        choose(d, "Label3");
        EXPECT_TRUE(child<QRadioButton>(d, "Opn3D")->isChecked());
        screenshot(d, QStringLiteral("skineditor-skinned"));
        // Escape closes it, as its close box does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    ShowSkinEditor(nullptr);
    EXPECT_EQ(genVarDump(), before); // looking stores nothing
}

TEST_F(SkinEditorTest, AFailingStoreIsShownAndTheSampleKeepsItsLook)
{
    // The trigger makes SQLite abort any update of a row whose name starts with "Option.", leaving
    // the other elements writable. Being temporary, it belongs to the connection and is not saved
    // in the company's file.
    sql(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.GenVar WHEN NEW.Name LIKE 'Option.%' "
                       "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    SetColourDialogResponder([](const QColor&) { return std::optional<QColor>(QColor(Qt::green)); });
    const QStringList before = genVarDump();
    whenModal<frmSkin>([&](frmSkin* d) {
        choose(d, "OptionButton");
        auto* sample = child<QRadioButton>(d, "stOption");
        // Read before the press, because the refused green must not replace it on the sample.
        const QColor was = sample->palette().color(QPalette::Window);
        press(child<QPushButton>(d, "cmdBackColor"));
        // Exactly one message is expected for the one refused store, and it must carry the
        // database's own error text.
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts()[0].contains(QStringLiteral("disk I/O error")));
        EXPECT_EQ(sample->palette().color(QPalette::Window), was);
        closeEditor(d);
    });
    ShowSkinEditor(nullptr);
    // The failed update must leave no trace, neither from the press nor from closing the editor
    // afterwards.
    EXPECT_EQ(genVarDump(), before);
}

} // namespace
} // namespace korvana::testing
