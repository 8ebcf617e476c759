#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include <box2d/box2d.h>

#include "support/EngineFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"

/// The game's assets and atlases loaded, stored settings in a file of the test's own.
class GameSceneTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
        engine::FileUtils::getInstance().setSearchPaths({"hd"});
        settingsPath_ = std::filesystem::temp_directory_path() /
                        ("velkaro-gs-" + std::to_string(::getpid()) + ".plist");
        std::filesystem::remove(settingsPath_);
        engine::Settings::getInstance().setFilePath(settingsPath_.string());
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(
            {"Buttons.plist", "Scene-1.plist", "Scene.plist", "platforms.plist"});
    }
    void TearDown() override {
        engine::Settings::getInstance().reset();
        std::filesystem::remove(settingsPath_);
        EngineTest::TearDown();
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

  private:
    std::filesystem::path settingsPath_;
};
