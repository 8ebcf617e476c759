#include "services/DesktopGameServices.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/SaveReport.h"
#include "engine/resources/Value.h"

using engine::Value;
using engine::ValueArray;
using engine::ValueDict;

DesktopGameServices::DesktopGameServices(std::string path) : path_(std::move(path)) {}

bool DesktopGameServices::unlock(int achievement) {
    if (achievement < 0 || achievement >= achievementCount()) {
        engine::log("Achievements: no achievement %d", achievement);
        return false;
    }
    ensureLoaded();
    if (!achievements_.insert(achievement).second)
        return false;
    save();
    return true;
}

bool DesktopGameServices::isUnlocked(int achievement) {
    ensureLoaded();
    return achievements_.contains(achievement);
}

void DesktopGameServices::submit(int leaderboard, int score, std::string date) {
    if (leaderboard < 0) {
        engine::log("Leaderboards: no leaderboard %d", leaderboard);
        return;
    }
    // Must come before the insertion: saving a table that was never loaded would replace the
    // scores on disk.
    ensureLoaded();
    std::vector<ScoreEntry>& board = boards_[leaderboard];
    // After the last entry that is at least as good: equal scores keep their order.
    auto at = std::upper_bound(board.begin(), board.end(), score,
                               [](int s, const ScoreEntry& e) { return s > e.score; });
    // With 90, 70, 70, 50 on the board, a new 70 lands just before the 50. On a full board the new
    // score may itself be the one cut off below.
    board.insert(at, ScoreEntry{score, std::move(date)});
    if (board.size() > kMaxScores)
        board.resize(kMaxScores);
    save();
}

std::vector<ScoreEntry> DesktopGameServices::topScores(int leaderboard, std::size_t count) {
    ensureLoaded();
    auto it = boards_.find(leaderboard);
    if (it == boards_.end())
        return {};
    const std::vector<ScoreEntry>& board = it->second;
    // Returns a copy, with count capped at the board's size so that the end iterator stays in
    // range.
    return {board.begin(),
            board.begin() + static_cast<std::ptrdiff_t>(std::min(count, board.size()))};
}

void DesktopGameServices::ensureLoaded() {
    if (loaded_)
        return;
    // Set before load runs, so a file that could not be read is not tried again on every call.
    loaded_ = true;
    if (path_.empty())
        path_ = engine::FileUtils::getInstance().getWritablePath() + kFileName;
    load();
}

void DesktopGameServices::load() {
    if (engine::isLinkToNothing(path_)) {
        writeBlocked_ = true;
        engine::log(
            "Game services: %s is a link to a file that does not exist; it is kept and "
            "nothing will be saved",
            path_.c_str());
        return;
    }
    struct stat st {};
    if (lstat(path_.c_str(), &st) != 0 && errno == ENOENT)
        return;
    const Value root = engine::readPlistFile(path_);
    if (!root.isDict()) {
        // Keep what cannot be read for the player to recover, never overwrite it.
        std::string aside, error;
        if (engine::moveFileAside(path_, aside, &error)) {
            engine::log("Game services: %s is not readable, moved to %s", path_.c_str(),
                        aside.c_str());
        } else {
            writeBlocked_ = true;
            engine::log(
                "Game services: %s is not readable and could not be moved aside (%s); "
                "it is kept and nothing will be saved",
                path_.c_str(), error.c_str());
        }
        return;
    }
    for (const Value& v : root["achievements"].asArray()) {
        const int index = v.asInt();
        if (v.isInteger() && index >= 0 && index < achievementCount())
            achievements_.insert(index);
    }
    for (const auto& [key, entries] : root["leaderboards"].asDict()) {
        const int board = Value(key).asInt();
        if (board < 0 || std::to_string(board) != key)
            continue;
        for (const Value& e : entries.asArray()) {
            if (e["score"].isInteger())
                boards_[board].push_back({e["score"].asInt(), e["date"].asString()});
        }
        std::stable_sort(
            boards_[board].begin(), boards_[board].end(),
            [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
        if (boards_[board].size() > kMaxScores)
            boards_[board].resize(kMaxScores);
    }
}

void DesktopGameServices::save() const {
    if (writeBlocked_) {
        engine::log("Game services: not writing %s: it could not be read and is kept as it is",
                    path_.c_str());
        engine::SaveReport::getInstance().failed(engine::SaveFailure::Kept);
        return;
    }
    ValueArray achievements(achievements_.begin(), achievements_.end());
    ValueDict boards;
    for (const auto& [board, entries] : boards_) {
        ValueArray list;
        for (const ScoreEntry& e : entries) {
            ValueDict entry;
            entry.emplace("score", Value(e.score));
            entry.emplace("date", Value(e.date));
            list.emplace_back(std::move(entry));
        }
        boards[std::to_string(board)] = std::move(list);
    }
    ValueDict root;
    root.emplace("achievements", std::move(achievements));
    root.emplace("leaderboards", std::move(boards));
    std::string xml;
    if (engine::plistToXml(Value(std::move(root)), xml))
        engine::saveProgressFile(path_, xml);
}
