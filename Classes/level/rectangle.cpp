/*
 * Gives the body its picture, then swaps its fixtures for one fixed box centred on the body
 * origin; without the picture the swap is not reached.
 */
#include "level/rectangle.h"

rectangle* rectangle::actionWithBody(b2Body* body, HelloWorld* game) {
    return createWithBody<rectangle>(body, game);
}

bool rectangle::initWithBody(b2Body* b, HelloWorld* g) {
    if (!initWithPicture(b, g, "Tyre.png", kSceneBatch))
        return false;
    // Corners in metres, counter-clockwise.
    const b2Vec2 corners[] = {{-0.5f, -3.0f}, {0.5f, -3.0f}, {0.5f, 3.0f}, {-0.5f, 3.0f}};
    b2PolygonShape post;
    post.Set(corners, 4);
    replaceFixtures(post, 0.0f, false);
    return true;
}
