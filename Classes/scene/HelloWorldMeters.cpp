#include <algorithm>

#include <box2d/box2d.h>

#include "app/SettingsKeys.h"
#include "engine/resources/Settings.h"
#include "hud/HUD.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "vehicles/VehicleRig.h"

void HelloWorld::truckconditions() {
    if (hero)
        run.advanceTo(hero->getPosition().x);
    run.updateConditions();

    if (!hero || !hero->body)
        return;
    float forward = hero->body->GetLinearVelocity().x;
    // Where flights outlast the countdown, a slow one is no stop.
    const auto* rig = dynamic_cast<const VehicleRig*>(hero);
    if (!playedWorld().countdownInFlight && rig && rig->touchesNothing())
        forward = std::max(forward, RunStatus::kSlowSpeed);
    switch (run.latchSpeed(forward)) {
        case CountdownChange::Start:
            if (hud)
                hud->ScheduleMethod();
            break;
        case CountdownChange::Stop:
            if (hud)
                hud->UnScheduleMethod();
            break;
        case CountdownChange::None:
            break;
    }
}

void HelloWorld::increaseScore(int points) {
    run.bankScore(points);
    engine::Settings& settings = engine::Settings::getInstance();
    // Saved at once because the next run reads its starting balance from this key.
    settings.setIntegerForKey(settings_keys::kScore, run.tokenBalance);
    settings.flush();
}
