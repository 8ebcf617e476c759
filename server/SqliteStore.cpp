// The SQLite store: one file, written ahead (WAL) and synced on every commit
// (synchronous FULL), so a run answered 200 survives the server killed right
// after. A few connections serve requests at once; SQLite lets one write at a
// time and the others wait for it.

#include <sqlite3.h>

#include <map>

#include "ConnectionPool.h"
#include "Request.h"
#include "Store.h"
#include "StoreSql.h"

namespace board {

namespace {

constexpr int kBusyMilliseconds = 10000;

std::string sqliteSpelling(const char* text) {
    std::string s = sql::spelled(text, "INTEGER PRIMARY KEY AUTOINCREMENT", "BLOB");
    for (char& c : s) {
        if (c == '$')
            c = '?';
    }
    return s;
}

class Connection {
  public:
    explicit Connection(sqlite3* db) : db_(db) {}
    ~Connection() {
        for (auto& [sql, statement] : statements_)
            sqlite3_finalize(statement);
        sqlite3_close_v2(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return db_; }

    // The statement for sql, prepared on first use and reset for this one.
    sqlite3_stmt* statement(const char* sql) {
        auto found = statements_.find(sql);
        if (found == statements_.end()) {
            sqlite3_stmt* made = nullptr;
            const std::string text = sqliteSpelling(sql);
            if (sqlite3_prepare_v3(db_, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &made,
                                   nullptr) != SQLITE_OK)
                fail("preparing a statement");
            found = statements_.emplace(sql, made).first;
        }
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }

    void exec(const char* text) {
        if (sqlite3_exec(db_, text, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(text);
    }

    [[noreturn]] void fail(const std::string& doing) const {
        throw StoreUnavailable("SQLite: " + doing + ": " + sqlite3_errmsg(db_));
    }

  private:
    sqlite3* db_;
    std::map<const char*, sqlite3_stmt*> statements_;
};

// Binds and steps one statement; the rows are read through the same object.
class Query {
  public:
    Query(Connection& c, const char* sql) : c_(c), s_(c.statement(sql)) {}
    ~Query() { sqlite3_reset(s_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(const std::string& text) {
        check(sqlite3_bind_text(s_, ++at_, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Query& bind(std::int64_t value) {
        check(sqlite3_bind_int64(s_, ++at_, value));
        return *this;
    }
    Query& bindBytes(const std::string& bytes) {
        check(sqlite3_bind_blob(s_, ++at_, bytes.data(), static_cast<int>(bytes.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    /// The next row; false after the last.
    bool row() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        if ((rc & 0xFF) == SQLITE_CONSTRAINT)
            throw Constraint();
        c_.fail("a statement");
    }
    void run() {
        while (row()) {
        }
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(s_, column); }
    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, column)))
                 : std::string();
    }
    std::string bytes(int column) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, column)))
                 : std::string();
    }

    /// A uniqueness rule refused the row.
    struct Constraint {};

  private:
    void check(int rc) {
        if (rc != SQLITE_OK)
            c_.fail("binding a value");
    }

    Connection& c_;
    sqlite3_stmt* s_;
    int at_ = 0;
};

class SqliteStore final : public Store {
  public:
    bool open(const std::string& file, std::size_t connections, std::string& error) {
        for (std::size_t i = 0; i < std::max<std::size_t>(1, connections); ++i) {
            sqlite3* db = nullptr;
            const int rc = sqlite3_open_v2(
                file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                nullptr);
            auto connection = std::make_unique<Connection>(db);
            if (rc != SQLITE_OK) {
                error = file + ": " + (db ? sqlite3_errmsg(db) : "cannot be opened");
                return false;
            }
            sqlite3_busy_timeout(db, kBusyMilliseconds);
            try {
                if (i == 0) {
                    connection->exec("PRAGMA journal_mode=WAL");
                    migrate(*connection);
                }
                connection->exec("PRAGMA synchronous=FULL");
                connection->exec("PRAGMA foreign_keys=ON");
            } catch (const StoreUnavailable& e) {
                error = file + ": " + e.what();
                return false;
            }
            pool_.add(std::move(connection));
        }
        return true;
    }

    Stored submit(const NewRun& run) override {
        Lease lease(pool_);
        Connection& c = lease.connection();
        c.exec("BEGIN IMMEDIATE");
        try {
            Stored stored = submitIn(c, run);
            c.exec(stored.outcome == Stored::Outcome::NameTaken ? "ROLLBACK" : "COMMIT");
            return stored;
        } catch (const Query::Constraint&) {
            sqlite3_exec(c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
            return Stored{Stored::Outcome::NameTaken, 0, 0};
        } catch (...) {
            sqlite3_exec(c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::vector<BoardEntry> board(int vehicle, int world, int limit) override {
        Lease lease(pool_);
        Query q(lease.connection(), sql::kBoard);
        q.bind(std::int64_t{vehicle}).bind(std::int64_t{world}).bind(std::int64_t{limit});
        std::vector<BoardEntry> entries;
        while (q.row()) {
            entries.push_back(
                BoardEntry{static_cast<int>(entries.size()) + 1, q.text(1),
                           static_cast<int>(q.integer(2)), static_cast<int>(q.integer(3)),
                           static_cast<int>(q.integer(4)), q.integer(5), q.integer(0)});
        }
        return entries;
    }

    std::optional<std::string> recording(std::int64_t id) override {
        Lease lease(pool_);
        Query q(lease.connection(), sql::kRecording);
        q.bind(id);
        if (!q.row())
            return std::nullopt;
        return q.bytes(0);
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
        Query q(lease.connection(), sql::kSelectVersion);
        return q.row() ? static_cast<int>(q.integer(0)) : 0;
    }

  private:
    // A connection of the pool for one call.
    using Lease = ConnectionPool<Connection>::Lease;

    static void migrate(Connection& c) {
        c.exec("BEGIN IMMEDIATE");
        try {
            c.exec(sql::kCreateVersionTable);
            std::int64_t version = 0;
            {
                Query q(c, sql::kSelectVersion);
                if (q.row())
                    version = q.integer(0);
            }
            if (version > static_cast<std::int64_t>(sql::kMigrations.size()))
                throw StoreUnavailable("the database is at schema version " +
                                       std::to_string(version) + ", newer than this server's " +
                                       std::to_string(kSchemaVersion));
            for (auto v = static_cast<std::size_t>(version); v < sql::kMigrations.size(); ++v) {
                c.exec(sqliteSpelling(sql::kMigrations[v]).c_str());
                Query(c, sql::kInsertVersion).bind(static_cast<std::int64_t>(v + 1)).run();
            }
            c.exec("COMMIT");
        } catch (...) {
            sqlite3_exec(c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    static Stored submitIn(Connection& c, const NewRun& run) {
        const std::string folded = foldedName(run.name);
        {
            Query holder(c, sql::kNameHolder);
            holder.bind(folded);
            if (holder.row() && holder.text(0) != run.keyHash)
                return Stored{Stored::Outcome::NameTaken, 0, 0};
        }
        Query(c, sql::kBindName).bind(run.keyHash).bind(run.name).bind(folded).run();
        Stored stored;
        {
            Query keep(c, sql::kKeepRun);
            keep.bind(run.keyHash)
                .bind(std::int64_t{run.vehicle})
                .bind(std::int64_t{run.world})
                .bind(std::int64_t{run.distance})
                .bind(std::int64_t{run.spins})
                .bind(std::int64_t{run.total})
                .bind(run.date)
                .bindBytes(run.recording);
            stored.outcome = keep.row() ? Stored::Outcome::Stored : Stored::Outcome::NotBetter;
            keep.run();
        }
        Query entry(c, sql::kEntryOf);
        entry.bind(run.keyHash).bind(std::int64_t{run.vehicle}).bind(std::int64_t{run.world});
        if (!entry.row())
            c.fail("reading the entry just kept");
        stored.id = entry.integer(0);
        Query ahead(c, sql::kAhead);
        ahead.bind(std::int64_t{run.vehicle})
            .bind(std::int64_t{run.world})
            .bind(entry.integer(1))
            .bind(entry.integer(2))
            .bind(stored.id);
        stored.rank = ahead.row() ? static_cast<int>(ahead.integer(0)) + 1 : 1;
        return stored;
    }

    ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& file, std::size_t connections,
                                       std::string& error) {
    auto store = std::make_unique<SqliteStore>();
    if (!store->open(file, connections, error))
        return nullptr;
    return store;
}

std::unique_ptr<Store> openStore(const std::string& db, std::size_t connections,
                                 std::string& error) {
    if (db.starts_with("postgresql://") || db.starts_with("postgres://"))
        return openPostgresStore(db, connections, error);
    return openSqliteStore(db, connections, error);
}

}  // namespace board
