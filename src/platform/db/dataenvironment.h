#pragma once
// The program's one data-access object: the shared connection `Connection1`
// to the open company file and its named commands, each with one record set
// (`rs` + the command's name). Each subsystem registers its own commands from
// its own folder (see CommandRegistry). Opening another company closes every
// record set; each user opens its record set again when it finds it closed.
//
// The record sets of table commands are the program's copies of looked-up
// rows (ledgers, items, groups, types, names). They forget by themselves:
// when a statement on Connection1 writes a table, directly, by a trigger or
// by a cascade, the record sets of that table close, and their next user
// reads the stored rows (within the same save too, so a save reads what it
// wrote); a rollback closes those that may hold undone rows. No writer
// names what it touched. Query record sets are what a caller asked for at a
// moment (each use runs its query again; a window prints the rows it
// listed), so a write leaves them open. Once a change is kept, changes()
// tells the open windows which tables it wrote.
#include "companyfile.h"
#include "connection.h"
#include "recordset.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace korvana {

enum class CommandKind {
    Table,      // every row of a table, written through
    WorkTable,  // a report work table: a TEMP table with the stored table's columns
    Query,      // parameterised SQL, read-only
    MemoryQuery,// parameterised SQL whose rows may be changed in memory
    ParentChild // a parent query with child rows; built by its subsystem
};

struct CommandDef {
    QString name;                 // e.g. "tblLedger", "GetMaxVNo"
    CommandKind kind = CommandKind::Query;
    QString source;               // table name or SQL with positional '?'
    int parameterCount = 0;       // queries: number of '?' marks
    QHash<QString, ColumnKind> resultKinds; // queries: kinds of computed columns
    // Parent-child commands: fills the record set from the connection and arguments.
    std::function<void(Connection&, Recordset&, const QVariantList&)> build;
    // Queries that read seconds of lines on big books before their first
    // row: their rows are read as long work under a window that says this.
    QString longWork = {};
};

// What a report's build filled a work table with. The builder names the
// report, its days and what else it was asked for; stampWorkTable adds the
// table and which fill of it the rows are. Every fill has a number of its own
// for the whole run of the program, so a stamp names one set of rows: once
// the table is emptied for new rows, or the company is opened again, no stamp
// made before matches it. A window keeps the stamp of its build and hands it
// to its print, which prints the table's rows only while the table holds
// them; before a build it hands the same values unstamped (fill 0), which
// match no table, so its print is empty under the window's own dates.
struct WorkTableBuild {
    QString report;       // the report built, as its builder and its print name it
    QDate from, to;       // its days (a report of one day: both that day)
    QVariantList options; // what else the build was asked for, in its builder's order
    QString table;        // the work table's command (stampWorkTable sets it)
    quint64 fill = 0;     // which fill of the table (stampWorkTable sets it); 0: not built
    bool operator==(const WorkTableBuild&) const = default;
};

// What a build into a work table gives back: the rows it wrote and its stamp.
struct WorkTableRows {
    int rows = 0;
    WorkTableBuild build;
};

// Told once after each kept change of the company file's tables: the
// outermost save guard committed, or a statement outside any save wrote.
// Never after a rollback.
class TableChanges : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether anything listens.
    bool heard() const;

signals:
    // The tables written (lower case, sorted).
    void committed(const QStringList& tables);
};

class DataEnvironment {
    // First, so that it ends last: every record set of the company is gone
    // before its connection, and the connection before the hold on the file.
    CompanyFileSession session_{QStringLiteral("Connection1")};
    Connection& conn_ = session_.connection();
    // Each work table's fill on the connection: its number (counted for the
    // whole run, lastFill_), the opening it was made on, and its stamp.
    struct Fill {
        quint64 number = 0;
        quint64 generation = 0;
        std::optional<WorkTableBuild> stamp;
    };

public:
    DataEnvironment();
    ~DataEnvironment();

    Connection& Connection1() { return session_.connection(); }
    // The session of the open company file (see companyfile.h).
    CompanyFileSession& companyFile() { return session_; }

    // Adds a command; a second command of the same name is refused.
    void addCommand(CommandDef def);
    bool hasCommand(const QString& name) const;
    const CommandDef& command(const QString& name) const;
    QStringList commandNames() const;

    // The record set of a command ("rsGenVar" is rs("GenVar")); may be closed.
    Recordset& rs(const QString& commandName);
    // Table and work-table commands: the record set, opened when closed. A
    // work table's record set opens empty: opening it empties the table, as
    // every builder that fills it row by row expects. A table filled set-based
    // is read through a paged model or handed to a report, never through this.
    Recordset& table(const QString& commandName);
    // Report work tables. Each is a TEMP table of Connection1 with the stored
    // table's columns, made when first asked for after the company opened, so
    // unqualified SQL on its name reaches it, never the stored table (which a
    // guard keeps empty). Builders fill it set-based (INSERT ... SELECT);
    // its rows never reach the company file and go when the company closes.
    // Returns the table's name; fails when the company file lacks the table.
    QString workTable(const QString& commandName);
    // Closes the work table's record set and empties the table for new rows
    // (opening its record set does too): what it was stamped with is gone.
    void clearWorkTable(const QString& commandName);
    // Stamps the rows the work table holds now as the build `what` (its
    // report, days and options) and returns the stamp. A builder calls it
    // once its fill is complete; a failed fill is not stamped.
    WorkTableBuild stampWorkTable(const QString& commandName, WorkTableBuild what);
    // The stamp of the rows the work table holds now; nothing when they were
    // not stamped: never built, emptied since their stamp, or the company
    // opened again.
    std::optional<WorkTableBuild> workTableBuild(const QString& commandName) const;
    // Whether the work table of `build` still holds exactly the rows stamped
    // as `build`. Never for an unstamped build, nor when no company is open.
    bool holds(const WorkTableBuild& build) const;
    // A report's request that empties and fills work tables, as long work
    // the user may leave (WorkLeft) or that may fail: while one lives, what
    // the request does to the work tables (their rows and stamps) is undone
    // unless it ends with keep(), so that a window listing or printing them
    // goes on showing what it showed before the request. It reads the
    // company file as it stood at its start. No save guard begins while one
    // lives (it holds the transaction): a report saves nothing.
    class WorkTablesRequest {
    public:
        explicit WorkTablesRequest(DataEnvironment& env);
        ~WorkTablesRequest();
        WorkTablesRequest(const WorkTablesRequest&) = delete;
        WorkTablesRequest& operator=(const WorkTablesRequest&) = delete;
        // What the request did stays. Throws DbError when it cannot be kept.
        void keep();

    private:
        DataEnvironment& env_;
        QHash<QString, Fill> fills_; // the work tables' stamps at the start
        QSet<QString> made_;         // the work tables made by the start
        quint64 generation_ = 0;
        bool undoable_ = false; // a savepoint of its own holds what it did
        bool kept_ = false;
    };

    // Executes a query with its arguments into its record set; fails when the
    // record set is open (close it first), as every caller is expected to.
    Recordset& Execute(const QString& commandName, const QVariantList& args = {});
    // Closes the record set when open, then executes. A query read as long
    // work (CommandDef::longWork) is read beside the open rows, which give
    // way to the new ones once they are read: left (WorkLeft), the record set
    // keeps what it held. The record set returned then replaces the one
    // rs() gave before.
    Recordset& run(const QString& commandName, const QVariantList& args = {});

    // The company switch: closes every record set and the company open, then
    // opens `path` for work through the company file's session (the hold,
    // the verdict on its log, the connection: CompanyFileSession::open). When
    // the file cannot be opened, or another running copy has it open
    // (CompanyInUseError), Connection1 stays closed and the error reaches the
    // caller.
    void openCompany(const QString& path);
    // The normal close of the company (closing it, switching company, Exit):
    // closes every record set, then the session (CompanyFileSession::close:
    // after saves, waits for the rest of the file's check, under the long
    // work's window when that lasts, and moves its log into it; with nothing
    // saved since the opening, stops the check).
    void closeCompany();
    void closeAllRecordsets();

    // What windows connect to, to read their rows again after others' saves.
    TableChanges& changes() { return changes_; }

private:
    const CommandDef& workTableCommand(const QString& commandName) const;
    void guardStoredWorkTables();
    void tablesChanged(Connection::TableChange kind, const QSet<QString>& tables, const void* writer);

    QSet<QString> madeWorkTables_; // lower-case names made on this opening of the connection
    const Fill* currentFill(const CommandDef& def) const;
    QHash<QString, Fill> fills_; // by lower-case table name
    quint64 lastFill_ = 0;
    quint64 workTablesGeneration_ = 0;
    std::map<QString, CommandDef> defs_;  // by lower-case name
    std::map<QString, std::unique_ptr<Recordset>> sets_;
    // The record sets of the table commands of each table (lower case).
    QHash<QString, std::vector<Recordset*>> tableSets_;
    TableChanges changes_;
};

// The one program-wide instance.
DataEnvironment& DataEnv();

// Registration of each subsystem's commands: a subsystem calls
// CommandRegistry::add from a function of its own folder, and DataEnv() adds
// every registered list when it is first made.
class CommandRegistry {
public:
    using Registrar = void (*)(DataEnvironment&);
    static void add(Registrar r);
    // Runs registrars added after DataEnv() was made.
    static void applyPending(DataEnvironment& env);

private:
    static std::vector<Registrar>& list();
};

} // namespace korvana
