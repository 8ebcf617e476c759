#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatchNode.h"
#include "hud/HUDRun.h"
#include "level/LevelFile.h"
#include "level/PickupRun.h"
#include "replay/RunRecording.h"
#include "scene/RunRandom.h"
#include "scene/RunStatus.h"
#include "scene/WorldSpecs.h"
#include "vehicles/AutopilotRun.h"
#include "vehicles/UpgradeSpecs.h"
#include "vehicles/VehicleRun.h"

class BodyNode;
class HUD;
class MyContactListener;
class MyDestructionListener;
struct GhostTrack;
class GhostView;
class RunTape;

/// A piece of the generated ground and what was laid with it (its pickup, its
/// ramp's halves): they stand and are retired together.
struct GroundPiece {
    int index = 0;
    engine::RefPtr<BodyNode> ground;
    std::vector<engine::RefPtr<BodyNode>> extras;
};

/// The game layer: owns the physics world, reads the level, keeps every body
/// node's sprite on its body, scrolls with the vehicle and runs the frame loop.
/// The pickups, the vehicle, the autopilot and the HUD reach it through their
/// own interfaces to the run.
class HelloWorld : public engine::Layer,
                   public PickupRun,
                   public VehicleRun,
                   public AutopilotRun,
                   public HUDRun {
  public:
    /// Capacity of the removal queue between two removal passes.
    static constexpr std::uint32_t kMaxNodesToBeRemoved = 10;
    /// Tag of the player's vehicle node.
    static constexpr int kVehicleTag = 999;
    /// Update priority of the frame step (after backgrounds and HUD).
    static constexpr int kUpdatePriority = 2;

    /// The whole game scene: a scene holding the game layer.
    static engine::Scene* scene();
    /// Autoreleased; null when creation fails.
    static HelloWorld* create();
    /// The game layer of the scene the director is running, or null.
    static HelloWorld* ofRunningScene();
    bool init() override;
    const char* className() const override { return "HelloWorld"; }

    /// The level file name: "Velkaro1.svg", or the designer's file given on
    /// the command line.
    static const char* SVGFileName() { return levelFileName().c_str(); }
    static void setSVGFileName(std::string path) { setLevelFileName(std::move(path)); }
    /// Called with every game scene scene() makes (a replay and a start from
    /// the vehicle selection included), so a driver can join each run.
    using NewRunHook = std::function<void(engine::Scene*, HelloWorld*)>;
    static void setNewRunHook(NewRunHook hook) { newRunHook() = std::move(hook); }
    /// A recording the next runs play instead of the player (null: the player
    /// drives). A watched run banks nothing and writes no best run.
    static void setWatchedRecording(std::shared_ptr<const RunRecording> recording) {
        watchedRecording() = std::move(recording);
    }
    static const std::shared_ptr<const RunRecording>& getWatchedRecording() {
        return watchedRecording();
    }
    /// Drives recording again in a run of its own, apart from the frame's and
    /// unheard, and keeps its vehicle's places for a ghost. Null (with the
    /// reason in why) when it cannot be driven or ends elsewhere than its
    /// recorded distance: the simulation is not the one it was recorded with.
    static std::shared_ptr<const GhostTrack> driveGhost(const RunRecording& recording,
                                                        std::string& why);
    /// Appends to out the pieces of text between occurrences of delim, empty
    /// pieces included; text without delim gives one piece, the whole text.
    static void split(const std::string& text, const char* delim, std::vector<std::string>& out);

    /// Attaches node to the batch its parentKind names, at z; logs and attaches
    /// nothing for any other kind.
    void addBodyNode(BodyNode* node, int z) override;
    /// Takes the layer's reference on node, given up when its body is removed
    /// or the layer is destroyed.
    void keepBodyNode(BodyNode* node);
    /// Makes node the player's vehicle: tag 999, attached at z 0, kept.
    void adoptVehicle(BodyNode* node);
    /// Queues body for destruction after the next physics step. Safe inside
    /// contact callbacks; a body queued twice is destroyed once.
    void removeB2Body(b2Body* body) override;
    /// Destroys the queued bodies and removes their nodes.
    void removeB2Bodies();
    /// Copies each followed body's position (× 40 pixels) and rotation to its node.
    void updateSprites();
    /// Keeps the vehicle 100 pixels from the left edge of the screen and,
    /// where the view follows it up, below the top edge.
    void updateCamera();
    /// The object factory for level bodies that carry game data.
    void physicsCallbackWithBody(b2Body* body, std::string gameData);

    /// Refills a meter of the run by amount; it stops at 0 (full).
    void fuelbarplus(float amount) override { run.fuelbarplus(amount); }
    void waterbarplus(float amount) override { run.waterbarplus(amount); }
    void tyrebarplus(float amount) override { run.tyrebarplus(amount); }
    /// End-of-run bookkeeping: banks points into the run's score and token
    /// balance (RunStatus::bankScore), stores the balance under "Score" and
    /// flushes it.
    void increaseScore(int points) override;

    /// The six ramp kinds; each names two shape-library bodies and two
    /// pictures (the name followed by "-a"/"-b" and "-a.png"/"-b.png").
    static constexpr std::array<const char*, kRampKinds> rampNames{"Ramp1", "Ramp2", "Ramp3",
                                                                   "Ramp4", "Ramp5", "Ramp6"};
    /// Lays ground piece index, height × width pixels, centred at
    /// (480 × index, 42) pixels, of the world's ground; with withExtra also one
    /// random pickup or ramp of the world's mix.
    void dynamicSnakePathUpperNodes(int index, float height, float width, bool withExtra);
    /// Makes a random ramp of a kind the world lays on ground piece index: two
    /// halves with a gap, kept with the piece when it is standing.
    void addramp(int index);

    void update(float dt) override;
    void onEnterTransitionDidFinish() override;

    // The run as the vehicle, the autopilot and the HUD see it (VehicleRun,
    // AutopilotRun, HUDRun).
    const RunStatus& runStatus() const override { return run; }
    const UpgradeLevels& drivenUpgrades() const override { return upgrades; }
    BodyNode* vehicle() const override { return hero; }
    void setHero(BodyNode* node) override { hero = node; }
    void addEffect(engine::Node* effect, int z) override { addChild(effect, z); }
    /// The HUD's run is playing (not paused, ending or over).
    bool isPlaying() const override;
    /// Passed on to the HUD, if there is one.
    void displayspin(int spins) override;
    int drivenVehicle() const override { return vehicleNumber; }
    int drivenWorld() const override { return worldNumber; }
    int bestRunDistance() const override { return bestDistance; }
    int bestRunTotal() const override { return bestTotal; }
    bool isWatched() const override { return watched != nullptr; }
    void showGhost(bool shown) override;
    void setRunScore(int total) override { run.runScore = total; }
    void offerBestRun() override;
    void hideGame() override { setVisible(false); }
    engine::Scene* nextRunScene() const override { return scene(); }
    void stopWatching() override { setWatchedRecording(nullptr); }

    b2World* getWorld() const override { return world.get(); }
    engine::SpriteBatchNode* getSceneBatch() const { return sceneBatch; }
    engine::SpriteBatchNode* getPlatformBatch() const { return platformBatch; }
    /// Entries waiting for the next removal pass.
    std::uint32_t pendingRemovals() const {
        return removalCount + static_cast<std::uint32_t>(deferredRemovals.size());
    }

    /// The vehicle number 1 to vehicleCount() this run drives.
    int vehicleNumber = 1;
    /// The world number (1 the city, to worldCount()) it is driven in.
    int worldNumber = 1;
    const WorldSpec& playedWorld() const override { return worldSpec(worldNumber); }
    /// The levels of the vehicle's upgrades in this run.
    UpgradeLevels upgrades{};
    /// The view rises with a vehicle that flies above the screen: the world's
    /// rule, or the option "cameraFollow" in the city.
    bool cameraFollowsUp = false;
    /// The seed of this run's generator; the ground draws only from random.
    std::uint32_t runSeed = 0;
    RunRandom random;
    /// The digest of the level file's bytes this run's ground was read from:
    /// its recording and best run go by it, whatever the file holds later.
    std::string levelFileDigest;
    /// The recording played in this run, or null when the player drives.
    std::shared_ptr<const RunRecording> watched;
    /// Records this run's pad, or plays the watched recording into it; a
    /// child of the HUD.
    RunTape* tape = nullptr;

    /// The best distance and total of this vehicle in this world on this
    /// level, -1 without a best run; its flag on the ground, and the best
    /// run's ghost on its ground.
    int bestDistance = -1;
    int bestTotal = -1;
    engine::Node* bestFlag = nullptr;
    GhostView* ghost = nullptr;

    /// The player's vehicle node, or null.
    BodyNode* hero = nullptr;
    /// The HUD of the same scene; not owned (the scene holds it).
    HUD* hud = nullptr;
    int32_t velocityIterations = 9;
    int32_t positionIterations = 1;
    int32_t lastGroundPiece = 0;
    /// The generated ground standing, in the order it was laid.
    std::vector<GroundPiece> groundPieces;
    /// The meters, conditions, latches, score and phase of this run.
    RunStatus run;
    engine::Node* farBackground = nullptr;
    engine::Node* midBackground = nullptr;
    engine::Node* distantBackground = nullptr;

    HelloWorld();

  protected:
    ~HelloWorld() override;

  private:
    static std::shared_ptr<const RunRecording>& watchedRecording() {
        static std::shared_ptr<const RunRecording> recording;
        return recording;
    }
    static NewRunHook& newRunHook() {
        static NewRunHook hook;
        return hook;
    }
    void resetRun();
    /// The world of the watched recording, or the stored "lastWorld".
    void chooseWorld();
    /// Drives this run with levels: the meters' part now, the rig's when it
    /// is built.
    void fitUpgrades(const UpgradeLevels& levels);
    void initPhysics();
    void initGraphics();
    void addBackground(engine::Node* strip, engine::Vec2 ratio, int z);
    void readLevel();
    void loadRampShapes();
    void createVehicle();
    void layFirstGroundPiece();
    void updateDynamicNode();
    /// Attaches, keeps and lists node as an extra of the newest ground piece.
    void layExtra(BodyNode* node, int z);
    void truckconditions();
    void releaseKeptNode(BodyNode* node);
    /// A flag at the vehicle's best distance and, on the best run's own
    /// ground, its ghost; a best that cannot be raced is logged, once.
    void attachBestRun();

    std::unique_ptr<b2World> world;
    b2Body* groundBody = nullptr;
    std::unique_ptr<MyContactListener> contactListener;
    std::unique_ptr<MyDestructionListener> destructionListener;
    engine::SpriteBatchNode* sceneBatch = nullptr;
    engine::SpriteBatchNode* platformBatch = nullptr;
    /// The world's ground picture in place of the city's platform picture;
    /// null in the city.
    engine::RefPtr<engine::SpriteFrame> worldGround;

    std::uint32_t removalCount = 0;
    std::array<b2Body*, kMaxNodesToBeRemoved> removalQueue{};
    // Requests beyond the queue's capacity wait here for the next pass.
    std::vector<b2Body*> deferredRemovals;
    // Nodes the layer holds a reference on.
    std::vector<BodyNode*> keptNodes;
};

/// The run's figures now: the result after game over, the vehicle's standing
/// before.
RunFigures figuresOf(const HelloWorld& game);
