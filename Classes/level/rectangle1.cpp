#include "level/rectangle1.h"

#include "engine/resources/SpriteFrameCache.h"

rectangle1* rectangle1::actionWithBody(b2Body* body, HelloWorld* game, float height, float width,
                                       bool sensor) {
    return createWithBody<rectangle1>(body, game, height, width, sensor);
}

bool rectangle1::initWithBody(b2Body* b, HelloWorld* g, float height, float width, bool sensor) {
    if (!BodyNode::initWithBody(b, g))
        return false;
    setDisplayFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName("platform.png"));
    parentKind = kPlatformBatch;
    destroyAllFixturesFromBody(body);

    b2PolygonShape box;
    box.SetAsBox(width / (2 * kPixelsPerMetre), height / (2 * kPixelsPerMetre));
    b2FixtureDef def;
    def.shape = &box;
    def.friction = 1.0f;
    def.density = 1.0f;
    def.restitution = 0.0f;
    def.isSensor = sensor;
    body->CreateFixture(&def);

    setTextureRect(engine::Rect(0, 0, width, height));
    return true;
}
