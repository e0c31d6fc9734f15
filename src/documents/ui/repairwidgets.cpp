/*
 * Shared building blocks for the repair windows: functions that create preset widgets, fill and
 * read id lists, and turn results into text or a message box. The list functions belong together:
 * FillRepairList stores each id as item data, and ChosenId reads it back.
 */
#include "repairwidgets.h"

#include "core/converters.h"
#include "platform/db/connection.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace korvana {

QComboBox* RepairList(const char* name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    return list;
}

void FillRepairList(QComboBox* list, const std::vector<NamedId>& entries, bool blankFirst)
{
    // Signals stay blocked until the function returns, so handlers see neither the passing states
    // nor the final reset; a caller that depends on the choice must act on it itself.
    const QSignalBlocker quiet(list);
    list->clear();
    if (blankFirst)
        list->addItem(QString(), 0);
    for (const NamedId& e : entries)
        list->addItem(e.name, e.id);
    // Adding the first entry to an empty combo box selects it, so the choice has to be undone at
    // the end.
    list->setCurrentIndex(-1);
}

// The blank entry counts as chosen and yields 0, which is different from no choice at all.
std::optional<std::int32_t> ChosenId(const QComboBox* list)
{
    if (list->currentIndex() < 0)
        return std::nullopt;
    return list->currentData().toInt();
}

QTreeWidget* RepairReportList(const char* name, const QStringList& columns, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(true);
    return list;
}

QPlainTextEdit* RepairTextBox(const char* name, int width, QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setTabChangesFocus(true);
    if (width > 0)
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, width] {
            const QString text = box->toPlainText();
            if (text.size() <= width)
                return;
            // The box keeps its first `width` characters, as a text box's limit would.
            QTextCursor at = box->textCursor();
            const QString kept = CutToWidth(text, width);
            // With width 5 and "abcdefg", a cursor at 7 moves to 5, while one at 2 stays at 2.
            const int position = std::min<int>(at.position(), int(kept.size()));
            // Without the blocker, setPlainText would emit textChanged and enter this handler
            // again.
            const QSignalBlocker quiet(box);
            box->setPlainText(kept);
            // Replacing the text sends the cursor to the start, so it is fetched anew and put
            // back.
            at = box->textCursor();
            at.setPosition(position);
            box->setTextCursor(at);
        });
    return box;
}

QLabel* RepairLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// Only DbError is swallowed; any other exception from `next` reaches the caller.
QString ProposedIdText(const std::function<std::optional<std::int32_t>()>& next)
{
    try {
        if (const auto id = next())
            return QString::number(*id);
    } catch (const DbError&) {
    }
    return {};
}

void ShowRepairResult(const RepairFormResult& r)
{
    Messages::show(r.cause.isEmpty() ? r.message : r.message + u'\n' + r.cause, MsgButtons::Ok);
}

} // namespace korvana
