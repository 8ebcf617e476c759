/*
 * Offers a new run on the seed of the vehicle's stored best; attachBestRun adds a ghost only when
 * the seeds match.
 */
#include "replay/RaceYourBest.h"

#include "frontend/FrameButton.h"
#include "replay/BestRuns.h"
#include "scene/RunRandom.h"

namespace {
constexpr float kButtonScale = 0.55f;
// Dark on the light result panel and the vehicle selection's sky.
constexpr engine::Color3B kButtonColour{40, 44, 70};
}  // namespace

bool canRaceYourBest(int vehicle) {
    return BestRuns::best(vehicle).has_value();
}

bool prepareRaceYourBest(int vehicle) {
    const auto best = BestRuns::best(vehicle);
    if (!best)
        return false;
    // Reached only with a best in hand, so without one the next run's seed stays as it was.
    RunSeeds::useOnce(best->seed);
    return true;
}

engine::MenuItemSprite* raceYourBestButton(engine::Vec2 at, engine::MenuItem::Callback action) {
    return textButton(kRaceYourBest, at, kButtonScale, kButtonColour, std::move(action));
}
