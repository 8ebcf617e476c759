#include "hud/HUD.h"

#include "engine/base/Ref.h"
#include "scene/HelloWorld.h"
#include "vehicles/Heromain.h"
#include "vehicles/JoystickCar.h"

namespace {
constexpr int kPadZ = 0;
constexpr engine::Vec2 kPadPosition{74, 74};
}  // namespace

HUD* HUD::HUDWithGameNode(HelloWorld* game) {
    auto* hud = new HUD();
    if (hud->initWithGameNode(game)) {
        hud->autorelease();
        return hud;
    }
    hud->release();
    return nullptr;
}

bool HUD::initWithGameNode(HelloWorld* gameLayer) {
    if (!Layer::init())
        return false;
    game = gameLayer;
    hero = game ? game->hero : nullptr;
    spinCount = 0;
    pad = JoystickCar::create();
    if (!pad)
        return true;
    addChild(pad, kPadZ);
    if (auto* vehicle = dynamic_cast<Heromain*>(hero))
        vehicle->setJoystick(pad);
    pad->setPadEnabled(true);
    pad->setpadPosition(kPadPosition);
    return true;
}

void HUD::ScheduleMethod() {
    ++scheduleCalls;
}

void HUD::UnScheduleMethod() {
    ++unscheduleCalls;
}

void HUD::displayspin(int spins) {
    spinCount = spins;
    displayedSpins.push_back(spins);
}
