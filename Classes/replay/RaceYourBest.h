#pragma once

// "Race your best": a run on the ground of the vehicle's best run, whose ghost
// then drives beside the player.

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

/// The caption of the button.
inline constexpr const char* kRaceYourBest = "Race your best";

/// Whether vehicle has a best run to race on the level being played.
bool canRaceYourBest(int vehicle);
/// The next run is laid on the ground of vehicle's best run; false (and the
/// next run as it would have been) without one.
bool prepareRaceYourBest(int vehicle);
/// The button, at a design point.
engine::MenuItemSprite* raceYourBestButton(engine::Vec2 at, engine::MenuItem::Callback action);
