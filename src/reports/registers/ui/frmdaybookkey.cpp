/*
 * Fills a grid with one row per day of a typed range and puts beside each day the code that
 * DayBookKeys returns for it. cmdShow_Click does the work in a fixed order: both dates are parsed,
 * the old cells are emptied, the range is measured, and only then is the database read. The window
 * keeps no data besides the grid's cells, so a press of Show starts afresh from the two date
 * boxes. ShowDayBookKey runs it as a modal dialog that ends with the call.
 */
#include "frmdaybookkey.h"

#include "core/converters.h"
#include "core/dates.h"
#include "core/ui/skinui.h"
#include "platform/ui/acts.h"
#include "reports/registers/daybook.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "entry/vouchers/ui/frmgroupentry.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvana {

namespace {
// Compared with daysTo, which leaves out the first day: 1 Jan 2023 to 2 Jan 2024 gives 366 and
// passes with 367 rows, one day more is refused.
constexpr int kLongestInterval = 366; // days between the first day and the last
} // namespace

frmDayBookKey::frmDayBookKey(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDayBookKey"));
    setWindowTitle(QStringLiteral("Key Listing"));
    QPalette pink = palette();
    pink.setColor(QPalette::Window, QColor(255, 224, 240));
    setPalette(pink);
    setAutoFillBackground(true);

    lblFrom = new QLabel(QStringLiteral("&From"), this);
    txtDateFrom = new MaskedDateBox(this);
    txtDateFrom->setObjectName(QStringLiteral("txtDateFrom"));
    lblFrom->setBuddy(txtDateFrom);
    lblTo = new QLabel(QStringLiteral("&To"), this);
    txtDateTo = new MaskedDateBox(this);
    txtDateTo->setObjectName(QStringLiteral("txtDateTo"));
    lblTo->setBuddy(txtDateTo);
    for (QLabel* l : {lblFrom, lblTo})
        l->setMinimumWidth(l->sizeHint().width() + 6);
    cmdShow = DeclareAct(EntryButton(QStringLiteral("&Show"), "cmdShow", this));

    FGrid1 = new QTableWidget(0, 2, this);
    FGrid1->setObjectName(QStringLiteral("FGrid1"));
    FGrid1->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Security Code")});
    FGrid1->verticalHeader()->hide();
    FGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid1->setTabKeyNavigation(false);
    // Two columns of 193 take 386 of the fixed width of 430, leaving 44 for the margins, the frame
    // and a scroll bar.
    FGrid1->setColumnWidth(0, 193);
    FGrid1->setColumnWidth(1, 193);
    FGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* dates = new QHBoxLayout;
    dates->addWidget(lblFrom);
    dates->addWidget(txtDateFrom);
    dates->addSpacing(10);
    dates->addWidget(lblTo);
    dates->addWidget(txtDateTo);
    dates->addSpacing(10);
    dates->addWidget(cmdShow);
    dates->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(dates);
    outer->addWidget(FGrid1, 1);
    setFixedSize(430, 460);
    setTabOrder(txtDateFrom, txtDateTo);
    setTabOrder(txtDateTo, cmdShow);
    setTabOrder(cmdShow, FGrid1);

    connect(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    ApplySkin(this);
    txtDateFrom->setFocus();
}

frmDayBookKey::~frmDayBookKey() = default;

bool frmDayBookKey::cmdShow_Click()
{
    const std::optional<QDate> from = Dates::parseDate(txtDateFrom->text());
    if (!from) {
        Messages::show(WithReason(QStringLiteral("Invalid Date"), Dates::whyNoDate(txtDateFrom->text())));
        txtDateFrom->setFocus();
        return false;
    }
    const std::optional<QDate> to = Dates::parseDate(txtDateTo->text());
    if (!to) {
        Messages::show(WithReason(QStringLiteral("Invalid Date"), Dates::whyNoDate(txtDateTo->text())));
        txtDateTo->setFocus();
        return false;
    }
    // Every cell emptied; the rows stay.
    for (int r = 0; r < FGrid1->rowCount(); ++r)
        for (int c = 0; c < FGrid1->columnCount(); ++c)
            delete FGrid1->takeItem(r, c);
    // The cells are already empty here, so a refused range leaves a blank grid and not the codes
    // of other days. A To before its From gives a negative count, passes, and lists no row.
    if (from->daysTo(*to) > kLongestInterval) {
        Messages::show(QStringLiteral("Date Interval too long..."));
        return false;
    }
    std::map<QDate, qint64> keys;
    try {
        keys = DayBookKeys(DataEnv().Connection1(), *from, *to);
    } catch (const DbError& e) {
        Messages::error(e.text());
        return false;
    }
    int row = 0;
    for (QDate d = *from; d <= *to; d = d.addDays(1), ++row) {
        // Rows are added but not removed: 10 days after a list of 30 fill rows 0 to 9 and leave 20
        // blank ones below.
        if (row >= FGrid1->rowCount())
            FGrid1->setRowCount(row + 1);
        // Looking up with find keeps a day without a code apart from a code of 0: the first shows
        // an empty cell.
        const auto key = keys.find(d);
        FGrid1->setItem(row, 0, new QTableWidgetItem(Dates::formatDdMmmYy(d)));
        FGrid1->setItem(row, 1, new QTableWidgetItem(key == keys.end() ? QString() : QString::number(key->second)));
    }
    return true;
}

void ShowDayBookKey(QWidget* parent)
{
    frmDayBookKey w(parent);
    w.exec();
}

} // namespace korvana
