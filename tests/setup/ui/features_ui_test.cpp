// The features dialog driven by keys, offscreen: pages, loading, the colour
// and picture dialogs, refused and failed saves, and what a save changes in
// the table, the program-wide copies and the main window.
#include "core/ui/textlimit.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "core/ui/filedialogs.h"
#include "core/ui/pictures.h"
#include "core/ui/skinui.h"
#include "platform/db/dataenvironment.h"
#include "setup/ui/commondialogs.h"
#include "setup/features.h"
#include "setup/ui/frmsetup.h"
#include "setup_windows.h"

#include <QButtonGroup>
#include <QValidator>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <unistd.h>

namespace korvana::testing {
namespace {

// Drives the features dialog through its own buttons and keys. A test hands its steps to
// whenModal, calls ShowFeaturesDialog, and then compares the GenVar rows, App() and what the fake
// main window recorded. The helpers take the dialog as an argument and keep no state between
// steps.
class FeaturesDialogTest : public SetupWindowTest {
protected:
    // Brings a page to the front the way a user does: its tab, then Space.
    static void openPage(frmSetup* d, const char* tabName)
    {
        press(child<QToolButton>(d, tabName));
        QApplication::processEvents();
    }
    // Alt+S: a button's access key clicks it a moment later, so this waits
    // until the dialog closed or said why not.
    static void save(frmSetup* d) { pressAccessKey(d, Qt::Key_S); }
    static void leave(frmSetup* d) { pressAccessKey(d, Qt::Key_X); }
    static QColor buttonColour(frmSetup* d, const char* name)
    {
        // The button carries its colour as a packed number in a property; converting it lets the
        // tests compare plain QColor values.
        return SkinColour(child<QPushButton>(d, name)->property("colourValue").toInt());
    }
};

TEST_F(FeaturesDialogTest, TheFirstKeyLandsInTheFirstSettingAndEscapeLeaves)
{
    const QString before = stored(QStringLiteral("PrintAfterVoucherEntry"));
    bool ran = false;
    whenModal<frmSetup>([&](frmSetup* d) {
        ran = true;
        auto* first = child<QCheckBox>(d, "chkPrintAfterVoucherEntry");
        // The focus is checked before a key is sent, because the keys below go to whatever widget
        // has it.
        ASSERT_EQ(QApplication::focusWidget(), first);
        const bool was = first->isChecked();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_NE(first->isChecked(), was);
        // Enter moves on to the next setting, as Tab does; it closes nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), child<QCheckBox>(d, "chkShowFormType"));
        EXPECT_TRUE(d->isVisible());
        // Escape leaves as E&XIT does: nothing is stored.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    ShowFeaturesDialog(nullptr);
    EXPECT_TRUE(ran);
    // Space did change the box, so an equal row shows that Escape dropped a real change.
    EXPECT_EQ(stored(QStringLiteral("PrintAfterVoucherEntry")), before);
}

TEST_F(FeaturesDialogTest, EveryPageLooksRight)
{
    addLedger(5, QStringLiteral("Round Off"), QStringLiteral("Round Off A/c"));
    bool ran = false;
    whenModal<frmSetup>([&](frmSetup* d) {
        auto* tabs = child<QTabWidget>(d, "SSTab1");
        // The count must hold before the loop, which uses the same index for the tabs and for
        // pageCaptions().
        ASSERT_EQ(tabs->count(), 12);
        EXPECT_EQ(tabs->currentIndex(), 0);
        for (int i = 0; i < tabs->count(); ++i) {
            const QString caption = frmSetup::pageCaptions()[i];
            // A tab button's object name is "tab" plus the caption without its spaces: "Day Book"
            // gives "tabDayBook". A renamed caption therefore needs a renamed button.
            press(child<QToolButton>(d, ("tab" + QString(caption).remove(u' ')).toLatin1().constData()));
            QApplication::processEvents();
            EXPECT_EQ(tabs->currentIndex(), i);
            EXPECT_EQ(tabs->tabText(i), caption);
            const QImage shot = d->grab().toImage();
            EXPECT_FALSE(shot.isNull());
            // The page number is padded to two digits, so i = 0 gives "features-01-" and the
            // pictures sort in page order.
            screenshot(d, QStringLiteral("features-%1-%2").arg(i + 1, 2, 10, QChar(u'0')).arg(QString(caption).remove(u' ')));
        }
        ran = true;
        leave(d);
    });
    ShowFeaturesDialog(nullptr);
    EXPECT_TRUE(ran);
}

TEST_F(FeaturesDialogTest, SettingsChangedOnSeveralPagesAreSavedAndHoldAfterReopening)
{
    // The account lists show the second name, so typing "Round" finds "Round Off A/c" and "Surch"
    // finds "Surcharge Collected". The ids 5 and 6 are what the save must store.
    addLedger(5, QStringLiteral("Round Off"), QStringLiteral("Round Off A/c"));
    addLedger(6, QStringLiteral("Surcharge"), QStringLiteral("Surcharge Collected"));
    // Three different bytes reveal the packing order: red is the low byte and blue the high one,
    // so 0x12, 0x34, 0x56 becomes 0x563412, which is 5649426 in the table.
    SetColourDialogResponder([](const QColor&) { return std::optional<QColor>(QColor(0x12, 0x34, 0x56)); });
    bool ran = false;
    whenModal<frmSetup>([&](frmSetup* d) {
        // Voucher
        press(child<QCheckBox>(d, "chkShowFormType"));
        press(child<QCheckBox>(d, "chkUseRoundOff"));
        auto* roundOff = child<QComboBox>(d, "cmbRoundOff");
        roundOff->setFocus();
        QTest::keyClicks(roundOff, QStringLiteral("Round"));
        press(child<QPushButton>(d, "shpSale"));
        typeInto(child<QLineEdit>(d, "txtMarquee"), QStringLiteral("Welcome to Sharma Traders"));
        // Inventory
        openPage(d, "tabInventory");
        press(child<QCheckBox>(d, "chkUseBatchNumber"));
        press(child<QRadioButton>(d, "opto7"));
        // Misc
        openPage(d, "tabMisc");
        typeInto(child<QLineEdit>(d, "txtBackUpPrefix"), QStringLiteral("SHR"));
        typeInto(child<QLineEdit>(d, "txtScreenUnlockPassword"), QStringLiteral("Lock-9"));
        // Both boxes need the same text, letter case included, or the save is refused.
        typeInto(child<QLineEdit>(d, "txtScreenUnlockPasswordRetype"), QStringLiteral("Lock-9"));
        // Report Setting
        openPage(d, "tabReportSetting");
        typeInto(child<QLineEdit>(d, "txtTopM"), QStringLiteral("1000"));
        press(child<QRadioButton>(d, "OpnSingleCopy"));
        openPage(d, "tabBalanceSheet");
        typeInto(child<QLineEdit>(d, "txtNo"), QStringLiteral("25"));
        // Day Book
        openPage(d, "tabDayBook");
        press(child<QCheckBox>(d, "chkShowDayBookSecurity"));
        // This box starts ticked, so pressing it clears it and "0" is expected below, unlike the
        // other check boxes pressed here.
        press(child<QCheckBox>(d, "chkShowCashInHandInDayBook"));
        // Tax
        openPage(d, "tabTax");
        press(child<QCheckBox>(d, "chkUseSurcharge"));
        typeInto(child<QLineEdit>(d, "txtSurcharge"), QStringLiteral("12.5"));
        auto* surcharge = child<QComboBox>(d, "cmbSurchargeAccount");
        surcharge->setFocus();
        QTest::keyClicks(surcharge, QStringLiteral("Surch"));
        // Release Memo
        openPage(d, "tabReleaseMemo");
        typeInto(child<QLineEdit>(d, "txtReleaseMemoTitle"), QStringLiteral("Delivery Memo"));
        ran = true;
        save(d);
    });
    ShowFeaturesDialog(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();

    // The list also holds keys whose boxes were left alone, such as ClosingStockEvaluation and the
    // left and right margins: the save must give them their present values and not blanks.
    const std::pair<const char*, const char*> expected[] = {
        {"ShowFormType", "1"},         {"UseRoundOff", "1"},          {"RoundOffAccount", "5"},
        {"VchSaleWIColor", "5649426"}, {"MarqueeText", "Welcome to Sharma Traders"},
        {"UseBatchNumber", "1"},       {"OpeningStockEvaluation", "7"}, {"ClosingStockEvaluation", "1"},
        {"BackUpPrefix", "SHR"},       {"ScreenUnlockPassword", "Lock-9"}, {"vexTopMargin", "1000"},
        {"vexLeftMargin", "360"},        {"vexRightMargin", "360"},     {"BillPrintType", "0"},
        {"MaxNoInBalanceSheet", "25"}, {"ShowDayBookSecurity", "1"},  {"ShowCashInHandInDayBook", "0"},
        {"UseSurcharge", "1"},         {"SurchargeValue", "12.5"},    {"SurchargeAccount", "6"},
        {"stReleaseMemoTitle", "Delivery Memo"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(QString::fromLatin1(key)), QLatin1String(value)) << key;
    // The copies changed at once, and so did the main window's menus.
    EXPECT_EQ(App().MarqueeText, QStringLiteral("Welcome to Sharma Traders"));
    EXPECT_EQ(App().VchSaleWIColor, 0x563412);
    EXPECT_EQ(App().SurchargeValue, 12.5);
    // The default is false, so a menu the window was never told about fails here.
    EXPECT_TRUE(window->menus.value(QStringLiteral("mnuDayBookKeyList"), false));
    EXPECT_TRUE(window->menus.value(QStringLiteral("mnuBatch"), false));
    EXPECT_TRUE(window->menus.value(QStringLiteral("mnuSaleType"), false));

    // Reopening resets App() and loads it from the file, so the loop below tests the stored values
    // and not the copies the save has just set.
    reopenCompany();
    for (const auto& [key, value] : expected) {
        // The entry turns the loaded field back into text, which lets one table of expected
        // strings serve both the rows and the typed fields.
        const SettingEntry* e = FindSettingEntry(QString::fromLatin1(key));
        ASSERT_NE(e, nullptr) << key;
        EXPECT_EQ(e->current(App()), QLatin1String(value)) << key << " after reopening";
    }

    // The next opening shows what was saved.
    whenModal<frmSetup>([&](frmSetup* d) {
        EXPECT_EQ(child<QTabWidget>(d, "SSTab1")->currentIndex(), 0);
        EXPECT_TRUE(child<QCheckBox>(d, "chkShowFormType")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "cmbRoundOff")->currentText(), QStringLiteral("Round Off A/c"));
        // The list's data is the ledger id, the number stored in SurchargeAccount; the text is
        // only what the user sees.
        EXPECT_EQ(child<QComboBox>(d, "cmbSurchargeAccount")->currentData().toInt(), 6);
        EXPECT_EQ(buttonColour(d, "shpSale"), QColor(0x12, 0x34, 0x56));
        EXPECT_EQ(child<QLineEdit>(d, "txtTopM")->text(), QStringLiteral("1000"));
        EXPECT_EQ(child<QLineEdit>(d, "txtNo")->text(), QStringLiteral("25"));
        EXPECT_EQ(child<QLineEdit>(d, "txtSurcharge")->text(), QStringLiteral("12.5"));
        EXPECT_TRUE(child<QRadioButton>(d, "opto7")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "OpnSingleCopy")->isChecked());
        // The retype box is filled as well, so the two boxes agree before anything is typed.
        EXPECT_EQ(child<QLineEdit>(d, "txtScreenUnlockPasswordRetype")->text(), QStringLiteral("Lock-9"));
        leave(d);
    });
    ShowFeaturesDialog(nullptr);
}

TEST_F(FeaturesDialogTest, ARefusedSaveWritesNothingAndKeepsTheDialogOpen)
{
    addLedger(5, QStringLiteral("Round Off"), QStringLiteral("Round Off A/c"));
    SetColourDialogResponder([](const QColor&) { return std::optional<QColor>(QColor(Qt::red)); });
    // Each case makes only the entries that lead to its own refusal. The loop adds the same valid
    // changes to all of them, to show that these are not stored either.
    struct Case {
        const char* what;
        std::function<void(frmSetup*)> enter;
        QString message;
    } cases[] = {
        {"retype differs in case",
         [](frmSetup* d) {
             openPage(d, "tabMisc");
             typeInto(child<QLineEdit>(d, "txtScreenUnlockPassword"), QStringLiteral("Secret"));
             typeInto(child<QLineEdit>(d, "txtScreenUnlockPasswordRetype"), QStringLiteral("secret"));
         },
         kPasswordMismatchMessage},
        {"surcharge without account",
         [](frmSetup* d) {
             openPage(d, "tabTax");
             press(child<QCheckBox>(d, "chkUseSurcharge"));
         },
         kSelectSurchargeAccountMessage},
        {"surcharge value not a number, in the window's own words",
         [](frmSetup* d) {
             openPage(d, "tabTax");
             press(child<QCheckBox>(d, "chkUseSurcharge"));
             auto* list = child<QComboBox>(d, "cmbSurchargeAccount");
             list->setFocus();
             // An account has to be chosen first, otherwise the missing account would be refused
             // and the value never reached.
             QTest::keyClicks(list, QStringLiteral("Cash"));
             // A lone point may stand in the box, since it can begin a number, but it is no number
             // at the save.
             typeInto(child<QLineEdit>(d, "txtSurcharge"), QStringLiteral("."));
         },
         kSurchargeValueMessage},
        {"round off without account",
         [](frmSetup* d) { press(child<QCheckBox>(d, "chkUseRoundOff")); },
         kSelectRoundOffAccountMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The message list is compared as a whole below, so texts from the case before must be
        // gone.
        Messages::clearLog();
        const QStringList before = genVarDump();
        bool ran = false;
        whenModal<frmSetup>([&](frmSetup* d) {
            // Changes on other pages that a partial save would have written.
            press(child<QCheckBox>(d, "chkShowFormType"));
            // The responder answers red. The journal colour must still read 65535, that is
            // 0x00FFFF or yellow, after the refusal.
            press(child<QPushButton>(d, "shpJournal"));
            typeInto(child<QLineEdit>(d, "txtMarquee"), QStringLiteral("Half written"));
            c.enter(d);
            save(d);
            // Comparing the whole list also proves that the refusal was said once, with no second
            // message.
            EXPECT_EQ(messages->texts(), QStringList{c.message});
            EXPECT_TRUE(d->isVisible());
            // Checked while the dialog is still open, so the result belongs to the refused save
            // and not to leaving; the dump is compared again after that.
            EXPECT_EQ(genVarDump(), before);
            EXPECT_EQ(App().ShowFormType, 0);
            EXPECT_EQ(App().VchJournalColor, 65535);
            EXPECT_NE(App().MarqueeText, QStringLiteral("Half written"));
            // SetUp emptied this record, so any entry would mean that the refused save had reached
            // the main window.
            EXPECT_TRUE(window->menus.isEmpty());
            // The entries stay as the user left them.
            EXPECT_TRUE(child<QCheckBox>(d, "chkShowFormType")->isChecked());
            EXPECT_EQ(child<QLineEdit>(d, "txtMarquee")->text(), QStringLiteral("Half written"));
            ran = true;
            leave(d);
        });
        ShowFeaturesDialog(nullptr);
        EXPECT_TRUE(ran);
        EXPECT_EQ(genVarDump(), before);
    }
}

// The surcharge's value, with the real message boxes answered by keys: a
// minus and a comma are refused as they are typed, saying why on the message
// line, and the save asks about them before anything is stored (Return goes
// back to the box); answered Yes, a value that is no number is refused by
// the save in the window's own words, and asked about at the next save,
// which stores 12.5 typed anew.
TEST_F(FeaturesDialogTest, TheSurchargeValueTakesAPercentAndSaysWhyInItsOwnWords)
{
    addLedger(6, QStringLiteral("Surcharge"), QStringLiteral("Surcharge Collected"));
    // The scripted messages must go first, so that real boxes open and can be answered by keys.
    // TearDown's own reset then finds an empty pointer and does nothing.
    messages.reset(); // the real boxes
    RealMessageBoxes boxes;
    bool ran = false;
    whenModal<frmSetup>([&](frmSetup* d) {
        openPage(d, "tabTax");
        press(child<QCheckBox>(d, "chkUseSurcharge"));
        auto* list = child<QComboBox>(d, "cmbSurchargeAccount");
        list->setFocus();
        QTest::keyClicks(list, QStringLiteral("Surcharge"));
        auto* value = child<QLineEdit>(d, "txtSurcharge");
        // Each row holds the text typed, the reason shown and what stays in the box. Only the
        // refused sign is dropped: "-2" leaves "2", and "1,5" leaves "15", not 1.5.
        for (const auto& [typed, why, held] :
             {std::tuple{"-2", "Surcharge Value takes no negative figure: a minus means nothing here.", "2"},
              std::tuple{"1,5", "Surcharge Value takes no comma: write it with one decimal point and no commas, as 1.5.",
                         "15"}}) {
            SCOPED_TRACE(typed);
            typeInto(value, QString::fromLatin1(typed));
            settle();
            // Panel 1 of the fake window is the message line where the reason appears.
            EXPECT_EQ(window->panels.value(1), QLatin1String(why));
            EXPECT_EQ(value->text(), QLatin1String(held));
            // The answer is lined up before the key that brings up the box; allAnswered then shows
            // that the box really came.
            boxes.answer(Qt::Key_Return);
            QTest::keyClick(value, Qt::Key_S, Qt::AltModifier); // SAVE, typed where the focus is
            EXPECT_TRUE(boxes.allAnswered());
            settle();
            // The question names the minus in both rounds. Return only goes back to the box, so
            // the first refusal is still waiting when "1,5" is typed, and the second text reads
            // that "-" was refused and the box now holds 15.
            EXPECT_TRUE(boxes.texts.constLast().contains(QStringLiteral("Surcharge Value: \"-\" was refused; it now holds %1").arg(QLatin1String(held))))
                << boxes.texts.constLast().toStdString();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), value);
            // Going back selects the whole value, so the next typing replaces it.
            EXPECT_EQ(value->selectedText(), value->text());
        }
        typeInto(value, QStringLiteral("."));
        // This save brings two boxes in a row, so both answers are lined up in the order the boxes
        // appear.
        boxes.answer(Qt::Key_Y);      // the question: go on
        boxes.answer(Qt::Key_Return); // the save's own refusal
        save(d);
        EXPECT_TRUE(boxes.allAnswered());
        settle();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), value);
        typeInto(value, QStringLiteral("12.5"));
        ran = true;
        // The point refused by the last save is still to be confirmed, although 12.5 is a good
        // value, so this save needs a Yes of its own.
        boxes.answer(Qt::Key_Y); // the save's refusal is asked about too
        save(d);
    });
    ShowFeaturesDialog(nullptr);
    ASSERT_TRUE(ran);
    // Two questions from the loop, then the question and the refusal for ".", then the last
    // question make five. Counted from 0, the refusal is text 3 and the last question text 4.
    ASSERT_EQ(boxes.texts.size(), 5);
    EXPECT_EQ(boxes.texts.value(3), kSurchargeValueMessage);
    EXPECT_TRUE(boxes.texts.value(4).contains(QStringLiteral("Surcharge Value: \".\" was refused; it now holds 12.5")))
        << boxes.texts.value(4).toStdString();
    EXPECT_EQ(stored(QStringLiteral("UseSurcharge")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("SurchargeValue")), QStringLiteral("12.5"));
}

TEST_F(FeaturesDialogTest, RoundOffRefusedThenCorrectedSavesEverything)
{
    addLedger(5, QStringLiteral("Round Off"), QStringLiteral("Round Off A/c"));
    bool ran = false;
    whenModal<frmSetup>([&](frmSetup* d) {
        press(child<QCheckBox>(d, "chkUseRoundOff"));
        openPage(d, "tabReportSetting");
        // Chosen before the refusal and on another page. BillPrintType "1" at the end shows that
        // entries outlive a refused save.
        press(child<QRadioButton>(d, "OpnDoubleCopy"));
        save(d);
        EXPECT_EQ(messages->texts(), QStringList{kSelectRoundOffAccountMessage});
        // The box is ticked but the row still says 0, so the accounts are checked before anything
        // is written.
        EXPECT_EQ(stored(QStringLiteral("UseRoundOff")), QStringLiteral("0"));
        // The refused save was made from another page, so the test goes back to the page with the
        // list before typing into it.
        openPage(d, "tabVoucher");
        auto* list = child<QComboBox>(d, "cmbRoundOff");
        list->setFocus();
        QTest::keyClicks(list, QStringLiteral("Round"));
        ran = true;
        save(d);
    });
    ShowFeaturesDialog(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(stored(QStringLiteral("UseRoundOff")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("RoundOffAccount")), QStringLiteral("5"));
    EXPECT_EQ(stored(QStringLiteral("BillPrintType")), QStringLiteral("1"));
    EXPECT_EQ(App().RoundOffAccount, 5);
}

TEST_F(FeaturesDialogTest, AFailedSaveRollsBackShowsWhyAndKeepsTheDialogOpen)
{
    // The test never touches BillPrintType, so the save must write that row even when it is
    // unchanged for the error to come. ABORT undoes only the failing statement; rows written
    // before it need the rollback of the whole save.
    sql(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.GenVar WHEN NEW.Name = 'BillPrintType' "
                       "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    const QStringList before = genVarDump();
    bool ran = false;
    whenModal<frmSetup>([&](frmSetup* d) {
        openPage(d, "tabInventory");
        press(child<QCheckBox>(d, "chkUseInventory"));
        typeInto(child<QLineEdit>(d, "txtMarquee"), QStringLiteral("Never shown"));
        save(d);
        // A failed ASSERT returns from the lambda before ran is set, and the ASSERT on ran after
        // the dialog then stops the test.
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts()[0].contains(QStringLiteral("disk I/O error"))) << messages->texts()[0].toStdString();
        EXPECT_TRUE(d->isVisible());
        ran = true;
        leave(d);
    });
    ShowFeaturesDialog(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(genVarDump(), before);
    // The box started ticked and was cleared in the dialog. A held 1 shows that the copies change
    // only after the store has succeeded.
    EXPECT_EQ(App().UseInventory, 1);
    EXPECT_NE(App().MarqueeText, QStringLiteral("Never shown"));
    EXPECT_TRUE(window->menus.isEmpty());
}

TEST_F(FeaturesDialogTest, MenusFollowTheSavedSettingsAtOnce)
{
    // An unrecorded menu counts as shown here, so a false result proves that the window was told
    // to hide it.
    auto shown = [this](const char* m) { return window->menus.value(QString::fromLatin1(m), true); };
    whenModal<frmSetup>([&](frmSetup* d) {
        openPage(d, "tabInventory");
        press(child<QCheckBox>(d, "chkUseInventory")); // cleared
        save(d);
    });
    ShowFeaturesDialog(nullptr);
    for (const char* m : {"mnuItem", "mnuItemGroup", "mnuBatch", "mnuTax", "mnuSaleType", "mnuPurchaseType", "mnuForm",
                          "mnuVehicle", "mnuStockReports"})
        EXPECT_FALSE(shown(m)) << m;

    // Ticked again, with form types and batches off.
    ASSERT_EQ(App().ShowFormType, 0);
    // Both settings must be off, since the last loop expects their menus to stay hidden for that
    // reason.
    ASSERT_EQ(App().UseBatchNumber, 0);
    whenModal<frmSetup>([&](frmSetup* d) {
        openPage(d, "tabInventory");
        press(child<QCheckBox>(d, "chkUseInventory"));
        openPage(d, "tabDayBook");
        press(child<QCheckBox>(d, "chkShowDayBookSecurity"));
        save(d);
    });
    ShowFeaturesDialog(nullptr);
    // The first save left the inventory menus recorded as hidden, so the second one has to switch
    // them back on.
    for (const char* m : {"mnuItem", "mnuItemGroup", "mnuTax", "mnuVehicle", "mnuStockReports", "mnuDayBookKeyList"})
        EXPECT_TRUE(shown(m)) << m;
    // Inventory alone does not bring these back: the sale type, purchase type and form menus also
    // need ShowFormType, and the batch menu needs UseBatchNumber.
    for (const char* m : {"mnuSaleType", "mnuPurchaseType", "mnuForm", "mnuBatch"})
        EXPECT_FALSE(shown(m)) << m;
}

TEST_F(FeaturesDialogTest, MarqueeAndBackgroundPictureFollowTheSave)
{
    // As the program keeps company files: the engine's lock on the file
    // stays only while nothing of this process closes a handle on it.
    DataEnv().companyFile().keepWriteAheadLog();
    // The lock must be held at the start, or finding it held at the end would prove nothing.
    ASSERT_TRUE(holdsPosixLock(::getpid(), companyPath));
    const QString picture = folder->path() + QStringLiteral("/Back Ground.png");
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    QList<FileDialogRequest> asked;
    SetFileDialogResponder([&](const FileDialogRequest& r) {
        asked << r;
        // The request is added before the size is read, so the first call sees 1 and cancels, and
        // later calls return the picture.
        return asked.size() == 1 ? QString() : picture; // cancelled first, then a pick
    });
    QList<QColor> offered;
    SetColourDialogResponder([&](const QColor& initial) {
        offered << initial;
        // Counted in the same way: the first dialog gives blue for the message, the second yellow
        // for its background.
        return std::optional<QColor>(offered.size() == 1 ? QColor(0, 0, 255) : QColor(255, 255, 0));
    });
    whenModal<frmSetup>([&](frmSetup* d) {
        typeInto(child<QLineEdit>(d, "txtMarquee"), QStringLiteral("Season sale"));
        press(child<QPushButton>(d, "shpMsgColor"));
        press(child<QPushButton>(d, "shpMsgBGColor"));
        openPage(d, "tabMisc");
        auto* path = child<QLineEdit>(d, "BGPath");
        press(child<QPushButton>(d, "cmdGetPicture"));
        EXPECT_EQ(path->text(), QString()); // a cancelled dialog changes nothing
        press(child<QPushButton>(d, "cmdGetPicture"));
        EXPECT_EQ(path->text(), picture);
        save(d);
    });
    ShowFeaturesDialog(nullptr);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].filter.contains(QStringLiteral("*.png")));
    EXPECT_TRUE(asked[0].filter.contains(QStringLiteral("*.jpg")));
    EXPECT_FALSE(asked[0].filter.contains(QStringLiteral("*.sdb")));
    // The request must ask for a file to open, not for a name to save under.
    EXPECT_FALSE(asked[0].save);
    // Each colour dialog opened on the button's own colour.
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0], QColor(0, 0, 0));
    EXPECT_EQ(offered[1], QColor(255, 255, 255));
    EXPECT_EQ(App().MarqueeText, QStringLiteral("Season sale"));
    // Red is the low byte, so blue (0, 0, 255) is 0xFF0000 and yellow (255, 255, 0) is 0x00FFFF.
    EXPECT_EQ(App().MessageColor, 0xFF0000);
    EXPECT_EQ(App().MessageBGColor, 0x00FFFF);
    EXPECT_EQ(window->picture, picture);

    // A path to a missing file is stored as typed; the window keeps its picture.
    window->picture = QStringLiteral("unchanged");
    whenModal<frmSetup>([&](frmSetup* d) {
        openPage(d, "tabMisc");
        typeInto(child<QLineEdit>(d, "BGPath"), QStringLiteral("/no/such/picture.jpg"));
        save(d);
    });
    ShowFeaturesDialog(nullptr);
    EXPECT_EQ(stored(QStringLiteral("BGPicture")), QStringLiteral("/no/such/picture.jpg"));
    EXPECT_EQ(window->picture, QStringLiteral("unchanged"));

    // The company's own file typed as the picture, or a name of the user's
    // that reaches it or its log index (a hard link, a link): refused in the
    // gate's words at the save, nothing stored; never read as a picture (the
    // engine's locks on the file and its index stand).
    const QString index = companyPath + QStringLiteral("-shm");
    const QString hard = folder->path() + QStringLiteral("/index.png"), soft = folder->path() + QStringLiteral("/company.png");
    // A hard link is the same file under another name, so comparing paths cannot reveal it. POSIX
    // locks belong to the file, and closing any handle on it, through either name, drops the locks
    // this process holds.
    ASSERT_EQ(::link(QFile::encodeName(index).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QFile::link(companyPath, soft));
    // Each name is paired with the beginning of its refusal; the text after that is not compared.
    const std::pair<QString, QString> books[] = {
        {companyPath, QStringLiteral("Background Picture: \"Sharma.sdb\" is the company file open in this Korvana window")},
        {hard, QStringLiteral("Background Picture: \"index.png\" is the index of the log of saves of the company file \"Sharma.sdb\"")},
        {soft, QStringLiteral("Background Picture: \"company.png\" (a link to ")},
    };
    for (const auto& [name, told] : books) {
        SCOPED_TRACE(name.toStdString());
        whenModal<frmSetup>([&](frmSetup* d) {
            openPage(d, "tabMisc");
            typeInto(child<QLineEdit>(d, "BGPath"), name);
            save(d);
            EXPECT_TRUE(d->isVisible());
            // The refusal leaves the dialog open, so the steps must close it or ShowFeaturesDialog
            // would not return.
            leave(d);
        });
        ShowFeaturesDialog(nullptr);
        // The log is not cleared between rounds, so only the newest message belongs to this name.
        EXPECT_TRUE(messages->texts().constLast().startsWith(told)) << messages->texts().constLast().toStdString();
        EXPECT_EQ(stored(QStringLiteral("BGPicture")), QStringLiteral("/no/such/picture.jpg"));
        EXPECT_EQ(window->picture, QStringLiteral("unchanged"));
        // The picture reader is also called directly, without the dialog's check before it, and
        // must give an empty picture. The two lock checks come after it on purpose: they show that
        // the attempt closed no handle on the file or its index.
        EXPECT_TRUE(Pictures::fromFile(name).isNull());
        EXPECT_TRUE(holdsPosixLock(::getpid(), companyPath));
        EXPECT_TRUE(holdsPosixLock(::getpid(), index));
    }
    // An ordinary picture still loads, so the empty results above come from the names and not from
    // a reader that always fails.
    EXPECT_FALSE(Pictures::fromFile(picture).isNull());
}

TEST_F(FeaturesDialogTest, CancelledColourAndExitChangeNothing)
{
    // The responder reads this variable by reference. Empty means cancelled; the steps set it to
    // magenta between the two presses.
    std::optional<QColor> answer;
    SetColourDialogResponder([&](const QColor&) { return answer; });
    const QStringList before = genVarDump();
    whenModal<frmSetup>([&](frmSetup* d) {
        press(child<QPushButton>(d, "shpPayment")); // cancelled
        EXPECT_EQ(buttonColour(d, "shpPayment"), QColor(0, 255, 0));
        answer = QColor(Qt::magenta);
        press(child<QPushButton>(d, "shpPayment"));
        // The button changes at once while App() keeps the old colour, so leaving the dialog has a
        // real change to drop.
        EXPECT_EQ(buttonColour(d, "shpPayment"), QColor(Qt::magenta));
        openPage(d, "tabTax");
        leave(d);
    });
    ShowFeaturesDialog(nullptr);
    EXPECT_EQ(genVarDump(), before);
    // 65280 is 0x00FF00, the same green the button showed at first.
    EXPECT_EQ(App().VchPaymentColor, 65280);
    // The next opening shows the old colour, on the first page.
    whenModal<frmSetup>([&](frmSetup* d) {
        EXPECT_EQ(buttonColour(d, "shpPayment"), QColor(0, 255, 0));
        EXPECT_EQ(child<QTabWidget>(d, "SSTab1")->currentIndex(), 0);
        leave(d);
    });
    ShowFeaturesDialog(nullptr);
}

TEST_F(FeaturesDialogTest, LoadingUnusualStoredValues)
{
    // Ledger 5 carries the name that ledger 6 uses as its look-up name.
    addLedger(5, QStringLiteral("Freight"), QStringLiteral("Freight Outward"));
    addLedger(6, QStringLiteral("Freight Outward"), QStringLiteral("Freight"));
    // With no row, the box must load as empty text, and the save must create the row: stored gives
    // "" at the end and not "<missing>".
    sql(QStringLiteral("DELETE FROM GenVar WHERE Name = 'ScreenUnlockPassword'"));
    // These values go straight into App(), which the dialog loads from, so the table need not hold
    // them first.
    App().OpeningStockEvaluation = 10;
    App().RoundOffAccount = 5;
    App().ShowOtherTax = 2;
    whenModal<frmSetup>([&](frmSetup* d) {
        // No visible option of the opening group is chosen.
        for (QRadioButton* b : child<QWidget>(d, "fraOpeningStock")->findChildren<QRadioButton*>())
            EXPECT_FALSE(b->isVisible() && b->isChecked()) << b->objectName().toStdString();
        // The stored account is found by its id, not by the ledger's name.
        auto* roundOff = child<QComboBox>(d, "cmbRoundOff");
        EXPECT_EQ(roundOff->currentData().toInt(), 5);
        EXPECT_EQ(roundOff->currentText(), QStringLiteral("Freight Outward"));
        EXPECT_EQ(roundOff->findText(QString()), -1); // no empty entry here
        auto* surcharge = child<QComboBox>(d, "cmbSurchargeAccount");
        // No account chosen is index -1, although this list does have an empty entry, with id 0,
        // at the top.
        EXPECT_EQ(surcharge->currentIndex(), -1);
        EXPECT_EQ(surcharge->itemText(0), QString());
        EXPECT_EQ(surcharge->itemData(0).toInt(), 0);
        // Both lists offer the same ledgers; the one extra entry is the empty one.
        EXPECT_EQ(surcharge->count(), roundOff->count() + 1);
        // Sorted by text, letter case ignored.
        QStringList texts;
        for (int i = 0; i < roundOff->count(); ++i)
            texts << roundOff->itemText(i);
        QStringList sorted = texts;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(texts, sorted);
        EXPECT_EQ(child<QLineEdit>(d, "txtScreenUnlockPassword")->text(), QString());
        // The stored 2 means greyed. Qt's own number for PartiallyChecked is 1 and its 2 means
        // Checked, so the stored number cannot simply be cast to a check state.
        EXPECT_EQ(child<QCheckBox>(d, "chkShowOtherTax")->checkState(), Qt::PartiallyChecked);
        save(d);
    });
    ShowFeaturesDialog(nullptr);
    EXPECT_EQ(stored(QStringLiteral("ScreenUnlockPassword")), QString());
    // No visible option stood for 10, yet the save keeps it and does not fall back to another
    // method.
    EXPECT_EQ(stored(QStringLiteral("OpeningStockEvaluation")), QStringLiteral("10"));
    EXPECT_EQ(stored(QStringLiteral("RoundOffAccount")), QStringLiteral("5"));
    EXPECT_EQ(stored(QStringLiteral("ShowOtherTax")), QStringLiteral("2")); // greyed and untouched
}

TEST_F(FeaturesDialogTest, TextBoxesTakeNoMoreThanTheirKeysHold)
{
    const QString long300 = QString(300, u'w');
    whenModal<frmSetup>([&](frmSetup* d) {
        // Each box refuses, with the limit said, what its key cannot hold:
        // nothing is cut at the save, so what was typed is what is kept.
        const struct {
            const char* box;
            int limit;
        } boxes[] = {{"txtMarquee", 250}, {"txtReleaseMemo", 130}, {"txtScreenUnlockPassword", 250},
                     {"txtScreenUnlockPasswordRetype", 250}};
        for (const auto& b : boxes) {
            SCOPED_TRACE(b.box);
            Messages::clearLog();
            auto* e = child<QLineEdit>(d, b.box);
            // One letter over the limit is enough: txtReleaseMemo is sent 131 letters and keeps
            // 130.
            typeInto(e, QString(b.limit + 1, u'w'));
            EXPECT_EQ(e->text().size(), b.limit);
            // The log was cleared for this box, so the list must hold exactly one message, naming
            // this box's own limit.
            EXPECT_EQ(messages->texts(), QStringList{TextLimitMessage(b.limit)});
        }
        // Every box of the dialog refuses more than a key holds.
        for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
            // Digits are used so that number boxes are tested on length too, and not merely for
            // refusing letters.
            QString tooLong(251, u'1');
            int at = 0;
            ASSERT_TRUE(e->validator()) << e->objectName().toStdString();
            // Invalid is the result that makes a line edit refuse the input; Intermediate would
            // still let it in.
            EXPECT_EQ(e->validator()->validate(tooLong, at), QValidator::Invalid) << e->objectName().toStdString();
        }
        auto* marquee = child<QLineEdit>(d, "txtMarquee");
        typeInto(marquee, long300);
        EXPECT_EQ(marquee->text().size(), 250);
        // Both password boxes now hold the same 250 letters, so the retype check lets this save
        // through.
        save(d);
    });
    ShowFeaturesDialog(nullptr);
    // The row and the held copy both have the 250 letters the box kept out of 300.
    EXPECT_EQ(stored(QStringLiteral("MarqueeText")), QString(250, u'w'));
    EXPECT_EQ(App().MarqueeText, QString(250, u'w'));
}

} // namespace
} // namespace korvana::testing
