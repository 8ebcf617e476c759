/*
 * Runs fades between small journaling scenes, a frame at a time, and checks when each scene enters
 * and leaves, what is drawn, and who gets input. The timing rests on a fixed 1/60 s step: the fade
 * starts in its first frame, and its clock counts from the next one. A one-second fade therefore
 * switches scenes after 30 further frames and ends after 60. Scenes write to one journal and input
 * layers to another, and the tests clear these between steps so that each comparison covers just
 * the frames since the last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/KeyDispatcher.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

/// Journals its lifecycle calls with the frame they came in, and shows a
/// full-screen colour.
class Journaled : public Scene {
  public:
    static Journaled* create(Journal* j, std::string name, Color4B color) {
        auto* s = createAutoreleased<Journaled>();
        // The journal has to be set before the scene runs, because note() writes through this
        // pointer without a null check.
        s->journal_ = j;
        s->name_ = std::move(name);
        s->addChild(LayerColor::create(color));
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        // The leaving calls write their note before the base class acts, the entering calls after
        // it, so a note brackets whatever the base does in between.
        note("leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }

  private:
    void note(const char* what) {
        // Gives lines such as "a.exit@31": the scene, the call and the director's frame count at
        // that moment.
        journal_->push_back(name_ + "." + what + "@" +
                            std::to_string(Director::getInstance()->getTotalFrames()));
    }
    Journal* journal_ = nullptr;
    std::string name_;
};

/// A layer that claims every touch and journals what it gets.
class Listener : public Layer {
  public:
    static Listener* create(Journal* j, std::string name) {
        auto* l = createAutoreleased<Listener>();
        l->journal_ = j;
        l->name_ = std::move(name);
        l->setTouchEnabled(true);
        l->setKeyboardEnabled(true);
        return l;
    }
    // The comma operator runs note() for its effect and then yields true, which claims the touch.
    bool touchBegan(const Touch&) override { return note("began"), true; }
    void touchEnded(const Touch&) override { note("ended"); }
    void touchCancelled(const Touch&) override { note("cancelled"); }
    bool keyPressed(Key, bool) override { return note("key down"), true; }
    bool keyReleased(Key) override { return note("key up"), true; }

  private:
    void note(const char* what) { journal_->push_back(name_ + " " + what); }
    Journal* journal_ = nullptr;
    std::string name_;
};

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

/// The colour of every quad drawn in the last frame, in draw order.
std::vector<Color4B> drawnQuads() {
    const auto& v = Director::getInstance()->getRenderQueue().vertices();
    std::vector<Color4B> out;
    // A quad is four vertices, and its first one stands for the colour of the whole. Writing i + 3
    // < size, rather than subtracting from the unsigned size, keeps an empty queue from wrapping
    // round.
    for (std::size_t i = 0; i + 3 < v.size(); i += 4)
        out.push_back(v[i].color);
    return out;
}

// Every event lands at the same point, and a touch keeps the default id, so a later TouchEnded
// matches the earlier TouchBegan.
InputEvent event(InputEvent::Type type, Key key = Key::Unknown) {
    InputEvent e;
    e.type = type;
    e.key = key;
    e.location = {10, 10};
    return e;
}

}  // namespace

// The journals outlive the scenes, which the fixture's tear-down ends.
class TransitionFadeTest : public EngineTest {
  protected:
    // Tests with a table of cases call this again for each case, so the journals must start empty
    // each time.
    void SetUp() override {
        EngineTest::SetUp();
        j.clear();
        input.clear();
    }
    Journal j, input;
};

TEST_F(TransitionFadeTest, OutgoingLeavesHalfWayAndIncomingIsEnteredAtTheEnd) {
    struct Case {
        const char* what;
        bool push;
        Journal halfWay;
    };
    const Case cases[] = {
        {"replace", false, {"a.exit@31", "a.cleanup@31", "b.enter@31"}},
        {"push keeps the outgoing scene", true, {"a.exit@31", "b.enter@31"}},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp once and will call TearDown once more after the
        // loop, so both have to bear being run twice in a row.
        SetUp();
        director()->runWithScene(Journaled::create(&j, "a", kRed));
        frames(1);  // frame 0
        j.clear();
        auto* b = Journaled::create(&j, "b", kBlue);
        auto* fade = TransitionFade::create(1.0f, b);
        c.push ? director()->pushScene(fade) : director()->replaceScene(fade);
        frames(1);  // frame 1: the fade starts; its clock runs from frame 2
        EXPECT_EQ(j, Journal{"a.leaving@1"}) << c.what;
        EXPECT_EQ(director()->getRunningScene(), fade) << c.what;
        j.clear();
        // The clock reaches 29/60 s, one frame short of the switch at 30/60, so nothing may have
        // happened yet.
        frames(29);  // frames 2..30: 29/60 s
        EXPECT_TRUE(j.empty()) << c.what;
        EXPECT_FALSE(fade->hasSwitched()) << c.what;
        frames(1);  // frame 31: half a second
        EXPECT_EQ(j, c.halfWay) << c.what;
        j.clear();
        frames(29);  // up to frame 60
        EXPECT_TRUE(j.empty()) << c.what;
        EXPECT_EQ(director()->getRunningScene(), fade) << c.what;
        frames(1);  // frame 61: one second
        EXPECT_EQ(j, Journal{"b.entered@61"}) << c.what;
        EXPECT_EQ(director()->getRunningScene(), b) << c.what;
        // A push leaves "a" on the stack beneath "b", which makes two. The fade itself must be
        // gone from the stack, its place taken by "b".
        EXPECT_EQ(director()->sceneStackSize(), c.push ? 2u : 1u) << c.what;
        EXPECT_EQ(director()->getSceneStack().back(), b) << c.what;
        // Further frames must not report the end of the transition a second time.
        frames(5);
        EXPECT_EQ(j, Journal{"b.entered@61"}) << c.what;
        TearDown();
    }
}

TEST_F(TransitionFadeTest, OutgoingDarkensThenIncomingAppearsFromBlack) {
    director()->runWithScene(Journaled::create(&j, "a", kRed));
    frames(1);
    director()->replaceScene(TransitionFade::create(1.0f, Journaled::create(&j, "b", kBlue)));
    struct Look {
        int frames;
        std::vector<Color4B> quads;
    };
    // The cover's alpha rises from 0 to 255 in the first half second and falls back in the second.
    // After 15 of 60 frames it is half way up: 255 * 0.5 = 127.5, so 128. The cover is drawn even
    // at alpha 0, and goes only when the fade is over.
    const Look looks[] = {
        {1, {kRed, {0, 0, 0, 0}}},      // started
        {15, {kRed, {0, 0, 0, 128}}},   // a quarter through
        {15, {kBlue, {0, 0, 0, 255}}},  // half way: all black, the incoming scene beneath
        {15, {kBlue, {0, 0, 0, 128}}},  // three quarters
        {15, {kBlue}},                  // over: the incoming scene alone
    };
    int total = 0;
    for (const Look& look : looks) {
        frames(look.frames);
        total += look.frames;
        const std::vector<Color4B> drawn = drawnQuads();
        // Must stop the test on a mismatch, because the loop below indexes look.quads by the
        // number of quads drawn.
        ASSERT_EQ(drawn.size(), look.quads.size()) << "after " << total << " frames";
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Color4B want = look.quads[i];
            EXPECT_EQ((Color3B{drawn[i].r, drawn[i].g, drawn[i].b}),
                      (Color3B{want.r, want.g, want.b}))
                << "after " << total << " frames, quad " << i;
            // Summed frame times land the cover within a step of the ideal.
            EXPECT_NEAR(drawn[i].a, want.a, 1) << "after " << total << " frames, quad " << i;
        }
    }
}

TEST_F(TransitionFadeTest, InputIsHeldDuringTheFade) {
    auto* a = Journaled::create(&j, "a", kRed);
    a->addChild(Listener::create(&input, "a"));
    director()->runWithScene(a);
    frames(1);
    director()->queueEvent(event(InputEvent::Type::TouchBegan));
    director()->queueEvent(event(InputEvent::Type::KeyDown, Key::Right));
    frames(1);
    EXPECT_EQ(input, (Journal{"a began", "a key down"}));
    input.clear();

    auto* b = Journaled::create(&j, "b", kBlue);
    b->addChild(Listener::create(&input, "b"));
    director()->replaceScene(TransitionFade::create(1.0f, b));
    frames(1);
    // The finger that was down belongs to the scene being left: it is let go.
    EXPECT_EQ(input, Journal{"a cancelled"});
    input.clear();

    director()->queueEvent(event(InputEvent::Type::TouchBegan));
    director()->queueEvent(event(InputEvent::Type::TouchEnded));
    director()->queueEvent(event(InputEvent::Type::KeyDown, Key::Left));
    // Right went down before the fade, so "a" is owed its release. Left is first pressed during
    // the fade and must reach nobody.
    director()->queueEvent(event(InputEvent::Type::KeyUp, Key::Right));
    // Takes the clock to 45/60 s, past the switch, so the next events test the half in which "b"
    // is already on stage.
    frames(45);
    director()->queueEvent(event(InputEvent::Type::TouchBegan));
    director()->queueEvent(event(InputEvent::Type::KeyDown, Key::Left));
    frames(1);
    // Only the release of the key held before the fade gets through.
    EXPECT_EQ(input, Journal{"a key up"});
    input.clear();

    // With the 45 and 1 frames before, this makes 61 after the start, one more than the fade
    // needs.
    frames(15);
    ASSERT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
    director()->queueEvent(event(InputEvent::Type::TouchBegan));
    director()->queueEvent(event(InputEvent::Type::KeyDown, Key::Left));
    frames(1);
    EXPECT_EQ(input, (Journal{"b began", "b key down"}));
}

// Resets the director in the middle of a fade. After 10 frames "a" is still on stage; after 40 the
// switch at 30 has passed and "a" is already cleaned up, so "b" is the one that must leave.
TEST_F(TransitionFadeTest, CutShortTheScenesItJoinsStillLeave) {
    struct Case {
        const char* what;
        int framesBeforeReset;
        const char* leaver;
    };
    const Case cases[] = {
        {"before the switch", 10, "a"},
        {"after the switch", 40, "b"},
    };
    for (const Case& c : cases) {
        SetUp();
        director()->runWithScene(Journaled::create(&j, "a", kRed));
        frames(1);
        director()->replaceScene(TransitionFade::create(1.0f, Journaled::create(&j, "b", kBlue)));
        frames(1 + c.framesBeforeReset);
        j.clear();
        std::string at = "@";
        at += std::to_string(director()->getTotalFrames());
        director()->reset();
        // The inner brackets matter: c.leaver + ".exit" would add two plain pointers and not
        // compile. The expected frame was read before the reset, so the scene has to leave while
        // that count still stands.
        EXPECT_EQ(j, (Journal{c.leaver + (".exit" + at), c.leaver + (".cleanup" + at)})) << c.what;
        // The fade holds back touches while it runs, and being cut short must not leave them held.
        EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents()) << c.what;
        TearDown();
    }
}

TEST_F(TransitionFadeTest, WithoutAnIncomingSceneItGoesToAnEmptyOne) {
    LogCapture log;
    director()->runWithScene(TransitionFade::create(0.5f, nullptr));
    EXPECT_TRUE(log.contains("without an incoming scene"));
    // Twice the 30 frames that half a second takes, so the fade is well over.
    frames(60);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u);
}
