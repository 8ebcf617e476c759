/*
 * A walking character on top of Heromain: initWithBody gives the body a single frictionless box
 * and starts a looping walk animation. The inherited per-frame step then calls jump in every
 * running frame the pad's button is down, and jump reads the recorded contacts to choose between a
 * push off the ground and a small boost in the air.
 */
#include "vehicles/Hero.h"

#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/resources/SpriteFrameCache.h"

namespace {
constexpr float kJumpFactor = 2.3f;
constexpr float kFrameSeconds = 1.0f;
}  // namespace

Hero* Hero::actionWithBody(b2Body* body, HelloWorld* game) {
    return createWithBody<Hero>(body, game);
}

bool Hero::initWithBody(b2Body* body, HelloWorld* game) {
    if (!Heromain::initWithBody(body, game))
        return false;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    setDisplayFrame(frames->spriteFrameByName("sapus_girl_01.png"));
    parentKind = kSceneBatch;
    destroyAllFixturesFromBody(body);

    b2PolygonShape box;
    const b2Vec2 corners[] = {{-0.25f, -0.55f}, {0.25f, -0.55f}, {0.25f, 0.55f}, {-0.25f, 0.55f}};
    box.Set(corners, 4);
    b2FixtureDef def;
    def.shape = &box;
    def.friction = 0;
    def.restitution = 0;
    def.density = 1;
    // Box2D never collides two fixtures that share a negative group index, so this box passes
    // through others in group -2.
    def.filter.groupIndex = -2;
    body->CreateFixture(&def);
    body->SetFixedRotation(true);
    body->SetType(b2_dynamicBody);
    jumpFactor = kJumpFactor;

    std::vector<engine::SpriteFrame*> walk;
    for (const char* name : {"sapus_girl_01.png", "sapus_girl_02.png", "sapus_girl_03.png"}) {
        if (engine::SpriteFrame* f = frames->spriteFrameByName(name))
            walk.push_back(f);
    }
    if (!walk.empty())
        runAction(engine::RepeatForever::create(
            engine::Animate::create(engine::Animation::create(walk, kFrameSeconds))));
    return true;
}

void Hero::jump() {
    if (!body)
        return;
    const float vy = body->GetLinearVelocity().y;
    bool grounded = false;
    forEachContact([&](const ContactRecord& r) {
        // A normal with y above 0.5 leans less than 60 degrees from straight up, so walls and
        // ceilings don't count as ground.
        if (r.otherFixture->IsSensor() || r.normal.y <= 0.5f)
            return false;
        grounded = true;
        // At rest or falling the impulse is the full 2.3; already rising at 4 m/s it is only 2.3 *
        // 4 / 40 = 0.23.
        const float f = vy > 0 ? vy / 40.0f : 1.0f;
        if (body->GetType() == b2_dynamicBody)
            body->ApplyLinearImpulse(b2Vec2(0, 2.3f * f), body->GetPosition(), true);
        // Ends the scan, so standing on several fixtures still gives one impulse.
        return true;
    });
    // Still rising: stretch the jump.
    if (!grounded && vy > 0 && body->GetType() == b2_dynamicBody)
        body->ApplyLinearImpulse(b2Vec2(0, vy * jumpFactor / 160.0f), body->GetPosition(), true);
}

void Hero::move(engine::Vec2 p) {  // NOLINT(bugprone-virtual-near-miss)
    if (body)
        body->SetLinearVelocity(b2Vec2(p.x * 5.0f, body->GetLinearVelocity().y));
}
