#include "replay/RaceYourBest.h"

#include "frontend/FrameButton.h"
#include "replay/BestRuns.h"
#include "scene/RunRandom.h"

bool canRaceYourBest(int vehicle, int world) {
    return BestRuns::best(vehicle, world).has_value();
}

bool prepareRaceYourBest(int vehicle, int world) {
    const auto best = BestRuns::best(vehicle, world);
    if (!best)
        return false;
    RunSeeds::useOnce(best->seed);
    return true;
}

engine::MenuItemSprite* raceYourBestButton(engine::Vec2 at, float scale,
                                           engine::MenuItem::Callback action) {
    engine::MenuItemSprite* button = frameButton("RaceYourBest", at, std::move(action));
    button->setScale(scale);
    return button;
}
