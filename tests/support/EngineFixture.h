#pragma once

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

/// A clean director (no backend, design 480 x 320, content scale 2) for each
/// test, torn down afterwards so nothing leaks from one test to the next.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEngine();
        director()->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::ShowAll);
        director()->setContentScaleFactor(2.0f);
    }
    void TearDown() override { resetEngine(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    /// Runs frames of 1/60 s.
    static void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            director()->mainLoop(dt);
    }
    /// Runs node alone in a scene for n frames, then draws it into a queue of
    /// its own.
    static engine::RenderQueue runAndDraw(engine::Node* node, int n = 2) {
        engine::RefPtr<engine::Scene> scene(engine::Scene::create());
        scene->addChild(node);
        director()->runWithScene(scene);
        frames(n);
        engine::RenderQueue queue;
        node->visit(queue, engine::AffineTransform::identity(), 1);
        return queue;
    }

  private:
    static void resetEngine() {
        director()->reset();
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::instance().drain();
    }
};
