#pragma once

// The statements of both stores, written once: $1, $2, ... are the parameters
// (SQLite reads them as ?1, ?2, ...), {id} and {bytes} the two column types
// the engines spell differently.

#include <array>
#include <string>

namespace board::sql {

/// The schema, version by version: migration i brings the database from
/// version i to i + 1. A migration, once released, is never changed.
inline constexpr std::array<const char*, 2> kMigrations = {
    // 1: players bound to their names, one entry per player and board.
    "CREATE TABLE players ("
    " key_hash TEXT PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " name_folded TEXT NOT NULL UNIQUE);"
    "CREATE TABLE entries ("
    " id {id},"
    " key_hash TEXT NOT NULL REFERENCES players (key_hash),"
    " vehicle INTEGER NOT NULL,"
    " world INTEGER NOT NULL,"
    " distance INTEGER NOT NULL,"
    " spins INTEGER NOT NULL,"
    " total INTEGER NOT NULL,"
    " created BIGINT NOT NULL,"
    " recording {bytes} NOT NULL,"
    " UNIQUE (vehicle, world, key_hash));"
    "CREATE INDEX entries_board ON entries (vehicle, world, total DESC, created, id);",
    // 2: the upgrade levels a run was driven with, "E,S,T,F"; the runs kept
    // before read as the vehicle as it comes.
    "ALTER TABLE entries ADD COLUMN upgrades TEXT NOT NULL DEFAULT '0,0,0,0';",
};

inline constexpr const char* kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
inline constexpr const char* kSelectVersion =
    "SELECT COALESCE(MAX(version), 0) FROM schema_version";
inline constexpr const char* kInsertVersion = "INSERT INTO schema_version (version) VALUES ($1)";

/// $1 folded name: the key that holds it.
inline constexpr const char* kNameHolder = "SELECT key_hash FROM players WHERE name_folded = $1";
/// $1 key hash, $2 name, $3 folded name.
inline constexpr const char* kBindName =
    "INSERT INTO players (key_hash, name, name_folded) VALUES ($1, $2, $3) "
    "ON CONFLICT (key_hash) DO UPDATE SET name = excluded.name, name_folded = excluded.name_folded";
/// $1 key hash, $2 vehicle, $3 world, $4 distance, $5 spins, $6 total, $7
/// date, $8 recording, $9 upgrades: the id when the run was kept.
inline constexpr const char* kKeepRun =
    "INSERT INTO entries (key_hash, vehicle, world, distance, spins, total, created, recording, "
    "upgrades) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) "
    "ON CONFLICT (vehicle, world, key_hash) DO UPDATE SET distance = excluded.distance, "
    "spins = excluded.spins, total = excluded.total, created = excluded.created, "
    "recording = excluded.recording, upgrades = excluded.upgrades "
    "WHERE excluded.total > entries.total RETURNING id";
/// $1 key hash, $2 vehicle, $3 world: the player's entry.
inline constexpr const char* kEntryOf =
    "SELECT id, total, created FROM entries WHERE key_hash = $1 AND vehicle = $2 AND world = $3";
/// $1 vehicle, $2 world, $3 total, $4 date, $5 id: the entries ahead of it.
inline constexpr const char* kAhead =
    "SELECT COUNT(*) FROM entries WHERE vehicle = $1 AND world = $2 AND (total > $3 OR "
    "(total = $3 AND (created < $4 OR (created = $4 AND id < $5))))";
/// $1 vehicle, $2 world, $3 limit, $4 1 for the stock runs only (else 0),
/// $5 the upgrades of a stock run.
inline constexpr const char* kBoard =
    "SELECT e.id, p.name, e.distance, e.spins, e.total, e.created, e.upgrades FROM entries e "
    "JOIN players p ON p.key_hash = e.key_hash WHERE e.vehicle = $1 AND e.world = $2 "
    "AND ($4 = 0 OR e.upgrades = $5) ORDER BY e.total DESC, e.created, e.id LIMIT $3";
/// $1 id.
inline constexpr const char* kRecording = "SELECT recording FROM entries WHERE id = $1";

/// text with {id} and {bytes} spelled as the engine does.
inline std::string spelled(std::string text, const char* id, const char* bytes) {
    for (const auto& [word, with] :
         {std::pair{std::string("{id}"), id}, std::pair{std::string("{bytes}"), bytes}}) {
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word))
            text.replace(at, word.size(), with);
    }
    return text;
}

}  // namespace board::sql
