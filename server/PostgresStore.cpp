// The PostgreSQL store, for a board served by several server processes: every
// process keeps its own few connections, and each is opened again when the
// database went away (a request meanwhile gets StoreUnavailable, so 503).
// Commits are durable as PostgreSQL makes them (synchronous_commit on).

#include <libpq-fe.h>

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "ConnectionPool.h"
#include "Request.h"
#include "Store.h"
#include "StoreSql.h"

namespace board {

namespace {

// Serialises the migrations of servers started together on one database.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7411931)";
constexpr const char* kUniqueViolation = "23505";

std::string postgresSpelling(const char* text) {
    return sql::spelled(text, "BIGSERIAL PRIMARY KEY", "BYTEA");
}

// One parameter: text, or bytes sent as they are.
struct Param {
    std::string value;
    bool bytes = false;
};

Param p(std::int64_t v) {
    return Param{std::to_string(v), false};
}
Param p(const std::string& v) {
    return Param{v, false};
}

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

class Connection {
  public:
    explicit Connection(std::string address) : address_(std::move(address)) {}
    ~Connection() {
        if (conn_)
            PQfinish(conn_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Connects, or connects again after the database went away; never in
    /// the middle of a transaction, whose statements would then run alone.
    void ready() {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK)
            return;
        if (transaction_)
            throw StoreUnavailable("PostgreSQL: the connection was lost");
        if (conn_)
            PQreset(conn_);
        else
            conn_ = PQconnectdb(address_.c_str());
        prepared_.clear();
        if (PQstatus(conn_) != CONNECTION_OK)
            throw StoreUnavailable(std::string("PostgreSQL: ") + firstLine(PQerrorMessage(conn_)));
    }

    void exec(const std::string& text) {
        ready();
        Result r(PQexec(conn_, text.c_str()), PQclear);
        check(r.get(), "a statement");
    }

    /// Runs sql (prepared once per connection) with params; the result.
    Result run(const char* sql, const std::vector<Param>& params, bool bytesOut = false) {
        ready();
        const std::string& name = statementName(sql);
        if (!prepared_.contains(sql)) {
            Result made(PQprepare(conn_, name.c_str(), postgresSpelling(sql).c_str(),
                                  static_cast<int>(params.size()), nullptr),
                        PQclear);
            check(made.get(), "preparing a statement");
            prepared_.insert(sql);
        }
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        for (const Param& param : params) {
            values.push_back(param.value.data());
            lengths.push_back(static_cast<int>(param.value.size()));
            formats.push_back(param.bytes ? 1 : 0);
        }
        Result r(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(),
                                lengths.data(), formats.data(), bytesOut ? 1 : 0),
                 PQclear);
        check(r.get(), "a statement");
        return r;
    }

    void begin() {
        exec("BEGIN");
        transaction_ = true;
    }
    void commit() {
        exec("COMMIT");
        transaction_ = false;
    }
    void rollback() {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK)
            PQclear(PQexec(conn_, "ROLLBACK"));
        transaction_ = false;
    }

    /// A uniqueness rule refused the row.
    struct Constraint {};

  private:
    static std::string firstLine(const char* message) {
        std::string s = message ? message : "";
        const std::size_t end = s.find('\n');
        return end == std::string::npos ? s : s.substr(0, end);
    }

    void check(PGresult* r, const char* doing) {
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return;
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        if (state && std::string(state) == kUniqueViolation)
            throw Constraint();
        throw StoreUnavailable(std::string("PostgreSQL: ") + doing + ": " +
                               firstLine(PQerrorMessage(conn_)));
    }

    static const std::string& statementName(const char* sql) {
        static std::mutex mutex;
        static std::map<const char*, std::string> names;
        std::lock_guard<std::mutex> lock(mutex);
        auto found = names.find(sql);
        if (found == names.end())
            found = names.emplace(sql, "velkaro_" + std::to_string(names.size() + 1)).first;
        return found->second;
    }

    std::string address_;
    PGconn* conn_ = nullptr;
    std::set<const char*> prepared_;
    bool transaction_ = false;
};

std::int64_t integerAt(const Result& r, int row, int column) {
    return std::stoll(PQgetvalue(r.get(), row, column));
}

class PostgresStore final : public Store {
  public:
    bool open(const std::string& address, std::size_t connections, std::string& error) {
        for (std::size_t i = 0; i < std::max<std::size_t>(1, connections); ++i) {
            auto c = std::make_unique<Connection>(address);
            pool_.add(std::move(c));
        }
        try {
            migrate(pool_.first());
        } catch (const StoreUnavailable& e) {
            error = e.what();
            return false;
        } catch (const Connection::Constraint&) {
            error = "PostgreSQL: the schema could not be made";
            return false;
        }
        return true;
    }

    Stored submit(const NewRun& run) override {
        Lease lease(pool_);
        Connection& c = lease.connection();
        try {
            c.begin();
            Stored stored = submitIn(c, run);
            if (stored.outcome == Stored::Outcome::NameTaken)
                c.rollback();
            else
                c.commit();
            return stored;
        } catch (const Connection::Constraint&) {
            c.rollback();
            return Stored{Stored::Outcome::NameTaken, 0, 0};
        } catch (...) {
            c.rollback();
            throw;
        }
    }

    std::vector<BoardEntry> board(int vehicle, int world, int limit) override {
        Lease lease(pool_);
        const Result r =
            guarded(lease.connection(), sql::kBoard,
                    {p(std::int64_t{vehicle}), p(std::int64_t{world}), p(std::int64_t{limit})});
        std::vector<BoardEntry> entries;
        entries.reserve(static_cast<std::size_t>(PQntuples(r.get())));
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            entries.push_back(BoardEntry{
                i + 1, PQgetvalue(r.get(), i, 1), static_cast<int>(integerAt(r, i, 2)),
                static_cast<int>(integerAt(r, i, 3)), static_cast<int>(integerAt(r, i, 4)),
                integerAt(r, i, 5), integerAt(r, i, 0)});
        }
        return entries;
    }

    std::optional<std::string> recording(std::int64_t id) override {
        Lease lease(pool_);
        const Result r = guarded(lease.connection(), sql::kRecording, {p(id)}, true);
        if (PQntuples(r.get()) == 0)
            return std::nullopt;
        return std::string(PQgetvalue(r.get(), 0, 0),
                           static_cast<std::size_t>(PQgetlength(r.get(), 0, 0)));
    }

    bool healthy() override {
        try {
            return schemaVersion() == kSchemaVersion;
        } catch (const StoreUnavailable&) {
            return false;
        }
    }

    int schemaVersion() override {
        Lease lease(pool_);
        const Result r = guarded(lease.connection(), sql::kSelectVersion, {});
        return PQntuples(r.get()) ? static_cast<int>(integerAt(r, 0, 0)) : 0;
    }

  private:
    using Lease = ConnectionPool<Connection>::Lease;

    // A read outside a transaction: a uniqueness rule cannot refuse it.
    static Result guarded(Connection& c, const char* sql, const std::vector<Param>& params,
                          bool bytesOut = false) {
        try {
            return c.run(sql, params, bytesOut);
        } catch (const Connection::Constraint&) {
            throw StoreUnavailable("PostgreSQL: a read was refused");
        }
    }

    static void migrate(Connection& c) {
        try {
            c.begin();
            c.exec(kMigrationLock);
            c.exec(sql::kCreateVersionTable);
            const std::int64_t version = integerAt(c.run(sql::kSelectVersion, {}), 0, 0);
            if (version > static_cast<std::int64_t>(sql::kMigrations.size()))
                throw StoreUnavailable("the database is at schema version " +
                                       std::to_string(version) + ", newer than this server's " +
                                       std::to_string(kSchemaVersion));
            for (auto v = static_cast<std::size_t>(version); v < sql::kMigrations.size(); ++v) {
                c.exec(postgresSpelling(sql::kMigrations[v]));
                c.run(sql::kInsertVersion, {p(static_cast<std::int64_t>(v + 1))});
            }
            c.commit();
        } catch (...) {
            c.rollback();
            throw;
        }
    }

    static Stored submitIn(Connection& c, const NewRun& run) {
        const std::string folded = foldedName(run.name);
        const Result holder = c.run(sql::kNameHolder, {p(folded)});
        if (PQntuples(holder.get()) > 0 && run.keyHash != PQgetvalue(holder.get(), 0, 0))
            return Stored{Stored::Outcome::NameTaken, 0, 0};
        c.run(sql::kBindName, {p(run.keyHash), p(run.name), p(folded)});
        const Result kept =
            c.run(sql::kKeepRun,
                  {p(run.keyHash), p(std::int64_t{run.vehicle}), p(std::int64_t{run.world}),
                   p(std::int64_t{run.distance}), p(std::int64_t{run.spins}),
                   p(std::int64_t{run.total}), p(run.date), Param{run.recording, true}});
        Stored stored;
        stored.outcome =
            PQntuples(kept.get()) > 0 ? Stored::Outcome::Stored : Stored::Outcome::NotBetter;
        const Result entry = c.run(sql::kEntryOf, {p(run.keyHash), p(std::int64_t{run.vehicle}),
                                                   p(std::int64_t{run.world})});
        if (PQntuples(entry.get()) == 0)
            throw StoreUnavailable("PostgreSQL: the entry just kept cannot be read");
        stored.id = integerAt(entry, 0, 0);
        const Result ahead = c.run(
            sql::kAhead, {p(std::int64_t{run.vehicle}), p(std::int64_t{run.world}),
                          p(integerAt(entry, 0, 1)), p(integerAt(entry, 0, 2)), p(stored.id)});
        stored.rank = static_cast<int>(integerAt(ahead, 0, 0)) + 1;
        return stored;
    }

    ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Store> openPostgresStore(const std::string& address, std::size_t connections,
                                         std::string& error) {
    auto store = std::make_unique<PostgresStore>();
    if (!store->open(address, connections, error))
        return nullptr;
    return store;
}

}  // namespace board
