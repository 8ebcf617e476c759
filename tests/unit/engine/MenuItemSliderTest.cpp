#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/runtime/MenuFocus.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSlider.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/SoftAssertWatch.h"

using namespace engine;

namespace {

Node* picture(Size size) {
    Node* n = Node::create();
    n->setContentSize(size);
    return n;
}

InputEvent key(Key k, bool repeat = false) {
    return InputEvent::keyPress(k, true, repeat);
}

InputEvent pad(PadButton b) {
    return InputEvent::padPress(b, true);
}

InputEvent touch(InputEvent::Type type, Vec2 at) {
    return InputEvent::touch(type, 0, at);
}

constexpr auto kBegan = InputEvent::Type::TouchBegan;
constexpr auto kMoved = InputEvent::Type::TouchMoved;
constexpr auto kEnded = InputEvent::Type::TouchEnded;

/// A 0..100 slider in steps of 5 at 50, centred on (240, 160): a 200 x 16
/// track from x 140 to 340 and a 20 x 20 knob; under it a button "below" at
/// (240, 100); a focus over both.
class MenuItemSliderTest : public EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        changes.clear();
        belowPressed = false;
        Scene* scene = Scene::create();
        slider =
            MenuItemSlider::create(picture({200, 16}), Sprite::create(), picture({20, 20}),
                                   picture({20, 20}), [this](float v) { changes.push_back(v); });
        slider->setRange(0, 100, 5);
        slider->setValue(50);
        slider->setPosition(240, 160);
        below = MenuItemSprite::create(picture({40, 20}), nullptr,
                                       [this](Ref*) { belowPressed = true; });
        below->setPosition(240, 100);
        menu = Menu::create(slider, below);
        menu->setPosition(0, 0);
        scene->addChild(menu);
        focus = MenuFocus::create({menu});
        scene->addChild(focus, 100);
        director()->runWithScene(scene);
        frames(1);
    }
    static void send(const InputEvent& e) {
        director()->queueEvent(e);
        frames(1);
    }

    MenuItemSlider* slider = nullptr;
    MenuItemSprite* below = nullptr;
    Menu* menu = nullptr;
    MenuFocus* focus = nullptr;
    std::vector<float> changes;
    bool belowPressed = false;
};

}  // namespace

TEST_F(MenuItemSliderTest, FingersAndKeysSetTheValue) {
    struct Case {
        const char* what;
        std::function<void(MenuItemSliderTest&)> setup;
        std::vector<InputEvent> input;
        float value;                 // after the input
        std::vector<float> changes;  // the values called back, in order
        bool focusBelow = false;     // the focus ends on the button under it
    };
    const Case cases[] = {
        {"a finger down on the track puts the knob there",
         nullptr,
         {touch(kBegan, {300, 160}), touch(kEnded, {300, 160})},
         80,
         {80}},
        {"the knob follows the finger off the track and stops at the ends",
         nullptr,
         {touch(kBegan, {240, 160}), touch(kMoved, {400, 160}), touch(kMoved, {100, 40}),
          touch(kEnded, {100, 40})},
         0,
         {100, 0}},
        {"the value is a whole number of steps",
         nullptr,
         {touch(kBegan, {246, 160}), touch(kMoved, {243, 160}), touch(kMoved, {244, 160}),
          touch(kEnded, {244, 160})},
         50,
         {55, 50}},
        {"the knob can be grabbed past the end of the track",
         nullptr,
         {touch(kBegan, {345, 160}), touch(kEnded, {345, 160})},
         100,
         {100}},
        {"a touch beside the slider does nothing",
         nullptr,
         {touch(kBegan, {120, 160}), touch(kEnded, {120, 160})},
         50,
         {}},
        {"a drag released over another button does not press it",
         nullptr,
         {touch(kBegan, {240, 160}), touch(kMoved, {240, 100}), touch(kEnded, {240, 100})},
         50,
         {}},
        {"the first key shows the focus, then left and right step",
         nullptr,
         {key(Key::Right), key(Key::Right), key(Key::Left), key(Key::Left)},
         45,
         {55, 50, 45}},
        {"a held key goes on stepping",
         nullptr,
         {key(Key::Right), key(Key::Right), key(Key::Right, true), key(Key::Right, true)},
         65,
         {55, 60, 65}},
        {"the d-pad steps as the arrows do",
         nullptr,
         {pad(PadButton::DpadRight), pad(PadButton::DpadRight), pad(PadButton::DpadRight),
          pad(PadButton::DpadLeft)},
         55,
         {55, 60, 55}},
        {"a key at the end changes nothing",
         [](MenuItemSliderTest& t) { t.slider->setValue(95); },
         {key(Key::Right), key(Key::Right), key(Key::Right)},
         100,
         {100}},
        {"up and down still move the focus, and Enter presses nothing",
         nullptr,
         {key(Key::Right), key(Key::Enter), key(Key::Down)},
         50,
         {},
         true},
        {"a disabled slider takes no finger",
         [](MenuItemSliderTest& t) { t.slider->setEnabled(false); },
         {touch(kBegan, {300, 160}), touch(kEnded, {300, 160})},
         50,
         {}},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.setup)
            c.setup(*this);
        for (const InputEvent& e : c.input)
            send(e);
        EXPECT_EQ(slider->getValue(), c.value) << c.what;
        EXPECT_EQ(changes, c.changes) << c.what;
        EXPECT_FALSE(belowPressed) << c.what;
        EXPECT_EQ(focus->getFocusedItem() == below, c.focusBelow) << c.what;
        TearDown();
    }
}

TEST_F(MenuItemSliderTest, KnobAndFillShowTheValue) {
    slider->setValue(80);
    // The track starts half a knob in: 10 + 0.8 * 200.
    EXPECT_FLOAT_EQ(slider->getKnob()->getPosition().x, 170);
    EXPECT_FLOAT_EQ(slider->getFill()->getPercentage(), 80);
    // Set from outside, nothing is called back.
    EXPECT_TRUE(changes.empty());
    slider->setValue(1000);
    EXPECT_EQ(slider->getValue(), 100);
    slider->setValue(-3);
    EXPECT_EQ(slider->getValue(), 0);
}

TEST_F(MenuItemSliderTest, ARangeThatCannotHoldAStepIsRefused) {
    test::ExpectSoftAsserts expected;
    for (const auto& [lo, hi, step] : {std::tuple{1.0f, 1.0f, 0.1f}, std::tuple{0.0f, 1.0f, 0.0f},
                                       std::tuple{0.0f, 1.0f, 2.0f}}) {
        slider->setRange(lo, hi, step);
        EXPECT_EQ(slider->getMaximum(), 100);
        EXPECT_EQ(slider->getStep(), 5);
    }
}
