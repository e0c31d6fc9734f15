#include "refusalmarks.h"

#include "amountboxes.h"
#include "datetyping.h"
#include "platform/messages.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <vector>

namespace korvana {

namespace {

constexpr char kPlace[] = "korvanaRefusalPlace";
constexpr char kMarks[] = "korvanaRefusalMarks";

// Where a box that edits cells in turn stands now, kept on the box.
class PlaceOf : public QObject {
public:
    PlaceOf(QWidget* box, std::function<RefusalPlace()> place) : QObject(box), place(std::move(place))
    {
        setObjectName(QLatin1String(kPlace));
    }
    std::function<RefusalPlace()> place;
};

struct Mark {
    QPointer<QWidget> box;
    RefusalPlace place;
    QString refused;
};

// A window's marks, kept on the window: they go when it closes (the program
// hides it) and with it. A hide the window system tells (the window or the
// one it stands over minimized, a window manager's hide) is no closing.
class Marks : public QObject {
public:
    explicit Marks(QWidget* window) : QObject(window)
    {
        setObjectName(QLatin1String(kMarks));
        window->installEventFilter(this);
    }
    std::vector<Mark> marks;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && o == parent() && !e->spontaneous())
            marks.clear();
        return false;
    }
};

Marks* marksOf(const QWidget* window, bool make)
{
    if (!window)
        return nullptr;
    QWidget* w = const_cast<QWidget*>(window)->window();
    auto* m = w->findChild<Marks*>(QLatin1String(kMarks), Qt::FindDirectChildrenOnly);
    if (!m && make)
        m = new Marks(w);
    return m;
}

// The marks whose place is still there.
std::vector<Mark>* liveMarks(const QWidget* window)
{
    Marks* m = marksOf(window, false);
    if (!m)
        return nullptr;
    std::erase_if(m->marks, [](const Mark& k) { return !k.box; });
    return m->marks.empty() ? nullptr : &m->marks;
}

QString textOf(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* list = qobject_cast<const QComboBox*>(box))
        return list->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(box))
        return spin->text();
    return {};
}

} // namespace

void ShowAndSelect(QWidget* box)
{
    for (QWidget* page = box; page && !page->isWindow(); page = page->parentWidget()) {
        QWidget* up = page->parentWidget();
        if (auto* tabs = qobject_cast<QTabWidget*>(up ? up->parentWidget() : nullptr))
            if (const int i = tabs->indexOf(page); i >= 0)
                tabs->setCurrentIndex(i);
        if (auto* stack = qobject_cast<QStackedWidget*>(up); stack && stack->indexOf(page) >= 0 && !qobject_cast<QTabWidget*>(stack->parentWidget()))
            stack->setCurrentWidget(page);
    }
    box->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        spin->selectAll();
    else if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit())
        list->lineEdit()->selectAll();
}

namespace {

RefusalPlace placeOf(QWidget* box)
{
    if (auto* p = box->findChild<PlaceOf*>(QLatin1String(kPlace), Qt::FindDirectChildrenOnly); p && p->place)
        return p->place();
    QPointer<QWidget> b = box;
    const auto* line = qobject_cast<const QLineEdit*>(box);
    return {line && TakesFiguresOnly(line) ? FigureBoxName(line) : CaptionOf(box),
            [b] { return b ? textOf(b) : QString(); }, [b] {
                if (b)
                    ShowAndSelect(b);
            }};
}

} // namespace

QString CaptionOf(const QWidget* box)
{
    for (QLabel* l : box->window()->findChildren<QLabel*>())
        if (l->buddy() == box) {
            QString caption = l->text();
            caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            caption = caption.trimmed();
            while (caption.endsWith(u':'))
                caption.chop(1);
            // A caption of words: not the dash that stands between two dates.
            if (std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                return caption.trimmed();
        }
    bool isFrom = false;
    if (OtherEndOf(const_cast<QWidget*>(box), &isFrom))
        return isFrom ? QStringLiteral("From") : QStringLiteral("To");
    return box->objectName();
}

void SetRefusalPlace(QWidget* box, std::function<RefusalPlace()> place)
{
    auto* p = box->findChild<PlaceOf*>(QLatin1String(kPlace), Qt::FindDirectChildrenOnly);
    if (!place) {
        delete p;
        return;
    }
    if (p)
        p->place = std::move(place);
    else
        new PlaceOf(box, std::move(place));
}

QString GridCellName(const QString& caption, int row)
{
    return caption.isEmpty() ? QStringLiteral("Line %1").arg(row + 1) : QStringLiteral("%1, line %2").arg(caption).arg(row + 1);
}

RefusalPlace GridCellPlace(QAbstractItemView* grid, const QModelIndex& cell, const QString& name)
{
    const QPersistentModelIndex at(cell);
    QPointer<QAbstractItemView> g = grid;
    return {name, [at] { return at.isValid() ? at.data().toString() : QString(); },
            [g, at] {
                if (!g || !at.isValid())
                    return;
                g->setCurrentIndex(at);
                g->setFocus(Qt::MouseFocusReason);
            }};
}

void MarkRefusal(QWidget* box, const QString& refused)
{
    if (!box)
        return;
    Marks* m = marksOf(box, true);
    RefusalPlace place = placeOf(box);
    for (const Mark& k : m->marks)
        if (k.box == box && k.place.name == place.name)
            return; // the first refusal of the place tells where the slip began
    m->marks.push_back({box, std::move(place), refused.isNull() ? textOf(box) : refused});
}

bool RefusalsMarked(const QWidget* window) { return liveMarks(window) != nullptr; }

QStringList RefusalMarkLines(const QWidget* window)
{
    QStringList lines;
    if (std::vector<Mark>* marks = liveMarks(window))
        for (const Mark& k : *marks) {
            const QString now = k.place.holds ? k.place.holds() : QString();
            lines << QStringLiteral("%1: \"%2\" was refused; it now holds %3")
                         .arg(k.place.name, k.refused,
                              now.trimmed().isEmpty() ? QStringLiteral("nothing") : now.trimmed());
        }
    return lines;
}

QString RefusalQuestion(const QStringList& lines)
{
    return QStringLiteral("What was typed here after a refusal went on as typed:\n\n%1\n\n"
                          "Go on with what the window holds now? No goes back to it.")
        .arg(lines.join(u'\n'));
}

bool GoOnAfterRefusals(QWidget* window)
{
    if (!window)
        return true;
    const QStringList lines = RefusalMarkLines(window);
    if (lines.isEmpty())
        return true;
    QPointer<QWidget> w = window->window();
    const bool yes = Messages::askAfterRefusal(RefusalQuestion(lines));
    std::vector<Mark>* marks = w ? liveMarks(w) : nullptr;
    if (!marks)
        return yes && w;
    if (yes) {
        marks->clear();
        return true;
    }
    if (const auto back = marks->front().place.goBack)
        back();
    return false;
}

} // namespace korvana
