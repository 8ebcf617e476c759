#pragma once

// The desktop program's own leaderboards and achievements, standing in for the
// host's games service. Kept in one plist in the writable folder, written
// atomically after every change, so a crash never loses an earned entry.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vehicles/VehicleSpecs.h"

/// One leaderboard entry.
struct ScoreEntry {
    int score = 0;
    /// Day of the submission, "YYYY-MM-DD".
    std::string date;

    bool operator==(const ScoreEntry&) const = default;
};

class DesktopGameServices {
  public:
    /// One achievement per vehicle bought: achievement i for vehicle i + 2.
    static int achievementCount() { return vehicleCount() - 1; }
    /// Entries kept per leaderboard; lower scores fall off.
    static constexpr std::size_t kMaxScores = 100;
    /// File name in the writable folder.
    static constexpr const char* kFileName = "GameServices.plist";

    /// Uses the file at path, or kFileName in the writable folder when path is
    /// empty (looked up at first use, so the folder may be set later).
    explicit DesktopGameServices(std::string path = "");

    /// Records achievement (0 to achievementCount() - 1) once. False when it is
    /// out of range or already unlocked.
    bool unlock(int achievement);
    bool isUnlocked(int achievement);
    /// Adds score to leaderboard (0 or more).
    void submit(int leaderboard, int score, std::string date);
    /// The best count entries, highest first; equal scores in submission order.
    std::vector<ScoreEntry> topScores(int leaderboard, std::size_t count);

  private:
    void ensureLoaded();
    void load();
    void save() const;

    std::string path_;
    bool loaded_ = false;
    bool writeBlocked_ = false;  // an unreadable file that could not be moved aside
    std::set<int> achievements_;
    std::map<int, std::vector<ScoreEntry>> boards_;  // each sorted, best first
};
