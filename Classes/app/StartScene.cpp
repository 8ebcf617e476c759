/*
 * Builds a still picture out of a sky layer, a row of scaled-down vehicles and a row of buttons,
 * none of which reacts to input.
 */
#include "app/StartScene.h"

#include "engine/scene/Sprite.h"

using namespace engine;

Scene* StartScene::scene() {
    Scene* scene = Scene::create();
    // Without a layer the caller still gets a scene, only an empty one.
    if (auto* layer = createAutoreleased<StartScene>())
        scene->addChild(layer);
    return scene;
}

bool StartScene::init() {
    if (!Layer::init())
        return false;
    addChild(LayerColor::create({118, 190, 235, 255}), -1);
    const char* vehicles[] = {"Race Car Chassis.png", "Car Chassis.png",       "Jeep Chassis.png",
                              "Taxi Chassis.png",     "Ambulance Chassis.png", "Limo Chassis.png",
                              "Tractor Chassis.png"};
    // Seven vehicles 66 apart stand at x 40 to 436; the four buttons below, 120 apart, at 60 to
    // 420.
    float x = 40;
    for (const char* name : vehicles) {
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        s->setPosition(x, 220);
        s->setScale(0.45f);
        addChild(s);
        x += 66;
    }
    const char* buttons[] = {"Forward.png", "Stop.png", "Jump.png", "Spin.png"};
    x = 60;
    for (const char* name : buttons) {
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        s->setPosition(x, 60);
        addChild(s);
        x += 120;
    }
    return true;
}
