#pragma once

// The ghost of a best run: the run is driven again from its recording before
// the race starts, in a world of its own that nobody sees or hears, and the
// places of its chassis and wheels are kept for every step (the game layer
// drives it: HelloWorld::driveGhost). During the race the ghost only puts
// three translucent sprites where the track says, so it costs next to nothing
// per step and allocates nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "replay/RunRecording.h"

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
};

/// The translucent vehicle of a track, drawn in the game layer's sprite batch
/// under the player's vehicle; one frame of the track per step.
class GhostView : public engine::Node {
  public:
    /// After the game layer's step (2), so it stands where the sprites do.
    static constexpr int kUpdatePriority = 3;
    static constexpr std::uint8_t kOpacity = 110;

    /// Its sprites go into batch, the game layer's scene batch. Autoreleased;
    /// null without a track or a batch.
    static GhostView* create(engine::SpriteBatchNode* batch,
                             std::shared_ptr<const GhostTrack> track);
    const char* className() const override { return "GhostView"; }
    void update(float dt) override;
    /// Shown or hidden as the player chose (key G, the pause panel).
    void setShown(bool shown);
    bool isShown() const { return shown; }
    /// Chassis (0) and wheels (1, 2).
    const engine::Sprite* part(std::size_t i) const { return parts[i].get(); }

  private:
    bool initWith(engine::SpriteBatchNode* batch, std::shared_ptr<const GhostTrack> ghostTrack);
    void place(const GhostTrack::Frame& frame);

    std::shared_ptr<const GhostTrack> track;
    std::array<engine::RefPtr<engine::Sprite>, 3> parts;
    std::size_t step = 0;
    bool shown = true;
};

/// The player's choice to see ghosts, stored under "ghost_hidden".
bool ghostShown();
void setGhostShown(bool shown);

/// The flag on the ground at the best distance, added to parent (the game
/// layer); null when it cannot be made.
engine::Node* addBestRunFlag(engine::Node* parent, int distance);
/// Logs why a best run has no ghost, once per reason.
void noteNoGhost(const std::string& why);
