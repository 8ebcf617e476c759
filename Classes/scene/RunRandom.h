#pragma once

// The random numbers of one run. The ground of a run draws only from its own
// generator, so the same seed lays the same ground whatever the menus drew
// before. The numbers are those of the C library's 48-bit generator
// (lrand48 after srand48), so a seed lays the ground it always laid.

#include <cstdint>

class RunRandom {
  public:
    /// The state srand48(seed) would set.
    explicit RunRandom(std::uint32_t seed = 0) { reseed(seed); }
    void reseed(std::uint32_t seed) { state_ = (std::uint64_t{seed} << 16) | 0x330E; }
    /// The next number, 0 to 2^31 - 1, as lrand48 gives it.
    long next() {
        state_ = (kMultiplier * state_ + kIncrement) & kMask;
        return static_cast<long>(state_ >> 17);
    }
    /// The next number reduced to 0 … n − 1 (n > 0).
    long below(long n) { return next() % n; }

  private:
    static constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
    static constexpr std::uint64_t kIncrement = 0xB;
    static constexpr std::uint64_t kMask = (std::uint64_t{1} << 48) - 1;
    std::uint64_t state_ = 0;
};

/// Where the seeds of runs come from. Without seed() the first run's seed is
/// drawn from the system's entropy, so every launch lays fresh ground, and the
/// runs after it follow from it; with seed(n) the next run uses n and the runs
/// after it follow from n, so a whole session can be repeated.
class RunSeeds {
  public:
    /// The seed of the next run.
    static std::uint32_t next();
    /// The next run uses seed, and the runs after it follow from it.
    static void seed(std::uint32_t seed);
    /// The next run only uses seed (a run on a recorded run's ground); the
    /// runs after it go on as before.
    static void useOnce(std::uint32_t seed);
    /// Back to a source that has drawn nothing yet: the next run without a
    /// seed draws from the entropy again (tests).
    static void reset();
};
