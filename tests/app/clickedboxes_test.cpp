// A click with the mouse on the button that saves, runs, shows or prints
// what a window holds, in every window of the catalogue, after each kind of
// refusal its boxes give: a figure typed with a minus, a decimal or a
// decimal point the box does not take, and a date that does not exist. The
// click comes to the window as a user's does (before Qt moves the focus to
// the button). A box that holds what it takes after the refused key is let
// go, and the click asks about the refusal first: answered No, the user is
// back in the box. A date that cannot stand keeps its box and its refusal,
// the reason said again. Either way nothing is written (not even a work
// table), no window is opened and no report is shown.
#include "programbooks_fixture.h"
#include "platform/db/dataenvironment.h"
#include "platform/ui/amountboxes.h"
#include "platform/ui/datetyping.h"
#include "platform/ui/linerefusal.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWindow>

namespace korvana::testing {
namespace {

// The button that saves, runs, shows or prints what the window holds.
QAbstractButton* actionOf(QDialog* d)
{
    for (const char* name : {"cmdSaveEntry", "cmdSave", "cmdAccept", "cmdOK", "cmdOk", "cmdShow", "cmdGo", "cmdPrint"})
        if (auto* b = d->findChild<QAbstractButton*>(QLatin1String(name)); b && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

// A click as the window system brings a user's: to the window, where `w` is.
void clickAt(QWidget* w)
{
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
    WindowHelpers::settle();
}

// Every row the shared connection has written, temporary work tables too.
qint64 writes() { return rowsOf(DataEnv().Connection1(), QStringLiteral("SELECT total_changes()")).value(0).toLongLong(); }

// What a box of `kind` refuses at a key as it is typed.
QString slipFor(FigureKind kind)
{
    if (!kind.negative())
        return QStringLiteral("-5");
    return kind.decimals() > 0 ? QStringLiteral("0.00005") : QStringLiteral("1.5");
}

bool inBox(const QWidget* box)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == box || box->isAncestorOf(f));
}

class EveryRefusalClicked : public ProgramOnBooks, public ::testing::WithParamInterface<Window> {
protected:
    // `action` clicked after a refusal: kept (`held`, the refusal said again,
    // the focus kept in `box`) or asked about and answered No (the user
    // taken back to `box`, the first box refused); nothing done.
    void expectNothingDone(QDialog* d, QWidget* box, QAbstractButton* action, bool held)
    {
        const qint64 before = writes();
        const int shown = previews.size();
        window.panels.remove(1);
        Messages::clearLog();
        clickAt(action);
        EXPECT_TRUE(inBox(box)) << "the focus went to " << focusName().toStdString();
        if (held) {
            EXPECT_FALSE(status().isEmpty()) << "the refusal not said again";
        } else {
            const QList<MessageRequest>& asked = Messages::log();
            EXPECT_TRUE(!asked.isEmpty() && asked.last().readFirst) << "a click after a refusal not asked about";
        }
        EXPECT_EQ(QApplication::activeModalWidget(), d) << "a window opened from a refused box";
        EXPECT_EQ(writes(), before) << "written from a refused box";
        EXPECT_EQ(previews.size(), shown) << "a report shown from a refused box";
    }
};

TEST_P(EveryRefusalClicked, KeepsTheBoxAndNothingIsSavedRunOrShown)
{
    const WindowInfo& w = WindowInfoOf(GetParam());
    int refusals = 0;
    openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
        if (w.id == Window::frmInterest && !choose(d, "txtName=Kap"))
            return;
        QAbstractButton* action = actionOf(d);
        if (!action)
            return;
        SCOPED_TRACE(action->objectName().toStdString());
        QWidget* first = nullptr; // the first box refused, where No goes back to
        for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
            const auto kind = FigureKindOf(box);
            if (!kind || !box->isEnabled() || box->isReadOnly())
                continue;
            FocusFigureBox(box);
            settle();
            if (!box->isVisible() || QApplication::focusWidget() != box || !action->isVisible())
                continue; // a part of the window not shown now
            SCOPED_TRACE(box->objectName().toStdString());
            ++refusals;
            const QString had = box->text();
            box->clear();
            TypeAtFocus(slipFor(*kind));
            EXPECT_FALSE(RefusalHolds(box)) << "typed " << slipFor(*kind).toStdString();
            if (!first)
                first = box;
            expectNothingDone(d, first, action, false);
            AnswerRefusal(box);
            box->setText(had);
        }
        // Date boxes: a date that does not exist, refused as the click leaves the box.
        for (QWidget* box : DateBoxesOf(d)) {
            if (!action->isVisible())
                break;
            SCOPED_TRACE(box->objectName().toStdString());
            ++refusals;
            auto* masked = qobject_cast<QLineEdit*>(box);
            const QString had = masked ? masked->text() : QString();
            box->setFocus(Qt::TabFocusReason);
            if (masked)
                masked->selectAll();
            TypeAtFocus(QStringLiteral("310226"));
            expectNothingDone(d, box, action, true);
            EXPECT_EQ(status(), QStringLiteral("February 2026 has no day 31."));
            AnswerRefusal(box);
            if (masked)
                masked->setText(had);
        }
    });
    RecordProperty("refusals", refusals);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryRefusalClicked, ::testing::ValuesIn(CatalogueWindowsOnScreen()),
                         [](const ::testing::TestParamInfo<Window>& p) { return WindowName(p.param).toStdString(); });

} // namespace
} // namespace korvana::testing
