// The SQLite store: one file, written ahead (WAL) and synced on every commit
// (synchronous FULL), so a run answered 200 survives the server killed right
// after. A few connections serve requests at once; SQLite lets one write at a
// time and the others wait for it.

#include <sqlite3.h>

#include <map>

#include "StoreFlow.h"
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

class Connection;

// Binds and steps one statement; the rows are read through the same object.
class Query final : public Statement {
  public:
    Query(Connection& c, sqlite3_stmt* s) : c_(c), s_(s) {}
    ~Query() override { sqlite3_reset(s_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Statement& bind(const std::string& text) override {
        check(sqlite3_bind_text(s_, ++at_, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(std::int64_t value) override {
        check(sqlite3_bind_int64(s_, ++at_, value));
        return *this;
    }
    Statement& bindBytes(const std::string& bytes) override {
        check(sqlite3_bind_blob(s_, ++at_, bytes.data(), static_cast<int>(bytes.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    bool row() override;
    std::int64_t integer(int column) const override { return sqlite3_column_int64(s_, column); }
    std::string text(int column) const override {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, column)))
                 : std::string();
    }
    std::string bytes(int column) const override {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, column)))
                 : std::string();
    }

  private:
    void check(int rc);

    Connection& c_;
    sqlite3_stmt* s_;
    int at_ = 0;
};

class Connection final : public StoreConnection {
  public:
    explicit Connection(sqlite3* db) : db_(db) {}
    ~Connection() override {
        for (auto& [sql, statement] : statements_)
            sqlite3_finalize(statement);
        sqlite3_close_v2(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The statement for sql, prepared on first use and reset for this one.
    std::unique_ptr<Statement> statement(const char* sql) override {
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
        return std::make_unique<Query>(*this, found->second);
    }

    void script(const char* text) override { exec(sqliteSpelling(text).c_str()); }
    // IMMEDIATE: the write lock is taken at the start, so two writers wait
    // for each other instead of one failing at its first write.
    void begin() override { exec("BEGIN IMMEDIATE"); }
    void commit() override { exec("COMMIT"); }
    void rollback() override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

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

bool Query::row() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    if ((rc & 0xFF) == SQLITE_CONSTRAINT)
        throw UniqueViolation();
    c_.fail("a statement");
}

void Query::check(int rc) {
    if (rc != SQLITE_OK)
        c_.fail("binding a value");
}

class SqliteStore final : public PooledStore<Connection> {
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
            } catch (const UniqueViolation&) {
                error = file + ": the schema could not be made";
                return false;
            }
            pool_.add(std::move(connection));
        }
        return true;
    }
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
