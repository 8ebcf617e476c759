/*
 * Hands out run seeds from one shared source in a fixed order: the once-only seed, then the seed
 * just set, then the generator's next number.
 */
#include "scene/RunRandom.h"

#include <optional>

namespace {

struct SeedSource {
    // The state an unseeded lrand48 starts from.
    RunRandom source{0x1234ABCDu};
    std::optional<std::uint32_t> pending;
    std::optional<std::uint32_t> once;
};

SeedSource& seeds() {
    static SeedSource s;
    return s;
}

}  // namespace

std::uint32_t RunSeeds::next() {
    SeedSource& s = seeds();
    // Returning here leaves pending untouched, so a once-only seed postpones a set seed instead of
    // using it up.
    if (s.once) {
        const std::uint32_t seed = *s.once;
        s.once.reset();
        return seed;
    }
    if (s.pending) {
        const std::uint32_t seed = *s.pending;
        s.pending.reset();
        return seed;
    }
    return static_cast<std::uint32_t>(s.source.next());
}

void RunSeeds::seed(std::uint32_t seed) {
    SeedSource& s = seeds();
    s.source.reseed(seed);
    s.pending = seed;
}

void RunSeeds::useOnce(std::uint32_t seed) {
    seeds().once = seed;
}

void RunSeeds::reset() {
    seeds() = SeedSource{};
}
