// The PostgreSQL store, for a board served by several server processes: every
// process keeps its own few connections, and each is opened again when the
// database went away (a request meanwhile gets StoreUnavailable, so 503).
// Commits are durable as PostgreSQL makes them (synchronous_commit on).

#include <libpq-fe.h>

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "StoreFlow.h"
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

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

class Connection final : public StoreConnection {
  public:
    explicit Connection(std::string address) : address_(std::move(address)) {}
    ~Connection() override {
        if (conn_)
            PQfinish(conn_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::unique_ptr<Statement> statement(const char* sql) override;

    void script(const char* text) override { exec(postgresSpelling(text)); }
    void begin() override {
        exec("BEGIN");
        transaction_ = true;
    }
    void commit() override {
        exec("COMMIT");
        transaction_ = false;
    }
    void rollback() override {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK)
            PQclear(PQexec(conn_, "ROLLBACK"));
        transaction_ = false;
    }
    void holdMigrationLock() override { exec(kMigrationLock); }

    /// Runs sql (prepared once per connection) with params, its rows as text.
    Result run(const char* sql, const std::vector<Param>& params) {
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
                                lengths.data(), formats.data(), 0),
                 PQclear);
        check(r.get(), "a statement");
        return r;
    }

  private:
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
            throw UniqueViolation();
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

// Gathers its parameters and runs at the first row asked for.
class Query final : public Statement {
  public:
    Query(Connection& c, const char* sql) : c_(c), sql_(sql) {}

    Statement& bind(const std::string& text) override {
        params_.push_back(Param{text, false});
        return *this;
    }
    Statement& bind(std::int64_t value) override {
        params_.push_back(Param{std::to_string(value), false});
        return *this;
    }
    Statement& bindBytes(const std::string& bytes) override {
        params_.push_back(Param{bytes, true});
        return *this;
    }
    bool row() override {
        if (!result_)
            result_ = c_.run(sql_, params_);
        return ++at_ < PQntuples(result_.get());
    }
    std::int64_t integer(int column) const override {
        return std::stoll(PQgetvalue(result_.get(), at_, column));
    }
    std::string text(int column) const override {
        return std::string(PQgetvalue(result_.get(), at_, column),
                           static_cast<std::size_t>(PQgetlength(result_.get(), at_, column)));
    }
    // bytea comes as text in its escaped (hex) form.
    std::string bytes(int column) const override {
        std::size_t size = 0;
        unsigned char* raw = PQunescapeBytea(
            reinterpret_cast<const unsigned char*>(PQgetvalue(result_.get(), at_, column)), &size);
        if (!raw)
            throw StoreUnavailable("PostgreSQL: a recording cannot be read");
        std::string out(reinterpret_cast<const char*>(raw), size);
        PQfreemem(raw);
        return out;
    }

  private:
    Connection& c_;
    const char* sql_;
    std::vector<Param> params_;
    Result result_{nullptr, PQclear};
    int at_ = -1;
};

std::unique_ptr<Statement> Connection::statement(const char* sql) {
    return std::make_unique<Query>(*this, sql);
}

class PostgresStore final : public PooledStore<Connection> {
  public:
    bool open(const std::string& address, std::size_t connections, std::string& error) {
        for (std::size_t i = 0; i < std::max<std::size_t>(1, connections); ++i)
            pool_.add(std::make_unique<Connection>(address));
        try {
            migrate(pool_.first());
        } catch (const StoreUnavailable& e) {
            error = e.what();
            return false;
        } catch (const UniqueViolation&) {
            error = "PostgreSQL: the schema could not be made";
            return false;
        }
        return true;
    }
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
