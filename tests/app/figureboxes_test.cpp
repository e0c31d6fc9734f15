// What a user types into the figure boxes of every window, by keys, on a
// company with stock and bills: the windows of the catalogue and those
// opened outside it (the reminder, the tax wizard, New Company, the manual
// interest, the period, ...). Every box that holds an amount, a rate, a
// percentage, a quantity, a number of days or a time (the windows mark them
// where they make them, with the figures they take) refuses a letter as it
// is typed, saying so and marking the box for the window's next save, and
// takes the figure typed straight after it; and a text of figures that is
// no number (".") is refused by the window's save, naming the box, with the
// focus put back on it, never read as 0. A box
// whose name says it holds figures and that is not marked is a box
// forgotten. Then each box takes a minus, a fifth decimal, a comma, a figure
// past the largest it takes and Devanagari digits, typed and pasted three
// ways: as a person reads them, or refused at the key saying why, a paste
// whole.
#include "programbooks_fixture.h"
#include "core/ui/frm_date.h"
#include "core/ui/frm_new_company.h"
#include "interest/ui/frmminterestrpt.h"
#include "masters/inventory/ui/frmlovdata.h"
#include "masters/inventory/ui/frmtaxwizard.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/ui/amountboxes.h"
#include "platform/ui/datetyping.h"
#include "platform/ui/linerefusal.h"
#include "platform/ui/refusalmarks.h"
#include "shell/ui/frmconfiglistview.h"
#include "shell/ui/frmscheduler.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>

namespace korvana::testing {
namespace {

// The button that saves what the window holds, or lists or prints with it
// (a page number is read by the print).
QAbstractButton* saveOf(QDialog* d, const QLineEdit* box)
{
    const bool page = box->objectName() == u"txtPageFrom";
    for (const char* name : {"cmdSaveEntry", "cmdSave", "cmdAccept", "cmdPrintLedgers", "cmdPrint", "cmdOK", "cmdOk",
                             "cmdShow"}) {
        if (QByteArray(name).startsWith("cmdPrint") != page)
            continue;
        if (auto* b = d->findChild<QAbstractButton*>(QLatin1String(name)); b && b->isVisible() && b->isEnabled())
            return b;
    }
    return nullptr;
}

// What a window looked into does of its own with the keys typed into it.
struct Ways {
    bool interestRequest = false; // says in its own words why a rate or grace is no number
    bool ctrlVPrints = false;     // Ctrl+V prints the voucher there, wherever it is typed
};

// The ways a figure comes into a box.
enum class Entry { Typed, CtrlV, ShiftInsert, ContextMenu };

const char* nameOf(Entry e)
{
    switch (e) {
    case Entry::Typed: return "typed";
    case Entry::CtrlV: return "Ctrl+V";
    case Entry::ShiftInsert: return "Shift+Insert";
    case Entry::ContextMenu: return "the context menu's Paste";
    }
    return "";
}

// Puts `text` into the focused `box` as a user does: typed a key after
// another (a digit of an Indian script as the key its layout sends), or
// pasted from the clipboard by a key or by the context menu (opened with
// the menu key, Paste chosen by its letter).
void enter(QLineEdit* box, Entry how, const QString& text)
{
    if (how == Entry::Typed) {
        for (const QChar c : text) {
            const auto key = c.unicode() < 0x80 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key(c.unicode());
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, QString(c), Qt::NoModifier);
        }
        WindowHelpers::settle();
        return;
    }
    QApplication::clipboard()->setText(text);
    switch (how) {
    case Entry::CtrlV: QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); break;
    case Entry::ShiftInsert: QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); break;
    case Entry::ContextMenu: {
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, box->rect().center(), box->mapToGlobal(box->rect().center()));
        QApplication::sendEvent(box, &menuKey);
        WindowHelpers::settle();
        QWidget* menu = QApplication::activePopupWidget();
        EXPECT_TRUE(menu) << "no context menu";
        if (menu)
            QTest::keyClick(menu, Qt::Key_P);
        break;
    }
    case Entry::Typed: break;
    }
    WindowHelpers::settle();
}

// What a box of `kind` holds after `typed` comes into it `how`, and what it
// refused last (FigureRefusal::None: nothing), by the rules of its kind
// (figures.h), which the window must follow. Typed, each key is judged by
// the text it would make, refused or taken, and the keys after a refused
// one go on. Pasted, the text is taken whole, and complete, or refused
// whole: the box holds none.
struct Expected {
    QString shown;          // as the box shows it while it has the focus
    FigureRefusal atTheKey; // the last refusal as it came in
    QString left;           // what it holds once left (empty: nothing)
    bool kept = false;      // it is not let go: a comma where no group ends
};

Expected expected(const QString& typed, FigureKind kind, Entry how)
{
    Expected e{{}, FigureRefusal::None, {}};
    if (how == Entry::Typed) {
        qsizetype at = 0;
        for (const QChar c : typed) {
            const FiguresTyped t = TypeFigures(e.shown, at, QString(c), kind);
            if (t.refusal != FigureRefusal::None) {
                e.atTheKey = t.refusal;
                continue;
            }
            e.shown = t.text;
            at = t.cursor;
        }
    } else {
        const FiguresTyped t = TypeFigures({}, 0, typed, kind);
        e.atTheKey = t.refusal;
        if (e.atTheKey == FigureRefusal::None && kind.groups() && !WithoutGroups(t.text))
            e.atTheKey = FigureRefusal::Groups;
        if (e.atTheKey == FigureRefusal::None)
            e.shown = t.text;
    }
    const std::optional<QString> plain = kind.groups() ? WithoutGroups(e.shown) : std::optional<QString>(e.shown);
    e.kept = !plain;
    e.left = plain.value_or(QString());
    return e;
}

// Words each refusal says, whatever box says it.
QString saying(FigureRefusal r)
{
    switch (r) {
    case FigureRefusal::Minus: return QStringLiteral("no negative figure");
    case FigureRefusal::Decimals: return QStringLiteral("keeps 4 decimals");
    case FigureRefusal::WholeOnly: return QStringLiteral("whole numbers only");
    case FigureRefusal::Comma: return QStringLiteral("no comma");
    case FigureRefusal::Groups: return QStringLiteral("between groups of figures");
    case FigureRefusal::Range: return QStringLiteral(" up to ");
    default: return {};
    }
}

// Windows that are opened outside the catalogue, by the window they serve.
enum class Outside { Reminder, TaxWizard, NewCompany, ManualInterest, PeriodDate, ListOfValues, ListViewColumns };

const char* nameOf(Outside o)
{
    switch (o) {
    case Outside::Reminder: return "frmScheduler";
    case Outside::TaxWizard: return "frmTaxWizard";
    case Outside::NewCompany: return "frm_New_Company";
    case Outside::ManualInterest: return "frmMInterestRpt";
    case Outside::PeriodDate: return "frm_Date";
    case Outside::ListOfValues: return "frmLOVData";
    case Outside::ListViewColumns: return "frmConfigListView";
    }
    return "";
}

class FigureBoxes : public ProgramOnBooks {
protected:
    // Opens the window outside the catalogue, runs `look` on it once it is
    // up, and closes whatever it left open.
    void openAndLook(Outside o, const std::function<void(QDialog*)>& look)
    {
        const auto open = [o] {
            switch (o) {
            case Outside::Reminder: frmScheduler(nullptr).exec(); break;
            case Outside::TaxWizard: frmTaxWizard().exec(); break;
            case Outside::NewCompany: frm_New_Company().exec(); break;
            case Outside::ManualInterest: ShowManualInterestWindow(nullptr, -1, QString()); break;
            case Outside::PeriodDate: frm_Date().exec(); break;
            case Outside::ListOfValues: frmLOVData().exec(); break;
            case Outside::ListViewColumns: frmConfigListView().exec(); break;
            }
        };
        ProgramOnBooks::openAndLook(open, [&](QDialog* d) {
            // The wizard's value is on its page of the calculation.
            if (auto* wizard = qobject_cast<frmTaxWizard*>(d)) {
                wizard->showPage(frmTaxWizard::PageCalculation);
                settle();
            }
            look(d);
        });
    }
    using ProgramOnBooks::openAndLook;

    // Each figure box of `d` shown now: it refuses a letter, saying so and
    // marking the box, takes the figure typed straight after it, and a text
    // that is no number is refused by the save, naming the box.
    void refusesALetterAndWhatIsNoNumber(QDialog* d, const QString& windowName, Ways ways)
    {
        int boxes = 0;
        for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
            if (!PlainLineBox(box) || !box->isEnabled() || box->isReadOnly())
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            if (!TakesFiguresOnly(box)) {
                EXPECT_FALSE(NamedAsFigureBox(box->objectName())) << "a box of figures that takes letters";
                continue;
            }
            FocusFigureBox(box); // its page shown
            settle();
            if (!box->isVisible() || QApplication::focusWidget() != box)
                continue; // a part of the window not shown now (a picker)
            ++boxes;
            const QString before = box->text();
            box->clear();
            Messages::showOnMessageLine({});
            TypeAtFocus(QStringLiteral("x7")); // a letter, and a figure typed straight after it
            EXPECT_EQ(box->text(), QStringLiteral("7")) << "a letter stood in a box of figures, or the key after it went";
            EXPECT_TRUE(Messages::messageLine().contains(QStringLiteral("\"x\""))) << Messages::messageLine().toStdString();
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_FALSE(RefusalHolds(box)) << "a box holding a figure kept";
            EXPECT_TRUE(RefusalMarkLines(d).join(u'\n').contains(QStringLiteral("\"x\" was refused; it now holds 7")))
                << RefusalMarkLines(d).join(u'\n').toStdString();

            // Figures that make no number (a point, or a minus, alone): the
            // save names the box and keeps the focus on it. Whatever a box of
            // whole numbers from 0 takes is a number.
            const FigureKind kind = *FigureKindOf(box);
            const QString noNumber = kind.decimals() > 0 ? QStringLiteral(".") : kind.negative() ? QStringLiteral("-") : QString();
            if (noNumber.isEmpty()) {
                box->setText(before);
                continue;
            }
            box->selectAll();
            TypeAtFocus(noNumber);
            EXPECT_EQ(box->text(), noNumber);
            EXPECT_EQ(BoxWithoutFigure(d), box);
            // The interest's request says in its own words why a rate or grace is no number.
            if (QAbstractButton* save = ways.interestRequest ? nullptr : saveOf(d, box)) {
                SCOPED_TRACE(save->objectName().toStdString());
                Messages::clearLog();
                window.panels.remove(1);
                save->click();
                settle();
                // In the words a box's own window has for it, or else the common ones: naming the box.
                const QString refusal = said(status());
                EXPECT_TRUE(refusal.contains(NoFigureMessage(box)) ||
                            refusal.startsWith(FigureBoxName(box) + QStringLiteral(" is not a numeral")))
                    << refusal.toStdString();
                EXPECT_EQ(QApplication::focusWidget(), box);
                EXPECT_EQ(box->text(), noNumber);
            }
            box->setText(before);
            AnswerRefusal(box);
            screenshot(d, QStringLiteral("figurebox-%1-%2").arg(windowName, box->objectName()));
        }
        RecordProperty("boxes", boxes);
    }

    // Each figure box of `d` shown now, each text typed and pasted three ways.
    void takesWhatAPersonReads(QDialog* d, Ways ways)
    {
        const QString typings[] = {QStringLiteral("-5"),          QStringLiteral("0.00005"),
                                   QStringLiteral("1,5"),         QStringLiteral("1,00,000.00"),
                                   QStringLiteral("9999999999999"), QString::fromUtf8("१२३")};
        int boxes = 0;
        for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
            const auto kind = FigureKindOf(box);
            if (!kind || !PlainLineBox(box) || !box->isEnabled() || box->isReadOnly())
                continue;
            FocusFigureBox(box);
            settle();
            if (!box->isVisible() || QApplication::focusWidget() != box)
                continue;
            const QString before = box->text();
            ++boxes;
            for (const Entry how : {Entry::Typed, Entry::CtrlV, Entry::ShiftInsert, Entry::ContextMenu})
                for (const QString& typed : typings) {
                    if (how == Entry::CtrlV && ways.ctrlVPrints)
                        continue;
                    // A box that takes fewer characters than the figure is
                    // kept short by its length.
                    if (typed.size() > box->maxLength())
                        continue;
                    SCOPED_TRACE(QStringLiteral("%1: %2 %3").arg(box->objectName(), typed, QLatin1String(nameOf(how))).toStdString());
                    AnswerRefusal(box);
                    box->clear();
                    FocusFigureBox(box);
                    Messages::showOnMessageLine({});
                    settle();
                    enter(box, how, typed);
                    const Expected e = expected(typed, *kind, how);
                    EXPECT_EQ(box->text(), e.shown);
                    if (e.atTheKey != FigureRefusal::None) {
                        EXPECT_TRUE(RefusalsMarked(box)) << "refused without a mark";
                        EXPECT_TRUE(Messages::messageLine().contains(saying(e.atTheKey)) ||
                                    (ways.interestRequest && box->objectName() == u"txtRate" &&
                                     Messages::messageLine().contains(QStringLiteral("no commas, as 1.5"))))
                            << Messages::messageLine().toStdString();
                        EXPECT_FALSE(RefusalHolds(box)) << "a box holding a figure, or nothing, kept";
                    }
                    // Leaving the box: what it holds is read as a person
                    // reads it, or it is kept.
                    QTest::keyClick(box, Qt::Key_Tab);
                    settle();
                    if (e.kept) {
                        EXPECT_EQ(QApplication::focusWidget(), box) << "left with a figure not read as typed";
                        EXPECT_TRUE(RefusalHolds(box));
                        EXPECT_EQ(box->selectedText(), box->text()) << "the slip is not selected";
                        // the comma of "1,5" stands where no group ends
                        EXPECT_TRUE(Messages::messageLine().contains(saying(FigureRefusal::Groups)))
                            << Messages::messageLine().toStdString();
                    } else if (e.left.isEmpty()) {
                        EXPECT_EQ(box->text(), QString());
                        EXPECT_NE(QApplication::focusWidget(), box) << "an empty box kept";
                    } else {
                        // As the window shows it then (an amount with its two
                        // decimals; a zero amount as nothing).
                        bool number = false;
                        EXPECT_EQ(box->text().toDouble(&number), e.left.toDouble()) << box->text().toStdString();
                        EXPECT_TRUE(number || (box->text().isEmpty() && e.left.toDouble() == 0));
                        EXPECT_FALSE(RefusalHolds(box));
                    }
                    // Whatever else a window does as a box is left (a total worked out) is closed again.
                    while (QWidget* m = QApplication::activeModalWidget()) {
                        if (m == d)
                            break;
                        m->close();
                        settle();
                    }
                }
            AnswerRefusal(box);
            box->setText(before);
        }
        RecordProperty("boxes", boxes);
    }

    static Ways waysOf(Window w)
    {
        return {w == Window::frmInterest, w == Window::frmDayBook || w == Window::frmCashBook};
    }
    static Ways waysOf(Outside o) { return {o == Outside::ManualInterest, false}; }
    // What the window asks for before its figures: the account of the interest.
    bool readyForFigures(Window w, QDialog* d) { return w != Window::frmInterest || choose(d, "txtName=Kap"); }
};

class EveryFigureBox : public FigureBoxes, public ::testing::WithParamInterface<Window> {};

TEST_P(EveryFigureBox, RefusesALetterAndAnyTextThatIsNoNumberAtItsSave)
{
    const WindowInfo& w = WindowInfoOf(GetParam());
    openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
        if (readyForFigures(w.id, d))
            refusesALetterAndWhatIsNoNumber(d, QString::fromLatin1(w.name), waysOf(w.id));
    });
}

TEST_P(EveryFigureBox, TakesWhatAPersonReadsInWhatIsTypedOrPastedOrRefusesItAtTheKeySayingWhy)
{
    const WindowInfo& w = WindowInfoOf(GetParam());
    openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
        if (readyForFigures(w.id, d))
            takesWhatAPersonReads(d, waysOf(w.id));
    });
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryFigureBox, ::testing::ValuesIn(CatalogueWindowsOnScreen()),
                         [](const ::testing::TestParamInfo<Window>& p) { return WindowName(p.param).toStdString(); });

class EveryFigureBoxOutsideTheCatalogue : public FigureBoxes, public ::testing::WithParamInterface<Outside> {};

TEST_P(EveryFigureBoxOutsideTheCatalogue, RefusesALetterAndAnyTextThatIsNoNumberAtItsSave)
{
    openAndLook(GetParam(), [&](QDialog* d) { refusesALetterAndWhatIsNoNumber(d, QLatin1String(nameOf(GetParam())), waysOf(GetParam())); });
}

TEST_P(EveryFigureBoxOutsideTheCatalogue, TakesWhatAPersonReadsInWhatIsTypedOrPastedOrRefusesItAtTheKeySayingWhy)
{
    openAndLook(GetParam(), [&](QDialog* d) { takesWhatAPersonReads(d, waysOf(GetParam())); });
}

INSTANTIATE_TEST_SUITE_P(Outside, EveryFigureBoxOutsideTheCatalogue,
                         ::testing::Values(Outside::Reminder, Outside::TaxWizard, Outside::NewCompany,
                                           Outside::ManualInterest, Outside::PeriodDate, Outside::ListOfValues,
                                           Outside::ListViewColumns),
                         [](const ::testing::TestParamInfo<Outside>& p) { return std::string(nameOf(p.param)); });

// The reminder's hour and minute: figures of a time of day, refused past
// 23 and 59 naming them; a note at 09:05 is added.
TEST_F(FigureBoxes, TheRemindersHourAndMinuteTakeATimeOfDay)
{
    openAndLook(Outside::Reminder, [&](QDialog* d) {
        auto* hour = d->findChild<QLineEdit*>(QStringLiteral("txtHour"));
        auto* minute = d->findChild<QLineEdit*>(QStringLiteral("txtMinute"));
        ASSERT_TRUE(hour && minute);
        hour->setFocus();
        TypeAtFocus(QStringLiteral("25"));
        EXPECT_EQ(hour->text(), QStringLiteral("2"));
        EXPECT_EQ(status(), QStringLiteral("Hour takes figures up to 23."));
        // Read: the figure before the refused key taken back, the hour typed again.
        QTest::keyClick(hour, Qt::Key_Backspace);
        TypeAtFocus(QStringLiteral("09\t60"));
        EXPECT_EQ(minute->text(), QStringLiteral("6"));
        EXPECT_EQ(status(), QStringLiteral("Minute takes figures up to 59."));
        QTest::keyClick(minute, Qt::Key_Backspace);
        TypeAtFocus(QStringLiteral("05\tTea with the auditor"));
        EXPECT_EQ(hour->text(), QStringLiteral("09"));
        EXPECT_EQ(minute->text(), QStringLiteral("05"));
        // Added by its key: the question about the refusals answered Yes.
        messages->push(MsgAnswer::Yes);
        QTest::keyClick(d, Qt::Key_A, Qt::AltModifier);
        settle();
        EXPECT_TRUE(messages->asked().last().text.contains(QStringLiteral("Hour: \"25\" was refused; it now holds 09")))
            << messages->asked().last().text.toStdString();
        EXPECT_EQ(testing::rowsOf(DataEnv().Connection1(), QStringLiteral("SELECT strftime('%H:%M', Sdate), \"Desc\" FROM Scheduler")),
                  QStringList{QStringLiteral("09:05|Tea with the auditor")});
    });
}

} // namespace
} // namespace korvana::testing
