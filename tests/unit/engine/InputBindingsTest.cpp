/*
 * Checks that bound keys and pad buttons act as touches, and that Escape, Start and optionally pad
 * B trigger the back handler. Most tests queue an event on the director and run a frame; the
 * bindings turn it into a touch with an id of their own, and a layer that claims touches writes
 * what it receives into a journal. The journal is then compared whole, so an extra, missing or
 * misordered touch fails. A few tests call the bindings directly to see whether a key was
 * consumed. Table tests rebuild the scene for each case by calling SetUp and TearDown themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/InputBindings.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

/// Claims every touch, like a control pad, and journals each with its id.
class Fingers : public Layer {
  public:
    // The layer only borrows the journal, which must outlive it. Priority 10 leaves the menu ahead
    // of this layer, which the menu test relies on when it expects an empty journal.
    static Fingers* create(Journal* j) {
        auto* f = createAutoreleased<Fingers>();
        f->journal_ = j;
        f->setTouchPriority(10);
        f->setTouchEnabled(true);
        return f;
    }
    // The comma runs note() first and then yields true, which claims the touch so that its end or
    // cancellation is reported here too.
    bool touchBegan(const Touch& t) override { return note("began", t), true; }
    void touchEnded(const Touch& t) override { note("ended", t); }
    void touchCancelled(const Touch& t) override { note("cancelled", t); }

  private:
    // An entry reads like "began <id> at 50". The x is cut to a whole number, which loses nothing
    // for the whole-number points bound in these tests.
    void note(const char* what, const Touch& t) {
        journal_->push_back(std::string(what) + " " + std::to_string(t.id) + " at " +
                            std::to_string(static_cast<int>(t.location.x)));
    }
    Journal* journal_ = nullptr;
};

InputEvent keyEvent(Key key, bool down, bool repeat = false) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = key;
    e.repeat = repeat;
    return e;
}

InputEvent padEvent(PadButton button, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::PadDown : InputEvent::Type::PadUp;
    e.button = button;
    return e;
}

/// A scene with a finger catcher and bindings attached; keys go in through
/// the director's queue, as the backends deliver them.
class InputBindingsTest : public EngineTest {
  public:
    // Table tests call this again after the framework already has, so everything here replaces old
    // state instead of adding to it; without the clear, a case would begin with the previous
    // case's entries. The frame lets the scene start running before any bindings send touches to
    // it.
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
        scene = Scene::create();
        scene->addChild(Fingers::create(&journal));
        director()->runWithScene(scene);
        frames(1);
        bindings = InputBindings::create();
        bindings->attach();
    }
    // Runs one frame per event, so an event has been handled by the time this returns and two sent
    // events never share a frame.
    static void send(const InputEvent& e) {
        director()->queueEvent(e);
        frames(1);
    }
    static std::string began(int id, int x) {
        return "began " + std::to_string(id) + " at " + std::to_string(x);
    }
    static std::string ended(int id, int x) {
        return "ended " + std::to_string(id) + " at " + std::to_string(x);
    }
    static std::string cancelled(int id, int x) {
        return "cancelled " + std::to_string(id) + " at " + std::to_string(x);
    }

    Journal journal;
    Scene* scene = nullptr;
    // While attached, the key dispatcher holds a reference of its own, so resetting this one
    // destroys the bindings only after they are detached or the dispatcher's handlers are removed.
    RefPtr<InputBindings> bindings;
    static constexpr int kId = InputBindings::kFirstTouchId;
};

}  // namespace

TEST_F(InputBindingsTest, BoundKeyPressesTheMenuItemAtItsPoint) {
    int activated = 0;
    Node* image = Node::create();
    // The menu sits at (0, 0), so the item's position is also the screen point the key is bound
    // to, and the 60 x 30 image covers it.
    image->setContentSize({60, 30});
    auto* play = MenuItemSprite::create(image, nullptr, [&](Ref*) { ++activated; });
    play->setPosition(240, 160);
    Menu* menu = Menu::create(play);
    menu->setPosition(0, 0);
    scene->addChild(menu);
    bindings->bindKey(Key::Enter, {240, 160});

    director()->queueEvent(keyEvent(Key::Enter, true));
    director()->mainLoop(1.0f / 60);
    // Pressed in the same frame, like a finger; the menu swallowed the touch.
    EXPECT_TRUE(play->isSelected());
    EXPECT_EQ(activated, 0);
    // The item fires on release, not on press, just as it would under a real finger.
    send(keyEvent(Key::Enter, false));
    EXPECT_FALSE(play->isSelected());
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputBindingsTest, KeysAndButtonsAreFingers) {
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
        Journal expected;
    };
    // Right is bound to x = 50 (the first binding), Up to 320, pad A to 430.
    const Case cases[] = {
        {"press and release",
         {keyEvent(Key::Right, true), keyEvent(Key::Right, false)},
         {began(kId, 50), ended(kId, 50)}},
        {"two keys are two fingers",
         {keyEvent(Key::Right, true), keyEvent(Key::Up, true), keyEvent(Key::Right, false),
          keyEvent(Key::Up, false)},
         {began(kId, 50), began(kId + 1, 320), ended(kId, 50), ended(kId + 1, 320)}},
        {"auto-repeat is no new finger",
         {keyEvent(Key::Right, true), keyEvent(Key::Right, true, true),
          keyEvent(Key::Right, false)},
         {began(kId, 50), ended(kId, 50)}},
        {"release without a press does nothing", {keyEvent(Key::Up, false)}, {}},
        {"a second press while held is no new finger",
         {keyEvent(Key::Right, true), keyEvent(Key::Right, true), keyEvent(Key::Right, false),
          keyEvent(Key::Right, false)},
         {began(kId, 50), ended(kId, 50)}},
        {"controller button",
         {padEvent(PadButton::A, true), padEvent(PadButton::A, false)},
         {began(kId + 2, 430), ended(kId + 2, 430)}},
        {"an unbound key is not a finger",
         {keyEvent(Key::Left, true), padEvent(PadButton::B, true)},
         {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Ids follow the order of binding, not of pressing: Right gets kId, Up kId + 1 and pad A
        // kId + 2. That is why the controller case expects kId + 2 although A is the only button
        // pressed.
        bindings->bindKey(Key::Right, {50, 40});
        bindings->bindKey(Key::Up, {320, 40});
        bindings->bindPad(PadButton::A, {430, 40});
        for (const InputEvent& e : c.events)
            send(e);
        EXPECT_EQ(journal, c.expected) << c.what;
        TearDown();
    }
}

TEST_F(InputBindingsTest, RemovingBindingsLiftsHeldFingers) {
    struct Case {
        const char* what;
        // Takes the fixture as a parameter so the table can be built without capturing it. The
        // lambdas reach members through a base-class reference, which works because the fixture's
        // members are public.
        std::function<void(InputBindingsTest&)> remove;
    };
    const Case cases[] = {
        {"clear", [](InputBindingsTest& t) { t.bindings->clear(); }},
        {"disable", [](InputBindingsTest& t) { t.bindings->setEnabled(false); }},
        {"detach", [](InputBindingsTest& t) { t.bindings->detach(); }},
        {"destroyed by the dispatcher letting go",
         [](InputBindingsTest& t) {
             // The handlers go first; otherwise the dispatcher's reference would keep the bindings
             // alive after the reset.
             director()->getKeyDispatcher()->removeAllHandlers();
             t.bindings.reset();
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        bindings->bindKey(Key::Right, {50, 40});
        // Up is bound but never pressed, so it must produce no cancellation; only the held Right
        // may.
        bindings->bindKey(Key::Up, {320, 40});
        send(keyEvent(Key::Right, true));
        c.remove(*this);
        frames(1);
        // The late release must add nothing: the touch already ended as cancelled, and a second
        // ending would show up in the journal.
        send(keyEvent(Key::Right, false));
        EXPECT_EQ(journal, (Journal{began(kId, 50), cancelled(kId, 50)})) << c.what;
        EXPECT_EQ(director()->getTouchDispatcher()->activeTouches(), 0u) << c.what;
        TearDown();
    }
}

TEST_F(InputBindingsTest, DisabledBindingsLetKeysPass) {
    bindings->bindKey(Key::Right, {50, 40});
    bindings->setEnabled(false);
    // The return value tells whether the key was consumed. No frame runs in this test, so the
    // touches in the journal were delivered during the calls themselves.
    EXPECT_FALSE(bindings->keyPressed(Key::Right, false));
    bindings->setEnabled(true);
    EXPECT_TRUE(bindings->keyPressed(Key::Right, false));
    EXPECT_TRUE(bindings->keyReleased(Key::Right));
    EXPECT_EQ(journal, (Journal{began(kId, 50), ended(kId, 50)}));
}

TEST_F(InputBindingsTest, BackReachesTheScreen) {
    struct Case {
        const char* what;
        bool padBIsBack;
        InputEvent press;
        int backs;
    };
    const Case cases[] = {
        {"Escape", false, keyEvent(Key::Escape, true), 1},
        {"Start", false, padEvent(PadButton::Start, true), 1},
        {"B when the screen does not ask", false, padEvent(PadButton::B, true), 0},
        {"B when it does", true, padEvent(PadButton::B, true), 1},
        {"Escape held down repeats nothing", false, keyEvent(Key::Escape, true, true), 0},
        {"another key", false, keyEvent(Key::Enter, true), 0},
    };
    for (const Case& c : cases) {
        SetUp();
        int backs = 0;
        bindings->onBack([&backs] { ++backs; });
        bindings->setPadBIsBack(c.padBIsBack);
        // Only the press is sent, so a count of 1 shows that back fires on the way down.
        send(c.press);
        EXPECT_EQ(backs, c.backs) << c.what;
        TearDown();
    }
}

TEST_F(InputBindingsTest, BackWithoutAHandlerPassesEscapeOn) {
    // Without a handler the key is reported as not consumed, leaving it for others. Once a handler
    // is set, both press and release are consumed, yet back is counted once.
    EXPECT_FALSE(bindings->keyPressed(Key::Escape, false));
    int backs = 0;
    bindings->onBack([&backs] { ++backs; });
    EXPECT_TRUE(bindings->keyPressed(Key::Escape, false));
    EXPECT_TRUE(bindings->keyReleased(Key::Escape));
    EXPECT_EQ(backs, 1);
}

TEST_F(InputBindingsTest, BackHandlerMayLeaveTheScreen) {
    // A screen's back pops it; its bindings go with it, during their own call.
    bindings->bindKey(Key::Right, {50, 40});
    send(keyEvent(Key::Right, true));
    // The handler drops the last references while the bindings are still inside their own key
    // handling, so they must stay valid until that call has returned. The finger held on Right is
    // cancelled on the way out.
    bindings->onBack([this] {
        bindings->detach();
        bindings.reset();
    });
    send(keyEvent(Key::Escape, true));
    EXPECT_EQ(bindings, nullptr);
    EXPECT_EQ(journal, (Journal{began(kId, 50), cancelled(kId, 50)}));
}
