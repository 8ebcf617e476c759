#pragma once

// What both stores do, written once against the little in which their engines
// differ: a connection that prepares the statements of StoreSql.h, binds their
// parameters in order, reads their rows and runs a transaction. An engine's
// store is its connection, how it opens them, and this.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConnectionPool.h"
#include "Store.h"

namespace board {

/// A uniqueness rule refused a row.
struct UniqueViolation {};

/// One statement of StoreSql.h on one connection, its parameters bound in order.
class Statement {
  public:
    virtual ~Statement() = default;
    virtual Statement& bind(const std::string& text) = 0;
    virtual Statement& bind(std::int64_t value) = 0;
    virtual Statement& bindBytes(const std::string& bytes) = 0;
    /// Runs the statement at the first call; then the next row, false after
    /// the last. Throws StoreUnavailable, or UniqueViolation.
    virtual bool row() = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual std::string text(int column) const = 0;
    virtual std::string bytes(int column) const = 0;

    /// Runs it to its end (a statement that answers no row).
    void run() {
        while (row()) {
        }
    }
};

class StoreConnection {
  public:
    virtual ~StoreConnection() = default;
    /// sql, one statement of StoreSql.h, prepared once per connection.
    virtual std::unique_ptr<Statement> statement(const char* sql) = 0;
    /// Runs text of StoreSql.h that takes no parameters (a migration may be
    /// several statements), spelled as the engine does.
    virtual void script(const char* text) = 0;
    /// A transaction that writes; rollback never throws.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    /// In begin()'s transaction: waits for any other server migrating the
    /// same database (nothing where begin() already keeps the others out).
    virtual void holdMigrationLock() {}
};

/// Brings the database to kSchemaVersion in one transaction. Throws
/// StoreUnavailable, a database of a newer schema included.
void migrate(StoreConnection& c);

/// Store's calls on one connection.
Stored submitRun(StoreConnection& c, const NewRun& run);
std::vector<BoardEntry> boardOf(StoreConnection& c, int vehicle, int world, int limit,
                                BoardRuns runs);
std::optional<std::string> recordingOf(StoreConnection& c, std::int64_t id);
int schemaVersionOf(StoreConnection& c);

/// A store over a pool of an engine's connections: each call takes one.
template <typename Connection>
class PooledStore : public Store {
  public:
    Stored submit(const NewRun& run) override {
        Lease lease(pool_);
        return submitRun(lease.connection(), run);
    }
    std::vector<BoardEntry> board(int vehicle, int world, int limit, BoardRuns runs) override {
        Lease lease(pool_);
        return read([&] { return boardOf(lease.connection(), vehicle, world, limit, runs); });
    }
    std::optional<std::string> recording(std::int64_t id) override {
        Lease lease(pool_);
        return read([&] { return recordingOf(lease.connection(), id); });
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
        return read([&] { return schemaVersionOf(lease.connection()); });
    }

  protected:
    using Lease = typename ConnectionPool<Connection>::Lease;
    ConnectionPool<Connection> pool_;

  private:
    // A read: no uniqueness rule can refuse it, so one that does is a
    // database that does not answer as it should.
    template <typename Read>
    static auto read(const Read& r) {
        try {
            return r();
        } catch (const UniqueViolation&) {
            throw StoreUnavailable("a read was refused");
        }
    }
};

}  // namespace board
