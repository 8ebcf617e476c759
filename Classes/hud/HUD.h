#pragma once

// The layer over the game layer that holds the control pad. For now it does
// only what the vehicle and the game layer need of it: it makes the pad and
// hands it to the vehicle, and records the countdown and spin calls it gets.

#include <cstdint>
#include <vector>

#include "engine/scene/Layer.h"

class BodyNode;
class HelloWorld;
class JoystickCar;

class HUD : public engine::Layer {
  public:
    /// Autoreleased; null when the layer cannot be initialised.
    static HUD* HUDWithGameNode(HelloWorld* game);
    /// Makes the pad, gives it to the layer's vehicle and enables it.
    bool initWithGameNode(HelloWorld* game);
    const char* className() const override { return "HUD"; }

    /// The vehicle became slow: the countdown starts.
    void ScheduleMethod();
    /// The vehicle became fast again: the countdown stops and resets.
    void UnScheduleMethod();
    /// The vehicle's best number of whole spins so far.
    void displayspin(int spins);

    HelloWorld* game = nullptr;
    /// The layer's vehicle when the HUD was made.
    BodyNode* hero = nullptr;
    /// The best whole-spin count passed in; replaced, not added.
    int32_t spinCount = 0;
    /// A child of the HUD.
    JoystickCar* pad = nullptr;
    /// Calls received, for the run's figures.
    int scheduleCalls = 0;
    int unscheduleCalls = 0;
    std::vector<int> displayedSpins;
};
