#include "level/rectangle.h"

#include "engine/resources/SpriteFrameCache.h"

rectangle* rectangle::actionWithBody(b2Body* body, HelloWorld* game) {
    return createWithBody<rectangle>(body, game);
}

bool rectangle::initWithBody(b2Body* b, HelloWorld* g) {
    if (!BodyNode::initWithBody(b, g))
        return false;
    setDisplayFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName("Tyre.png"));
    parentKind = kSceneBatch;
    destroyAllFixturesFromBody(body);

    // Corners in metres, counter-clockwise.
    const b2Vec2 corners[] = {{-0.5f, -3.0f}, {0.5f, -3.0f}, {0.5f, 3.0f}, {-0.5f, 3.0f}};
    b2PolygonShape post;
    post.Set(corners, 4);
    b2FixtureDef def;
    def.shape = &post;
    def.friction = 0.0f;
    def.density = 1.0f;
    def.restitution = 0.0f;
    def.isSensor = false;
    body->CreateFixture(&def);
    return true;
}
