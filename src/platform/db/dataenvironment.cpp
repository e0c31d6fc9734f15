#include "dataenvironment.h"


#include <QFileInfo>
#include <QMetaMethod>
#include <algorithm>

namespace korvana {

bool TableChanges::heard() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&TableChanges::committed);
    return isSignalConnected(signal);
}

DataEnvironment::DataEnvironment()
{
    conn_.addChangeListener([this](Connection::TableChange kind, const QSet<QString>& tables, const void* writer) {
        tablesChanged(kind, tables, writer);
    });
}

void DataEnvironment::tablesChanged(Connection::TableChange kind, const QSet<QString>& tables, const void* writer)
{
    if (kind == Connection::TableChange::Committed) {
        if (!changes_.heard())
            return;
        QStringList names(tables.begin(), tables.end());
        names.sort();
        emit changes_.committed(names);
        return;
    }
    // Written: rows read before are stale. Undone: rows read since the
    // write may be gone. A record set that wrote its own row through holds
    // what was stored and stays open.
    for (const QString& t : tables) {
        const auto it = tableSets_.constFind(t);
        if (it == tableSets_.constEnd())
            continue;
        for (Recordset* r : *it)
            if (kind == Connection::TableChange::Undone || r != writer)
                r->Close();
    }
}
DataEnvironment::~DataEnvironment()
{
    // Ended with the program's statics (std::exit, or a failure escaping
    // main()): the record sets go first; the session, declared first, ends
    // last, its connection before its hold, waiting for nothing.
    for (auto& [k, rs] : sets_)
        rs->Close();
}

void DataEnvironment::addCommand(CommandDef def)
{
    const QString key = def.name.toLower();
    if (defs_.count(key))
        throw DbError(QStringLiteral("The command '%1' is defined twice.").arg(def.name));
    if (def.kind == CommandKind::Query || def.kind == CommandKind::MemoryQuery) {
        const int marks = int(def.source.count(u'?'));
        if (marks != def.parameterCount)
            throw DbError(QStringLiteral("The command '%1' has %2 marks for %3 parameters.").arg(def.name).arg(marks).arg(def.parameterCount));
    }
    auto set = std::make_unique<Recordset>(QStringLiteral("rs") + def.name);
    if (def.kind == CommandKind::Table)
        tableSets_[def.source.toLower()].push_back(set.get());
    sets_.emplace(key, std::move(set));
    defs_.emplace(key, std::move(def));
}

bool DataEnvironment::hasCommand(const QString& name) const { return defs_.count(name.toLower()) != 0; }

const CommandDef& DataEnvironment::command(const QString& name) const
{
    auto it = defs_.find(name.toLower());
    if (it == defs_.end())
        throw DbError(QStringLiteral("There is no command named '%1'.").arg(name));
    return it->second;
}

QStringList DataEnvironment::commandNames() const
{
    QStringList out;
    for (const auto& [k, d] : defs_)
        out << d.name;
    return out;
}

Recordset& DataEnvironment::rs(const QString& commandName)
{
    auto it = sets_.find(commandName.toLower());
    if (it == sets_.end())
        throw DbError(QStringLiteral("There is no command named '%1'.").arg(commandName));
    return *it->second;
}

Recordset& DataEnvironment::table(const QString& commandName)
{
    const CommandDef& d = command(commandName);
    Recordset& r = rs(commandName);
    if (r.isOpen())
        return r;
    switch (d.kind) {
    case CommandKind::Table: r.openTable(conn_, d.source, LockMode::Optimistic); break;
    case CommandKind::WorkTable:
        clearWorkTable(commandName);
        r.openWorkTable(conn_, d.source);
        break;
    default: throw DbError(QStringLiteral("'%1' is not a table command; execute it.").arg(d.name));
    }
    return r;
}

Recordset& DataEnvironment::Execute(const QString& commandName, const QVariantList& args)
{
    const CommandDef& d = command(commandName);
    Recordset& r = rs(commandName);
    if (r.isOpen())
        throw DbError(QStringLiteral("Operation is not allowed when the object is open."));
    switch (d.kind) {
    case CommandKind::Table:
    case CommandKind::WorkTable:
        return table(commandName);
    case CommandKind::Query:
    case CommandKind::MemoryQuery:
        if (args.size() != d.parameterCount)
            throw DbError(QStringLiteral("'%1' takes %2 argument(s), %3 given.").arg(d.name).arg(d.parameterCount).arg(args.size()));
        r.openQuery(conn_, d.source, args, d.kind == CommandKind::Query ? LockMode::ReadOnly : LockMode::BatchOptimistic,
                    d.resultKinds, d.longWork);
        return r;
    case CommandKind::ParentChild:
        if (!d.build)
            throw DbError(QStringLiteral("'%1' has no builder.").arg(d.name));
        d.build(conn_, r, args);
        return r;
    }
    return r;
}

Recordset& DataEnvironment::run(const QString& commandName, const QVariantList& args)
{
    const CommandDef& d = command(commandName);
    Recordset& r = rs(commandName);
    if (!r.isOpen() || d.longWork.isEmpty() || (d.kind != CommandKind::Query && d.kind != CommandKind::MemoryQuery)) {
        r.Close();
        return Execute(commandName, args);
    }
    // Rows a report reads as long work the user may leave: read beside the
    // rows open, which stay (listed and printed as before) when it is left.
    if (args.size() != d.parameterCount)
        throw DbError(QStringLiteral("'%1' takes %2 argument(s), %3 given.").arg(d.name).arg(d.parameterCount).arg(args.size()));
    auto fresh = std::make_unique<Recordset>(r.name());
    fresh->openQuery(conn_, d.source, args, d.kind == CommandKind::Query ? LockMode::ReadOnly : LockMode::BatchOptimistic,
                     d.resultKinds, d.longWork);
    std::unique_ptr<Recordset>& slot = sets_[commandName.toLower()];
    slot = std::move(fresh);
    return *slot;
}

void DataEnvironment::closeAllRecordsets()
{
    for (auto& [k, r] : sets_)
        r->Close();
}

void DataEnvironment::closeCompany()
{
    closeAllRecordsets();
    fills_.clear(); // the work tables go with the connection
    session_.close();
}

void DataEnvironment::openCompany(const QString& path)
{
    closeCompany();
    session_.open(path); // throws: Connection1 stays closed
    guardStoredWorkTables();
}

// ------------------------------------------------------------- work tables

namespace {
QString quoted(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}
} // namespace

void DataEnvironment::guardStoredWorkTables()
{
    // Refused as the statement is made: no work of the opening, and tables
    // the upgrade chain makes later are kept out as well.
    QSet<QString> tables;
    for (const auto& [k, d] : defs_)
        if (d.kind == CommandKind::WorkTable)
            tables.insert(d.source);
    conn_.refuseInsertsInto(tables, QStringLiteral("Work table rows are never written to the company file."));
}

const CommandDef& DataEnvironment::workTableCommand(const QString& commandName) const
{
    const CommandDef& d = command(commandName);
    if (d.kind != CommandKind::WorkTable)
        throw DbError(QStringLiteral("'%1' is not a work table.").arg(d.name));
    return d;
}

QString DataEnvironment::workTable(const QString& commandName)
{
    const CommandDef& d = workTableCommand(commandName);
    if (!conn_.isOpen())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    if (workTablesGeneration_ != conn_.generation()) {
        madeWorkTables_.clear();
        workTablesGeneration_ = conn_.generation();
    }
    const QString key = d.source.toLower();
    if (madeWorkTables_.contains(key))
        return d.source;
    conn_.createTempTableLike(d.source, QStringLiteral("main"), d.source);
    madeWorkTables_.insert(key);
    return d.source;
}

void DataEnvironment::clearWorkTable(const QString& commandName)
{
    const QString table = workTable(commandName);
    rs(commandName).Close();
    // A new fill, stamped by nobody yet, before a row goes: a failing delete
    // leaves no stamp on what is left.
    fills_[table.toLower()] = Fill{++lastFill_, conn_.generation(), std::nullopt};
    conn_.execute(QStringLiteral("DELETE FROM temp.%1").arg(quoted(table)));
}

WorkTableBuild DataEnvironment::stampWorkTable(const QString& commandName, WorkTableBuild what)
{
    const CommandDef& d = workTableCommand(commandName);
    const QString table = workTable(commandName); // fails when no company is open
    Fill& f = fills_[table.toLower()];
    if (f.number == 0 || f.generation != conn_.generation())
        f = Fill{++lastFill_, conn_.generation(), std::nullopt}; // a table made empty on this opening
    what.table = d.name;
    what.fill = f.number;
    f.stamp = what;
    return what;
}

const DataEnvironment::Fill* DataEnvironment::currentFill(const CommandDef& def) const
{
    const auto it = fills_.constFind(def.source.toLower());
    if (it == fills_.cend() || !conn_.isOpen() || it->generation != conn_.generation())
        return nullptr;
    return &*it;
}

std::optional<WorkTableBuild> DataEnvironment::workTableBuild(const QString& commandName) const
{
    const Fill* f = currentFill(workTableCommand(commandName));
    return f ? f->stamp : std::nullopt;
}

bool DataEnvironment::holds(const WorkTableBuild& build) const
{
    if (build.fill == 0 || !hasCommand(build.table) || command(build.table).kind != CommandKind::WorkTable)
        return false;
    const Fill* f = currentFill(command(build.table));
    return f && f->stamp == build;
}

DataEnvironment::WorkTablesRequest::WorkTablesRequest(DataEnvironment& env)
    : env_(env), fills_(env.fills_), made_(env.madeWorkTables_), generation_(env.conn_.generation())
{
    Connection& c = env_.conn_;
    if (!c.isOpen())
        return;
    // Outside any transaction the savepoint begins one: the file is read as
    // it stands now until the request ends.
    c.executeControl(QStringLiteral("SAVEPOINT korvana_request"));
    undoable_ = true;
}

DataEnvironment::WorkTablesRequest::~WorkTablesRequest()
{
    if (kept_)
        return;
    Connection& c = env_.conn_;
    if (!c.isOpen() || c.generation() != generation_)
        return;
    env_.fills_ = fills_;
    // A table made during the request goes with it (made again when asked for).
    if (undoable_)
        env_.madeWorkTables_ = made_;
    // A statement interrupted inside the transaction undid all of it already.
    if (!undoable_ || c.autocommit())
        return;
    try {
        c.executeControl(QStringLiteral("ROLLBACK TO korvana_request"));
        c.executeControl(QStringLiteral("RELEASE korvana_request"));
    } catch (const DbError&) {
        // Nothing more can be done here; the tables' stamps are gone with
        // whatever rows the engine could not put back.
        env_.fills_.clear();
    }
}

void DataEnvironment::WorkTablesRequest::keep()
{
    Connection& c = env_.conn_;
    if (!c.isOpen() || c.generation() != generation_)
        throw DbError(QStringLiteral("The company was closed before the report was made."));
    if (undoable_ && !c.autocommit())
        c.executeControl(QStringLiteral("RELEASE korvana_request"));
    kept_ = true;
}

// ------------------------------------------------------------------ registry

std::vector<CommandRegistry::Registrar>& CommandRegistry::list()
{
    static std::vector<Registrar> l;
    return l;
}

namespace {
std::vector<CommandRegistry::Registrar>& applied()
{
    static std::vector<CommandRegistry::Registrar> a;
    return a;
}
DataEnvironment*& instancePtr()
{
    static DataEnvironment* p = nullptr;
    return p;
}
} // namespace

void CommandRegistry::add(Registrar r)
{
    if (std::find(list().begin(), list().end(), r) != list().end())
        return;
    list().push_back(r);
    if (instancePtr())
        applyPending(*instancePtr());
}

void CommandRegistry::applyPending(DataEnvironment& env)
{
    for (Registrar r : list()) {
        if (std::find(applied().begin(), applied().end(), r) != applied().end())
            continue;
        applied().push_back(r);
        r(env);
    }
}

DataEnvironment& DataEnv()
{
    static DataEnvironment env;
    if (!instancePtr()) {
        instancePtr() = &env;
        CommandRegistry::applyPending(env);
    }
    return env;
}

} // namespace korvana
