#pragma once
// Window tests of the registers and the day book: the registers' company
// (registers_fixture.h) with the windows of voucher entry, and the list of a
// register or day-book window read and moved in as a user does.
#include "entry/vouchers/ui/voucher_windows.h"
#include "platform/db/pagedmodel.h"

#include <QTableView>
#include <QTest>

namespace korvana::testing {

template <class Base> class RegisterWindowsOf : public VoucherWindowsOf<Base> {
protected:
    // The list of a register or day-book window.
    static QTableView* list(QWidget* w) { return Ui::child<QTableView>(w, "lvDetail"); }
    // Every row of a window's list as shown, cells joined by '|', hidden columns left out.
    static QStringList shownRows(QWidget* w)
    {
        auto* m = qobject_cast<PagedTableModel*>(list(w)->model());
        while (m->canFetchMore({}))
            m->fetchMore({});
        return Ui::rowsShown(list(w));
    }
    // Ctrl+End in a window's list that has more rows to read: the rows shown
    // then, which must be no more than a screen read from the list's end
    // (none before them), its last row current.
    static QStringList lastScreenByCtrlEnd(QWidget* w, int screen)
    {
        auto* m = qobject_cast<PagedTableModel*>(list(w)->model());
        EXPECT_TRUE(m && m->canFetchMore({}));
        if (!m)
            return {};
        list(w)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list(w), Qt::Key_End, Qt::ControlModifier);
        EXPECT_LE(m->rowCount(), screen);
        EXPECT_LE(m->rowsInMemory(), screen);
        EXPECT_FALSE(m->atStart());
        EXPECT_EQ(list(w)->currentIndex().row(), m->rowCount() - 1);
        return Ui::rowsShown(list(w));
    }
    // Selects a row of the list by keys: the list takes the keyboard, Ctrl+Home, then Down.
    static void selectRow(QWidget* w, int row)
    {
        QTableView* v = list(w);
        v->setFocus(Qt::TabFocusReason);
        QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(v, Qt::Key_Down);
        EXPECT_EQ(v->currentIndex().row(), row);
    }
};

} // namespace korvana::testing
