#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/MenuFocus.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

/// A 40 x 20 item that journals what is done to it.
class Probe : public MenuItem {
  public:
    // The position is the item's centre: one placed at (200, 100) covers 180..220 by 90..110.
    static Probe* create(std::string name, Journal* j, Vec2 at) {
        auto* p = createAutoreleased<Probe>();
        p->name_ = std::move(name);
        p->journal_ = j;
        p->setContentSize({40, 20});
        p->setPosition(at);
        // The callback is stored in the item it points to, so a plain pointer is enough; a counted
        // reference here would have the item keep itself alive.
        p->setCallback([p](Ref*) { p->journal_->push_back(p->name_); });
        return p;
    }
    // The base class still does its work, so the item behaves as a normal one; the suffix tells
    // this entry from an activation, which journals the bare name.
    void selected() override {
        MenuItem::selected();
        journal_->push_back(name_ + ".selected");
    }
    void unselected() override {
        MenuItem::unselected();
        journal_->push_back(name_ + ".unselected");
    }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    // Not owned: points to the fixture's journal, which has to outlive the item.
    Journal* journal_ = nullptr;
};

InputEvent key(Key k, bool down = true, bool repeat = false) {
    return InputEvent::keyPress(k, down, repeat);
}

InputEvent pad(PadButton b) {
    return InputEvent::padPress(b, true);
}

/// One menu at the origin: "top" at (200, 200) over a row of "left" (100,
/// 100), "mid" (200, 100) and "right" (300, 100), added in the order left,
/// mid, right, top; a second menu with "extra" at (400, 100); a focus over
/// both.
class MenuFocusTest : public EngineTest {
  public:
    // Members are public because the table lambdas reach them through a MenuFocusTest reference,
    // which protected access would not allow even from a derived test.
    void SetUp() override {
        EngineTest::SetUp();
        // The fixture object is reused when a table test calls SetUp again, so entries from the
        // case before would otherwise remain.
        journal.clear();
        Scene* scene = Scene::create();
        left = Probe::create("left", &journal, {100, 100});
        mid = Probe::create("mid", &journal, {200, 100});
        right = Probe::create("right", &journal, {300, 100});
        top = Probe::create("top", &journal, {200, 200});
        menu = Menu::create(left, mid, right, top);
        // A menu does not start at the origin by default; without this the items would be offset
        // from the coordinates the tests use.
        menu->setPosition(0, 0);
        scene->addChild(menu);
        extra = Probe::create("extra", &journal, {400, 100});
        second = Menu::create(extra);
        second->setPosition(0, 0);
        scene->addChild(second);
        focus = MenuFocus::create({menu, second});
        scene->addChild(focus, 100);
        director()->runWithScene(scene);
        // Gives drawnFrame a rendered queue to read even before the first event is sent.
        frames(1);
    }
    // The event waits in the director's queue until a frame runs, so state read afterwards
    // includes both its effect and the drawing that follows.
    static void send(const InputEvent& e) {
        director()->queueEvent(e);
        frames(1);
    }
    std::string focusedName() const {
        // The cast gives null both when nothing is focused and when the focused item is not a
        // Probe; both read as an empty name.
        auto* p = dynamic_cast<Probe*>(focus->getFocusedItem());
        return p ? p->name() : "";
    }
    /// Bounds of what the focus drew in the last frame; empty when nothing.
    static Rect drawnFrame() {
        // The limits start inside out, so the first matching vertex sets all four.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        bool any = false;
        for (const Vertex& v : director()->getRenderQueue().vertices()) {
            // Vertices are told apart by colour alone, so nothing else in the scene may use the
            // frame's colour.
            if (v.color != MenuFocus::kFrameColor)
                continue;
            any = true;
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        // Without the flag, a frame with no match would turn the starting limits into a nonsense
        // rectangle.
        return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
    }

    Journal journal;
    // Borrowed pointers: the scene holds the menus and the menus hold their items. They are
    // replaced at each SetUp.
    Probe *left = nullptr, *mid = nullptr, *right = nullptr, *top = nullptr, *extra = nullptr;
    Menu* menu = nullptr;
    Menu* second = nullptr;
    MenuFocus* focus = nullptr;
};

}  // namespace

TEST_F(MenuFocusTest, NothingIsShownUntilTheFirstKey) {
    EXPECT_EQ(focus->getFocusedItem(), nullptr);
    EXPECT_EQ(drawnFrame(), Rect{});
    send(key(Key::Right));
    // The first key only shows the focus, on the first item of the first menu.
    EXPECT_EQ(focusedName(), "left");
    send(key(Key::Right));
    EXPECT_EQ(focusedName(), "mid");
    // A frame round the item: 180..220 x 90..110, four points out.
    EXPECT_EQ(drawnFrame(), (Rect{176, 86, 48, 28}));
    // Having the focus is not the same as being selected: the items hear nothing of it.
    EXPECT_TRUE(journal.empty());
}

TEST_F(MenuFocusTest, KeysMoveTheFocus) {
    struct Case {
        const char* what;
        std::function<void(MenuFocusTest&)> setup;
        // Sent one per frame, and the focus is read after each, so focused needs an entry for
        // every event, including those that move nothing.
        std::vector<InputEvent> keys;
        std::vector<std::string> focused;  // after each key
    };
    // Reading order goes by rows from the top across both menus: top, left, mid, right, extra. The
    // first key shows "left", the first item of the first menu, so Tab passes "extra" and wraps to
    // "top" before coming back to "left". Shift is followed through its own down and up events,
    // which do not move the focus. Left and Right wrap within the row, while Up from "right" still
    // finds "top" although it is not straight above.
    const Case cases[] = {
        {"along the row into the next menu, wrapping round",
         nullptr,
         {key(Key::Right), key(Key::Right), key(Key::Right), key(Key::Right), key(Key::Right)},
         {"left", "mid", "right", "extra", "left"}},
        {"left wraps to the far end",
         nullptr,
         {key(Key::Right), key(Key::Left)},
         {"left", "extra"}},
        {"up and down keep to the column",
         nullptr,
         {key(Key::Right), key(Key::Right), key(Key::Up), key(Key::Down), key(Key::Up)},
         {"left", "mid", "top", "mid", "top"}},
        {"d-pad",
         nullptr,
         {pad(PadButton::DpadRight), pad(PadButton::DpadRight), pad(PadButton::DpadUp),
          pad(PadButton::DpadDown), pad(PadButton::DpadLeft)},
         {"left", "mid", "top", "mid", "left"}},
        {"tab in reading order, wrapping round",
         nullptr,
         {key(Key::Tab), key(Key::Tab), key(Key::Tab), key(Key::Tab), key(Key::Tab), key(Key::Tab)},
         {"left", "mid", "right", "extra", "top", "left"}},
        {"shift+tab backwards",
         nullptr,
         {key(Key::Tab), key(Key::LeftShift), key(Key::Tab), key(Key::Tab),
          key(Key::LeftShift, false), key(Key::Tab)},
         {"left", "left", "top", "extra", "extra", "top"}},
        {"hidden item skipped",
         [](MenuFocusTest& t) { t.mid->setVisible(false); },
         {key(Key::Right), key(Key::Right), key(Key::Up)},
         {"left", "right", "top"}},
        {"disabled item skipped",
         [](MenuFocusTest& t) { t.mid->setEnabled(false); },
         {key(Key::Right), key(Key::Right)},
         {"left", "right"}},
        {"hidden menu skipped",
         [](MenuFocusTest& t) { t.second->setVisible(false); },
         {key(Key::Right), key(Key::Left), key(Key::Tab), key(Key::Tab)},
         {"left", "right", "top", "left"}},
        {"disabled menu skipped",
         [](MenuFocusTest& t) { t.second->setEnabled(false); },
         {key(Key::Right), key(Key::Left)},
         {"left", "right"}},
        {"removed menu skipped",
         [](MenuFocusTest& t) { t.second->removeFromParent(); },
         {key(Key::Right), key(Key::Left)},
         {"left", "right"}},
        {"first item hidden: the next shows first",
         [](MenuFocusTest& t) { t.left->setVisible(false); },
         {key(Key::Down)},
         {"mid"}},
        {"the screen's chosen first item",
         [](MenuFocusTest& t) { t.focus->setInitialItem(t.top); },
         {key(Key::Enter), key(Key::Down)},
         {"top", "mid"}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Runs after SetUp, because the items it changes have only just been created.
        if (c.setup)
            c.setup(*this);
        std::vector<std::string> seen;
        for (const InputEvent& e : c.keys) {
            send(e);
            seen.push_back(focusedName());
        }
        EXPECT_EQ(seen, c.focused) << c.what;
        // Covers the case that opens with Enter as well: a first key that shows the focus must not
        // also activate the item.
        EXPECT_TRUE(journal.empty()) << c.what;
        TearDown();
    }
}

TEST_F(MenuFocusTest, PressKeysActivateTheFocusedItemAsATouchWould) {
    struct Case {
        const char* what;
        InputEvent press;
    };
    const Case cases[] = {
        {"Enter", key(Key::Enter)},
        {"Space", key(Key::Space)},
        {"controller A", pad(PadButton::A)},
    };
    for (const Case& c : cases) {
        SetUp();
        send(c.press);  // shows the focus on "left", presses nothing
        EXPECT_TRUE(journal.empty()) << c.what;
        send(key(Key::Right));
        send(c.press);
        // One press event gives the whole sequence without a key release: selected, unselected,
        // then the callback. "left" had the focus first and does not appear.
        EXPECT_EQ(journal, (Journal{"mid.selected", "mid.unselected", "mid"})) << c.what;
        TearDown();
    }
}

// The first Enter shows the focus and the second presses; the two repeats after it add nothing.
TEST_F(MenuFocusTest, HeldEnterPressesOnce) {
    send(key(Key::Enter));
    send(key(Key::Enter));
    send(key(Key::Enter, true, true));
    send(key(Key::Enter, true, true));
    EXPECT_EQ(journal, (Journal{"left.selected", "left.unselected", "left"}));
}

TEST_F(MenuFocusTest, EnterOnAToggleAdvancesIt) {
    std::vector<unsigned> seen;
    // Declared before it is created because the callback captures it by reference and reads it
    // only when the toggle is activated.
    MenuItemToggle* toggle = nullptr;
    auto* on = Probe::create("on", &journal, {});
    auto* off = Probe::create("off", &journal, {});
    toggle = MenuItemToggle::createWithCallback(
        [&](Ref*) { seen.push_back(toggle->getSelectedIndex()); }, on, off);
    toggle->setPosition(100, 300);
    menu->addChild(toggle);
    focus->setInitialItem(toggle);
    send(key(Key::Enter));
    send(key(Key::Enter));
    send(key(Key::Enter));
    // Three keys but two activations, the first having only shown the focus. The index goes from 0
    // to 1 and back to 0, and has already changed when the callback reads it.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0}));
}

TEST_F(MenuFocusTest, FocusMovesOnWhenItsItemGoesAway) {
    struct Case {
        const char* what;
        bool paused;
    };
    // A pause screen runs with the director paused; the focus must still move.
    const Case cases[] = {{"running", false}, {"director paused", true}};
    for (const Case& c : cases) {
        SetUp();
        if (c.paused)
            director()->pause();
        send(key(Key::Right));
        send(key(Key::Right));
        ASSERT_EQ(focusedName(), "mid") << c.what;
        mid->setVisible(false);
        // No key is sent here: a frame alone must notice the hidden item and move on to the next
        // in reading order.
        frames(1);
        EXPECT_EQ(focusedName(), "right") << c.what;
        // Takes out both the focused item and the only one after it in reading order, "extra",
        // which disappears with its menu.
        right->setEnabled(false);
        second->setVisible(false);
        frames(1);
        // Past the last of the reading order: round to the first.
        EXPECT_EQ(focusedName(), "top") << c.what;
        // "top" is centred on (200, 200): 180..220 by 190..210, widened by four on each side.
        EXPECT_EQ(drawnFrame(), (Rect{176, 186, 48, 28})) << c.what;
        TearDown();
    }
}

TEST_F(MenuFocusTest, WithNothingToFocusKeysPassOn) {
    for (Probe* p : {left, mid, right, top, extra})
        p->setVisible(false);
    // Called directly rather than through send, because the return value is what matters: false
    // leaves the key to other handlers.
    EXPECT_FALSE(focus->keyPressed(Key::Right, false));
    EXPECT_FALSE(focus->keyPressed(Key::Enter, false));
    EXPECT_FALSE(focus->padPressed(PadButton::A));
    frames(1);
    EXPECT_EQ(focus->getFocusedItem(), nullptr);
    EXPECT_EQ(drawnFrame(), Rect{});
    // Other keys are never the focus's.
    top->setVisible(true);
    EXPECT_FALSE(focus->keyPressed(Key::Escape, false));
    // Counts as used even though it only makes the focus appear, on the one item that is visible.
    EXPECT_TRUE(focus->keyPressed(Key::Down, false));
    EXPECT_EQ(focusedName(), "top");
}

TEST_F(MenuFocusTest, LeavingTheSceneStopsTakingKeys) {
    send(key(Key::Right));
    director()->replaceScene(Scene::create());
    frames(1);
    // Checked after a frame, by which time the old scene must have left and its focus must have
    // given up its registration.
    EXPECT_FALSE(director()->getKeyDispatcher()->hasHandler(focus));
}
