// A click with the mouse on the button that saves, runs, shows or prints
// what a window holds, in every window of the catalogue, after each kind of
// refusal its boxes give: a figure typed with a minus, a decimal or a
// decimal point the box does not take, and a date that does not exist. The
// click comes to the window as a user's does (before Qt moves the focus to
// the button): the box keeps the focus and its refusal, the reason stands
// on the message line, and nothing is written (not even a work table), no
// window is opened and no report is shown.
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

// What a box of `kind` refuses as it is typed, holding the box.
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
    // `action` clicked while `box` holds a refusal: kept, nothing done.
    void expectKept(QDialog* d, QWidget* box, QAbstractButton* action)
    {
        const qint64 before = writes();
        const int shown = previews.size();
        window.panels.remove(1);
        clickAt(action);
        EXPECT_TRUE(inBox(box)) << "the focus went to " << focusName().toStdString();
        EXPECT_FALSE(status().isEmpty()) << "the refusal not said again";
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
            EXPECT_TRUE(RefusalHolds(box)) << "typed " << slipFor(*kind).toStdString();
            expectKept(d, box, action);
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
            expectKept(d, box, action);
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
