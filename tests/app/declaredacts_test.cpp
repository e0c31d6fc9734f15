// What is an act on the books is declared where its control is made
// (platform/ui/acts.h), and a refusal is asked about before exactly those.
// Every window of the catalogue, on books of its own:
// - each button and action of it that is not declared an act, pressed with
//   every message answered Yes or OK (so that a real act would go through)
//   and every window it opens closed, writes nothing to the company file,
//   begins no print, preview or export, and runs nothing: no work table is
//   filled and no list of the window is read anew from the books. What it
//   does is seen, not read from its caption;
// - each act declared, pressed after a refusal marked in the window, asks
//   about the refusal first, and answered No does nothing.
#include "programbooks_fixture.h"
#include "core/ui/filedialogs.h"
#include "platform/db/dataenvironment.h"
#include "platform/ui/acts.h"
#include "platform/ui/refusalmarks.h"
#include "printing/reportengine.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <sqlite3.h>

namespace korvana::testing {
namespace {

// Every row the shared connection has written, its work tables' too.
qint64 rowsWritten()
{
    return rowsOf(DataEnv().Connection1(), QStringLiteral("SELECT total_changes()")).value(0).toLongLong();
}

// The buttons and actions a user presses in `window`: push and tool buttons
// of its own (not those Qt puts inside its controls: a tab bar's arrows, a
// box's clear button, a calendar's), and the actions of its menus and tool
// bars (a tool bar's button stands for its action, which is pressed).
QList<QObject*> controlsOf(QDialog* window)
{
    QList<QObject*> controls;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window || b->objectName().startsWith(u"qt_") ||
            !(qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)))
            continue;
        if (auto* tool = qobject_cast<QToolButton*>(b); tool && tool->defaultAction())
            continue;
        bool inner = false;
        for (QWidget* p = b->parentWidget(); p && p != window && !inner; p = p->parentWidget())
            inner = qobject_cast<QTabBar*>(p) || qobject_cast<QLineEdit*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
                    qobject_cast<QCalendarWidget*>(p) || qobject_cast<QComboBox*>(p);
        if (!inner)
            controls << b;
    }
    // A menu stands on its own, over the window that owns it (a sub-menu
    // over its menu).
    const auto ownedBy = [window](QWidget* w) {
        while (qobject_cast<QMenu*>(w) && w->parentWidget())
            w = w->parentWidget();
        return w->window() == window;
    };
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->isSeparator() || a->menu() || a->text().isEmpty())
            continue;
        const QList<QObject*> on = a->associatedObjects();
        if (std::any_of(on.begin(), on.end(), [&](QObject* o) {
                auto* w = qobject_cast<QWidget*>(o);
                return w && (qobject_cast<QMenu*>(w) || qobject_cast<QToolBar*>(w)) && ownedBy(w);
            }))
            controls << a;
    }
    return controls;
}

QString nameOf(const QObject* control)
{
    if (!control->objectName().isEmpty())
        return control->objectName();
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text();
    return static_cast<const QAction*>(control)->text();
}

// Turns every tab widget the control stands on to its page; whether it can
// be pressed then (shown in its window and enabled).
bool bringIntoView(QObject* control, QDialog* window)
{
    if (auto* a = qobject_cast<QAction*>(control))
        return a->isEnabled() && a->isVisible();
    auto* b = static_cast<QAbstractButton*>(control);
    for (QWidget* w = b; w && w != window; w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        if (auto* tabs = parent ? qobject_cast<QTabWidget*>(parent->parentWidget()) : nullptr; tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
    WindowHelpers::settle();
    return b->isVisibleTo(window) && b->isEnabled();
}

// The tables of the company file that the statements run on the shared
// connection read while one lives, as the engine's own plan of each says
// (its tables and indexes opened for reading); lower case.
class TablesRead {
public:
    TablesRead() : db_(DataEnv().Connection1().handle())
    {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &TablesRead::traced, this);
    }
    ~TablesRead() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    TablesRead(const TablesRead&) = delete;
    TablesRead& operator=(const TablesRead&) = delete;

    QSet<QString> tables()
    {
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        QHash<int, QString> byRoot; // root page in the main file: its table
        forEachRow(QByteArrayLiteral("SELECT rootpage, tbl_name FROM main.sqlite_schema WHERE rootpage > 0"),
                   [&](sqlite3_stmt* st) {
                       byRoot.insert(sqlite3_column_int(st, 0),
                                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toLower());
                   });
        QSet<QString> read;
        for (const QByteArray& sql : std::as_const(sql_))
            forEachRow("EXPLAIN " + sql, [&](sqlite3_stmt* st) {
                const QByteArray op(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
                if ((op == "OpenRead" || op == "ReopenIdx") && sqlite3_column_int(st, 4) == 0)
                    if (const auto t = byRoot.constFind(sqlite3_column_int(st, 3)); t != byRoot.cend())
                        read.insert(*t);
            });
        return read;
    }

private:
    static int traced(unsigned, void* self, void* stmt, void*)
    {
        if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)))
            static_cast<TablesRead*>(self)->sql_.insert(QByteArray(sql));
        return 0;
    }
    void forEachRow(const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& row)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                row(st);
        sqlite3_finalize(st);
    }

    sqlite3* db_;
    QSet<QByteArray> sql_;
};

// The books' entries: the documents and their lines, and the totals kept
// of them. What reads them lists or sums the books; the names of ledgers,
// items and areas, the settings and the repair desk's requests are none.
const QSet<QString> kEntries{
    QStringLiteral("transaction"),     QStringLiteral("voucher"),          QStringLiteral("ledger_detail"),
    QStringLiteral("production"),      QStringLiteral("consumption"),      QStringLiteral("tax"),
    QStringLiteral("othertax"),        QStringLiteral("saledetail"),       QStringLiteral("purchasedetail"),
    QStringLiteral("salertndetail"),   QStringLiteral("purchasertndetail"), QStringLiteral("banktrans"),
    QStringLiteral("minterest"),       QStringLiteral("ledgerdaytotal"),   QStringLiteral("ledgermonthtotal"),
    QStringLiteral("itemdaytotal"),    QStringLiteral("itemmonthtotal"),   QStringLiteral("itemyeartotal"),
    QStringLiteral("daybookhead"),     QStringLiteral("daybookdaytotal"),  QStringLiteral("ledgerlineorder"),
};

// What a press did to the books, the printer and the window's lists, seen
// from its start to its end. Every window the press opens (a list to pick
// from, an entry form, a file dialog, a menu) is closed as it comes: what
// that window would have done is its own buttons' business.
class Effects : public QObject {
public:
    explicit Effects(QDialog* window) : window_(window)
    {
        Connection& c = DataEnv().Connection1();
        listener_ = c.addChangeListener([this](Connection::TableChange change, const QSet<QString>& tables, const void*) {
            if (change == Connection::TableChange::Committed)
                committed_ += tables;
        });
        rowsBefore_ = rowsWritten();
        outputsBefore_ = OutputsBegunForTests();
        for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
            bool inBox = false;
            for (QWidget* p = v->parentWidget(); p && !inBox; p = p->parentWidget())
                inBox = qobject_cast<QComboBox*>(p) != nullptr;
            if (inBox || v->window() != window || !v->model())
                continue;
            models_.append({v, v->model()});
            QAbstractItemModel* m = v->model();
            auto read = [this, v] { readAnew_ << v; };
            connect(m, &QAbstractItemModel::modelReset, this, read);
            connect(m, &QAbstractItemModel::rowsInserted, this, read);
        }
        closer_.setInterval(10);
        connect(&closer_, &QTimer::timeout, this, [this] { closeWhatOpened(); });
        closer_.start();
    }
    ~Effects() override { DataEnv().Connection1().removeChangeListener(listener_); }

    // What the press did that only an act does, one line each; empty for none.
    QStringList acts()
    {
        closer_.stop();
        QStringList done;
        if (!committed_.isEmpty()) {
            QStringList tables(committed_.begin(), committed_.end());
            tables.sort();
            done << QStringLiteral("wrote %1").arg(tables.join(u','));
        } else if (rowsWritten() != rowsBefore_ && !opened_) {
            done << QStringLiteral("filled a work table");
        }
        if (OutputsBegunForTests() != outputsBefore_)
            done << QStringLiteral("began a print, preview or export");
        // A list of the window read anew from the books' entries: a report
        // or a search run. A list that only empties (a window's Exit), lists
        // a level of names (the areas of a state) or takes a line from the
        // boxes is none; nor is a window opened, which fills its own lists
        // and work tables, the window beneath perhaps reading its list again
        // once it closes.
        if (!opened_) {
            for (const auto& [view, model] : models_)
                if (view && view->model() != model)
                    readAnew_ << view;
            QStringList views;
            for (const auto& [view, model] : models_)
                if (view && readAnew_.contains(view))
                    views << view->objectName();
            QStringList entries;
            for (const QString& t : reads_.tables())
                if (kEntries.contains(t))
                    entries << t;
            if (!views.isEmpty() && !entries.isEmpty()) {
                views.sort();
                entries.sort();
                done << QStringLiteral("read %1 anew from %2").arg(views.join(u','), entries.join(u','));
            }
        }
        return done;
    }

private:
    void closeWhatOpened()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened_ = true;
            popup->close();
            return;
        }
        QWidget* up = QApplication::activeModalWidget();
        if (!up || up == window_)
            return;
        opened_ = true;
        if (auto* d = qobject_cast<QDialog*>(up))
            d->reject();
        else
            up->close();
    }

    QPointer<QDialog> window_;
    int listener_ = 0;
    qint64 rowsBefore_ = 0;
    int outputsBefore_ = 0;
    QSet<QString> committed_;
    QSet<const QAbstractItemView*> readAnew_;
    QList<std::pair<QPointer<QAbstractItemView>, QPointer<QAbstractItemModel>>> models_;
    bool opened_ = false;
    QTimer closer_;
    TablesRead reads_;
};

void press(QObject* control)
{
    if (auto* a = qobject_cast<QAction*>(control))
        a->trigger();
    else
        static_cast<QAbstractButton*>(control)->click();
    WindowHelpers::settle();
}

// A press as a user makes it after a refusal: a click on the button (as it
// comes to the window, before the focus moves), or the action triggered.
void pressAsAUser(QObject* control)
{
    if (auto* a = qobject_cast<QAction*>(control)) {
        a->trigger();
    } else {
        auto* b = static_cast<QAbstractButton*>(control);
        QTest::mouseClick(b->window()->windowHandle(), Qt::LeftButton, {}, b->mapTo(b->window(), b->rect().center()));
    }
    WindowHelpers::settle();
}

class DeclaredActs : public ProgramOnBooks, public ::testing::WithParamInterface<Window> {
protected:
    void SetUp() override
    {
        ProgramOnBooks::SetUp();
        // A file dialog is closed unanswered, as a user leaves one.
        SetFileDialogResponder([](const FileDialogRequest&) { return QString(); });
    }
    void TearDown() override
    {
        SetFileDialogResponder(nullptr);
        ProgramOnBooks::TearDown();
    }

    // Opens the window afresh (with the choice it lists by, if any) and runs
    // `act` on the `nth` control named `name`, shown and enabled; false when
    // there is none such.
    bool onControl(const WindowInfo& w, const QString& name, int nth, const std::function<void(QDialog*, QObject*)>& act)
    {
        bool found = false;
        openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
            if (!choose(d, ChoiceToList(w.id)))
                return;
            int seen = 0;
            for (QObject* c : controlsOf(d))
                if (nameOf(c) == name && seen++ == nth) {
                    if (bringIntoView(c, d)) {
                        found = true;
                        act(d, c);
                    }
                    return;
                }
        });
        return found;
    }

    // The window's controls as (name, place among those of that name, declared).
    struct Named {
        QString name;
        int nth;
        bool declared;
    };
    std::vector<Named> controlsOfWindow(const WindowInfo& w)
    {
        std::vector<Named> out;
        openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
            QHash<QString, int> count;
            for (QObject* c : controlsOf(d)) {
                const QString name = nameOf(c);
                out.push_back({name, count[name]++, IsDeclaredAct(c)});
            }
        });
        return out;
    }
};

TEST_P(DeclaredActs, OnlyWhatIsDeclaredActsAndEveryActAsksAfterARefusal)
{
    const WindowInfo& w = WindowInfoOf(GetParam());
    QStringList undeclared, unguarded;
    int pressed = 0, actsPressed = 0;
    for (const Named& c : controlsOfWindow(w)) {
        SCOPED_TRACE(c.name.toStdString());
        if (!c.declared) {
            messages->fallback = MsgAnswer::Yes;
            pressed += onControl(w, c.name, c.nth, [&](QDialog* d, QObject* control) {
                Effects effects(d);
                press(control);
                for (const QString& what : effects.acts())
                    undeclared << c.name + QStringLiteral(": ") + what;
            });
            continue;
        }
        messages->fallback = MsgAnswer::No;
        actsPressed += onControl(w, c.name, c.nth, [&](QDialog* d, QObject* control) {
            auto boxes = d->findChildren<QLineEdit*>();
            MarkRefusal(boxes.isEmpty() ? static_cast<QWidget*>(d) : boxes.first(), QStringLiteral("1,5"));
            if (QWidget* f = QApplication::focusWidget())
                f->clearFocus(); // the click leaves no box: it is judged as an act alone
            Messages::clearLog();
            Effects effects(d);
            pressAsAUser(control);
            const QList<MessageRequest>& log = Messages::log();
            if (log.isEmpty() || !log.first().readFirst)
                unguarded << c.name + QStringLiteral(": not asked");
            for (const QString& what : effects.acts())
                unguarded << c.name + QStringLiteral(" answered No: ") + what;
        });
    }
    EXPECT_EQ(undeclared, QStringList()) << "acts not declared";
    EXPECT_EQ(unguarded, QStringList()) << "declared acts not asked about after a refusal";
    RecordProperty("pressed", pressed);
    RecordProperty("actsPressed", actsPressed);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DeclaredActs, ::testing::ValuesIn(CatalogueWindowsOnScreen()),
                         [](const ::testing::TestParamInfo<Window>& p) { return WindowName(p.param).toStdString(); });

} // namespace
} // namespace korvana::testing
