#include "services/DesktopAchievementsScene.h"

#include <string>

#include "engine/scene/SceneWithLayer.h"

using namespace engine;

namespace {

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
    for (int i = 0; i < DesktopGameServices::achievementCount(); ++i) {
        const bool unlocked = services.isUnlocked(i);
        addRow(std::string("Bought the ") + vehicleSpec(i + 2).name, 110, y,
               unlocked ? kUnlocked : kLocked);
        addRow(unlocked ? "unlocked" : "locked", 320, y, unlocked ? kUnlocked : kLocked);
        y -= kRowStep;
    }
    return true;
}
