#include <box2d/box2d.h>

#include <algorithm>
#include <string_view>

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/services/AudioEngine.h"
#include "hud/HUD.h"
#include "hud/ReplayTheatre.h"
#include "level/GB2ShapeCache-x.h"
#include "level/SVGParser.h"
#include "replay/GhostRun.h"
#include "replay/RunRecording.h"
#include "replay/RunTape.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "scene/MyContactListener.h"
#include "scene/MyDestructionListener.h"
#include "scene/ParallaxBackground.h"
#include "scene/WorldUnits.h"
#include "services/AdsBridge.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"
#include "vehicles/VehicleSpecs.h"

using engine::Vec2;

engine::Scene* HelloWorld::scene() {
    engine::Scene* scene = engine::Scene::create();
    HelloWorld* layer = HelloWorld::create();
    layer->hud = HUD::HUDWithGameNode(layer);
    scene->addChild(layer, 0);
    scene->addChild(layer->hud, 10);
    // Beside the pad it records or drives.
    JoystickCar* pad = layer->hud->pad;
    layer->tape =
        layer->watched ? RunTape::player(pad, layer->watched) : RunTape::recorder(pad, [&] {
            RunRecording header;
            header.vehicle = layer->vehicleNumber;
            header.world = layer->worldNumber;
            header.upgrades = layer->upgrades;
            header.seed = layer->runSeed;
            header.levelDigest = layer->levelFileDigest;
            return header;
        }());
    if (layer->tape)
        layer->hud->addChild(layer->tape);
    // A watched run has its controls over the HUD.
    if (layer->watched)
        layer->hud->addChild(ReplayTheatre::create(layer->hud, layer, layer->tape));
    layer->attachBestRun();
    if (newRunHook())
        newRunHook()(scene, layer);
    return scene;
}

HelloWorld* HelloWorld::ofRunningScene() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildOfType<HelloWorld>() : nullptr;
}

// driveGhost uses this without scene(), so its game has no HUD and does not go on to attach a
// ghost of its own.
HelloWorld* HelloWorld::create() {
    return engine::createAutoreleased<HelloWorld>();
}

HelloWorld::HelloWorld() {
    // A run shows no banner.
    AdsBridge::hideAd();
    // The queue never grows past one pass's worth of deferred requests in
    // practice; reserving keeps an overflow from allocating inside a frame.
    deferredRemovals.reserve(kMaxNodesToBeRemoved);
}

bool HelloWorld::init() {
    Layer::init();
    loadRampShapes();
    resetRun();
    watched = watchedRecording();
    vehicleNumber =
        watched ? watched->vehicle
                : engine::Settings::getInstance().getIntegerForKey(settings_keys::kVehicle, 0);
    // The frame step, the meters and the HUD all need a vehicle: an unknown
    // number drives vehicle 1.
    if (!isVehicleNumber(vehicleNumber))
        vehicleNumber = 1;
    // The world first: the tyres' upgrade scales the world's wear.
    chooseWorld();
    fitUpgrades(watched ? watched->upgrades : runUpgrades(vehicleNumber));
    runSeed = watched ? watched->seed : RunSeeds::next();
    random.reseed(runSeed);
    initPhysics();
    initGraphics();
    readLevel();
    lastGroundPiece = 0;
    createVehicle();
    layFirstGroundPiece();
    removalCount = 0;
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

void HelloWorld::loadRampShapes() {
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("Ramp.plist");
}

void HelloWorld::resetRun() {
    hero = nullptr;
    run = RunStatus{};
    // update() skips the world step in the Unset phase alone, so from here on the physics can run
    // before the transition has ended.
    run.phase = RunPhase::Entering;
}

void HelloWorld::chooseWorld() {
    engine::Settings& settings = engine::Settings::getInstance();
    // A recording is read whole before it plays: its world exists.
    worldNumber = watched ? watched->world : storedWorld();
    run.drainPerPixel = playedWorld().drain;
    // A switch stored as anything but 0 or 1 reads as the nearer of the two.
    const int follow = settings.getIntegerForKey(settings_keys::kCameraFollow, 0);
    const int option = std::clamp(follow, 0, 1);
    if (option != follow)
        engine::log("settings \"cameraFollow\": %d is not 0 or 1; %d is used", follow, option);
    cameraFollowsUp = playedWorld().camera == CameraRule::FollowUp || option == 1;
}

void HelloWorld::fitUpgrades(const UpgradeLevels& levels) {
    upgrades = levels;
    // The rig takes the rest when it is built; the tank and the tyres' wear
    // are the meters'.
    const UpgradeEffect effect = combinedEffect(levels);
    run.drainPerPixel.tyre = static_cast<float>(run.drainPerPixel.tyre * effect.tyreWear);
    run.drainPerPixel.fuel = static_cast<float>(run.drainPerPixel.fuel * effect.fuelPerMetre);
    run.fuelTank = static_cast<float>(effect.tankCapacity);
}

void HelloWorld::initPhysics() {
    world = std::make_unique<b2World>(b2Vec2(0.0f, -playedWorld().gravity));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    contactListener = std::make_unique<MyContactListener>();
    destructionListener = std::make_unique<MyDestructionListener>();
    world->SetContactListener(contactListener.get());
    world->SetDestructionListener(destructionListener.get());
    const b2BodyDef groundDef;
    groundBody = world->CreateBody(&groundDef);
}

void HelloWorld::initGraphics() {
    const WorldSpec& land = playedWorld();
    // The city's ground atlas is loaded at start-up, another world's with
    // its first run.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (!frames->hasSpriteFrame(land.groundFrame))
        frames->addSpriteFramesWithFile(land.groundAtlas);
    if (std::string_view(land.groundFrame) != worldSpec(1).groundFrame)
        worldGround =
            engine::RefPtr<engine::SpriteFrame>(frames->spriteFrameByName(land.groundFrame));
    platformBatch = engine::SpriteBatchNode::create(land.groundTexture);
    sceneBatch = engine::SpriteBatchNode::create("Scene.png");
    // Ground pieces show more of the platform picture than it holds: tiles.
    platformBatch->getTexture()->setRepeat(true);
    addChild(platformBatch, 5);
    addChild(sceneBatch, 10);

    farBackground = ParallaxBackground::actionWithBody(land.strips[0]);
    midBackground = ParallaxBackground1::actionWithBody(land.strips[1]);
    distantBackground = ParallaxBackground2::actionWithBody(land.strips[2]);
    // A view that follows the vehicle up leaves the scenery where it stands:
    // the strips end at the top of the screen.
    const float up = cameraFollowsUp ? 0.0f : 1.0f;
    addBackground(farBackground, {0.3f, up}, -9);
    addBackground(midBackground, {0.2f, up}, -10);
    addBackground(distantBackground, {0.1f, up}, -11);
}

void HelloWorld::addBackground(engine::Node* strip, Vec2 ratio, int z) {
    engine::ParallaxNode* parallax = engine::ParallaxNode::create();
    parallax->addChild(strip, -10, ratio, Vec2{0, 0});
    addChild(parallax, z);
}

void HelloWorld::readLevel() {
    SVGParserSettings settings;
    settings.defaultRestitution = 0.0f;
    settings.defaultFriction = 1.0f;
    settings.defaultDensity = 0.0f;
    settings.curveSamples = 15;
    settings.gravity = world->GetGravity();
    settings.ptmRatio = kPixelsPerMetre;
    levelFileDigest = SVGParser::parserWithSVGFilename(SVGFileName(), world.get(), settings, this,
                                                       &HelloWorld::physicsCallbackWithBody)
                          ->fileDigest();
}

void HelloWorld::createVehicle() {
    b2BodyDef def;
    def.position.Set(3.75f, 3.0f);
    b2Body* body = world->CreateBody(&def);
    // A number outside the table drives vehicle 1.
    adoptVehicle(vehicleSpec(isVehicleNumber(vehicleNumber) ? vehicleNumber : 1).make(body, this));
}

// hero is a bare pointer to a node that keepBodyNode retains; removeB2Bodies sets it to null when
// that node's body goes. If no vehicle was made it stays null, which the camera, ground and meters
// test for.
void HelloWorld::adoptVehicle(BodyNode* node) {
    if (!node)
        return;
    hero = node;
    hero->setTag(kVehicleTag);
    addBodyNode(hero, 0);
    keepBodyNode(hero);
    // Until the scene is entered, the start counts as covered ground.
    run.furthestX = hero->getPosition().x;
}

void HelloWorld::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // A run starts once. Shown again (a screen pushed over it was popped, a
    // run kept for a seek took over) it goes on as it stands, as its replay does.
    if (run.phase != RunPhase::Running) {
        run.phase = RunPhase::Running;
        run.furthestX = hero ? hero->getPosition().x : 0.0f;
        run.lastAdvance = 0;
        run.tokenBalance =
            engine::Settings::getInstance().getIntegerForKey(settings_keys::kScore, 0);
    }
    engine::AudioEngine::getInstance()->playBackgroundMusic(playedWorld().music);
}

void HelloWorld::addBodyNode(BodyNode* node, int z) {
    switch (node->parentKind) {
        case BodyNode::kSceneBatch:
            sceneBatch->addChild(node, z);
            break;
        case BodyNode::kPlatformBatch:
            // The ground pieces and the level's ground show the city's
            // platform picture; another world's batch holds its own.
            if (worldGround) {
                const engine::Rect shown = node->getTextureRect();
                node->setDisplayFrame(worldGround.get());
                node->setTextureRect(shown);
            }
            platformBatch->addChild(node, z);
            break;
        default:
            engine::log("default unsupported");
            break;
    }
}

// This reference is given back by releaseKeptNode when the body is removed, or else by the
// destructor.
void HelloWorld::keepBodyNode(BodyNode* node) {
    node->retain();
    keptNodes.push_back(node);
}

// The game data and the level reader's attributes are split alike.
void HelloWorld::split(const std::string& text, const char* delim, std::vector<std::string>& out) {
    SVGParser::split(text, delim, out);
}

HelloWorld::~HelloWorld() {
    // Nodes may outlive the world (the batches release them after this), so
    // cut every link from a node to its body before the bodies go.
    if (world) {
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            if (BodyNode* node = BodyNode::fromBody(b)) {
                node->body = nullptr;
                b->GetUserData().pointer = 0;
            }
        }
    }
    // Only after the loop above: a release may free a node, and that loop still reaches nodes
    // through their bodies.
    for (BodyNode* node : keptNodes)
        node->release();
    keptNodes.clear();
    hero = nullptr;
    world.reset();
    contactListener.reset();
    destructionListener.reset();
}
