#include "vehicles/UpgradeSpecs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "vehicles/VehicleSpecs.h"

namespace {

const UpgradeEffect kAsItComes{};

// What each factor is called in the panel's words.
struct EffectWord {
    double UpgradeEffect::*factor;
    const char* words;
};
constexpr EffectWord kEffectWords[] = {
    {&UpgradeEffect::driveSpeed, "top speed"},
    {&UpgradeEffect::driveTorque, "torque"},
    {&UpgradeEffect::springForce, "stiffness"},
    {&UpgradeEffect::springReturn, "damping"},
    {&UpgradeEffect::grip, "grip"},
    {&UpgradeEffect::tyreWear, "tyre wear"},
    {&UpgradeEffect::fuelPerMetre, "fuel per metre"},
    {&UpgradeEffect::tankCapacity, "fuel"},
};

std::optional<UpgradeLevels>& levelsForRuns() {
    static std::optional<UpgradeLevels> levels;
    return levels;
}

}  // namespace

const UpgradeEffect& levelEffect(std::size_t kind, int level) {
    if (kind >= kUpgradeKinds || level < 1 || level > kMaxUpgradeLevel)
        return kAsItComes;
    return kUpgradeSpecs[kind].levels[static_cast<std::size_t>(level - 1)].effect;
}

UpgradeEffect combinedEffect(const UpgradeLevels& levels) {
    UpgradeEffect sum;
    for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind) {
        const UpgradeEffect& e = levelEffect(kind, levels[kind]);
        for (const EffectWord& w : kEffectWords)
            sum.*w.factor *= e.*w.factor;
    }
    return sum;
}

std::string effectWords(const UpgradeEffect& effect) {
    std::string text;
    for (const EffectWord& w : kEffectWords) {
        const long percent = std::lround((effect.*w.factor - 1) * 100);
        if (percent == 0)
            continue;
        char part[48];
        std::snprintf(part, sizeof part, "%s%+ld %% %s", text.empty() ? "" : ", ", percent,
                      w.words);
        text += part;
    }
    return text;
}

int nearestUpgradeLevel(int level) {
    return std::clamp(level, 0, kMaxUpgradeLevel);
}

std::optional<UpgradeLevels> parseUpgradeLevels(const std::string& text) {
    UpgradeLevels levels{};
    const char* at = text.data();
    const char* const end = at + text.size();
    for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind) {
        if (kind > 0 && (at == end || *at++ != ','))
            return std::nullopt;
        int level = -1;
        const auto [next, error] = std::from_chars(at, end, level);
        if (error != std::errc{} || next == at || level < 0 || level > kMaxUpgradeLevel)
            return std::nullopt;
        levels[kind] = static_cast<std::uint8_t>(level);
        at = next;
    }
    if (at != end)
        return std::nullopt;
    return levels;
}

UpgradeLevels storedUpgrades(int vehicle) {
    engine::Settings& settings = engine::Settings::getInstance();
    UpgradeLevels levels{};
    for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind) {
        const std::string key = settings_keys::upgradeKey(vehicle, kUpgradeSpecs[kind].key);
        const int stored = settings.getIntegerForKey(key, 0);
        const int level = nearestUpgradeLevel(stored);
        // Never a free upgrade, never a crash: the nearest level, said once.
        if (level != stored)
            engine::logError("%s holds %d, not a level from 0 to %d: read as %d", key.c_str(),
                             stored, kMaxUpgradeLevel, level);
        levels[kind] = static_cast<std::uint8_t>(level);
    }
    return levels;
}

void clearStoredUpgrades() {
    engine::Settings& settings = engine::Settings::getInstance();
    for (int vehicle = 1; vehicle <= vehicleCount(); ++vehicle) {
        for (const UpgradeSpec& kind : kUpgradeSpecs)
            settings.setIntegerForKey(settings_keys::upgradeKey(vehicle, kind.key), 0);
    }
}

UpgradeLevels runUpgrades(int vehicle) {
    return levelsForRuns() ? *levelsForRuns() : storedUpgrades(vehicle);
}

void setUpgradesForRuns(std::optional<UpgradeLevels> levels) {
    levelsForRuns() = levels;
}
