#pragma once

// Races against a recorded run: the next run is laid on the run's ground and
// its ghost drives beside the player. "Race your best" races the vehicle's
// best run, "Race the leader" the world board's first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"
#include "replay/RunRecording.h"

/// The next run is laid on rival's ground and races its ghost; the runs after
/// it go on as before.
void prepareRace(std::shared_ptr<const RunRecording> rival);
/// The run prepareRace set for the next run, handed out once; null when none.
std::shared_ptr<const RunRecording> takeRival();

/// Whether vehicle has a best run to race in world on the level being played.
bool canRaceYourBest(int vehicle, int world);
/// The next run races vehicle's best run in world; false (and the next run as
/// it would have been) without one.
bool prepareRaceYourBest(int vehicle, int world);
/// The button ("RACE YOUR BEST" with the best run's flag, in the style of the
/// others), at a design point and drawn at scale.
engine::MenuItemSprite* raceYourBestButton(engine::Vec2 at, float scale,
                                           engine::MenuItem::Callback action);

/// Where the world board's leader of vehicle in world is kept:
/// "replays/leader-N-W.vrun" in the data folder.
std::string leaderPath(int vehicle, int world);
/// Race the leader: bytes are the leader's recording as the board sent it. It
/// is written to leaderPath (whole or not at all) and the next run races it.
/// False, with the reason in why and nothing prepared, when it cannot be read,
/// is of another vehicle or world, cannot be driven here (another level,
/// other physics) or cannot be written.
bool prepareRaceTheLeader(const std::vector<std::uint8_t>& bytes, int vehicle, int world,
                          std::string& why);
/// The button ("RACE THE LEADER", in the style of Race your best).
engine::MenuItemSprite* raceTheLeaderButton(engine::Vec2 at, float scale,
                                            engine::MenuItem::Callback action);
