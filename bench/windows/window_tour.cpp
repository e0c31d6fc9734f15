// Opens every window of the window catalogue on the books named, through the
// program's own start-up, company opening, main window and window openers,
// and times what a user waits for in each: the first screen, the list its
// OK shows, Ctrl+End in its list, its print preview (and the preview's last
// page) and a changed period. Nothing is compared with a floor: this finds
// the waits; the benchmark programs time each one against SQLite.
//   korvana_window_tour <company.sdb> [window ...]   (only the windows named)
// The file is opened in place and the program may write to it as it would
// (settings, kept tables): hand it a copy.
// On stdout, one line for each step taken:
//   WINDOW <window> <step> wall=<ms> cpu=<ms> main_max=<ms> rows=<rows in the list's model> rss=<MB> [<what came up>]
// where cpu is the main thread's processor time and main_max the longest it
// held the main thread at a stretch (see Stretches) since the line before;
// then, once the window is closed, one line for the window:
//   window <window> main_max=<ms> step=<the step that held it longest>
// A step the window does not have is left out; a message box that comes up
// is named and closed.
#include "benchsupport.h"
#include "app/programwindows.h"
#include "core/appstate.h"
#include "core/commands.h"
#include "core/companyload.h"
#include "core/dates.h"
#include "core/mainwindowmenus.h"
#include "core/ui/application.h"
#include "core/ui/startup_ui.h"
#include "core/windowcatalogue.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/longworkwindow.h"
#include "platform/ui/messageboxes.h"
#include "posting/postingcommands.h"
#include "printing/fonts.h"
#include "printing/forms/billprintcommands.h"
#include "printing/reportengine.h"
#include "printing/ui/reportpreview.h"
#include "printing/ui/reportprinter.h"
#include "shell/ui/frmmain.h"
#include "shell/ui/frmviewer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

using namespace korvana;

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double wallMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The resident memory now, in megabytes.
double rssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The longest stretch the main thread went without a turn of its event
// loop, the window standing still meanwhile: the processor time the thread
// spent between two beats of a timer that fires at every turn. A wait for
// work on another thread (the long work's, before its window shows) takes
// no processor time and so counts for nothing; while the long work's window
// stands, its event loop turns and the timer beats.
struct Stretches : bench::LoopStretches {
    Stretches() : LoopStretches(threadCpuMs) {}
};

struct Stopwatch {
    double wall = wallMs(), cpu = threadCpuMs();
    double wallSince() const { return wallMs() - wall; }
    double cpuSince() const { return threadCpuMs() - cpu; }
};

// The widest list the window shows: the one its keys move in.
QAbstractItemView* mainList(QWidget* w)
{
    QAbstractItemView* best = nullptr;
    int bestArea = 0;
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
        if (!v->isVisibleTo(w) || !v->model())
            continue;
        const int area = v->width() * v->height();
        if (area > bestArea) {
            best = v;
            bestArea = area;
        }
    }
    return best;
}

int listRows(QWidget* w)
{
    QAbstractItemView* v = mainList(w);
    return v ? v->model()->rowCount() : -1;
}

QString describe(QWidget* w)
{
    if (auto* box = qobject_cast<QMessageBox*>(w))
        return QStringLiteral("message \"%1\"").arg(box->text().simplified().left(120));
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Closes a modal window as a user's Esc would.
void closeModal(QWidget* w)
{
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

// The window drawn as the screen shows it: every visible row painted.
void paint(QWidget* w)
{
    QCoreApplication::processEvents();
    if (w && w->isVisible())
        (void)w->grab();
}

// The window's controls, for finding what a step should press.
void dumpWidgets(QWidget* w)
{
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->objectName().isEmpty() || c->objectName().startsWith(u"qt_"))
            continue;
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            text = b->text();
        std::printf("    %-24s %-28s %s %s\n", c->metaObject()->className(), qPrintable(c->objectName()),
                    c->isVisibleTo(w) ? "shown" : "hidden", qPrintable(text));
    }
}

// What the windows that list one ledger, item or group are given: the
// busiest of each, as a user looking for a wait would choose.
struct Busiest {
    QString ledger, customer, supplier, item, customerGroup;

    static Busiest of(Connection& c)
    {
        auto name = [&](const char* sql) { return c.scalar(QString::fromLatin1(sql)).toString(); };
        Busiest b;
        b.ledger = name(R"(SELECT L.Name FROM (SELECT Ledger_ID, sum(Lines) AS n FROM LedgerMonthTotal GROUP BY Ledger_ID
                           ORDER BY n DESC LIMIT 1) T JOIN Ledger L ON L.Ledger_ID = T.Ledger_ID)");
        const char* party = R"(SELECT L.Name FROM (SELECT M.Ledger_ID, sum(M.Lines) AS n FROM LedgerMonthTotal M
                                 JOIN Ledger L ON L.Ledger_ID = M.Ledger_ID JOIN Group1 G ON G.Group_ID = L.Group_ID
                                 WHERE G.Name LIKE '%1%' GROUP BY M.Ledger_ID ORDER BY n DESC LIMIT 1) T
                               JOIN Ledger L ON L.Ledger_ID = T.Ledger_ID)";
        b.customer = c.scalar(QString::fromLatin1(party).arg(QStringLiteral("Debtors"))).toString();
        b.supplier = c.scalar(QString::fromLatin1(party).arg(QStringLiteral("Creditors"))).toString();
        b.customerGroup = c.scalar(QStringLiteral("SELECT G.Name FROM Ledger L JOIN Group1 G ON G.Group_ID = L.Group_ID WHERE L.Name = ?"),
                                   {b.customer}).toString();
        b.item = name(R"(SELECT I.Name FROM (SELECT Item_No, sum(InLines + OutLines) AS n FROM ItemMonthTotal GROUP BY Item_No
                         ORDER BY n DESC LIMIT 1) T JOIN Item I ON I.Item_No = T.Item_No)");
        return b;
    }
};

// Chooses `text` in the window's list `box` (typed, when the list takes typing).
void choose(QWidget* w, const char* box, const QString& text)
{
    auto* list = w->findChild<QComboBox*>(QString::fromLatin1(box));
    if (!list || text.isEmpty())
        return;
    const int at = list->findText(text);
    if (at >= 0)
        list->setCurrentIndex(at);
    else if (list->isEditable())
        list->setEditText(text);
    std::printf("    %s: %s%s\n", box, qPrintable(text), at >= 0 || list->isEditable() ? "" : " (not in the list)");
}

class Tour {
public:
    Tour(QWidget* main, Busiest busiest) : main_(main), busiest_(std::move(busiest)) {}

    void window(const WindowInfo& info, const QVariant& arg, const QString& label)
    {
        label_ = label;
        stretches_.takeLongest();
        windowLongest_ = 0;
        windowLongestStep_ = QStringLiteral("open");
        Stopwatch clock;
        bool opened = false;
        // The window comes up modally: each step is taken from within its
        // own event loop, then it is closed.
        catchModal([&](QWidget* w) {
            opened = true;
            paint(w);
            line(QStringLiteral("open"), clock, w, describe(w));
            if (qEnvironmentVariableIsSet("TOUR_WIDGETS"))
                dumpWidgets(w);
            if (w->objectName() == QLatin1String(info.name) && isReport(info.id)) {
                prepare(info.id, w);
                drive(w);
            }
            else if (qobject_cast<frmViewer*>(w))
                preview(w);
            else if (w->objectName() == QLatin1String(info.name))
                end(w);
            closeModal(w);
        }, [&] { OpenWindow(info.id, main_, arg); });
        if (!opened)
            line(QStringLiteral("open"), clock, nullptr, QStringLiteral("no window"));
        noteStretch(QStringLiteral("close"));
        std::printf("window %s main_max=%.1f step=%s\n", qPrintable(label_), windowLongest_, qPrintable(windowLongestStep_));
        std::fflush(stdout);
    }

private:
    // Runs `act`; the first modal window it brings up (other than the one
    // up now) is handed to `inside`, which closes it; any later one is
    // closed at once (a print of many days shows one preview a day where no
    // printer is). Returns how many came and, in `own`, the milliseconds the
    // program spent beside what `inside` did.
    int catchModal(const std::function<void(QWidget*)>& inside, const std::function<void()>& act, double* own = nullptr)
    {
        QWidget* before = QApplication::activeModalWidget();
        int caught = 0;
        bool busy = false;
        double insideMs = 0;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            // The long work's window is the program's own wait, part of the
            // step's time; it is looked at seldom meanwhile, so that this
            // poll does not spend the main thread's time the step is timed by.
            const bool longWork = w && w->objectName() == QLatin1String("frmLongWork");
            poll.setInterval(longWork ? 10 : 0);
            if (busy || !w || w == before || longWork)
                return;
            if (caught++ > 0) {
                closeModal(w);
                return;
            }
            busy = true;
            const double start = wallMs();
            inside(w);
            insideMs = wallMs() - start;
            busy = false;
        });
        const double start = wallMs();
        poll.start();
        act();
        poll.stop();
        QCoreApplication::processEvents();
        if (own)
            *own = wallMs() - start - insideMs;
        return caught;
    }

    // Whatever comes up modally while `act` runs: a message box is named and
    // closed, a preview is driven.
    void timedAct(const QString& step, QWidget* window, const std::function<void()>& act)
    {
        Stopwatch clock;
        QString came;
        double own = 0;
        const int caught = catchModal([&](QWidget* w) {
            paint(w);
            came = describe(w);
            if (auto* v = qobject_cast<frmViewer*>(w); v && v->CRViewer1)
                came += QStringLiteral(" (pages %1%2)").arg(v->CRViewer1->pageCount()).arg(v->CRViewer1->counting() ? "+" : "");
            line(step, clock, window, came);
            if (qobject_cast<frmViewer*>(w))
                preview(w);
            closeModal(w);
        }, act, &own);
        if (!caught) {
            paint(window);
            line(step, clock, window, {});
        } else if (caught > 1) {
            std::printf("WINDOW %-28s %-18s wall=%9.1f (%d windows, each closed at once)\n", qPrintable(label_),
                        qPrintable(step + QStringLiteral("_all")), own, caught);
        }
    }

    static bool isReport(Window w)
    {
        const int k = static_cast<int>(w);
        return k >= static_cast<int>(Window::frmTrialBalance) && k <= static_cast<int>(Window::frmAccountBooks) &&
               w != Window::frmVATSetup && w != Window::frmVATRJSetup;
    }

    static QAbstractButton* button(QWidget* w, std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(n)); b && b->isVisibleTo(w) && b->isEnabled())
                return b;
        return nullptr;
    }

    static QAbstractButton* goButton(QWidget* w)
    {
        return button(w, {"cmdOK", "cmdOk", "cmdGo", "cmdShow", "cmdSearch", "cmdDisplay", "cmdList", "cmdRefresh"});
    }
    static QAbstractButton* printButton(QWidget* w) { return button(w, {"cmdPreview", "cmdPrint"}); }

    // Puts the period into the window's date boxes.
    static bool setPeriod(QWidget* w, const QDate& from, const QDate& to)
    {
        auto* boxFrom = w->findChild<QWidget*>(QStringLiteral("txtDateFrom"));
        auto* boxTo = w->findChild<QWidget*>(QStringLiteral("txtDateTo"));
        if (boxFrom && boxTo && boxFrom->isVisibleTo(w)) {
            putDate(boxFrom, from);
            putDate(boxTo, to);
            return true;
        }
        QList<QWidget*> boxes;
        for (QWidget* c : w->findChildren<QWidget*>())
            if ((dynamic_cast<MaskedDateBox*>(c) || qobject_cast<QDateEdit*>(c)) && c->isVisibleTo(w) && c->isEnabled())
                boxes << c;
        if (boxes.size() < 2)
            return false;
        const QDate days[] = {from, to};
        for (int k = 0; k < 2; ++k) {
            if (auto* m = dynamic_cast<MaskedDateBox*>(boxes[k]))
                m->setDate(days[k]);
            else
                qobject_cast<QDateEdit*>(boxes[k])->setDate(days[k]);
        }
        return true;
    }

    static void putDate(QWidget* box, const QDate& day)
    {
        if (auto* m = dynamic_cast<MaskedDateBox*>(box))
            m->setDate(day);
        else if (auto* d = qobject_cast<QDateEdit*>(box))
            d->setDate(day);
        else if (auto* e = qobject_cast<QLineEdit*>(box))
            e->setText(Dates::formatShort(day));
    }

    void end(QWidget* w)
    {
        QAbstractItemView* v = mainList(w);
        if (!v || v->model()->rowCount() == 0)
            return;
        v->setFocus();
        timedAct(QStringLiteral("ctrl_end"), w, [&] { QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier); });
    }

    // The book printing: the busiest ledger and item marked, then each of its prints.
    void printBooks(QWidget* w)
    {
        auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("Tree1"));
        if (!tree)
            return;
        for (const QString& name : {busiest_.ledger, busiest_.item})
            for (QTreeWidgetItem* n : tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive))
                n->setCheckState(0, Qt::Checked);
        for (const char* name : {"cmdPrintLedgers", "cmdPrintDayBook", "cmdPrintCashBook", "cmdPrintDailySummary", "cmdPrintDetail"})
            if (QAbstractButton* b = button(w, {name}))
                timedAct(QString::fromLatin1(name), w, [&] { b->click(); });
    }

    void drive(QWidget* w)
    {
        const AppState& a = App();
        if (w->objectName() == QLatin1String("frmAccountBooks"))
            return printBooks(w);
        if (QAbstractButton* go = goButton(w)) {
            setPeriod(w, a.PeriodFrom, a.PeriodTo);
            timedAct(QStringLiteral("list_year"), w, [&] { go->click(); });
        }
        if (!w->isVisible())
            return;
        end(w);
        if (QAbstractButton* print = printButton(w))
            timedAct(QStringLiteral("print"), w, [&] { print->click(); });
        if (!w->isVisible())
            return;
        if (QAbstractButton* go = goButton(w); go && setPeriod(w, a.PeriodTo.addDays(1 - a.PeriodTo.day()), a.PeriodTo))
            timedAct(QStringLiteral("list_month"), w, [&] { go->click(); });
    }

    // The preview's Ctrl+End, up to its last page shown: the pages of a
    // long report are counted between the window's events, so the wait is
    // timed to its end with the longest the window went without taking an
    // event (its stall).
    void preview(QWidget* viewer)
    {
        auto* v = qobject_cast<frmViewer*>(viewer);
        if (!v || !v->CRViewer1)
            return;
        ReportPreview* view = v->CRViewer1;
        view->setFocus();
        Stopwatch clock;
        double stall = 0, last = wallMs();
        QTimer beat;
        beat.setInterval(5);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const double now = wallMs();
            stall = std::max(stall, now - last);
            last = now;
        });
        beat.start();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        while (view->counting() || view->currentPage() != view->pageCount())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        paint(viewer);
        stall = std::max(stall, wallMs() - last);
        line(QStringLiteral("preview_last_page"), clock, viewer,
             QStringLiteral("page %1, stall %2 ms").arg(view->pageCount()).arg(stall, 0, 'f', 0));
    }

    void line(const QString& step, const Stopwatch& clock, QWidget* w, const QString& came)
    {
        const double longest = noteStretch(step);
        std::printf("WINDOW %-28s %-18s wall=%9.1f cpu=%9.1f main_max=%7.1f rows=%7d rss=%6.0f %s\n", qPrintable(label_),
                    qPrintable(step), clock.wallSince(), clock.cpuSince(), longest, w ? listRows(w) : -1, rssMb(),
                    qPrintable(came));
        std::fflush(stdout);
    }

    // The longest stretch since the step before, counted to `step` and to
    // the window.
    double noteStretch(const QString& step)
    {
        const double longest = stretches_.takeLongest();
        if (longest > windowLongest_) {
            windowLongest_ = longest;
            windowLongestStep_ = step;
        }
        return longest;
    }

    // The window's choices before it lists anything.
    void prepare(Window id, QWidget* w)
    {
        const Busiest& b = busiest_;
        switch (id) {
        case Window::frmAccountDetail: choose(w, "txtName", b.ledger); break;
        case Window::frmLedgerSaleSummary: choose(w, "txtName", b.customer); break;
        case Window::frmLedgerPurchaseSummary: choose(w, "txtName", b.supplier); break;
        case Window::frmInterest:
            choose(w, "txtName", b.customer);
            if (auto* rate = w->findChild<QLineEdit*>(QStringLiteral("txtRate")))
                rate->setText(QStringLiteral("18"));
            break;
        case Window::frmItemDetail:
        case Window::frmItemDetailDaily:
        case Window::frmStockRegister:
        case Window::frmItemAnalysis: choose(w, "txtName", b.item); break;
        case Window::frmGroupAnalysis: choose(w, "txtName", b.customerGroup); break;
        case Window::frmLedgerAnalysis: choose(w, "txtGroup", b.customerGroup); break;
        case Window::frmUgrahi: choose(w, "txtGroup", b.customerGroup); break;
        default: break;
        }
    }

    QWidget* main_;
    Busiest busiest_;
    QString label_;
    Stretches stretches_;
    double windowLongest_ = 0;
    QString windowLongestStep_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <company.sdb> [window ...]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QFileInfo books(QString::fromLocal8Bit(argv[1]));
    QStringList only;
    for (int k = 2; k < argc; ++k)
        only << QString::fromLocal8Bit(argv[k]);

    // A data folder of its own whose Data/ names the books.
    QTemporaryDir home;
    QDir().mkpath(home.path() + QStringLiteral("/Data"));
    if (!QFile::link(books.absoluteFilePath(), home.path() + QStringLiteral("/Data/") + books.fileName())) {
        std::fprintf(stderr, "cannot name the books in %s\n", qPrintable(home.path()));
        return 1;
    }
    qputenv("KORVANA_HOME", QFile::encodeName(home.path()));

    KorvanaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvana"));
    AppFolder::setProgramPathForTests(QStringLiteral(KORVANA_BUILD_APP_DIR));
    if (const QString problem = AppFolder::PrepareDataFolder(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    // What main() sets up, the main window made as the start-up makes it.
    UseIndianScriptFonts();
    InstallDialogKeys();
    InstallMessageBoxes();
    InstallLongWorkWindow();
    RegisterCoreCommands();
    RegisterPostingCommands();
    RegisterBillPrintCommands();
    InitReportEngine();
    InstallReportPrinter();
    InstallReportViewer();
    AttachProgramWindows();
    QApplication::setQuitOnLastWindowClosed(false);
    auto* main = new frmMain;
    SetMainWindow(main);
    main->showMainWindow();

    // What the windows are given, read on a connection of the tour's own,
    // closed before the opening: what it reads stays out of the program's
    // cache, whose pages the first look at a window reads from the file.
    Busiest busiest;
    {
        Connection c(QStringLiteral("tour"));
        try {
            c.open(books.absoluteFilePath(), Connection::Mode::ReadOnly);
            busiest = Busiest::of(c);
        } catch (const DbError& e) {
            std::fprintf(stderr, "cannot read the books: %s\n", qPrintable(e.text()));
            return 1;
        }
    }

    // Return on the company list, up to the main window ready.
    {
        Stopwatch clock;
        try {
            OpenCompany(books.fileName());
        } catch (const CompanyOpenError& e) {
            std::fprintf(stderr, "cannot open the books: %s\n", qPrintable(e.text()));
            return 1;
        }
        FinishCompanyOpening();
        paint(main);
        std::printf("WINDOW %-28s %-18s wall=%9.1f cpu=%9.1f rss=%6.0f\n", "frmMain", "open_company", clock.wallSince(),
                    clock.cpuSince(), rssMb());
        // The whole file's check runs beside the windows; it is let finish
        // first so that it takes nothing from what is timed.
        DataEnv().Connection1().awaitIntact();
    }

    Tour tour(main, busiest);
    // Each window as its menu entries open it (an entry's argument chosen),
    // and the windows no entry opens with their own argument.
    QSet<int> seen;
    for (const MenuEntry& e : CatalogueMenus()) {
        if (e.kind != MenuKind::Window || !HasWindowOpener(e.window))
            continue;
        const QString label = QString::fromLatin1(e.name);
        seen.insert(static_cast<int>(e.window));
        if (!only.isEmpty() && !only.contains(WindowName(e.window)) && !only.contains(label))
            continue;
        tour.window(WindowInfoOf(e.window), e.arg, WindowName(e.window) + u'/' + label);
    }
    for (const WindowInfo& w : CatalogueWindows()) {
        if (seen.contains(static_cast<int>(w.id)) || !HasWindowOpener(w.id))
            continue;
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(w.name)))
            continue;
        QVariant arg;
        if (w.arg == WindowArg::FlagModify || w.arg == WindowArg::ItemId)
            arg = 0;
        else if (w.arg == WindowArg::TransactionId)
            arg = DataEnv().Connection1().scalar(QStringLiteral(R"(SELECT max(T_ID) FROM "Transaction")"));
        tour.window(w, arg, QString::fromLatin1(w.name));
    }
    DataEnv().closeCompany();
    SetMainWindow(nullptr);
    delete main;
    return 0;
}
