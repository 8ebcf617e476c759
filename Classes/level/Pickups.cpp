#include <cstdio>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Scheduler.h"
#include "engine/services/AudioEngine.h"
#include "level/Fruit.h"
#include "level/Gas.h"
#include "level/Tyre.h"
#include "level/Water.h"
#include "level/circle.h"

namespace {
constexpr const char* kPickupSound = "pickup_star.wav";
constexpr const char* kBallSound = "you_won.wav";
constexpr Pickup::Fixture kBallFixture{0.48f, 0.3f, false};
constexpr float kFixtureFriction = 0.2f;
// The ball's figure: three frames of 0.2 seconds, over and over.
constexpr int kFigureFrames = 3;
constexpr float kFigureFrameSeconds = 0.2f;
}  // namespace

bool Pickup::initPickup(b2Body* b, HelloWorld* g, const char* picture, Fixture fixture,
                        Toucher who) {
    // The qualified call matters: initWithBody is virtual, and a plain call would land in the
    // subclass override that called this method and recurse without end.
    if (!BodyNode::initWithBody(b, g))
        return false;
    collector = who;
    setDisplayFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName(picture));
    contactMask = 0;
    parentKind = kSceneBatch;
    destroyAllFixturesFromBody(body);

    b2CircleShape shape;
    shape.m_radius = fixture.radius;
    b2FixtureDef def;
    def.shape = &shape;
    def.density = fixture.density;
    def.friction = kFixtureFriction;
    def.restitution = 0.0f;
    def.isSensor = fixture.sensor;
    def.filter.categoryBits = 0x0001;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = 0;
    // CreateFixture clones the shape, so the local circle may go out of scope afterwards.
    body->CreateFixture(&def);
    return true;
}

void Pickup::touchedBy(engine::Node* runner, Toucher who) {
    if (who == collector)
        runner->runAction(engine::CallFunc::create(this, &Pickup::touchedByHero));
}

void Pickup::collect(void (PickupRun::*refill)(float)) {
    PickupRun* run = pickupRun();
    // Leaving here without a body or run does not set the flag, so a later touch can still
    // collect. The flag is set before the refill because the body outlives this call and may be
    // touched again.
    if (collected || !body || !run)
        return;
    collected = true;
    engine::AudioEngine::getInstance()->playEffect(kPickupSound);
    run->removeB2Body(body);
    (run->*refill)(kRefill);
}

const RefillRow& refillRow(RefillKind kind) {
    using T = BodyNode::Toucher;
    // Rows are picked by the numeric value of the kind, so their order must follow the enumerators
    // of RefillKind.
    static constexpr RefillRow kRows[] = {
        {"Gas", "Gascylinder.png", &PickupRun::fuelbarplus, T::Rig},
        {"Tyre", "Wheel.png", &PickupRun::tyrebarplus, T::Rig},
        {"Water", "Watercontainer.png", &PickupRun::waterbarplus, T::Rig},
        {"Fruit", "Tyre.png", &PickupRun::fuelbarplus, T::Heromain},
    };
    return kRows[static_cast<int>(kind)];
}

bool RefillPickup::initWithBody(b2Body* b, HelloWorld* g) {
    return initPickup(b, g, row.picture, kSensorFixture, row.collector);
}

void RefillPickup::touchedByHero() {
    collect(row.refill);
}

circle* circle::actionWithBody(b2Body* body, HelloWorld* game) {
    return createWithBody<circle>(body, game);
}

bool circle::initWithBody(b2Body* b, HelloWorld* g) {
    if (!initPickup(b, g, "sapus_girl_01.png", kBallFixture, Toucher::Rig))
        return false;
    // The ball's fixture is solid, unlike the sensor pickups, and a body must be dynamic for
    // contacts to push it.
    body->SetType(b2_dynamicBody);

    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= kFigureFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "sapus_girl_%02d.png", i);
        frames.push_back(engine::SpriteFrameCache::getInstance()->spriteFrameByName(name));
    }
    // A missing frame leaves the ball showing its first picture.
    if (engine::Animation* animation = engine::Animation::create(frames, kFigureFrameSeconds))
        runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    else
        engine::log("circle: the figure's animation frames are missing");
    return true;
}

void circle::touchedByHero() {
    // The vehicle touches the ball in every step of a contact (and once per
    // chassis fixture); only the first step of a contact plays the jingle.
    // Steps, not frames: a fast display draws frames that run no step.
    const std::uint64_t step = getContext().scheduler->passes();
    const bool sameTouch = touchedBefore && step <= lastTouchStep + 1;
    touchedBefore = true;
    lastTouchStep = step;
    if (!sameTouch)
        engine::AudioEngine::getInstance()->playEffect(kBallSound);
}

// The action runs on the ball itself, not on the runner, and whoever touches it counts.
void circle::touchedBy(engine::Node* /*runner*/, Toucher /*who*/) {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0), engine::CallFunc::create(this, &circle::touchedByHero)}));
}
