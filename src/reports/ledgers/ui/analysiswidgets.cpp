/*
 * Makes the small controls that the analysis windows share and fills their lists. A caption needs
 * its control to exist first, since it takes it as buddy, so PeriodBoxes makes each date box
 * before its label. A drop-down list is filled in two steps: EntriesOf reads id and name pairs
 * through the shared connection, then FillSortedList orders and lists them.
 */
#include "analysiswidgets.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/mainwindowmenus.h"
#include "entry/vouchers/ui/frmgroupentry.h"
#include "platform/db/dataenvironment.h"
#include "shell/ui/listviews.h"
#include "shell/ui/toolbaricons.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace korvana {

QPushButton* AnalysisPictureButton(QWidget* parent, const char* name, const char* picture, const QString& tip, int key)
{
    // F1 works alone, without Alt; another key is joined with Alt, so Qt::Key_P gives Alt+P.
    return PictureButton(parent, name, QString::fromLatin1(picture), 20, QSize(32, 28), tip,
                         QKeySequence(key == Qt::Key_F1 ? QKeyCombination(Qt::Key_F1) : QKeyCombination(Qt::ALT, Qt::Key(key))));
}

QLabel* Caption(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    // Six pixels over the text's own width, so a layout cannot squeeze the caption shorter.
    l->setMinimumWidth(l->sizeHint().width() + 6);
    return l;
}

DateRangeBoxes PeriodBoxes(QWidget* parent)
{
    DateRangeBoxes r;
    r.txtDateFrom = new MaskedDateBox(parent);
    r.txtDateFrom->setObjectName(QStringLiteral("txtDateFrom"));
    // The box gets the period as text once; a later change of App().PeriodFrom does not reach it.
    r.txtDateFrom->setDateText(Dates::formatShort(App().PeriodFrom));
    r.Label2 = Caption(parent, "Label2", QStringLiteral("&From"), r.txtDateFrom);
    r.txtDateTo = new MaskedDateBox(parent);
    r.txtDateTo->setObjectName(QStringLiteral("txtDateTo"));
    r.txtDateTo->setDateText(Dates::formatShort(App().PeriodTo));
    r.Label3 = Caption(parent, "Label3", QStringLiteral("&To"), r.txtDateTo);
    return r;
}

QTableView* ReportGrid(QWidget* parent, const char* name, QAbstractItemModel* model)
{
    QTableView* grid = NewReportView(parent, name, model);
    grid->setShowGrid(true);
    return grid;
}

void SetTabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        // Not reached for a null entry, so a, null, c links a straight to c.
        previous = w;
    }
}

void FillSortedList(QComboBox* list, std::vector<ListEntry> entries)
{
    // Stable, so "Cash" and "CASH", which compare equal here, stay in the order they came in.
    std::stable_sort(entries.begin(), entries.end(), [](const ListEntry& a, const ListEntry& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    list->clear();
    for (const ListEntry& e : entries)
        list->addItem(e.text, e.data);
    // Must follow the filling: Qt makes the first item added to an empty list current.
    list->setCurrentIndex(-1);
}

std::vector<ListEntry> EntriesOf(const QString& sql)
{
    std::vector<ListEntry> out;
    auto st = DataEnv().Connection1().prepare(sql);
    st->bindAll({});
    // The query must select the id first and the name second.
    while (st->step())
        out.push_back({NullToText(st->value(1)), st->value(0)});
    st->reset();
    return out;
}

void SayOnMessageLine(const QString& text) { MainWindow().setStatusPanel(1, text); }

} // namespace korvana
