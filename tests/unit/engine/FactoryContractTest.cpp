// A factory hands back an object whatever it is given: missing art shows the
// placeholder, a missing part an empty node, each with a log line. Callers
// never check for null, so a null here would be a crash in the game.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/TransitionFade.h"
#include "support/EngineFixture.h"
#include "support/SoftAssertWatch.h"

namespace engine {
namespace {

// A backend, so that the placeholder has a texture of its own to be told by.
class FactoryContractTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(backend.init({}));
        director()->setBackend(&backend);
    }
    void TearDown() override {
        director()->reset();
        TextureCache::getInstance()->removeAllTextures();
        EngineTest::TearDown();
    }

    HeadlessBackend backend;
};

TEST_F(FactoryContractTest, BadInputGivesAUsableObjectAndALogLine) {
    const struct {
        const char* what;
        std::function<Node*()> make;
        bool showsPlaceholder;
    } cases[] = {
        {"sprite of a missing file", [] { return Sprite::create("no-such-picture.png"); }, true},
        {"sprite of a missing frame",
         [] { return Sprite::createWithSpriteFrameName("no-such-frame.png"); }, true},
        {"sprite of no texture", [] { return Sprite::createWithTexture(nullptr); }, true},
        {"sprite of part of no texture",
         [] { return Sprite::createWithTexture(nullptr, Rect(0, 0, 4, 4)); }, true},
        {"sprite of no frame", [] { return Sprite::createWithSpriteFrame(nullptr); }, true},
        {"batch of a missing file",
         [] {
             SpriteBatchNode* batch = SpriteBatchNode::create("no-such-atlas.png");
             batch->addChild(Sprite::createWithSpriteFrameName("no-such-atlas-frame.png"));
             return batch;
         },
         true},
        {"batch of no texture", [] { return SpriteBatchNode::createWithTexture(nullptr); }, false},
        {"label in a missing font", [] { return LabelBMFont::create("12 m", "no-such.fnt"); },
         false},
        {"empty label in a missing font", [] { return LabelBMFont::create("", "no-font.fnt"); },
         false},
        {"gauge of no sprite", [] { return ProgressTimer::create(nullptr); }, false},
        {"button of no pictures", [] { return MenuItemSprite::create(nullptr, nullptr, nullptr); },
         false},
        {"button of missing frames",
         [] {
             return Menu::create(
                 MenuItemSprite::createWithFrameNames("NoSuch1.png", "NoSuch2.png", nullptr));
         },
         true},
        {"fade to no scene", [] { return TransitionFade::create(0.2f, nullptr); }, false},
    };
    const TextureHandle placeholder = TextureCache::getInstance()->placeholder()->handle();
    ASSERT_NE(placeholder, 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        RefPtr<Node> made(c.make());
        ASSERT_NE(made, nullptr);
        EXPECT_FALSE(log.lines().empty());
        // Usable: it takes part in a frame like any other node, drawn or not.
        const RenderQueue queue = runAndDraw(made);
        bool placeholderDrawn = false;
        for (const DrawBatch& batch : queue.batches())
            placeholderDrawn |= batch.texture == placeholder;
        EXPECT_EQ(placeholderDrawn, c.showsPlaceholder);
    }
}

// An init that fails all the same is a fault in the code: it is soft-asserted,
// and the caller still gets the object, as far as its init got.
class RefusingNode : public Node {
  public:
    using Node::init;
    bool init(bool refuse) {
        setTag(7);
        return !refuse;
    }
};

TEST_F(FactoryContractTest, AnInitThatFailsIsAFaultAndStillGivesTheObject) {
    LogCapture log;
    test::ExpectSoftAsserts expected;
    const std::uint64_t before = softAssertFailures();
    RefusingNode* node = createAutoreleased<RefusingNode>(true);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTag(), 7);
    EXPECT_EQ(softAssertFailures(), before + 1);
    EXPECT_TRUE(log.contains("Assert failed: create: an init failed"));
    createAutoreleased<RefusingNode>(false);
    EXPECT_EQ(softAssertFailures(), before + 1);
}

}  // namespace
}  // namespace engine
