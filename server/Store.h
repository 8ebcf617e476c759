#pragma once

// The board's storage, one small interface over two engines: SQLite, embedded
// (the default: --db FILE), and PostgreSQL (--db postgresql://...), for boards
// served by several server processes behind a balancer. The server keeps no
// state of its own between requests: players, entries and recordings are all
// here. Every statement is prepared; the schema is migrated, version by
// version, when the store is opened.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vehicles/UpgradeSpecs.h"

namespace board {

/// The database cannot be reached or failed the statement: the request gets
/// 503 and may be tried again.
class StoreUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A verified run to keep.
struct NewRun {
    /// SHA-256 of the player's key (KeyHash.h), never the key.
    std::string keyHash;
    std::string name;
    int vehicle = 1;
    int world = 1;
    int distance = 0;
    int spins = 0;
    int total = 0;
    /// Milliseconds since 1970 (UTC).
    std::int64_t date = 0;
    /// The .vrun file's bytes.
    std::string recording;
    /// The upgrade levels it was driven with.
    UpgradeLevels upgrades{};
};

struct Stored {
    enum class Outcome {
        /// The run is the player's entry on its board now.
        Stored,
        /// The player's entry there is as good or better: it stays.
        NotBetter,
        /// The name belongs to another key.
        NameTaken,
    };
    Outcome outcome = Outcome::Stored;
    /// The player's entry (this run when stored) and its rank, from 1.
    std::int64_t id = 0;
    int rank = 0;
};

struct BoardEntry {
    int rank = 0;
    std::string name;
    int distance = 0;
    int spins = 0;
    int total = 0;
    std::int64_t date = 0;
    std::int64_t id = 0;
    UpgradeLevels upgrades{};

    bool operator==(const BoardEntry&) const = default;
};

/// Which runs a board shows.
enum class BoardRuns {
    All,
    /// Only entries driven without upgrades (every level 0).
    Stock,
};

class Store {
  public:
    virtual ~Store() = default;

    /// Binds the name to the key when it is free (a key that had another name
    /// gives it up) and keeps the run when it beats the player's entry on its
    /// board, all in one transaction. Throws StoreUnavailable.
    virtual Stored submit(const NewRun& run) = 0;
    /// The board's best entries of runs, best first: higher total, then the
    /// earlier run, then the smaller id; ranked from 1 among those shown.
    /// Throws StoreUnavailable.
    virtual std::vector<BoardEntry> board(int vehicle, int world, int limit, BoardRuns runs) = 0;
    /// The entry's .vrun bytes; nothing for an id that is not on a board.
    /// Throws StoreUnavailable.
    virtual std::optional<std::string> recording(std::int64_t id) = 0;
    /// True while the database answers.
    virtual bool healthy() = 0;
    /// The schema version the database is at.
    virtual int schemaVersion() = 0;
};

/// The schema version this program migrates to.
inline constexpr int kSchemaVersion = 2;

/// Opens (creating and migrating as needed) the store that db names: a
/// postgresql:// or postgres:// address, or a SQLite file. Null with the
/// reason in error when it cannot be opened. connections: how many requests
/// it serves at once.
std::unique_ptr<Store> openStore(const std::string& db, std::size_t connections,
                                 std::string& error);

std::unique_ptr<Store> openSqliteStore(const std::string& file, std::size_t connections,
                                       std::string& error);
std::unique_ptr<Store> openPostgresStore(const std::string& address, std::size_t connections,
                                         std::string& error);

}  // namespace board
