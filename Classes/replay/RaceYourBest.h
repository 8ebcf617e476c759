#pragma once

// "Race your best": a run on the ground of the vehicle's best run, whose ghost
// then drives beside the player.

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

/// Whether vehicle has a best run to race in world on the level being played.
bool canRaceYourBest(int vehicle, int world);
/// The next run is laid on the ground of vehicle's best run in world; false
/// (and the next run as it would have been) without one.
bool prepareRaceYourBest(int vehicle, int world);
/// The button ("RACE YOUR BEST" with the best run's flag, in the style of the
/// others), at a design point and drawn at scale.
engine::MenuItemSprite* raceYourBestButton(engine::Vec2 at, float scale,
                                           engine::MenuItem::Callback action);
