#include "StoreFlow.h"

#include "Request.h"
#include "StoreSql.h"

namespace board {

namespace {

static_assert(sql::kMigrations.size() == kSchemaVersion);

// The levels as the column holds them: "E,S,T,F", as --upgrades reads them.
std::string levelsText(const UpgradeLevels& levels) {
    std::string text;
    for (const std::uint8_t level : levels) {
        if (!text.empty())
            text += ',';
        text += std::to_string(level);
    }
    return text;
}

// A column that does not read (no server writes one) is shown as the vehicle
// as it comes, as the rows kept before the column was added are.
UpgradeLevels levelsOf(const std::string& text) {
    return parseUpgradeLevels(text).value_or(UpgradeLevels{});
}

// In the transaction submitRun opened.
Stored submitIn(StoreConnection& c, const NewRun& run) {
    const std::string folded = foldedName(run.name);
    {
        const auto holder = c.statement(sql::kNameHolder);
        holder->bind(folded);
        if (holder->row() && holder->text(0) != run.keyHash)
            return Stored{Stored::Outcome::NameTaken, 0, 0};
    }
    c.statement(sql::kBindName)->bind(run.keyHash).bind(run.name).bind(folded).run();
    Stored stored;
    {
        const auto keep = c.statement(sql::kKeepRun);
        keep->bind(run.keyHash)
            .bind(std::int64_t{run.vehicle})
            .bind(std::int64_t{run.world})
            .bind(std::int64_t{run.distance})
            .bind(std::int64_t{run.spins})
            .bind(std::int64_t{run.total})
            .bind(run.date)
            .bindBytes(run.recording)
            .bind(levelsText(run.upgrades));
        stored.outcome = keep->row() ? Stored::Outcome::Stored : Stored::Outcome::NotBetter;
        keep->run();
    }
    const auto entry = c.statement(sql::kEntryOf);
    entry->bind(run.keyHash).bind(std::int64_t{run.vehicle}).bind(std::int64_t{run.world});
    if (!entry->row())
        throw StoreUnavailable("the entry just kept cannot be read");
    stored.id = entry->integer(0);
    const auto ahead = c.statement(sql::kAhead);
    ahead->bind(std::int64_t{run.vehicle})
        .bind(std::int64_t{run.world})
        .bind(entry->integer(1))
        .bind(entry->integer(2))
        .bind(stored.id);
    stored.rank = ahead->row() ? static_cast<int>(ahead->integer(0)) + 1 : 1;
    return stored;
}

}  // namespace

void migrate(StoreConnection& c) {
    try {
        c.begin();
        c.holdMigrationLock();
        c.script(sql::kCreateVersionTable);
        std::int64_t version = 0;
        {
            const auto q = c.statement(sql::kSelectVersion);
            if (q->row())
                version = q->integer(0);
        }
        if (version > static_cast<std::int64_t>(sql::kMigrations.size()))
            throw StoreUnavailable("the database is at schema version " + std::to_string(version) +
                                   ", newer than this server's " + std::to_string(kSchemaVersion));
        for (auto v = static_cast<std::size_t>(version); v < sql::kMigrations.size(); ++v) {
            c.script(sql::kMigrations[v]);
            c.statement(sql::kInsertVersion)->bind(static_cast<std::int64_t>(v + 1)).run();
        }
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
}

Stored submitRun(StoreConnection& c, const NewRun& run) {
    try {
        c.begin();
        Stored stored = submitIn(c, run);
        if (stored.outcome == Stored::Outcome::NameTaken)
            c.rollback();
        else
            c.commit();
        return stored;
    } catch (const UniqueViolation&) {
        // Another key took the name between the look and the write.
        c.rollback();
        return Stored{Stored::Outcome::NameTaken, 0, 0};
    } catch (...) {
        c.rollback();
        throw;
    }
}

std::vector<BoardEntry> boardOf(StoreConnection& c, int vehicle, int world, int limit,
                                BoardRuns runs) {
    const auto q = c.statement(sql::kBoard);
    q->bind(std::int64_t{vehicle})
        .bind(std::int64_t{world})
        .bind(std::int64_t{limit})
        .bind(std::int64_t{runs == BoardRuns::Stock ? 1 : 0})
        .bind(levelsText(UpgradeLevels{}));
    std::vector<BoardEntry> entries;
    while (q->row()) {
        entries.push_back(BoardEntry{
            static_cast<int>(entries.size()) + 1, q->text(1), static_cast<int>(q->integer(2)),
            static_cast<int>(q->integer(3)), static_cast<int>(q->integer(4)), q->integer(5),
            q->integer(0), levelsOf(q->text(6))});
    }
    return entries;
}

std::optional<std::string> recordingOf(StoreConnection& c, std::int64_t id) {
    const auto q = c.statement(sql::kRecording);
    q->bind(id);
    if (!q->row())
        return std::nullopt;
    return q->bytes(0);
}

int schemaVersionOf(StoreConnection& c) {
    const auto q = c.statement(sql::kSelectVersion);
    return q->row() ? static_cast<int>(q->integer(0)) : 0;
}

}  // namespace board
