#include "scene/RunRandom.h"

#include <chrono>
#include <exception>
#include <optional>
#include <random>

#include "engine/base/Log.h"

namespace {

struct SeedSource {
    // Made by the first run that is given no seed.
    std::optional<RunRandom> source;
    std::optional<std::uint32_t> pending;
    std::optional<std::uint32_t> once;
};

SeedSource& seeds() {
    static SeedSource s;
    return s;
}

std::uint32_t entropy() {
    try {
        std::random_device device;
        return device();
    } catch (const std::exception& e) {
        // Without an entropy source the clock still tells launches apart.
        engine::log("run seeds: no entropy (%s); seeding from the clock", e.what());
        return static_cast<std::uint32_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

}  // namespace

std::uint32_t RunSeeds::next() {
    SeedSource& s = seeds();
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
    if (!s.source) {
        const std::uint32_t seed = entropy();
        s.source.emplace(seed);
        return seed;
    }
    return static_cast<std::uint32_t>(s.source->next());
}

void RunSeeds::seed(std::uint32_t seed) {
    SeedSource& s = seeds();
    s.source.emplace(seed);
    s.pending = seed;
}

void RunSeeds::useOnce(std::uint32_t seed) {
    seeds().once = seed;
}

void RunSeeds::reset() {
    seeds() = SeedSource{};
}
