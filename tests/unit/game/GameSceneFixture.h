#pragma once

#include <box2d/box2d.h>

#include "engine/resources/SpriteFrameCache.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "support/HeadlessGameFixture.h"

/// The game's assets and atlases loaded, stored settings in a file of the
/// test's own; no backend unless a test asks for one with useBackend().
class GameSceneTest : public HeadlessGameFixture {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        repeatableSeeds();
        useGameAssets();
        loadAtlases();
        useScratchStorage();
    }

    /// A layer held by the test (not autoreleased away at the next drain).
    static engine::RefPtr<HelloWorld> makeLayer() {
        return engine::RefPtr<HelloWorld>(HelloWorld::create());
    }

    static b2Body* makeBody(b2World* world, b2BodyType type, b2Vec2 at, float halfSize = 0.5f) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(halfSize, halfSize);
        body->CreateFixture(&box, 1.0f);
        return body;
    }

    /// A node on body showing a scene-atlas picture, attached and kept by layer.
    static BodyNode* addNode(HelloWorld* layer, b2Body* body) {
        BodyNode* node = BodyNode::actionWithBody(body, layer);
        node->setDisplayFrame(
            engine::SpriteFrameCache::getInstance()->spriteFrameByName("Tyre.png"));
        node->parentKind = BodyNode::kSceneBatch;
        layer->addBodyNode(node, 0);
        layer->keepBodyNode(node);
        return node;
    }
};
