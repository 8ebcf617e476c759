#include "replay/RaceYourBest.h"

#include "frontend/FrameButton.h"
#include "replay/BestRuns.h"
#include "scene/RunRandom.h"

bool canRaceYourBest(int vehicle) {
    return BestRuns::best(vehicle).has_value();
}

bool prepareRaceYourBest(int vehicle) {
    const auto best = BestRuns::best(vehicle);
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
