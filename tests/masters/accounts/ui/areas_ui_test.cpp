// The area browser, its city dialog and the import wizard driven by keys,
// offscreen, with the stored rows checked afterwards.
#include "masters/accounts/accounts_fixture.h"
#include "masters/accounts/fatables.h"
#include "masters/accounts/ui/accountwindows.h"
#include "masters/accounts/ui/frmarea.h"
#include "masters/accounts/ui/frmimportdata.h"
#include "masters/accounts/ui/frmledger.h"
#include "core/windowcatalogue.h"
#include "support/ui/windows.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <deque>

namespace korvana::testing {
namespace {

class AreaWindowsTest : public WithWindows<AccountsTest> {
protected:
    template <class T> static T* child(QWidget* w, const char* name) { return Ui::child<T>(w, name); }

    // Answers the pop-up menus that come up next with `keys`, one key at a
    // time to whichever menu is on top (a sub menu once it opened).
    static void menuKeys(std::deque<Qt::Key> keys, const QString& picture = {})
    {
        // On the heap because it has to outlive this call: the menu comes up later. The lambda
        // holds the timer's pointer and its own copy of the keys, which it uses up one per tick.
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, keys, picture]() mutable {
            QWidget* menu = QApplication::activePopupWidget();
            // A tick without an open menu leaves the queue as it is, so no key is lost before the
            // menu appears.
            if (!menu || keys.empty())
                return;
            // The picture is taken with one key left, when the sub menu is open and the wanted
            // entry is highlighted. For the seven keys that edit an item this is after the sixth.
            if (!picture.isEmpty() && keys.size() == 1)
                Ui::screenshot(menu, picture);
            // Copied, since pop_front would destroy what a reference points to. The queue and the
            // timer are settled before the key is sent, as the last key may open a dialog whose
            // event loop runs inside keyClick.
            const Qt::Key k = keys.front();
            keys.pop_front();
            if (keys.empty()) {
                timer->stop();
                // Deleting the timer at once would destroy the lambda that is still running,
                // together with the captured menu keys. deleteLater waits until control is back in
                // the event loop.
                timer->deleteLater();
            }
            QTest::keyClick(menu, k);
        });
        timer->start();
    }
    // The list's pop-up menu from the keyboard, answered by `keys`.
    static void popup(frmArea* w, std::deque<Qt::Key> keys, const QString& picture = {})
    {
        // The timer must be running before the menu key is sent: the menu can hold that key click
        // until it is closed, and nothing after it would run to answer the menu.
        menuKeys(std::move(keys), picture);
        QTest::keyClick(w->listView(), Qt::Key_Menu);
        // As a window manager would, the browser is active again after a menu or a dialog.
        if (QApplication::activeWindow() != w)
            Ui::activate(w);
    }
    // The entries of the pop-up menu: View, Open, Back, All Tasks.
    static void addItem(frmArea* w) { popup(w, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return}); }
    // The first Down highlights View, so the fourth stands on All Tasks. Right opens its sub menu
    // on the first entry, which adds; one more Down reaches the second, which edits.
    static void editItem(frmArea* w)
    {
        popup(w, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return});
    }
    // One Down stands on View and Right opens its sub menu on the first entry, so `downs` counts
    // from there: 0 takes the icons, 3 the details. A new entry in that sub menu would shift these
    // numbers.
    static void view(frmArea* w, int downs)
    {
        std::deque<Qt::Key> keys{Qt::Key_Down, Qt::Key_Right};
        for (int i = 0; i < downs; ++i)
            keys.push_back(Qt::Key_Down);
        keys.push_back(Qt::Key_Return);
        popup(w, keys);
    }
    // The items the list shows: name, and the pin after a '|' at the cities level.
    static QStringList shown(frmArea* w)
    {
        QStringList out;
        const QAbstractItemModel* m = w->listView()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << (w->level() == AreaLevel::Cities ? m->index(r, 0).data().toString() + u'|' + m->index(r, 1).data().toString()
                                                    : m->index(r, 0).data().toString());
        return out;
    }
    // Alt and the button's underlined letter, and the wait for its click (a moment later).
    static void press(QWidget* page, const char* button, Qt::Key letter)
    {
        auto* b = child<QPushButton>(page, button);
        // An ASSERT returns from this helper alone; the calling test runs on with the failure
        // recorded.
        ASSERT_NE(b, nullptr);
        pressByKey(page, b, letter);
    }
    static QString chosen(frmArea* w) { return w->GetSelectedAreaText(); }
    static QString secondTitle(frmArea* w) { return w->listView()->model()->headerData(1, Qt::Horizontal).toString(); }
    // The label editor the window opened, typed over with `text` and closed by `end`.
    static void typeLabel(const QString& text, Qt::Key end = Qt::Key_Return)
    {
        // The editor opens from the event loop; under load that takes a moment.
        QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }, kWaitLimitMs);
        // The result of the wait is not looked at. If the time ran out the cast gives null here,
        // and the assertion tells where the keyboard was instead of a bare timeout.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no label edit is open; the keyboard is in "
                                   << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")
                                   << " of " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "no window");
        // Only a null text, QString(), skips the typing and closes the editor unchanged. Otherwise
        // Ctrl+A selects the old label first, so that the new text replaces it instead of being
        // added to it.
        if (!text.isNull()) {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, text);
        }
        QTest::keyClick(editor, end);
        // Gives events posted by the closing editor their turn before the caller reads the list.
        QApplication::processEvents();
    }
    // Fills the city dialog by keys and leaves it with Enter on OK.
    void cityDialog(const QString& name, const QString& pin, QStringList* seen = nullptr)
    {
        // This only queues the answer, so it has to be called before the key that opens the
        // dialog. The texts are captured by value because the callback runs after this method has
        // returned; `seen` is copied as a pointer, so its list must live until the dialog is
        // closed.
        ui.whenModal<frmCity>([=, this](frmCity* c) {
            auto* txtName = child<QLineEdit>(c, "txtName");
            auto* txtPin = child<QLineEdit>(c, "txtPin");
            // Read before anything is typed, so the caller gets what the dialog opened with.
            if (seen)
                *seen = {txtName->text(), txtPin->text()};
            // The checks follow the keyboard's path: the name has the focus at the start, Enter
            // moves to the pin, Enter again to OK. Keys are sent to a named widget whatever has
            // the focus, so without these checks a broken path would go unnoticed.
            EXPECT_EQ(focused(), QStringLiteral("txtName"));
            QTest::keyClick(txtName, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(txtName, name);
            QTest::keyClick(txtName, Qt::Key_Return);
            EXPECT_EQ(focused(), QStringLiteral("txtPin"));
            QTest::keyClick(txtPin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(txtPin, pin);
            QTest::keyClick(txtPin, Qt::Key_Return);
            EXPECT_EQ(focused(), QStringLiteral("cmdOK"));
            QTest::keyClick(child<QPushButton>(c, "cmdOK"), Qt::Key_Return);
        });
    }
};

// ------------------------------------------------------------------ the browser

TEST_F(AreaWindowsTest, TheBrowserWalksTheTreeAndAddsAndNamesItemsAtEveryLevel)
{
    // Set as one of the callback's last steps and asserted after the window has closed. Without it
    // a callback that was never called would leave its checks undone and the test could still
    // pass.
    bool ran = false;
    ui.whenModal<frmArea>([&](frmArea* w) {
        QAbstractItemView* lv = w->listView();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Area"));
        EXPECT_EQ(shown(w), QStringList{"INDIA"});
        EXPECT_EQ(secondTitle(w), QStringLiteral("Pin"));
        Ui::screenshot(w, QStringLiteral("frmArea-1-countries"));
        // Enter opens, Backspace goes back; Back at the top stays there.
        QTest::keyClick(lv, Qt::Key_Backspace);
        EXPECT_EQ(w->level(), AreaLevel::Countries);
        QTest::keyClick(lv, Qt::Key_Return);
        EXPECT_EQ(w->level(), AreaLevel::States);
        EXPECT_EQ(shown(w).size(), 9);
        EXPECT_EQ(secondTitle(w), QString());
        // The first state is current on entry, so one Down reaches the second. Its ID is 2, which
        // is the STATEID the stored districts are expected to carry at the end.
        QTest::keyClick(lv, Qt::Key_Down);
        EXPECT_EQ(chosen(w), QStringLiteral("RAJASTHAN"));
        QTest::keyClick(lv, Qt::Key_Return);
        EXPECT_EQ(w->level(), AreaLevel::Districts);
        EXPECT_EQ(shown(w), QStringList());

        // A new district is stored under its placeholder and named at once.
        addItem(w);
        EXPECT_EQ(shown(w), QStringList{"New District"});
        typeLabel(QStringLiteral("Jaipur"));
        EXPECT_EQ(shown(w), QStringList{"Jaipur"});
        // Ending the edit unchanged keeps the placeholder; Esc too, and Enter opens again afterwards.
        addItem(w);
        typeLabel(QString());
        addItem(w);
        typeLabel(QStringLiteral("Ajmer"), Qt::Key_Escape);
        // Two districts may bear the same name. They are told apart by their IDs, 2 and 3, and the
        // rest of the test relies on their order in the list.
        EXPECT_EQ(shown(w), (QStringList{"Jaipur", "New District", "New District"}));
        Ui::screenshot(w, QStringLiteral("frmArea-2-districts"));
        // Edit District renames the chosen one.
        QTest::keyClick(lv, Qt::Key_Up);
        // The same keys as editItem, written out because a picture of the open menu is wanted. The
        // last added row was current, so the Up before it moved to the second row, ID 2.
        popup(w, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return},
              QStringLiteral("frmArea-mnuPopUp"));
        typeLabel(QStringLiteral("Alwar"));
        EXPECT_EQ(shown(w), (QStringList{"Jaipur", "Alwar", "New District"}));

        // The cities of Jaipur: added and changed through the city dialog.
        QTest::keyClick(lv, Qt::Key_Home);
        // Home went to Jaipur, ID 1, so the cities added below are stored with DISTRICTID 1.
        QTest::keyClick(lv, Qt::Key_Return);
        EXPECT_EQ(w->level(), AreaLevel::Cities);
        EXPECT_EQ(secondTitle(w), QStringLiteral("Pin"));
        cityDialog(QStringLiteral("Chomu"), QStringLiteral("303702"));
        addItem(w);
        // The pin is kept as a number: 0302029 loses its leading zero and is shown as 302029. In
        // the same way the 12.5 typed further down ends as 12.
        cityDialog(QStringLiteral("Sanganer"), QStringLiteral("0302029"));
        addItem(w);
        EXPECT_EQ(shown(w), (QStringList{"Chomu|303702", "Sanganer|302029"}));
        // The city just added is the chosen one, so editItem below changes it without moving in
        // the list.
        EXPECT_EQ(chosen(w), QStringLiteral("Sanganer"));
        QStringList seen;
        cityDialog(QStringLiteral("Sanganer Town"), QStringLiteral("12.5"), &seen);
        editItem(w);
        EXPECT_EQ(seen, (QStringList{"Sanganer", "302029"})) << "the dialog opens with the chosen city";
        EXPECT_EQ(shown(w), (QStringList{"Chomu|303702", "Sanganer Town|12"}));
        // Esc leaves the dialog as Cancel: nothing changes.
        ui.whenModal<frmCity>([](frmCity* c) { QTest::keyClick(c, Qt::Key_Escape); });
        addItem(w);
        EXPECT_EQ(shown(w).size(), 2);
        Ui::screenshot(w, QStringLiteral("frmArea-3-cities"));

        // Back up the tree to the countries, which can be renamed too.
        QTest::keyClick(lv, Qt::Key_Backspace);
        EXPECT_EQ(shown(w), (QStringList{"Jaipur", "Alwar", "New District"}));
        EXPECT_EQ(secondTitle(w), QString());
        QTest::keyClick(lv, Qt::Key_Backspace);
        EXPECT_EQ(shown(w).size(), 9);
        // Three times Backspace leads from the cities over districts and states to the countries,
        // where the one existing row is current and can be edited at once.
        QTest::keyClick(lv, Qt::Key_Backspace);
        editItem(w);
        typeLabel(QStringLiteral("Bharat"));
        EXPECT_EQ(shown(w), QStringList{"Bharat"});
        addItem(w);
        typeLabel(QStringLiteral("Nepal"));
        EXPECT_EQ(shown(w), (QStringList{"Bharat", "Nepal"}));

        // The four views, each showing the same items with the chosen one kept.
        const std::pair<int, frmArea::View> views[] = {{0, frmArea::View::Icon}, {1, frmArea::View::SmallIcon},
                                                       {2, frmArea::View::List}, {3, frmArea::View::Detail}};
        // The rename and the new country came before this loop, so the chosen item that each
        // change of view has to keep is the second row, not the one a fresh list would start on.
        for (const auto& [downs, v] : views) {
            view(w, downs);
            EXPECT_EQ(w->view(), v);
            EXPECT_EQ(chosen(w), QStringLiteral("Nepal"));
            Ui::screenshot(w, QStringLiteral("frmArea-4-view%1").arg(downs + 1));
        }
        // The list is asked for again here instead of using `lv`, which was taken before the views
        // were changed. Up moves from Nepal to Bharat, the renamed INDIA with ID 1, and its nine
        // states prove that the rename kept the tree below it.
        QTest::keyClick(w->listView(), Qt::Key_Up);
        QTest::keyClick(w->listView(), Qt::Key_Return);
        EXPECT_EQ(shown(w).size(), 9) << "Enter opens again after the edits";
        ran = true;
        QTest::keyClick(w->listView(), Qt::Key_Escape);
    });
    // The openers must be registered before OpenWindow can find the browser by its catalogue
    // entry. The callback is queued already, since OpenWindow returns only after the browser has
    // been closed.
    RegisterAccountWindows();
    ASSERT_TRUE(OpenWindow(Window::frmArea, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT ID, Name FROM ST_COUNTRY ORDER BY ID")), (QStringList{"1|Bharat", "2|Nepal"}));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT ID, Name, STATEID FROM ST_DISTRICT ORDER BY ID")),
              (QStringList{"1|Jaipur|2", "2|Alwar|2", "3|New District|2"}));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT ID, Name, Pin, DISTRICTID FROM Area ORDER BY ID")),
              (QStringList{"1|Chomu|303702|1", "2|Sanganer Town|12|1"}));
    EXPECT_EQ(messages->texts(), QStringList()) << "nothing went wrong to be told";
}

TEST_F(AreaWindowsTest, TheCurrentItemIsTheChosenOneWithoutASelection)
{
    // Written straight to the store before the browser opens, with fixed IDs. The district hangs
    // on state 1, the first in the list, so that Home and Enter alone lead to it.
    db().execute(QStringLiteral("INSERT INTO ST_DISTRICT (ID, Name, STATEID) VALUES (1, 'Ludhiana', 1)"));
    db().execute(QStringLiteral("INSERT INTO Area (ID, Name, Pin, DISTRICTID) VALUES (1, 'Khanna', '141401', 1), "
                                "(2, 'Samrala', '141114', 1)"));
    bool ran = false;
    ui.whenModal<frmArea>([&](frmArea* w) {
        QAbstractItemView* lv = w->listView();
        // Three rounds open the first country, the first state and the first district, which ends
        // at the cities.
        for (int level = 0; level < 3; ++level) {
            QTest::keyClick(lv, Qt::Key_Home);
            QTest::keyClick(lv, Qt::Key_Return);
        }
        ASSERT_EQ(w->level(), AreaLevel::Cities);
        // The keys' current item, not selected (as when Tab enters the list).
        QTest::keyClick(lv, Qt::Key_End);
        // clearSelection drops the selection but leaves the current index, which is the state
        // wanted here; clear would drop both. The next assertion makes sure the current row is
        // still 1, Samrala.
        lv->selectionModel()->clearSelection();
        ASSERT_EQ(lv->currentIndex().row(), 1);
        EXPECT_EQ(chosen(w), QStringLiteral("Samrala"));
        QStringList seen;
        // Only the last digit of the pin changes, from 141114 to 141115, so the stored rows show
        // that Samrala was edited and Khanna left alone.
        cityDialog(QStringLiteral("Samrala"), QStringLiteral("141115"), &seen);
        editItem(w);
        EXPECT_EQ(seen, (QStringList{"Samrala", "141114"}));
        ran = true;
        QTest::keyClick(w->listView(), Qt::Key_Escape);
    });
    RegisterAccountWindows();
    ASSERT_TRUE(OpenWindow(Window::frmArea, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT ID, Name, Pin FROM Area ORDER BY ID")),
              (QStringList{"1|Khanna|141401", "2|Samrala|141115"}));
}

TEST_F(AreaWindowsTest, TheCityDialogRefusesWhatItCannotStoreAndAFailedUpdateIsTold)
{
    std::int32_t d = 0, city = 0;
    ASSERT_TRUE(modArea::AddDistrict(QStringLiteral("Ludhiana"), 1, d));
    // AddDistrict returned the new ID in its last argument, and it is passed on here to place the
    // city below that district.
    ASSERT_TRUE(modArea::AddCity(city, QStringLiteral("Khanna"), QStringLiteral("141401"), d));
    bool ran = false;
    ui.whenModal<frmArea>([&](frmArea* w) {
        // No Home is needed: entering a level makes its first row current, and one district with
        // one city leaves nothing else to choose.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w->listView(), Qt::Key_Return);
        ASSERT_EQ(shown(w), QStringList{"Khanna|141401"});
        ui.whenModal<frmCity>([&](frmCity* c) {
            auto* txtName = child<QLineEdit>(c, "txtName");
            auto* txtPin = child<QLineEdit>(c, "txtPin");
            auto* ok = child<QPushButton>(c, "cmdOK");
            Ui::screenshot(c, QStringLiteral("frmCity"));
            // Each box offers its whole text for typing over.
            EXPECT_EQ(txtName->selectedText(), QStringLiteral("Khanna"));
            // An empty name, then a pin that is no number: told, the box at fault focused, nothing kept back.
            QTest::keyClick(txtName, Qt::Key_Delete);
            // The name box was emptied just before by a single Delete, which works because its
            // whole text was selected on opening. The fixture records the messages instead of
            // showing boxes, so the refusal needs no answer.
            QTest::keyClick(ok, Qt::Key_Space);
            EXPECT_EQ(focused(), QStringLiteral("txtName"));
            QTest::keyClicks(txtName, QStringLiteral("   "));
            // Nothing at all, a letter among digits, and eleven digits, which is more than a
            // 32-bit integer's 2147483647 can hold. The pin is judged only after the name of three
            // blanks has passed.
            for (const char* pin : {"", "14a", "99999999999"}) {
                typeInto(txtPin, QString::fromLatin1(pin));
                QTest::keyClick(ok, Qt::Key_Space);
                EXPECT_EQ(focused(), QStringLiteral("txtPin")) << pin;
            }
            EXPECT_TRUE(c->isVisible());
            // A name of blanks passes; the update then fails in the store.
            db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Area "
                                        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
            QTest::keyClick(txtPin, Qt::Key_A, Qt::ControlModifier);
            // The blanks around the number do not make it a refusal: the list of messages below
            // has three pin errors, one for each value of the loop, and then the failed update
            // raised by the trigger.
            QTest::keyClicks(txtPin, QStringLiteral(" 141402 "));
            QTest::keyClick(ok, Qt::Key_Space);
        });
        editItem(w);
        EXPECT_EQ(shown(w), QStringList{"Khanna|141401"}) << "the list stays as it was";
        ran = true;
        // Closes the browser directly, so this test does not depend on how Esc is handled.
        w->reject();
    });
    ShowAreaBrowser(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(messages->texts(), (QStringList{"Enter Name", "Enter Numeric Pin Code", "Enter Numeric Pin Code",
                                              "Enter Numeric Pin Code", "Updation Failed"}));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, Pin FROM Area")), QStringList{"Khanna|141401"});
}

TEST_F(AreaWindowsTest, TheCityDialogsMainPathRunsWithRealMessageBoxes)
{
    std::int32_t d = 0;
    ASSERT_TRUE(modArea::AddDistrict(QStringLiteral("Ludhiana"), 1, d));
    messages.reset(); // the real boxes from here on
    QStringList boxes;
    // A QPointer turns null when its box is destroyed, so a later box that happens to get the same
    // address is not taken for the one already answered.
    QPointer<QMessageBox> answered;
    QTimer answering;
    answering.setInterval(5);
    QObject::connect(&answering, &QTimer::timeout, [&] {
        // A message box runs its own event loop, in which this timer goes on ticking, so the box
        // can be answered from here while the code that showed it waits.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered)
            return;
        // Remembered before the key is sent, so that a further tick does not press Enter twice on
        // a box that is still closing.
        answered = box;
        boxes << box->text();
        Ui::activate(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
    answering.start();
    bool ran = false;
    ui.whenModal<frmArea>([&](frmArea* w) {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w->listView(), Qt::Key_Return);
        ui.whenModal<frmCity>([&](frmCity* c) {
            auto* ok = child<QPushButton>(c, "cmdOK");
            QTest::keyClick(ok, Qt::Key_Return); // no name yet
            // Both conditions matter: the box has been seen once, and the city dialog is the top
            // modal window again. Typing before that could send keys to a dialog the box still
            // blocks.
            EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 1 && QApplication::activeModalWidget() == c; },
                                        kWaitLimitMs));
            Ui::activate(c);
            EXPECT_EQ(focused(), QStringLiteral("txtName"));
            QTest::keyClicks(child<QLineEdit>(c, "txtName"), QStringLiteral("Doraha"));
            QTest::keyClick(child<QLineEdit>(c, "txtName"), Qt::Key_Return);
            QTest::keyClicks(child<QLineEdit>(c, "txtPin"), QStringLiteral("141421"));
            QTest::keyClick(child<QLineEdit>(c, "txtPin"), Qt::Key_Return);
            QTest::keyClick(ok, Qt::Key_Return);
        });
        addItem(w);
        EXPECT_EQ(shown(w), QStringList{"Doraha|141421"});
        ran = true;
        w->reject();
    });
    ShowAreaBrowser(nullptr);
    answering.stop();
    ASSERT_TRUE(ran);
    EXPECT_EQ(boxes, QStringList{"Enter Name"});
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, Pin, DISTRICTID FROM Area")), QStringList{"Doraha|141421|1"});
}

TEST_F(AreaWindowsTest, TheLedgerFormsAreaButtonOffersACityAddedMeanwhile)
{
    RegisterAccountWindows();
    std::int32_t d = 0;
    ASSERT_TRUE(modArea::AddDistrict(QStringLiteral("Ludhiana"), 1, d));
    bool ran = false;
    ui.whenModal<frmLedger>([&](frmLedger* f) {
        auto* cmdArea = child<QPushButton>(f, "cmdArea");
        auto* txtArea = child<QComboBox>(f, "txtArea");
        EXPECT_TRUE(cmdArea->isEnabled());
        EXPECT_EQ(txtArea->findText(QStringLiteral("Khanna")), -1);
        // Three windows deep: the ledger form opens the browser, and the browser the city dialog.
        // Each answer is queued before the key that brings its window up.
        ui.whenModal<frmArea>([&](frmArea* w) {
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(w->listView(), Qt::Key_Return);
            cityDialog(QStringLiteral("Khanna"), QStringLiteral("141401"));
            addItem(w);
            QTest::keyClick(w->listView(), Qt::Key_Escape);
        });
        // The button's page has to be shown first, as a widget on a hidden page cannot take the
        // focus.
        f->showPage(frmLedger::ContactDetail);
        cmdArea->setFocus();
        // The browser opens and closes again within this key click, so the combo box can be
        // checked straight after it. It had no Khanna before; a result other than -1 means its
        // list was read anew while the form stayed open.
        QTest::keyClick(cmdArea, Qt::Key_Space);
        Ui::activate(f);
        EXPECT_NE(txtArea->findText(QStringLiteral("Khanna")), -1);
        ran = true;
        f->reject();
    });
    ShowLedgerForm(nullptr);
    ASSERT_TRUE(ran);
    for (Window w : {Window::frmArea, Window::frmImportData})
        EXPECT_TRUE(HasWindowOpener(w)) << WindowName(w).toStdString();
}

// ------------------------------------------------------------------ the import wizard

TEST_F(AreaWindowsTest, TheWizardWalksItsPagesAndImportsTheStationsOfTheChosenFolder)
{
    RegisterAccountWindows();
    FaFolder fa({{QStringLiteral("Sharma Traders"), QStringLiteral("ST01"), QStringLiteral("12, Mall Road, Ludhiana")},
                 {QStringLiteral("Gupta & Sons"), QStringLiteral("GS02"), QStringLiteral("Chaura Bazar, Ludhiana")}});
    // The middle row has a name of blanks only. It must end as one error line in the status
    // without stopping the run, so the row after it is still imported. The accented names check
    // that the table's text reaches the store intact.
    fa.writeStations(StationTable({{QStringLiteral("Pondichéry"), QStringLiteral("PDY"), QStringLiteral("605001"), QStringLiteral("0413")},
                                   {QStringLiteral("   "), QStringLiteral("XX"), {}, {}},
                                   {QStringLiteral("Mahé"), QStringLiteral("MAH"), QStringLiteral("673310"), QStringLiteral("0490")}}));
    const QString parent = QFileInfo(fa.path()).path();
    const QString faName = QFileInfo(fa.path()).fileName();
    int firstVisits = 0, secondVisits = 0;
    QString status;
    // Named std::function objects, because the second page's answer queues itself and the first
    // page's again when Back is pressed. They capture by reference and so must live until the
    // wizard has closed.
    std::function<void()> firstPage = [&] {
        ui.whenModal<frmImportData>([&](frmImportData* p) {
            // Coming back by Back, the page still has its action chosen, so the second visit
            // presses Next alone.
            if (firstVisits++ == 0) {
                Ui::screenshot(p, QStringLiteral("frmImportData"));
                press(p, "cmdNext", Qt::Key_N);
                EXPECT_TRUE(p->isVisible()) << "Next needs a chosen action";
                QTest::keyClick(child<QListWidget>(p, "lstAction"), Qt::Key_Space);
                EXPECT_FALSE(child<QLabel>(p, "lblDescription")->text().isEmpty());
            }
            press(p, "cmdNext", Qt::Key_N);
        });
    };
    std::function<void()> secondPage = [&] {
        ui.whenModal<frmImportFromFA>([&](frmImportFromFA* p) {
            auto* firms = child<QListWidget>(p, "lstCompany");
            auto* dirs = child<QListWidget>(p, "Dir1");
            if (secondVisits++ == 0) {
                // Starts one folder above the tables, where no firm is found, so that the firms
                // can only appear through the move by keyboard.
                p->setFolder(parent);
                EXPECT_EQ(firms->count(), 0);
                // Typing a folder's name finds it, Enter moves there and lists its firms.
                dirs->setFocus();
                QTest::keyClicks(dirs, faName);
                QTest::keyClick(dirs, Qt::Key_Return);
                EXPECT_EQ(p->folder(), fa.path());
                // An ASSERT, since item(1) below is null when the list is shorter.
                ASSERT_EQ(firms->count(), 2);
                EXPECT_EQ(firms->item(1)->text(), QStringLiteral("Gupta & Sons"));
                Ui::screenshot(p, QStringLiteral("frmImportFromFA"));
                press(p, "cmdNext", Qt::Key_N);
                EXPECT_TRUE(p->isVisible()) << "Next needs a chosen firm";
                // Back shows the first page again; this page comes back as it was.
                press(p, "cmdBack", Qt::Key_B);
                // Back has been pressed, and both pages will come up once more. Their answers are
                // queued before this callback ends; the return keeps the first visit from running
                // into the steps of the second.
                firstPage();
                secondPage();
                return;
            }
            EXPECT_EQ(p->folder(), fa.path());
            firms->setFocus();
            // No firm is current yet, so the first Down lands on the first and the second on Gupta
            // & Sons. The next page confirms it with the name, the address and the code GS02.
            QTest::keyClick(firms, Qt::Key_Down);
            QTest::keyClick(firms, Qt::Key_Down);
            press(p, "cmdNext", Qt::Key_N);
        });
    };
    firstPage();
    secondPage();
    ui.whenModal<frmImportFromFAImportObjects>([&](frmImportFromFAImportObjects* p) {
        EXPECT_EQ(child<QLabel>(p, "lblCompanyName")->text(), QStringLiteral("Gupta & Sons"));
        EXPECT_EQ(child<QLabel>(p, "lblCompanyAddress")->text(), QStringLiteral("Chaura Bazar, Ludhiana"));
        EXPECT_EQ(p->CompanyCode, QStringLiteral("GS02"));
        auto* options = child<QTreeWidget>(p, "lvOptions");
        QTest::keyClick(options, Qt::Key_Space); // ticks "Station/Area List"
        QTest::keyClick(options, Qt::Key_Down);
        QTest::keyClick(options, Qt::Key_Space);
        QTest::keyClick(options, Qt::Key_Space); // "Ledgers" ticked and unticked again
        Ui::screenshot(p, QStringLiteral("frmImportFromFAImportObjects"));
        press(p, "cmdNext", Qt::Key_N);
        // Read after Next: Ledgers was ticked and unticked, so just the station list is handed on
        // to the run.
        EXPECT_EQ(p->ImportObjectList, QStringList{"Station/Area List"});
    });
    ui.whenModal<frmImportFromFAImportStatus>([&](frmImportFromFAImportStatus* p) {
        auto* finish = child<QPushButton>(p, "cmdFinish");
        auto* objects = child<QTreeWidget>(p, "lstObjects");
        EXPECT_FALSE(finish->isEnabled());
        QTest::keyClick(p, Qt::Key_Escape);
        EXPECT_TRUE(p->isVisible()) << "the page stays until its run is over";
        // Finish becomes enabled when the run is over. The status text is read only after this,
        // and before Finish closes the page.
        EXPECT_TRUE(QTest::qWaitFor([&] { return finish->isEnabled(); }, kWaitLimitMs));
        EXPECT_EQ(objects->topLevelItem(0)->checkState(0), Qt::Checked);
        objects->setFocus();
        QTest::keyClick(objects, Qt::Key_Space);
        EXPECT_EQ(objects->topLevelItem(0)->checkState(0), Qt::Checked) << "the ticks are the run's";
        status = child<QPlainTextEdit>(p, "txtStatus")->toPlainText();
        Ui::screenshot(p, QStringLiteral("frmImportFromFAImportStatus"));
        QTest::keyClick(finish, Qt::Key_Space);
    });
    ASSERT_TRUE(OpenWindow(Window::frmImportData, nullptr));
    // Two visits each: the first pass up to Back, and the one that goes on to the import.
    EXPECT_EQ(firstVisits, 2);
    EXPECT_EQ(secondVisits, 2);
    // The row without a usable name leaves nothing between the arrow and the full stop. The other
    // two got the IDs 1 and 2, so the refused row used up none, and they have no district, as the
    // station table gives none.
    EXPECT_EQ(status, QStringLiteral("Importing Objects\nImporting Area\nError: Can't create area -> ."));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT ID, Name, Code, Pin, StdCode, DISTRICTID FROM Area ORDER BY ID")),
              (QStringList{"1|Pondichéry|PDY|605001|0413|<null>", "2|Mahé|MAH|673310|0490|<null>"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AreaWindowsTest, TheStatusPageTellsWhatTheRunDid)
{
    FaFolder fa;
    fa.writeStations(StationTable({{QStringLiteral("Abohar"), {}, {}, {}}}));
    // Taking 30 bytes off the end cuts into the only record, while the header still announces one.
    // The status of the last case reports this as 0 of 1.
    fa.truncateStations(QFileInfo(fa.file(QStringLiteral("DSTATION.DBF"))).size() - 30);
    FaFolder bare; // no station table at all
    struct Case {
        QStringList objects;
        QString folder;
        const char* status;
    };
    // The cut table does no harm to the first two cases, which do not ask for stations. The third
    // shows that a missing table is reported and the next object still gets its turn.
    const Case cases[] = {
        {{"Ledgers"}, fa.path(), "Importing Objects\nImporting Ledger"},
        {{}, fa.path(), "Importing Objects"},
        {{"Station/Area List", "Ledgers"}, bare.path(),
         "Importing Objects\nImporting Area\nError: Area information not found.\nImporting Ledger"},
        {{"Station/Area List"}, fa.path(),
         "Importing Objects\nImporting Area\nError: The table DSTATION.DBF is cut short: it holds 0 of its 1 records.\n"
         "Nothing was imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        QString status;
        ui.whenModal<frmImportFromFAImportStatus>([&](frmImportFromFAImportStatus* p) {
            auto* finish = child<QPushButton>(p, "cmdFinish");
            EXPECT_TRUE(QTest::qWaitFor([&] { return finish->isEnabled(); }, kWaitLimitMs));
            status = child<QPlainTextEdit>(p, "txtStatus")->toPlainText();
            QTest::keyClick(finish, Qt::Key_Space);
        });
        // The page is made directly with the objects, the firm's code and the folder that the
        // earlier pages would hand over. exec returns when the queued answer has pressed Finish.
        frmImportFromFAImportStatus page(c.objects, QStringLiteral("ST01"), c.folder);
        page.exec();
        EXPECT_EQ(status, QString::fromUtf8(c.status));
    }
    // Holds for the four runs together: neither the missing nor the cut table left a row behind.
    EXPECT_EQ(allRows("Area"), 0);
}

} // namespace
} // namespace korvana::testing
