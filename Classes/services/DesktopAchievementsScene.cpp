/*
 * Lists the achievements as two-column rows, built once in init from the services' state at that
 * moment. The title screen is set up first, and a failure there ends init before any row is added.
 */
#include "services/DesktopAchievementsScene.h"

#include <string>

#include "engine/scene/SceneWithLayer.h"

using namespace engine;

namespace {

// Achievement i is earned by buying vehicle i + 2.
constexpr const char* kVehicles[DesktopGameServices::kAchievementCount] = {
    "Car", "Jeep", "Taxi", "Ambulance", "Limo", "Tractor"};
constexpr Color3B kUnlocked{255, 226, 90};
constexpr Color3B kLocked{180, 205, 200};

}  // namespace

Scene* DesktopAchievementsScene::scene(DesktopGameServices& services) {
    return sceneWithLayer<DesktopAchievementsScene>(services);
}

bool DesktopAchievementsScene::init(DesktopGameServices& services) {
    if (!initWithTitle("Achievements"))
        return false;
    float y = kFirstRowY;
    for (int i = 0; i < DesktopGameServices::kAchievementCount; ++i) {
        // The first query may make the services load their file. The result picks both the wording
        // and the colour of the row.
        const bool unlocked = services.isUnlocked(i);
        addRow(std::string("Bought the ") + kVehicles[i], 110, y, unlocked ? kUnlocked : kLocked);
        addRow(unlocked ? "unlocked" : "locked", 320, y, unlocked ? kUnlocked : kLocked);
        y -= kRowStep;
    }
    return true;
}
