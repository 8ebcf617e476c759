#pragma once

// The ghost of a best run: the run is driven again from its recording before
// the race starts, in a world of its own that nobody sees or hears, and the
// places of its chassis and wheels are kept for every step. During the race
// the ghost only puts three translucent sprites where the track says, so it
// costs next to nothing per step and allocates nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "replay/RunRecording.h"

class HelloWorld;

/// Where the best run's vehicle was at every step, in the game layer's pixels
/// and degrees.
struct GhostTrack {
    struct Pose {
        engine::Vec2 position;
        float rotation = 0;
    };
    /// Chassis, rear wheel, front wheel.
    using Frame = std::array<Pose, 3>;
    std::vector<Frame> frames;
    /// The three pictures.
    std::array<engine::RefPtr<engine::SpriteFrame>, 3> pictures;

    /// Drives recording again and keeps its vehicle's places. Null (with the
    /// reason in why) when it cannot be driven or ends elsewhere than its
    /// recorded distance: the simulation is not the one it was recorded with.
    static std::shared_ptr<const GhostTrack> drive(const RunRecording& recording, std::string& why);
};

/// The translucent vehicle of a track, drawn in the game layer's sprite batch
/// under the player's vehicle; one frame of the track per step.
class GhostView : public engine::Node {
  public:
    /// After the game layer's step (2), so it stands where the sprites do.
    static constexpr int kUpdatePriority = 3;
    static constexpr std::uint8_t kOpacity = 110;

    /// Autoreleased; null without a track or a game.
    static GhostView* create(HelloWorld* game, std::shared_ptr<const GhostTrack> track);
    const char* className() const override { return "GhostView"; }
    void update(float dt) override;
    /// Shown or hidden as the player chose (key G, the pause panel).
    void setShown(bool shown);
    bool isShown() const { return shown; }
    /// Chassis (0) and wheels (1, 2).
    const engine::Sprite* part(std::size_t i) const { return parts[i].get(); }

  private:
    bool initWith(HelloWorld* gameLayer, std::shared_ptr<const GhostTrack> ghostTrack);
    void place(const GhostTrack::Frame& frame);

    std::shared_ptr<const GhostTrack> track;
    std::array<engine::RefPtr<engine::Sprite>, 3> parts;
    std::size_t step = 0;
    bool shown = true;
};

/// The player's choice to see ghosts, stored under "ghost_hidden".
bool ghostShown();
void setGhostShown(bool shown);

/// What a run shows of its vehicle's best run: a flag on the ground at the
/// best distance and, on the best run's own ground, its ghost. Called for
/// every run scene() makes; a best that cannot be raced is logged, once.
void attachBestRun(HelloWorld* game);
