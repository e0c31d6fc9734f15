/*
 * Lets the user walk through countries, states, districts and cities one level at a time, adding
 * and renaming areas on the way. The showLevel method fills one model that an icon view and a
 * detail view share, and remembers the parent id of the level, which going back and adding read
 * again. Names on the upper three levels are edited in the list and pass from the delegate to
 * AfterLabelEdit, which stores them before the model changes. Cities go through the frmCity
 * dialog, which hands back its answer in the window's mCityName, mPinCode and DoneFlag.
 */
#include "frmarea.h"

#include "masters/accounts/accountgroups.h"
#include "core/ui/skinui.h"
#include "entrykeys.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "core/ui/textlimit.h"
#include "platform/ui/acts.h"
#include "platform/ui/refusalmarks.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <string>
#include <limits>

namespace korvana {

namespace {

constexpr int kKeyRole = Qt::UserRole + 1; // "C1", "S4", "T12": the level letter and the row's id

// The pictures of the four levels, drawn rather than shipped.
QPixmap levelPicture(AreaLevel level, int s)
{
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 32 by 32 grid and scaled by u. For a 16 pixel picture u is 0.5,
    // so the globe's 26 units become 13 pixels.
    const double u = s / 32.0;
    switch (level) {
    case AreaLevel::Countries: { // a globe
        p.setPen(QPen(QColor(20, 70, 140), 1.5 * u));
        p.setBrush(QColor(90, 160, 230));
        const QRectF r(3 * u, 3 * u, 26 * u, 26 * u);
        p.drawEllipse(r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 160, 70));
        QPainterPath land;
        land.moveTo(9 * u, 9 * u);
        land.cubicTo(14 * u, 6 * u, 18 * u, 10 * u, 15 * u, 14 * u);
        land.cubicTo(13 * u, 18 * u, 9 * u, 16 * u, 9 * u, 9 * u);
        land.moveTo(18 * u, 17 * u);
        land.cubicTo(24 * u, 15 * u, 26 * u, 21 * u, 21 * u, 25 * u);
        land.cubicTo(18 * u, 24 * u, 16 * u, 20 * u, 18 * u, 17 * u);
        p.drawPath(land);
        // Without a brush the ellipse is only an outline, so the land drawn before it stays
        // visible.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1 * u));
        p.drawEllipse(QRectF(10 * u, 3 * u, 12 * u, 26 * u));
        p.drawLine(QPointF(3 * u, 16 * u), QPointF(29 * u, 16 * u));
        break;
    }
    case AreaLevel::States: { // a map of a region
        QPolygonF shape;
        // The first point spells out the pair type, and the plain braces after it take the same
        // type.
        for (const auto& [x, y] : {std::pair{6, 6}, {14, 3}, {22, 7}, {28, 5}, {27, 15}, {24, 22}, {26, 28},
                                   {16, 27}, {10, 24}, {4, 26}, {6, 16}})
            shape << QPointF(x * u, y * u);
        p.setPen(QPen(QColor(140, 80, 20), 1.5 * u));
        p.setBrush(QColor(240, 180, 90));
        p.drawPolygon(shape);
        p.setBrush(QColor(200, 40, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16 * u, 15 * u), 2.5 * u, 2.5 * u);
        break;
    }
    case AreaLevel::Districts: { // a marker on a folded map
        QPolygonF map;
        map << QPointF(3 * u, 10 * u) << QPointF(11 * u, 7 * u) << QPointF(20 * u, 10 * u) << QPointF(29 * u, 7 * u)
            << QPointF(29 * u, 28 * u) << QPointF(20 * u, 30 * u) << QPointF(11 * u, 28 * u) << QPointF(3 * u, 30 * u);
        p.setPen(QPen(QColor(60, 110, 60), 1.2 * u));
        p.setBrush(QColor(200, 230, 190));
        p.drawPolygon(map);
        p.drawLine(QPointF(11 * u, 7 * u), QPointF(11 * u, 28 * u));
        p.drawLine(QPointF(20 * u, 10 * u), QPointF(20 * u, 30 * u));
        // The outline starts at the tip (16, 24), rises to the top (16, 2) and comes back to the
        // tip. It is drawn after the map so that it lies over the folds.
        QPainterPath pin;
        pin.moveTo(16 * u, 24 * u);
        pin.cubicTo(9 * u, 14 * u, 10 * u, 2 * u, 16 * u, 2 * u);
        pin.cubicTo(22 * u, 2 * u, 23 * u, 14 * u, 16 * u, 24 * u);
        p.setPen(QPen(QColor(130, 20, 20), 1 * u));
        p.setBrush(QColor(220, 50, 50));
        p.drawPath(pin);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16 * u, 9 * u), 2.5 * u, 2.5 * u);
        break;
    }
    case AreaLevel::Cities: { // buildings
        p.setPen(QPen(QColor(60, 60, 70), 1 * u));
        const QColor walls[] = {QColor(150, 160, 180), QColor(120, 130, 160), QColor(170, 150, 130)};
        const QRectF blocks[] = {QRectF(3 * u, 12 * u, 9 * u, 17 * u), QRectF(12 * u, 4 * u, 9 * u, 25 * u),
                                 QRectF(21 * u, 15 * u, 8 * u, 14 * u)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(walls[i]);
            p.drawRect(blocks[i]);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 230, 120));
        // Windows are spaced from each wall's own edges. The first block runs from 12 to 29 down
        // and 3 to 12 across, so rows start at 14.5, 18.5 and 22.5 and columns at 5 and 8.5, which
        // makes six windows.
        for (const QRectF& b : blocks)
            for (double y = b.top() + 2.5 * u; y < b.bottom() - 3 * u; y += 4 * u)
                for (double x = b.left() + 2 * u; x < b.right() - 2 * u; x += 3.5 * u)
                    p.drawRect(QRectF(x, y, 1.6 * u, 2 * u));
        break;
    }
    }
    return pm;
}

QIcon levelIcon(AreaLevel level)
{
    // The two sizes are those the views ask for: 32 in the icon view, 16 in the others.
    QIcon icon;
    icon.addPixmap(levelPicture(level, 16));
    icon.addPixmap(levelPicture(level, 32));
    return icon;
}

// Names the label edit of a list writes through the window's rename; a
// refused rename keeps the text the item had.
class AreaNameDelegate : public QStyledItemDelegate {
public:
    using Commit = std::function<bool(const QModelIndex&, const QString&)>;
    AreaNameDelegate(Commit commit, QObject* parent) : QStyledItemDelegate(parent), commit_(std::move(commit)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            LimitText(e); // the longest name the tree keeps
        return w;
    }
    // The commit runs first, and the model is written only when it returns true. Writing the model
    // first would show a name that was never stored.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (e && commit_(index, e->text()))
            model->setData(index, e->text());
    }

private:
    Commit commit_;
};

} // namespace

std::optional<std::int32_t> ReadPinCode(const QString& text)
{
    bool number = false;
    // Reads the text as a C-style number, so "1e3" gives 1000, while an empty text or one with a
    // comma is no number. Words such as "inf" do convert, which is why finiteness is tested as
    // well.
    const double v = text.trimmed().toDouble(&number);
    if (!number || !std::isfinite(v))
        return std::nullopt;
    // "2.5" gives 2 and "3.5" gives 4.
    const double r = std::nearbyint(v); // halves to the even neighbour
    // The range is tested while the value is still a double, because converting one that does not
    // fit is undefined. "3000000000" is above 2147483647 and gives nothing.
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(r);
}

// ------------------------------------------------------------------ frmArea

frmArea::frmArea(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmArea"));
    setWindowTitle(QStringLiteral("Area"));

    // Column 0 holds the icon, the name and the key under kKeyRole; column 1 holds the pin. The
    // list view shows column 0 only, so the pin is seen in the detail view.
    model_ = new QStandardItemModel(0, 2, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Pin")});

    lvArea = new QStackedWidget(this);
    lvArea->setObjectName(QStringLiteral("lvArea"));
    icons_ = new QListView(lvArea);
    icons_->setObjectName(QStringLiteral("lvAreaIcons"));
    icons_->setModel(model_);
    icons_->setMovement(QListView::Static);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setWordWrap(true);
    details_ = new QTreeView(lvArea);
    details_->setObjectName(QStringLiteral("lvAreaDetails"));
    details_->setModel(model_);
    details_->setRootIsDecorated(false);
    details_->setItemsExpandable(false);
    details_->setUniformRowHeights(true);
    details_->setAllColumnsShowFocus(true);
    details_->setIconSize(QSize(16, 16));
    details_->header()->setSectionsMovable(false);
    details_->header()->resizeSection(0, 300);
    // One selection for both views, so switching the view keeps the chosen item.
    QItemSelectionModel* unused = details_->selectionModel();
    details_->setSelectionModel(icons_->selectionModel());
    // Setting another selection model does not delete the one the tree view made for itself, so
    // that is done here.
    delete unused;
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(icons_), static_cast<QAbstractItemView*>(details_)}) {
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers); // the window starts every edit itself
        v->setItemDelegate(new AreaNameDelegate(
            [this](const QModelIndex& i, const QString& t) { return AfterLabelEdit(i, t); }, v));
        // Leaving an edit with Esc stores nothing and lets Enter open items again.
        connect(v->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                    if (hint == QAbstractItemDelegate::RevertModelCache)
                        pendingEdit_ = false;
                });
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports this position in the coordinates of its viewport, so the viewport
        // has to map it to the screen.
        connect(v, &QWidget::customContextMenuRequested, this,
                [this, v](const QPoint& pos) { showPopup(v->viewport()->mapToGlobal(pos)); });
        connect(v, &QAbstractItemView::doubleClicked, this, [this] { OpenSelectedArea(); });
        // The filter sits on both views, and eventFilter then acts only for the one that is
        // showing.
        v->installEventFilter(this);
        lvArea->addWidget(v);
    }

    // The menu's commands on buttons, each with its key on its face; the
    // list keeps the focus, so Enter and Backspace still open and go back.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 4, 6, 6);
    const auto button = [this, buttons](const char* name, const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        // Push buttons in a dialog are auto-default from the start, which would let Enter press
        // one of them instead of opening an area.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    button("cmdOpen", QStringLiteral("&Open"), [this] { OpenSelectedArea(); });
    cmdBack = button("cmdBack", QStringLiteral("&Back"), [this] { GoUpAreaLevel(); });
    cmdAdd = DeclareAct(button("cmdAdd", QString(), [this] { addAtLevel(); })); // stores the new area at once
    cmdEdit = button("cmdEdit", QString(), [this] { editAtLevel(); });
    cmdView = button("cmdView", QStringLiteral("&View"), [this] {
        mnuView->exec(cmdView->mapToGlobal(QPoint(0, cmdView->height())));
    });
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvArea);
    layout->addLayout(buttons);
    setFixedSize(520, 420);

    // The order matters from here on: the menu and the buttons must exist and a view must be
    // showing before ShowCountryLevel, which writes the button captions and selects the first row
    // in the current view.
    buildMenu();
    setView(View::Detail);
    pendingEdit_ = false;
    ShowCountryLevel();
    listView()->setFocus();
}

void frmArea::buildMenu()
{
    mnuPopUp = new QMenu(QStringLiteral("Menu"), this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    const auto entry = [this](QMenu* m, const char* name, const QString& caption, auto handler) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuView = mnuPopUp->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    entry(mnuView, "mnuIconView", QStringLiteral("&Icon"), [this] { setView(View::Icon); });
    entry(mnuView, "mnuSmallIconView", QStringLiteral("&Small Icon"), [this] { setView(View::SmallIcon); });
    entry(mnuView, "mnuListIconView", QStringLiteral("&List"), [this] { setView(View::List); });
    entry(mnuView, "mnuDetailIconView", QStringLiteral("&Detail"), [this] { setView(View::Detail); });
    mnuPopUp->addSeparator();
    entry(mnuPopUp, "mnuLevelDown", QStringLiteral("&Open"), [this] { OpenSelectedArea(); });
    entry(mnuPopUp, "mnuLevelUp", QStringLiteral("&Back"), [this] { GoUpAreaLevel(); });
    mnuPopUp->addSeparator();
    // One "All Tasks" menu per level; the pop-up shows the current level's.
    struct Tasks {
        // Points at the window's own menu member, which the loop below fills in, so that showPopup
        // can later show or hide that menu.
        QMenu** menu;
        const char* name;
        const char* noun;
        void (frmArea::*add)();
        void (frmArea::*edit)();
    };
    const Tasks tasks[] = {
        {&mnuCountry, "mnuCountry", "Country", &frmArea::mnuAddCountry_Click, &frmArea::mnuEditLevel_Click},
        {&mnuState, "mnuState", "State", &frmArea::mnuAddState_Click, &frmArea::mnuEditLevel_Click},
        {&mnuDistrict, "mnuDistrict", "District", &frmArea::mnuAddDistrict_Click, &frmArea::mnuEditLevel_Click},
        {&mnuCity, "mnuCity", "City", &frmArea::mnuAddCity_Click, &frmArea::mnuEditCity_Click},
    };
    for (const Tasks& t : tasks) {
        *t.menu = mnuPopUp->addMenu(QStringLiteral("All &Tasks"));
        (*t.menu)->setObjectName(QString::fromLatin1(t.name));
        const QString noun = QString::fromLatin1(t.noun);
        // Adding stores the new area at once (a city once its window is answered).
        QAction* add = (*t.menu)->addAction(QStringLiteral("&Add ") + noun);
        add->setObjectName(QStringLiteral("mnuAdd") + noun);
        // The member pointer is copied into the lambda, because the table it comes from is local
        // and gone by the time the action is triggered.
        DeclareAct(add, this, [this, added = t.add] { (this->*added)(); });
        // The joined name is a temporary that lives until the call ends, which is enough because
        // entry copies it into a QString. For the last row it is "mnuEditCity".
        entry(*t.menu, ("mnuEdit" + std::string(t.noun)).c_str(), QStringLiteral("&Edit ") + noun, t.edit);
    }
}

void frmArea::setView(View v)
{
    view_ = v;
    // Focus is read before the page changes, since afterwards the old view is hidden and can no
    // longer tell whether it had it.
    QAbstractItemView* before = lvArea->currentWidget() ? listView() : nullptr;
    const bool hadFocus = before && before->hasFocus();
    if (v == View::Detail) {
        lvArea->setCurrentWidget(details_);
    } else {
        // Icon, small icon and list are the same QListView in different settings. Flow, grid and
        // spacing are set again on each switch because Qt leaves such values alone on a change of
        // view mode once they have been set.
        icons_->setViewMode(v == View::Icon ? QListView::IconMode : QListView::ListMode);
        icons_->setIconSize(v == View::Icon ? QSize(32, 32) : QSize(16, 16));
        // List fills columns from top to bottom; the two icon views fill rows from left to right.
        icons_->setFlow(v == View::List ? QListView::TopToBottom : QListView::LeftToRight);
        icons_->setWrapping(true);
        // An empty size turns the grid off, so the small views space their items by spacing
        // instead.
        icons_->setGridSize(v == View::Icon ? QSize(96, 72) : QSize());
        icons_->setSpacing(v == View::Icon ? 0 : 2);
        lvArea->setCurrentWidget(icons_);
    }
    if (hadFocus || !before)
        listView()->setFocus();
    // The current item is shared by both views, but each scrolls on its own, so the chosen item is
    // brought into sight after a switch.
    if (listView()->currentIndex().isValid())
        listView()->scrollTo(listView()->currentIndex());
}

// The cast holds because the constructor puts nothing but the two item views into the stack.
QAbstractItemView* frmArea::listView() const { return static_cast<QAbstractItemView*>(lvArea->currentWidget()); }

// ---- listing

void frmArea::ShowCountryLevel() { showLevel(AreaLevel::Countries, 0); }
void frmArea::ShowStateLevel(std::int32_t countryId) { showLevel(AreaLevel::States, countryId); }
void frmArea::ShowDistrictLevel(std::int32_t stateId) { showLevel(AreaLevel::Districts, stateId); }
void frmArea::ShowCityLevel(std::int32_t districtId) { showLevel(AreaLevel::Cities, districtId); }

// Makes `level` current and lists the children of `parentId`. Each level stores its parent in a
// field of its own, so the path stays known: opening country 3 and then its state 7 leaves
// countryId_ 3 and stateId_ 7, and going back from the districts lists the states of country 3
// again. Countries have no parent, and their 0 is not kept.
void frmArea::showLevel(AreaLevel level, std::int32_t parentId)
{
    level_ = level;
    switch (level) {
    case AreaLevel::States: countryId_ = parentId; break;
    case AreaLevel::Districts: stateId_ = parentId; break;
    case AreaLevel::Cities: districtId_ = parentId; break;
    case AreaLevel::Countries: break;
    }
    model_->removeRows(0, model_->rowCount());
    // If the read fails, the message is shown and the list stays empty. The level and its parent
    // id are already set by then, so Back still leads out of it.
    try {
        for (const AreaNode& n : ListAreaLevel(level, parentId))
            addItem(level, n.id, n.name, n.pin, level == AreaLevel::Cities);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    // The first item is chosen, so Enter opens it at once.
    selectRow(0);
    // The buttons name what they add and change at this level.
    static const char* const nouns[] = {"Country", "State", "District", "City"};
    const QString noun = QString::fromLatin1(nouns[levelIndex(level)]);
    cmdAdd->setText(QStringLiteral("&Add ") + noun);
    cmdEdit->setText(QStringLiteral("&Edit ") + noun);
    cmdBack->setEnabled(level != AreaLevel::Countries);
}

// The level values are letters used in the item keys, so they cannot serve as an index into the
// button captions.
int frmArea::levelIndex(AreaLevel level)
{
    switch (level) {
    case AreaLevel::Countries: return 0;
    case AreaLevel::States: return 1;
    case AreaLevel::Districts: return 2;
    case AreaLevel::Cities: break;
    }
    return 3;
}

// The one Add button stands for the four Add entries of the menu, so both ways run the same
// handlers.
void frmArea::addAtLevel()
{
    switch (level_) {
    case AreaLevel::Countries: mnuAddCountry_Click(); break;
    case AreaLevel::States: mnuAddState_Click(); break;
    case AreaLevel::Districts: mnuAddDistrict_Click(); break;
    case AreaLevel::Cities: mnuAddCity_Click(); break;
    }
}

void frmArea::editAtLevel()
{
    if (level_ == AreaLevel::Cities)
        mnuEditCity_Click();
    else
        mnuEditLevel_Click();
}

void frmArea::addItem(AreaLevel level, std::int32_t id, const QString& name, const QString& pin, bool withPin)
{
    auto* item = new QStandardItem(levelIcon(level), name);
    // The level letter is followed by the row id, so "T" and 12 give "T12". Readers drop the first
    // character to get the id back, which means the prefix must stay exactly one character long.
    item->setData(QStringLiteral("%1%2").arg(QChar::fromLatin1(char(level))).arg(id), kKeyRole);
    // The flag keeps the view from opening an editor on a city, whose name and pin change together
    // in the dialog.
    item->setEditable(level != AreaLevel::Cities);
    auto* second = new QStandardItem(withPin ? pin : QString());
    second->setEditable(false);
    model_->appendRow({item, second});
}

void frmArea::selectRow(int row)
{
    // On an empty level selectRow(0) ends here and nothing is chosen.
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex i = model_->index(row, 0);
    // The selection model belongs to both views, so the choice holds in the hidden one too.
    listView()->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    listView()->scrollTo(i);
}

namespace {
// The chosen item: the selected one, or else the current one, which keys
// reach without selecting it.
QModelIndex chosenItem(const QAbstractItemView* v)
{
    const QModelIndexList rows = v->selectionModel()->selectedRows(0);
    if (!rows.isEmpty())
        return rows.first();
    // A row counts as selected only when all its selectable columns are, and a click in the list
    // view selects the name cell alone, so there the current item gives the answer. The sibling in
    // column 0 is taken because the key is stored only there, while the current cell may be the
    // pin.
    const QModelIndex current = v->currentIndex();
    return current.isValid() ? current.siblingAtColumn(0) : QModelIndex();
}
} // namespace

std::int32_t frmArea::GetSelectedAreaId() const
{
    const QModelIndex item = chosenItem(listView());
    // "T12" gives 12, and -1 means that nothing is chosen.
    return item.isValid() ? item.data(kKeyRole).toString().mid(1).toInt() : -1;
}

QString frmArea::GetSelectedAreaText() const
{
    const QModelIndex item = chosenItem(listView());
    return item.isValid() ? item.data().toString() : QString();
}

void frmArea::setSecondTitle()
{
    model_->setHeaderData(1, Qt::Horizontal, level_ == AreaLevel::Cities ? QStringLiteral("Pin") : QString());
}

// ---- moving between levels

void frmArea::OpenSelectedArea()
{
    // The id must be read before the switch, because showing another level clears the rows it
    // comes from. On the city level there is nothing below, so the list stays as it is.
    const std::int32_t id = GetSelectedAreaId();
    switch (level_) {
    case AreaLevel::Countries: ShowStateLevel(id); break;
    case AreaLevel::States: ShowDistrictLevel(id); break;
    case AreaLevel::Districts: ShowCityLevel(id); break;
    case AreaLevel::Cities: break;
    }
    // Comes after the switch, because the title is chosen by the new value of level_.
    setSecondTitle();
}

void frmArea::GoUpAreaLevel()
{
    switch (level_) {
    case AreaLevel::States: ShowCountryLevel(); break;
    // Going up lists the parent level afresh and chooses its first row, not the area the user came
    // from.
    case AreaLevel::Districts: ShowStateLevel(countryId_); break;
    case AreaLevel::Cities: ShowDistrictLevel(stateId_); break;
    case AreaLevel::Countries: break;
    }
    setSecondTitle();
}

// ---- adding and naming

void frmArea::StartAreaLabelEdit()
{
    const QModelIndex item = chosenItem(listView());
    if (!item.isValid())
        return;
    // Set before the editor opens, so that eventFilter stops treating Enter as a request to open
    // the area.
    pendingEdit_ = true;
    listView()->setFocus();
    listView()->edit(item);
}

bool frmArea::AfterLabelEdit(const QModelIndex& index, const QString& text)
{
    // The name typed over an area is stored as the edit ends: an act.
    if (!GoOnAfterRefusals(this))
        return false;
    // The id comes from the edited index and not from the selection, which may already be on
    // another row when a click elsewhere ends the edit.
    const std::int32_t id = index.data(kKeyRole).toString().mid(1).toInt();
    bool renamed = false;
    switch (level_) {
    case AreaLevel::Countries: renamed = modArea::RenameCountry(id, text); break;
    case AreaLevel::States: renamed = modArea::RenameState(id, text); break;
    case AreaLevel::Districts: renamed = modArea::RenameDistrict(id, text); break;
    case AreaLevel::Cities: return false; // a city changes through its dialog only
    }
    if (renamed)
        pendingEdit_ = false;
    // The delegate writes the new text into the model only on true.
    return renamed;
}

// Stores a new area under a stand-by name first and opens the label edit afterwards, since the
// edit needs a row with an id to rename. Leaving the edit with Esc therefore keeps the area as
// "New Country", "New State" or "New District".
void frmArea::addPlaceholder(AreaLevel level)
{
    std::int32_t id = 0;
    QString name;
    bool added = false;
    switch (level) {
    case AreaLevel::Countries:
        name = QStringLiteral("New Country");
        added = modArea::AddCountry(name, id);
        break;
    case AreaLevel::States:
        name = QStringLiteral("New State");
        // The new row hangs under the parent whose children are being listed: countryId_ for a
        // state, stateId_ for a district.
        added = modArea::AddState(name, countryId_, id);
        break;
    case AreaLevel::Districts:
        name = QStringLiteral("New District");
        added = modArea::AddDistrict(name, stateId_, id);
        break;
    case AreaLevel::Cities: return;
    }
    if (!added)
        return;
    // The row goes to the end of the list without reading the level again, which is why the last
    // row is the one to select.
    addItem(level, id, name, {}, false);
    selectRow(model_->rowCount() - 1);
    // The user types the name over the placeholder at once.
    StartAreaLabelEdit();
}

void frmArea::mnuAddCountry_Click() { addPlaceholder(AreaLevel::Countries); }
void frmArea::mnuAddState_Click() { addPlaceholder(AreaLevel::States); }
void frmArea::mnuAddDistrict_Click() { addPlaceholder(AreaLevel::Districts); }
void frmArea::mnuEditLevel_Click() { StartAreaLabelEdit(); }

void frmArea::mnuAddCity_Click()
{
    // The fields are emptied before the dialog is built, because its constructor fills the boxes
    // from them and would otherwise offer the last city again.
    mCityName.clear();
    mPinCode = 0;
    frmCity dialog(*this);
    dialog.exec();
    // The outcome is taken from DoneFlag, which the dialog sets on OK and clears on every
    // rejection, and not from the result of exec.
    if (!DoneFlag)
        return;
    std::int32_t id = 0;
    // The pin is a number in the dialog but text in the store and the list, so a leading zero is
    // lost: "012" is stored as "12".
    const QString pin = QString::number(mPinCode);
    if (!modArea::AddCity(id, mCityName, pin, districtId_))
        return;
    addItem(AreaLevel::Cities, id, mCityName, pin, true);
    selectRow(model_->rowCount() - 1);
}

void frmArea::mnuEditCity_Click()
{
    const QModelIndex item = chosenItem(listView());
    if (!item.isValid())
        return;
    const int row = item.row();
    mCityName = GetSelectedAreaText();
    // A pin text without a leading number counts as 0, which the dialog shows as an empty box.
    mPinCode = LeadingWholeNumber(model_->item(row, 1)->text()).value_or(0);
    frmCity dialog(*this);
    dialog.exec();
    if (!DoneFlag)
        return;
    const QString pin = QString::number(mPinCode);
    // The row is stored first and its two cells are changed only afterwards, so a failed update
    // leaves the list showing the old name and pin.
    if (!modArea::UpdateCity(GetSelectedAreaId(), mCityName, pin)) {
        Messages::show(QStringLiteral("Updation Failed"));
        return;
    }
    model_->item(row, 0)->setText(mCityName);
    model_->item(row, 1)->setText(pin);
}

// ---- keys and the pop-up menu

void frmArea::showPopup(const QPoint& globalPos)
{
    // The four task menus share one caption, so exactly one of them may be visible at a time.
    mnuCountry->menuAction()->setVisible(level_ == AreaLevel::Countries);
    mnuState->menuAction()->setVisible(level_ == AreaLevel::States);
    mnuDistrict->menuAction()->setVisible(level_ == AreaLevel::Districts);
    mnuCity->menuAction()->setVisible(level_ == AreaLevel::Cities);
    mnuPopUp->exec(globalPos);
}

bool frmArea::eventFilter(QObject* o, QEvent* e)
{
    // Keys are handled only for the view that is showing; other events and objects go on to the
    // dialog.
    if (e->type() != QEvent::KeyPress || o != listView())
        return QDialog::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    // The keypad flag is dropped so that the keypad's Enter counts as a plain Enter.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    QAbstractItemView* v = listView();
    if (mods == Qt::NoModifier && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        // While a label edit is pending, Enter opens nothing, so the key meant for the edit does
        // not also lead into the area. It is used up in both cases and does not reach the dialog.
        if (!pendingEdit_)
            OpenSelectedArea();
        return true;
    }
    if (mods == Qt::NoModifier && k->key() == Qt::Key_Backspace) {
        GoUpAreaLevel();
        return true;
    }
    if (k->key() == Qt::Key_Menu || (mods == Qt::ShiftModifier && k->key() == Qt::Key_F10)) {
        // From the keyboard the menu opens beside the chosen item.
        const QRect r = v->visualRect(v->currentIndex());
        showPopup(v->viewport()->mapToGlobal(r.isValid() ? r.center() : QPoint(8, 8)));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// ------------------------------------------------------------------ frmCity

frmCity::frmCity(frmArea& area) : QDialog(&area, Qt::Dialog | Qt::FramelessWindowHint), area_(area)
{
    setObjectName(QStringLiteral("frmCity"));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);

    auto* nameLabel = new QLabel(QStringLiteral("&Name"), frame);
    txtName = new QLineEdit(frame);
    txtName->setObjectName(QStringLiteral("txtName"));
    LimitText(txtName);
    nameLabel->setBuddy(txtName);
    auto* pinLabel = new QLabel(QStringLiteral("&Pin Code"), frame);
    txtPin = new QLineEdit(frame);
    txtPin->setObjectName(QStringLiteral("txtPin"));
    pinLabel->setBuddy(txtPin);
    cmdOK = DeclareAct(new QPushButton(QStringLiteral("&OK"), frame)); // the area stores the city
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExit = new QPushButton(QStringLiteral("&CANCEL"), frame);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Enter belongs to the entry order set below. An auto-default button would let the dialog
    // press OK from a text box.
    for (QPushButton* b : {cmdOK, cmdExit})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(txtName, 0, 1, 1, 2);
    grid->addWidget(pinLabel, 1, 0);
    grid->addWidget(txtPin, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);
    grid->addLayout(buttons, 2, 0, 1, 3);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(340, 120);

    connect(cmdOK, &QPushButton::clicked, this, &frmCity::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmCity::cmdExit_Click);
    enter_ = new EnterOrder(this);
    enter_->setOrder({txtName, txtPin, cmdOK, cmdExit});
    // This second filter runs before the one EnterOrder has installed, because Qt calls the latest
    // first. It looks at focus events only and lets key presses through to EnterOrder.
    for (QLineEdit* e : {txtName, txtPin})
        e->installEventFilter(this);

    txtName->setText(area_.mCityName);
    // A pin of 0 stands for none here and leaves the box empty.
    if (area_.mPinCode != 0)
        txtPin->setText(QString::number(area_.mPinCode));
    ApplySkin(this);
    txtName->setFocus();
}

bool frmCity::eventFilter(QObject* o, QEvent* e)
{
    // A box that takes the focus offers its whole text for typing over.
    if (e->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(o))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QDialog::eventFilter(o, e);
}

// Checks the name and then the pin, and on a refusal stays open with the focus on the box
// concerned. The window's fields are written only after both tests pass, so a refused answer
// changes nothing in them.
void frmCity::cmdOK_Click()
{
    if (txtName->text().isEmpty()) {
        Messages::show(QStringLiteral("Enter Name"));
        enter_->focus(txtName);
        return;
    }
    const std::optional<std::int32_t> pin = ReadPinCode(txtPin->text());
    if (!pin) {
        Messages::show(QStringLiteral("Enter Numeric Pin Code"));
        enter_->focus(txtPin);
        return;
    }
    // The fields are filled before accept ends exec, since the window reads them as soon as exec
    // returns.
    area_.mCityName = txtName->text();
    area_.mPinCode = *pin;
    area_.DoneFlag = true;
    accept();
}

void frmCity::cmdExit_Click() { reject(); }

// Cancel and the Esc key both end here, so clearing the flag in this one place covers them.
// Without it a DoneFlag left true by an earlier city would make the window store a cancelled one.
void frmCity::reject()
{
    area_.DoneFlag = false;
    QDialog::reject();
}

void ShowAreaBrowser(QWidget* parent)
{
    // The window lives on the stack and exec blocks, so the caller goes on only after it has been
    // closed.
    frmArea w(parent);
    w.exec();
}

} // namespace korvana
