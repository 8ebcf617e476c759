#pragma once

// Leaderboards and achievements of the host's games service, reached through
// static methods of the activity class. Whether the service can be used is
// asked once and kept for the rest of the process.

class NativeCalls;

class GameSharing {
  public:
    /// The process-wide instance over NativeCalls::platform(), made on first use.
    static GameSharing& shared();

    /// An instance over its own seam (tests); calls must outlive it.
    explicit GameSharing(NativeCalls& calls) : calls_(calls) {}
    GameSharing(const GameSharing&) = delete;
    GameSharing& operator=(const GameSharing&) = delete;

    /// The first call asks "isGPGSupported" (false when it cannot be found);
    /// later calls give that answer without asking again.
    bool IsGPGAvailable();
    /// Selects and unlocks achievement index (0 to 5), or shows the
    /// unavailability message.
    void UnlockAchivement(int index);
    /// Shows the achievements view, or the unavailability message.
    void ShowAchievementsUI();
    /// Selects leaderboard index and shows it, or the unavailability message.
    void ShowLeaderboards(int index);
    /// Submits score, unchanged, to leaderboard index; dropped silently while
    /// the service is unavailable.
    void SubmitScore(int score, int index);

  private:
    /// IsGPGAvailable, and when not the unavailability message shown.
    bool availableOrSaySo();

    NativeCalls& calls_;
    bool servicesAvailable_ = false;
    bool availabilityKnown_ = false;
};
