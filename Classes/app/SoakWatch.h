#pragma once

// The soak run's watch (--soak): after every frame it checks that every body of
// the running game has a finite position and angle, replays a run that has
// ended as the result screen's play-again button would, and notes the resident
// memory once the game has warmed up, to compare with the end.

#include <cstdint>
#include <string>

class SoakWatch {
  public:
    /// Game time after which the warmed-up memory is noted, in seconds.
    static constexpr double kWarmUpSeconds = 120;

    void afterFrame();
    /// The soak's fields for the summary line, each with a leading comma:
    /// "replays", "nan_positions", "rss_early_kb", "rss_peak_kb", "rss_end_kb".
    std::string summaryFields() const;

  private:
    int replays_ = 0;
    std::uint64_t nanPositions_ = 0;
    long rssEarlyKb_ = 0;
};
