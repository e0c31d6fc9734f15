// What a user types into the figure boxes of every window, by keys, on a
// company with stock and bills: every box that holds an amount, a rate, a
// percentage, a quantity or a number of days (the windows mark them where
// they make them) refuses a letter as it is typed, the box unchanged and the
// keys after it going on into it; takes the figures typed after it; and a
// text of figures that is no number ("1-2") is refused by the window's save,
// naming the box, with the focus put back on it, never read as 0. A box whose
// name says it holds figures and that is not marked is a box forgotten.
#include "programbooks_fixture.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "platform/messages.h"
#include "platform/ui/amountboxes.h"
#include "platform/ui/datetyping.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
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

            // Figures that make no number: the save names the box and keeps the focus on it.
            box->selectAll();
            TypeAtFocus(QStringLiteral("1-2"));
            if (box->text() != u"1-2") {
                // A box of whole numbers refuses the sign within them itself.
                EXPECT_EQ(box->text(), QStringLiteral("12"));
                box->setText(before);
                continue;
            }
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
                EXPECT_TRUE(refusal.contains(NotAFigureMessage(FigureBoxName(box), QStringLiteral("1-2"))) ||
                            refusal.startsWith(FigureBoxName(box) + QStringLiteral(" is not a numeral")))
                    << refusal.toStdString();
                EXPECT_EQ(QApplication::focusWidget(), box);
                EXPECT_EQ(box->text(), QStringLiteral("1-2"));
            }
            box->setText(before);
            screenshot(d, QStringLiteral("figurebox-%1-%2").arg(QString::fromLatin1(w.name), box->objectName()));
        }
    });
    RecordProperty("boxes", boxes);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryFigureBox, ::testing::ValuesIn(CatalogueWindowsOnScreen()),
                         [](const ::testing::TestParamInfo<Window>& p) { return WindowName(p.param).toStdString(); });

} // namespace
} // namespace korvana::testing
