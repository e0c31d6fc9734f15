#pragma once
// What the interest window tests share: the company and period their
// reports are headed with, the focused control by name, a list entry chosen
// by typing, and a Reports menu entry of the main window opened by keys.
#include "core/appstate.h"
#include "shell/ui/frmmain.h"
#include "support/ui/windows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace korvana::testing {

// Sharma's Traders of Ludhiana, an option line with apostrophes, the
// period April to June 2024; keys typed as a user types them.
inline void setInterestCompany()
{
    QApplication::setKeyboardInputInterval(80);
    AppState& a = App();
    a.CompanyName = QStringLiteral("Sharma's Traders");
    a.CompanyAddress1 = QStringLiteral("12, Mall Road");
    a.CompanyAddress2 = QStringLiteral("Ludhiana");
    a.CompanyAddress3 = QStringLiteral("Punjab");
    a.billoptional1 = QStringLiteral("Subject to 'Ludhiana' jurisdiction");
    a.billoptional2 = QString();
    a.PeriodFrom = QDate(2024, 4, 1);
    a.PeriodTo = QDate(2024, 6, 30);
}

// The control that has the focus, by its name (a list's or a picker's inner
// parts count as the control).
inline QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    while (f && (f->objectName().isEmpty() || f->objectName().startsWith(QLatin1String("qt_"))))
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

// Chooses a list entry by typing its first letters, as a user does.
inline void pick(QComboBox* list, const QString& keys) { WindowHelpers::typeNewName(list, keys); }

// The main window's Reports menu by keys: Alt+R, down to the entry, Enter.
inline void openFromReportsMenu(frmMain& main, const QString& entry)
{
    QTest::keyClick(&main, Qt::Key_R, Qt::AltModifier);
    QMenu* reports = main.menu(QStringLiteral("mnuReports"));
    ASSERT_TRUE(reports);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports->isVisible(); }, kWaitLimitMs));
    QAction* action = main.menuEntry(entry);
    ASSERT_TRUE(action && action->isEnabled()) << entry.toStdString();
    for (int i = 0; i < 80 && reports->activeAction() != action; ++i)
        QTest::keyClick(reports, Qt::Key_Down);
    ASSERT_EQ(reports->activeAction(), action);
    QTest::keyClick(reports, Qt::Key_Return);
}

} // namespace korvana::testing
