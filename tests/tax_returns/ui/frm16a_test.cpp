// Form 16A's window driven by keys, offscreen: sequences of actions from
// stored certificates with gaps in their IDs and from an empty table, with
// the stored rows, the shown certificate and the enabled buttons after every
// step; saves and deletes that fail leaving table and window as they were;
// every box read back after reopening exactly as typed; the print; "Invalid"
// and the Tools menu's entry with the real message boxes answered by keys.
#include "tax_returns/form16a_fixture.h"

#include "support/ui/windows.h"
#include "tax_returns/ui/frm16a.h"
#include "platform/ui/linerefusal.h"
#include "tax_returns/ui/taxreturnwindows.h"

#include "core/mainwindowmenus.h"
#include "printing/reportpresenter.h"
#include "shell/tools.h"
#include "shell/ui/frmmain.h"
#include "core/windowcatalogue.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <memory>

namespace korvana::testing {
namespace {

class Form16AWindow : public WithWindows<Form16ATest> {
protected:
    void TearDown() override
    {
        form.reset();
        DetachWindowOpener(Window::frm16A);
        WithWindows<Form16ATest>::TearDown();
    }

    frm16A* open()
    {
        form = std::make_unique<frm16A>();
        activate(form.get());
        return form.get();
    }
    // A button pressed from the keyboard: Tab to it, then Space; nothing
    // happens to a disabled one, as on screen.
    void press(QPushButton* b)
    {
        if (!b->isEnabled())
            return;
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Space);
    }
    // Types over what a box holds.
    static void type(QWidget* box, const QString& text)
    {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Which buttons are enabled, "browse" or "edit" when they are exactly
    // those of a state ("&Print" and "Delete" always on).
    QString buttons() const
    {
        const bool browse = form->cmdFirst->isEnabled() && form->cmdPrevious->isEnabled() && form->cmdNext->isEnabled() &&
                            form->cmdLast->isEnabled() && form->cmdAdd->isEnabled() && form->cmdModify->isEnabled();
        const bool none = !form->cmdFirst->isEnabled() && !form->cmdPrevious->isEnabled() && !form->cmdNext->isEnabled() &&
                          !form->cmdLast->isEnabled() && !form->cmdAdd->isEnabled() && !form->cmdModify->isEnabled();
        const bool edit = form->cmdSave->isEnabled() && form->cmdCancel->isEnabled();
        const bool noEdit = !form->cmdSave->isEnabled() && !form->cmdCancel->isEnabled();
        if (!form->cmdPrint->isEnabled() || !form->cmdDelete->isEnabled())
            return QStringLiteral("print or delete off");
        if (browse && noEdit)
            return QStringLiteral("browse");
        if (none && edit)
            return QStringLiteral("edit");
        return QStringLiteral("mixed");
    }
    // The certificate the boxes show: its number and place.
    QString shown() const { return form->txtCNo->text() + u'|' + form->txtPlace->text(); }
    static QString stored()
    {
        return rowsOf(db(), QStringLiteral(R"(SELECT group_concat(ID || ':' || CNo, ' ') FROM (SELECT * FROM "16A" ORDER BY ID))"))
            .join(QString());
    }

    // One step: an action by keys, then what must hold.
    struct Step {
        const char* action; // a button's name, or "cno=<text>" typed into the certificate number
        const char* stored; // "ID:CNo ..." in ID order ("<null>" for none)
        const char* shown;  // "CNo|Place" in the boxes
        const char* buttons;
    };
    void run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            const QString action = QString::fromLatin1(s.action);
            if (action.startsWith(QLatin1String("cno=")))
                type(form->txtCNo, action.mid(4));
            else
                press(form->findChild<QPushButton*>(action));
            EXPECT_EQ(stored(), QString::fromLatin1(s.stored)) << "after " << s.action;
            EXPECT_EQ(shown(), QString::fromLatin1(s.shown)) << "after " << s.action;
            EXPECT_EQ(buttons(), QString::fromLatin1(s.buttons)) << "after " << s.action;
        }
    }

    std::unique_ptr<frm16A> form;
};

TEST_F(Form16AWindow, FromCertificatesWithGapsInTheirIds)
{
    storeWithIds({1, 2, 5});
    db().execute(QStringLiteral(R"(UPDATE "16A" SET Place = 'Place' || ID)"));
    open();
    EXPECT_EQ(shown(), QStringLiteral("C1|Place1"));
    EXPECT_EQ(buttons(), QStringLiteral("browse"));
    run({
        {"cmdNext", "1:C1 2:C2 5:C5", "C2|Place2", "browse"},
        {"cmdLast", "1:C1 2:C2 5:C5", "C5|Place5", "browse"},
        {"cmdNext", "1:C1 2:C2 5:C5", "C5|Place5", "browse"}, // on the last: nothing
        {"cmdFirst", "1:C1 2:C2 5:C5", "C1|Place1", "browse"},
        {"cmdPrevious", "1:C1 2:C2 5:C5", "C1|Place1", "browse"}, // on the first: nothing
        {"cmdNext", "1:C1 2:C2 5:C5", "C2|Place2", "browse"},
        // Add keeps the place; Cancel shows again the certificate shown before.
        {"cmdAdd", "1:C1 2:C2 5:C5", "|Place2", "edit"},
        {"cno=Draft", "1:C1 2:C2 5:C5", "Draft|Place2", "edit"},
        {"cmdCancel", "1:C1 2:C2 5:C5", "C2|Place2", "browse"},
        // A new certificate takes the largest ID plus one and stays shown.
        {"cmdAdd", "1:C1 2:C2 5:C5", "|Place2", "edit"},
        {"cno=TDS-6", "1:C1 2:C2 5:C5", "TDS-6|Place2", "edit"},
        {"cmdSave", "1:C1 2:C2 5:C5 6:TDS-6", "TDS-6|Place2", "browse"},
        {"cmdPrevious", "1:C1 2:C2 5:C5 6:TDS-6", "C5|Place5", "browse"},
        {"cmdModify", "1:C1 2:C2 5:C5 6:TDS-6", "C5|Place5", "edit"},
        {"cno=C5 amended", "1:C1 2:C2 5:C5 6:TDS-6", "C5 amended|Place5", "edit"},
        {"cmdSave", "1:C1 2:C2 5:C5 amended 6:TDS-6", "C5 amended|Place5", "browse"},
        // Delete at once, on to the next; the last deleted shows the new last.
        {"cmdDelete", "1:C1 2:C2 6:TDS-6", "TDS-6|Place2", "browse"},
        {"cmdDelete", "1:C1 2:C2", "C2|Place2", "browse"},
        // Delete while modifying keeps the editing state.
        {"cmdFirst", "1:C1 2:C2", "C1|Place1", "browse"},
        {"cmdModify", "1:C1 2:C2", "C1|Place1", "edit"},
        {"cmdDelete", "2:C2", "C2|Place2", "edit"},
        {"cmdCancel", "2:C2", "C2|Place2", "browse"},
        // The last certificate deleted: the window is adding, the place kept.
        {"cmdDelete", "<null>", "|Place2", "edit"},
        {"cno=Fresh", "<null>", "Fresh|Place2", "edit"},
        {"cmdSave", "1:Fresh", "Fresh|Place2", "browse"},
    });
    EXPECT_EQ(form->mode(), frm16A::Mode::Adding);
}

TEST_F(Form16AWindow, FromAnEmptyTable)
{
    open();
    EXPECT_EQ(shown(), QStringLiteral("|"));
    type(form->txtPlace, QStringLiteral("Jalandhar"));
    run({
        {"cmdFirst", "<null>", "|Jalandhar", "browse"},
        {"cmdLast", "<null>", "|Jalandhar", "browse"},
        {"cmdPrevious", "<null>", "|Jalandhar", "browse"},
        {"cmdPrint", "<null>", "|Jalandhar", "browse"},
        {"cmdDelete", "<null>", "|Jalandhar", "browse"},
        {"cno=typed", "<null>", "typed|Jalandhar", "browse"},
        {"cmdNext", "<null>", "|Jalandhar", "browse"}, // empties the boxes
        {"cmdModify", "<null>", "|Jalandhar", "browse"}, // nothing is current
        {"cmdAdd", "<null>", "|Jalandhar", "edit"},
        {"cno=First", "<null>", "First|Jalandhar", "edit"},
        {"cmdSave", "1:First", "First|Jalandhar", "browse"},
    });
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

TEST_F(Form16AWindow, ASaveOrDeleteThatFailsLeavesTableAndWindowAsTheyWere)
{
    storeWithIds({3});
    open();
    failWrites();
    press(form->cmdAdd);
    type(form->txtCNo, QStringLiteral("Lost?"));
    type(form->txtTotalTax, QStringLiteral("99"));
    press(form->cmdSave);
    EXPECT_EQ(buttons(), QStringLiteral("edit"));
    EXPECT_EQ(form->txtCNo->text(), QStringLiteral("Lost?"));
    EXPECT_EQ(form->txtTotalTax->text(), QStringLiteral("99"));
    press(form->cmdCancel);
    EXPECT_EQ(shown(), QStringLiteral("C3|Ludhiana"));
    press(form->cmdModify);
    type(form->txtCNo, QStringLiteral("C3 changed"));
    press(form->cmdDelete);
    EXPECT_EQ(buttons(), QStringLiteral("edit"));
    EXPECT_EQ(form->txtCNo->text(), QStringLiteral("C3 changed"));
    press(form->cmdSave);
    healWrites();
    EXPECT_EQ(stored(), QStringLiteral("3:C3"));
    ASSERT_EQ(messages->texts().size(), 3);
    for (const QString& m : messages->texts())
        EXPECT_TRUE(m.contains(QStringLiteral("disk full"))) << m.toStdString();
    // An amount past the largest the box takes is refused at its key, naming
    // it; the save pressed straight after asks about it first, and answered
    // No, nothing is stored.
    type(form->txtAmount, QStringLiteral("99999999999999999"));
    EXPECT_EQ(form->txtAmount->text(), QStringLiteral("999999999999"));
    Messages::clearLog();
    press(form->cmdSave);
    EXPECT_TRUE(!messages->asked().isEmpty() && messages->asked().constLast().readFirst);
    EXPECT_EQ(stored(), QStringLiteral("3:C3"));
}

TEST_F(Form16AWindow, EveryBoxReadsBackAfterReopeningAsTyped)
{
    open();
    press(form->cmdAdd);
    // Each box by Tab from the certificate number, in the order of the form.
    const QStringList typed = {
        " 16A/ 0007 ", "Gupta & Sons", "Ward 3 ", "Sharma's Works", " LDHG01234E", "AAACG1234K ", "Contract work",
        "AAAPS9876M", "2026-27", "150000", "15/06/26", "3000", "0", "90", "3090", "DD 4455", "0510032", "07/07/26",
        "ITNS 281/77", "Ludhiana ", "31/07/26"};
    QTest::keyClick(form.get(), Qt::Key_Home); // nothing; the focus is in the number box
    ASSERT_EQ(QApplication::focusWidget(), form->txtCNo);
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClicks(QApplication::focusWidget(), typed[i]);
        if (i == 1) { // a second line in the deductor's address
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("  Mall Road"));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), form->cmdFirst->isEnabled() ? form->cmdFirst : form->cmdSave);
    press(form->cmdSave);
    screenshot(form.get(), QStringLiteral("frm16A"));
    form.reset();

    open();
    const QStringList shown = {form->txtCNo->text(),       form->txtName->toPlainText(), form->txtCircle->toPlainText(),
                               form->txtPayee->toPlainText(), form->txtTAXAC->text(),     form->txtPAN->text(),
                               form->txtNature->text(),     form->txtPANPayee->text(),   form->txtYear->text(),
                               form->txtAmount->text(),     form->txtDate->text(),       form->txtTaxAmount->text(),
                               form->txtSurcharge->text(),  form->txtEducationCess->text(), form->txtTotalTax->text(),
                               form->txtDD->text(),         form->txtBank->text(),       form->txtDateChallan->text(),
                               form->txtChallanNo->text(),  form->txtPlace->text(),      form->txtCDate->text()};
    QStringList want = typed;
    want[1] = QStringLiteral("Gupta & Sons\n  Mall Road");
    EXPECT_EQ(shown, want);
}

// Add is reached by its key from wherever the focus stands, a multi-line
// box among them: the boxes empty (the place kept) for a new certificate.
TEST_F(Form16AWindow, AddByAltAFromAnyBox)
{
    storeWithIds({4, 9});
    open();
    EXPECT_EQ(form->cmdAdd->text(), QStringLiteral("&Add"));
    for (QWidget* from : std::initializer_list<QWidget*>{form->txtPayee, form->txtAmount, form->cmdNext}) {
        SCOPED_TRACE(from->objectName().toStdString());
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return buttons() == QLatin1String("edit"); }, kWaitLimitMs))
            << buttons().toStdString();
        EXPECT_EQ(shown(), QStringLiteral("|Ludhiana"));
        EXPECT_EQ(QApplication::focusWidget(), form->txtCNo);
        press(form->cmdCancel);
        EXPECT_EQ(buttons(), QStringLiteral("browse"));
    }
}

TEST_F(Form16AWindow, PrintByAltPAndInvalidWithTheRealBoxFromTheToolsMenu)
{
    storeWithIds({4, 9});
    messages.reset(); // the real boxes, answered by keys
    RegisterTaxReturnWindows();
    SetTipsAtStartup(false);
    RecordingReportPresenter presenter;
    frmMain main;
    SetMainWindow(&main);
    main.refreshMenuStates();
    activate(&main);
    QAction* entry = main.menuEntry(QStringLiteral("mnuFrm16A"));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->isEnabled());

    RealMessageBoxes boxes;
    boxes.answer(Qt::Key_Return);
    bool ran = false;
    Ui::whenModal<frm16A>([&](frm16A* w) {
        ran = true;
        EXPECT_EQ(w->txtCNo->text(), QStringLiteral("C4"));
        press(w->cmdNext);
        QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return presenter.reports().size() == 1; }, kWaitLimitMs));
        // The certificate shown is removed behind the window's back: "Invalid".
        db().execute(QStringLiteral(R"(DELETE FROM "16A" WHERE ID = 9)"));
        QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(boxes.allAnswered());
        w->close();
    });
    // Alt+O opens "T&ools" (Alt+T is "&Transaction"'s alone).
    QMenu* tools = main.menu(QStringLiteral("mnuUtilities"));
    ASSERT_TRUE(tools);
    QTest::keyClick(&main, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools->isVisible(); }, kWaitLimitMs));
    for (int i = 0; i < 40 && tools->activeAction() != entry; ++i)
        QTest::keyClick(tools, Qt::Key_Down);
    ASSERT_EQ(tools->activeAction(), entry);
    QTest::keyClick(tools, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, kWaitLimitMs));
    SetMainWindow(nullptr);
    EXPECT_EQ(boxes.texts, QStringList{"Invalid"});
    ASSERT_EQ(presenter.reports().size(), 1u);
    EXPECT_EQ(presenter.reports()[0].tables[0].column(u"ID"), QVariantList{9});
    EXPECT_EQ(presenter.reports()[0].formula(1), QStringLiteral("Rs Two Thousand Sixty Only"));
}

} // namespace
} // namespace korvana::testing
