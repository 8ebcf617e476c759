/*
 * Ties a sprite to a Box2D body in both directions: the node keeps the body, and the body's user
 * data keeps the node's address. initWithBody makes the link, fromBody follows it and the
 * destructor clears it.
 */
#include "scene/BodyNode.h"

#include "engine/resources/SpriteFrameCache.h"
#include "scene/HelloWorld.h"

BodyNode* BodyNode::actionWithBody(b2Body* body, HelloWorld* game) {
    return createWithBody<BodyNode>(body, game);
}

BodyNode* BodyNode::fromBody(b2Body* body) {
    // Box2D keeps user data as an integer; it holds the node's address or 0.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<BodyNode*>(body->GetUserData().pointer);
}

void BodyNode::destroyAllFixturesFromBody(b2Body* body) {
    b2Fixture* fixture = body->GetFixtureList();
    while (fixture) {
        // Taken first, since DestroyFixture frees the fixture.
        b2Fixture* next = fixture->GetNext();
        body->DestroyFixture(fixture);
        fixture = next;
    }
}

bool BodyNode::initWithBody(b2Body* b, HelloWorld* g) {
    if (!b || !Sprite::init())
        return false;
    contactMask = 0;
    body = b;
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    game = g;
    parentKind = kNoBatch;
    followsBody = kFollowsBody;
    const b2Vec2 p = body->GetPosition();
    setPosition(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre);
    return true;
}

bool BodyNode::initWithPicture(b2Body* b, HelloWorld* g, const char* frameName, ParentKind batch) {
    // The qualified call skips any override, so a subclass's initWithBody can call this without
    // recursing.
    if (!BodyNode::initWithBody(b, g))
        return false;
    setDisplayFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName(frameName));
    parentKind = batch;
    return true;
}

void BodyNode::replaceFixtures(const b2Shape& shape, float friction, bool sensor) {
    destroyAllFixturesFromBody(body);
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = friction;
    def.density = 1.0f;
    def.restitution = 0.0f;
    def.isSensor = sensor;
    // Box2D clones the shape, so the caller's may be temporary.
    body->CreateFixture(&def);
}

BodyNode::~BodyNode() {
    // The body is null once the layer destroyed it; the comparison spares a link that another node
    // has since taken over.
    if (body && fromBody(body) == this)
        body->GetUserData().pointer = 0;
}

void BodyNode::beginContact(b2Contact*) {}
void BodyNode::endContact(b2Contact*) {}
void BodyNode::preSolveContact(b2Contact*, const b2Manifold*) {}
void BodyNode::postSolveContact(b2Contact*, const b2ContactImpulse*) {}

// Converting to the base needs HelloWorld's full definition, so it is done here; a null game stays
// null.
PickupRun* BodyNode::pickupRun() const {
    return game;
}

VehicleRun* BodyNode::vehicleRun() const {
    return game;
}
