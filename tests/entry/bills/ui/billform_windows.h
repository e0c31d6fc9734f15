#pragma once
// Window tests of the bill forms: the setup dialogs' company with its fake
// main window, the bill forms' data helpers, a form shown offscreen and
// driven by keys and clicks, and what the queued openings of editors need.
#include "entry/bills/form/billform_fixture.h"

#include "entry/bills/ui/frmbill.h"
#include "masters/inventory/inventorycommands.h"
#include "posting/postingcommands.h"
#include "setup/ui/setup_windows.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

namespace korvana::testing {

class BillFormWindowTest : public SetupWindowTest, public BillFormFixture {
protected:
    void SetUp() override
    {
        SetupWindowTest::SetUp();
        RegisterPostingCommands();
        RegisterInventoryCommands();
        ResetBillFormMemory();
    }
    void TearDown() override
    {
        form.reset();
        SetBillDocumentHooks(nullptr);
        ResetBillFormMemory();
        SetupWindowTest::TearDown();
    }

    // Two items (the first, returned, also sold by the bag), an item tax and a bill tax.
    int addGoodsAndTaxes()
    {
        const int rice = item(QStringLiteral("Basmati Rice"), QStringLiteral("Kg"), QStringLiteral("Bag"));
        item(QStringLiteral("Sugar"), QStringLiteral("Kg"));
        tax(QStringLiteral("VAT 5%"), true);
        tax(QStringLiteral("Freight"), false, 50, true);
        return rice;
    }
    // The form of `kind` for a new bill, shown and active.
    frmBill* open(BillKind kind)
    {
        form.reset();
        form = std::make_unique<frmBill>(kind);
        activate(form.get());
        settle();
        return form.get();
    }
    // Lets the queued work run: the next editor's opening, warnings.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    static QString focusName() { return focus() ? focus()->objectName() : QStringLiteral("<none>"); }
    // A key to the control that has the focus, and what follows from it.
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(focus(), k, m);
        settle();
    }
    static void type(const QString& text)
    {
        QTest::keyClicks(focus(), text);
        settle();
    }
    // A control of the form under test: the one opened here, or one a
    // window opened by itself (shownForm).
    template <class T = QWidget> T* w(const char* name)
    {
        return child<T>(shownForm ? static_cast<QWidget*>(shownForm.data()) : form.get(), name);
    }
    QTableView* grid() { return w<QTableView>("FGrid1"); }
    // A mouse click on a grid cell, as a user makes it: through the window,
    // which sees it before the focus moves.
    void clickCell(int row, int col)
    {
        const QRect r = grid()->visualRect(grid()->model()->index(row, col));
        clickAt(grid()->viewport(), r.center());
    }
    // A click on any control of the form.
    static void click(QWidget* target) { clickAt(target, QPoint(4, target->height() / 2)); }
    static void clickAt(QWidget* target, QPoint pos)
    {
        QWidget* top = target->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, pos));
        settle();
    }
    // The cell's rectangle in the form's coordinates.
    QRect cellOnForm(int row, int col)
    {
        const QRect r = grid()->visualRect(grid()->model()->index(row, col));
        return QRect(grid()->viewport()->mapTo(grid()->window(), r.topLeft()), r.size());
    }
    // Picks the entry of a drop-down list by keys.
    static void pick(QComboBox* c, const QString& entry)
    {
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < c->count() && c->currentText() != entry; ++i)
            QTest::keyClick(c, Qt::Key_Down);
        EXPECT_EQ(c->currentText(), entry);
        settle();
    }

    std::unique_ptr<frmBill> form;
    QPointer<frmBill> shownForm;
};

// Closes every modal window but a message box that comes up while it lives,
// noting its name.
class ModalSpy {
public:
    ModalSpy()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                d && !qobject_cast<QMessageBox*>(d)) {
                opened << d->objectName();
                d->reject();
            }
        });
        timer_.start(5);
    }
    QStringList opened;

private:
    QTimer timer_;
};

// A line entry for the window tests: Text1 writes its text and moves one
// column on unless the text is "bad"; a list choice writes the entry into
// the current cell and moves to the next column; every call is kept.
struct StepEntry : BillLineEntry {
    QStringList calls;
    CommitResult commitText(BillFormController& f, const QString& text) override
    {
        calls << QStringLiteral("text ") + text;
        if (text == u"bad")
            return CommitResult::Refused;
        f.grid().setCell(f.CurRow(), f.CurCol(), text);
        f.setGridCell(f.CurRow(), f.CurCol() + 1);
        return CommitResult::MovedOn;
    }
    CommitResult choose(BillFormController& f, BillEditor, const QString& entry) override
    {
        calls << QStringLiteral("choose ") + entry;
        if (entry.isEmpty())
            return CommitResult::Refused;
        if (entry == u"<EOF>")
            return CommitResult::ToNarration;
        f.grid().setCell(f.CurRow(), f.CurCol(), entry);
        f.setGridCell(f.CurRow(), f.CurCol() + 1);
        return CommitResult::MovedOn;
    }
};

} // namespace korvana::testing
