// What a user types into the figure boxes of every window, by keys, on a
// company with stock and bills: every box that holds an amount, a rate, a
// percentage, a quantity or a number of days (the windows mark them where
// they make them, with the figures they take) refuses a letter as it is
// typed, the box unchanged and the keys after it going on into it; takes the
// figures typed after it; and a text of figures that is no number (".") is
// refused by the window's save, naming the box, with the focus put back on
// it, never read as 0. A box whose name says it holds figures and that is
// not marked is a box forgotten. Then each box takes a minus, a fifth
// decimal, a comma and Devanagari digits, typed and pasted three ways: as a
// person reads them, or refused at the key saying why.
#include "programbooks_fixture.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "platform/messages.h"
#include "platform/ui/amountboxes.h"
#include "platform/ui/datetyping.h"
#include "platform/ui/linerefusal.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QRegularExpression>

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

// The names of the boxes that hold figures, as the windows call them.
const QRegularExpression kFigureName(QStringLiteral(
    "(Rate|Amount|Value|Qty|Quantity|Grace|Discount|Price|OpenStock|Debit|Credit|OpenBal|Charge|Surcharge|Cess|"
    "TotalTax|TaxAmount|MRP|GP$|UnitConv|Priority|Max|Min|PageFrom|Margin|[A-Z]M$)"));

// A line box that takes typed text: not a date's, a list's or a spin box's.
bool plainBox(QLineEdit* e)
{
    return !qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
           !MaskedDateBoxOf(e) && !dynamic_cast<MaskedDateBox*>(e) && e->inputMask().isEmpty();
}

class EveryFigureBox : public ProgramOnBooks, public ::testing::WithParamInterface<Window> {};

TEST_P(EveryFigureBox, RefusesALetterAndAnyTextThatIsNoNumberAtItsSave)
{
    const WindowInfo& w = WindowInfoOf(GetParam());
    int boxes = 0;
    openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
        // What a window asks for before its figures: the account of the interest.
        if (w.id == Window::frmInterest && !choose(d, "txtName=Kap"))
            return;
        for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
            if (!plainBox(box) || !box->isEnabled() || box->isReadOnly())
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            if (!TakesFiguresOnly(box)) {
                EXPECT_FALSE(kFigureName.match(box->objectName()).hasMatch()) << "a box of figures that takes letters";
                continue;
            }
            FocusFigureBox(box); // its page shown
            settle();
            if (!box->isVisible() || QApplication::focusWidget() != box)
                continue; // a part of the window not shown now (a picker)
            ++boxes;
            const QString before = box->text();
            box->end(false);
            TypeAtFocus(QStringLiteral("x"));
            EXPECT_EQ(box->text(), before) << "a letter stood in a box of figures";
            EXPECT_EQ(QApplication::focusWidget(), box);
            TypeAtFocus(QStringLiteral("7"));
            EXPECT_EQ(box->text(), before + u'7') << "the figure after the refused letter went elsewhere";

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
            if (QAbstractButton* save = w.id == Window::frmInterest ? nullptr : saveOf(d, box)) {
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
            screenshot(d, QStringLiteral("figurebox-%1-%2").arg(QString::fromLatin1(w.name), box->objectName()));
        }
    });
    RecordProperty("boxes", boxes);
}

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

// What a box of `kind` holds after `typed` comes into it, and what it
// refused (FigureRefusal::None: nothing), by what a person reads in it.
struct Expected {
    QString shown;                  // as the box shows it while it has the focus
    FigureRefusal atTheKey;         // refused as it came in, the box kept
    QString left;                   // what it holds once left; empty: it is not let go
};

Expected expected(const QString& typed, FigureKind kind)
{
    using R = FigureRefusal;
    const bool point = kind.decimals() > 0;
    if (typed == u"-5")
        return kind.negative() ? Expected{"-5", R::None, "-5"} : Expected{"5", R::Minus, {}};
    if (typed == u"0.00005")
        return point ? Expected{"0.0000", R::Decimals, {}} : Expected{"000005", R::WholeOnly, {}};
    if (typed == u"1,5")
        return kind.groups() ? Expected{"1,5", R::None, {}} : Expected{"15", R::Comma, {}};
    if (typed == u"1,00,000.00") {
        if (kind.groups())
            return Expected{"1,00,000.00", R::None, "100000.00"}; // amounts and quantities keep decimals
        return point ? Expected{"100000.00", R::Comma, {}} : Expected{"10000000", R::WholeOnly, {}};
    }
    return Expected{"123", R::None, "123"}; // the Devanagari 123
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
    default: return {};
    }
}

TEST_P(EveryFigureBox, TakesWhatAPersonReadsInWhatIsTypedOrPastedOrRefusesItAtTheKeySayingWhy)
{
    const WindowInfo& w = WindowInfoOf(GetParam());
    const QString typings[] = {QStringLiteral("-5"), QStringLiteral("0.00005"), QStringLiteral("1,5"),
                               QStringLiteral("1,00,000.00"), QString::fromUtf8("१२३")};
    int boxes = 0;
    openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
        if (w.id == Window::frmInterest && !choose(d, "txtName=Kap"))
            return;
        for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
            const auto kind = FigureKindOf(box);
            if (!kind || !plainBox(box) || !box->isEnabled() || box->isReadOnly())
                continue;
            FocusFigureBox(box);
            settle();
            if (!box->isVisible() || QApplication::focusWidget() != box)
                continue;
            const QString before = box->text();
            ++boxes;
            for (const Entry how : {Entry::Typed, Entry::CtrlV, Entry::ShiftInsert, Entry::ContextMenu})
                for (const QString& typed : typings) {
                    // Ctrl+V prints the voucher there, wherever it is typed.
                    if (how == Entry::CtrlV && (w.id == Window::frmDayBook || w.id == Window::frmCashBook))
                        continue;
                    SCOPED_TRACE(QStringLiteral("%1: %2 %3").arg(box->objectName(), typed, QLatin1String(nameOf(how))).toStdString());
                    AnswerRefusal(box);
                    box->clear();
                    FocusFigureBox(box);
                    Messages::showOnMessageLine({});
                    settle();
                    enter(box, how, typed);
                    const Expected e = expected(typed, *kind);
                    EXPECT_EQ(box->text(), e.shown);
                    if (e.atTheKey != FigureRefusal::None) {
                        EXPECT_TRUE(RefusalHolds(box)) << "refused without a word";
                        EXPECT_TRUE(Messages::messageLine().contains(saying(e.atTheKey)) ||
                                    (box->objectName() == u"txtRate" && w.id == Window::frmInterest &&
                                     Messages::messageLine().contains(QStringLiteral("no commas, as 1.5"))))
                            << Messages::messageLine().toStdString();
                    }
                    // Leaving the box: what it holds is read as a person reads it, or it is kept.
                    QTest::keyClick(box, Qt::Key_Tab);
                    settle();
                    if (e.left.isEmpty()) {
                        EXPECT_EQ(QApplication::focusWidget(), box) << "left with a figure not read as typed";
                        EXPECT_TRUE(RefusalHolds(box));
                        if (e.atTheKey == FigureRefusal::None) // the comma of "1,5" stands where no group ends
                            EXPECT_TRUE(Messages::messageLine().contains(saying(FigureRefusal::Groups)))
                                << Messages::messageLine().toStdString();
                    } else {
                        // As the window shows it then (an amount with its two decimals).
                        bool number = false;
                        EXPECT_EQ(box->text().toDouble(&number), e.left.toDouble()) << box->text().toStdString();
                        EXPECT_TRUE(number);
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
    });
    RecordProperty("boxes", boxes);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryFigureBox, ::testing::ValuesIn(CatalogueWindowsOnScreen()),
                         [](const ::testing::TestParamInfo<Window>& p) { return WindowName(p.param).toStdString(); });

} // namespace
} // namespace korvana::testing
