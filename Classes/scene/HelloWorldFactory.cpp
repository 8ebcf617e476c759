/*
 * Turns the objects named in a level into nodes. The level reader hands over a body and a text of
 * comma-separated key=value pairs; the first pair alone decides, its value is looked up in a table
 * of factories, and the node made there is put in its batch and kept by the game. With
 * "object=circle,a=1" the key is object and circle::actionWithBody gets the body.
 */
#include <cstring>

#include "engine/base/Log.h"
#include "level/Fruit.h"
#include "level/Ground.h"
#include "level/circle.h"
#include "level/rectangle.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "vehicles/Hero.h"
#include "vehicles/Truck.h"

namespace {

using Factory = BodyNode* (*)(b2Body*, HelloWorld*);

// The lambdas in the table capture nothing, so they convert to this plain function pointer.
struct LevelObjectClass {
    const char* name;
    Factory create;
};

// Matched exactly, in this order.
constexpr LevelObjectClass kLevelObjectClasses[] = {
    {"Heromain", [](b2Body* b, HelloWorld* g) -> BodyNode* { return Hero::actionWithBody(b, g); }},
    {"circle", [](b2Body* b, HelloWorld* g) -> BodyNode* { return circle::actionWithBody(b, g); }},
    {"Truck", [](b2Body* b, HelloWorld* g) -> BodyNode* { return Truck::actionWithBody(b, g); }},
    {"rectangle",
     [](b2Body* b, HelloWorld* g) -> BodyNode* { return rectangle::actionWithBody(b, g); }},
    {"Ground", [](b2Body* b, HelloWorld* g) -> BodyNode* { return Ground::actionWithBody(b, g); }},
    {"Fruit", [](b2Body* b, HelloWorld* g) -> BodyNode* { return Fruit::actionWithBody(b, g); }},
};

}  // namespace

// The text comes by value: this is the level reader's callback type.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void HelloWorld::physicsCallbackWithBody(b2Body* body, std::string gameData) {
    // Checked first because pairs.front() below needs at least one pair.
    if (gameData.empty())
        return;
    std::vector<std::string> pairs;
    split(gameData, ",", pairs);
    std::vector<std::string> keyValue;
    split(pairs.front(), "=", keyValue);
    const std::string& key = keyValue[0];
    // A pair without "=" has an empty value.
    const std::string value = keyValue.size() > 1 ? keyValue[1] : std::string();

    if (key == "objectparams")
        return;
    if (key != "object") {
        engine::log("Game Scene callback: unrecognized key: %s", key.c_str());
        return;
    }
    for (const LevelObjectClass& cls : kLevelObjectClasses) {
        if (value != cls.name)
            continue;
        // A factory that returns null leaves the body in the world with no node kept for it.
        if (BodyNode* node = cls.create(body, this)) {
            addBodyNode(node, 0);
            keepBodyNode(node);
        }
        return;
    }
    engine::log("HelloWorld: WARNING: Don't know how to create class: %s", value.c_str());
}
