#include "level/rectangle1.h"

rectangle1* rectangle1::actionWithBody(b2Body* body, HelloWorld* game, float height, float width,
                                       bool sensor, float friction) {
    return createWithBody<rectangle1>(body, game, height, width, sensor, friction);
}

bool rectangle1::initWithBody(b2Body* b, HelloWorld* g, float height, float width, bool sensor,
                              float friction) {
    if (!initWithPicture(b, g, "platform.png", kPlatformBatch))
        return false;
    b2PolygonShape box;
    box.SetAsBox(width / (2 * kPixelsPerMetre), height / (2 * kPixelsPerMetre));
    replaceFixtures(box, friction, sensor);

    setTextureRect(engine::Rect(0, 0, width, height));
    return true;
}
