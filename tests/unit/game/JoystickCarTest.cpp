/*
 * Checks the on-screen control pad by sending touches and key events through the director's
 * dispatchers. SetUp puts the pad in a running scene and then registers a catcher behind it, so
 * every touch that the pad refuses is counted there. The tests cover which button a touch claims,
 * how long the claim lasts when fingers move, lift or replace one another, and what disabling the
 * pad changes. Keys and controller buttons must press and release the same four buttons without
 * showing up as touches.
 */
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/platform/InputEvent.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "vehicles/JoystickCar.h"

using engine::Vec2;

namespace {

// Takes whatever the pad leaves, as the HUD does (priority 100).
struct Catcher : engine::TouchHandler {
    // Counts the touches that got past the pad; a touch claimed by the pad leaves it unchanged.
    int began = 0;
    bool touchBegan(const engine::Touch&) override {
        ++began;
        return true;
    }
};

class JoystickCarTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        pad = JoystickCar::create();
        ASSERT_NE(pad, nullptr);
        scene->addChild(pad, 0);
        director()->runWithScene(scene);
        // One frame runs the new scene before any test sends it a touch.
        frames(1);
        touches()->addTargetedHandler(&catcher, 100, true, nullptr);
    }
    void TearDown() override {
        // The dispatcher was given the address of a member of this fixture, so the handler has to
        // be taken out before the fixture is destroyed.
        touches()->removeHandler(&catcher);
        GameSceneTest::TearDown();
    }
    static engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    bool held(unsigned b) const { return pad->isButtonPressed(b); }

    // Kept alive by the scene it was added to, so the tests never release it.
    JoystickCar* pad = nullptr;
    Catcher catcher;
};

TEST_F(JoystickCarTest, ButtonsAreTheirUnscaledPicturesAroundTheirCentres) {
    // In index order, so index 2 is the button at x = 430 and index 3 the one at x = 320; the
    // indexes do not run from left to right.
    const Vec2 centres[] = {{50, 40}, {160, 40}, {430, 40}, {320, 40}};
    for (unsigned i = 0; i < JoystickCar::kButtonCount; ++i) {
        const PadButton& b = pad->button(i);
        ASSERT_NE(b.sprite, nullptr);
        EXPECT_EQ(b.sprite->getScale(), 0.75f);
        EXPECT_FLOAT_EQ(b.rect.midX(), centres[i].x);
        EXPECT_FLOAT_EQ(b.rect.midY(), centres[i].y);
        // The touch area keeps the picture's full width although it is drawn at 0.75: a picture
        // 100 wide is shown 75 wide and still takes touches across 100.
        EXPECT_FLOAT_EQ(b.rect.size.width, b.sprite->getContentSize().width);
        EXPECT_GT(b.rect.size.width, 20.0f);
        EXPECT_TRUE(pad->isButtonEnabled(i));
        EXPECT_FALSE(pad->isButtonPressed(i));
    }
}

TEST_F(JoystickCarTest, ATouchClaimsTheButtonItLandsOnOrNothing) {
    const PadButton& forward = pad->button(JoystickCar::kForward);
    // Inside the touch area but beyond the 0.75-scaled picture.
    const float pictureHalf = forward.rect.size.width * 0.75f * 0.5f;
    // Two points to the left of the drawn edge. For a picture 100 wide, pictureHalf is 37.5 and x
    // is 10.5, still inside an area that starts at 0.
    const Vec2 besidePicture{50 - pictureHalf - 2, 40};
    // Guards the case below: the margin beyond the drawn picture is an eighth of the width, so the
    // point is inside only if the width is at least 16.
    ASSERT_TRUE(forward.rect.containsPoint(besidePicture));
    struct Case {
        const char* what;
        Vec2 at;
        int button;  // -1: none
    };
    const Case cases[] = {
        {"Forward centre", {50, 40}, JoystickCar::kForward},
        {"Forward, outside its picture", besidePicture, JoystickCar::kForward},
        {"Stop", {160, 40}, JoystickCar::kStop},
        {"Jump", {320, 40}, JoystickCar::kJump},
        {"Spin", {430, 40}, JoystickCar::kSpin},
        {"middle of the screen", {240, 200}, -1},
        {"between Stop and Jump", {240, 40}, -1},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int caughtBefore = catcher.began;
        // Each case uses a new touch id, so no claim from an earlier finger can affect it.
        touches()->touchBegan(id, c.at);
        for (unsigned b = 0; b < JoystickCar::kButtonCount; ++b)
            EXPECT_EQ(held(b), static_cast<int>(b) == c.button) << b;
        // A touch has exactly one taker: the catcher sees it when it misses all the buttons and
        // sees nothing when a button claims it.
        EXPECT_EQ(catcher.began - caughtBefore, c.button < 0 ? 1 : 0);
        if (c.button >= 0) {
            // A held button is tinted green, and the loop below expects plain white on every
            // button after the release.
            EXPECT_EQ(pad->button(c.button).sprite->getColor(), (engine::Color3B{40, 160, 40}));
        }
        touches()->touchEnded(id, c.at);
        for (unsigned b = 0; b < JoystickCar::kButtonCount; ++b) {
            EXPECT_FALSE(held(b));
            EXPECT_EQ(pad->button(b).sprite->getColor(), (engine::Color3B{255, 255, 255}));
        }
        ++id;
    }
}

TEST_F(JoystickCarTest, VelocityFollowsForwardOnly) {
    EXPECT_EQ(pad->getCurrentNormalizedVelocity(), (Vec2{0, 0}));
    // Jump is held first to show that a button other than Forward leaves the velocity at zero.
    touches()->touchBegan(1, {320, 40});
    EXPECT_EQ(pad->getCurrentVelocity(), (Vec2{0, 0}));
    touches()->touchBegan(2, {50, 40});
    // Forward is -1 on x, the same sign that reaches the vehicle as move1(-1).
    EXPECT_EQ(pad->getCurrentNormalizedVelocity(), (Vec2{-1, 0}));
    EXPECT_EQ(pad->getCurrentVelocity(), (Vec2{-1, 0}));
    // The degree velocity stays at zero even while Forward is held.
    EXPECT_EQ(pad->getCurrentDegreeVelocity(), (Vec2{0, 0}));
    touches()->touchEnded(2, {50, 40});
    EXPECT_EQ(pad->getCurrentNormalizedVelocity(), (Vec2{0, 0}));
}

TEST_F(JoystickCarTest, DisabledPadClaimsNothingButKeepsHeldButtons) {
    touches()->touchBegan(1, {50, 40});
    pad->setPadEnabled(false);
    // Disabling shows in isButtonEnabled; isPadEnabled still answers true.
    EXPECT_TRUE(pad->isPadEnabled());
    EXPECT_FALSE(pad->isButtonEnabled(JoystickCar::kForward));
    touches()->touchBegan(2, {160, 40});
    EXPECT_FALSE(held(JoystickCar::kStop));
    EXPECT_EQ(catcher.began, 1);
    EXPECT_TRUE(held(JoystickCar::kForward));
    // The release of a touch claimed earlier is still followed while the pad is disabled, so the
    // button does not stay stuck.
    touches()->touchEnded(1, {50, 40});
    EXPECT_FALSE(held(JoystickCar::kForward));
}

TEST_F(JoystickCarTest, TwoFingersHoldTwoButtonsAndLiftSeparately) {
    touches()->touchBegan(1, {50, 40});
    touches()->touchBegan(2, {320, 40});
    EXPECT_TRUE(held(JoystickCar::kForward));
    EXPECT_TRUE(held(JoystickCar::kJump));
    // Each button follows its own touch id, so lifting finger 2 frees Jump and leaves Forward with
    // finger 1.
    touches()->touchEnded(2, {320, 40});
    EXPECT_TRUE(held(JoystickCar::kForward));
    EXPECT_FALSE(held(JoystickCar::kJump));
}

TEST_F(JoystickCarTest, ASecondTouchTakesOverAHeldButton) {
    touches()->touchBegan(1, {50, 40});
    // Lands on Forward as well, and from here on the button belongs to touch 2. The end of touch 1
    // therefore no longer releases it.
    touches()->touchBegan(2, {52, 42});
    // A finger sliding off keeps its button.
    touches()->touchMoved(2, {240, 200});
    touches()->touchEnded(1, {50, 40});
    EXPECT_TRUE(held(JoystickCar::kForward));
    // A cancelled touch frees its button just as an ended one does, even though the finger is far
    // from it by now.
    touches()->touchCancelled(2, {240, 200});
    EXPECT_FALSE(held(JoystickCar::kForward));
}

TEST_F(JoystickCarTest, KeysAndControllerButtonsActAsFingers) {
    using engine::InputEvent;
    using engine::Key;
    using engine::PadButton;
    struct Case {
        // Selects which of the next two fields counts: true sends the controller button, false the
        // key. The other field is only a filler.
        bool pad;
        Key key;
        // This is engine::PadButton, brought in by the using declaration above, and not the struct
        // that pad->button returns.
        PadButton button;
        unsigned expected;
    };
    const Case cases[] = {
        {false, Key::Right, PadButton::A, JoystickCar::kForward},
        {false, Key::D, PadButton::A, JoystickCar::kForward},
        {false, Key::Left, PadButton::A, JoystickCar::kStop},
        {false, Key::S, PadButton::A, JoystickCar::kStop},
        {false, Key::Up, PadButton::A, JoystickCar::kJump},
        {false, Key::W, PadButton::A, JoystickCar::kJump},
        {false, Key::Space, PadButton::A, JoystickCar::kJump},
        {false, Key::LeftShift, PadButton::A, JoystickCar::kSpin},
        {false, Key::Q, PadButton::A, JoystickCar::kSpin},
        {false, Key::E, PadButton::A, JoystickCar::kSpin},
        {true, Key::Unknown, PadButton::RightTrigger, JoystickCar::kForward},
        {true, Key::Unknown, PadButton::DpadRight, JoystickCar::kForward},
        {true, Key::Unknown, PadButton::LeftTrigger, JoystickCar::kStop},
        {true, Key::Unknown, PadButton::DpadLeft, JoystickCar::kStop},
        {true, Key::Unknown, PadButton::A, JoystickCar::kJump},
        {true, Key::Unknown, PadButton::B, JoystickCar::kSpin},
        {true, Key::Unknown, PadButton::X, JoystickCar::kSpin},
    };
    engine::KeyDispatcher* keys = director()->getKeyDispatcher();
    for (const Case& c : cases) {
        SCOPED_TRACE(
            static_cast<int>(c.pad ? static_cast<int>(c.button) : static_cast<int>(c.key)));
        // Key and button are both filled in; the event type alone decides which of them the pad
        // acts on.
        InputEvent e;
        e.key = c.key;
        e.button = c.button;
        e.type = c.pad ? InputEvent::Type::PadDown : InputEvent::Type::KeyDown;
        keys->dispatch(e);
        for (unsigned b = 0; b < JoystickCar::kButtonCount; ++b)
            EXPECT_EQ(held(b), b == c.expected) << b;
        e.type = c.pad ? InputEvent::Type::PadUp : InputEvent::Type::KeyUp;
        keys->dispatch(e);
        EXPECT_FALSE(held(c.expected));
    }
    // None of these presses reached the catcher, so they press the buttons without passing through
    // as touches.
    EXPECT_EQ(catcher.began, 0);
}

}  // namespace
