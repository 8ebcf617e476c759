/*
 * Checks how a Menu turns touches into item activations, how sprite and toggle items look and
 * behave, and how items are aligned. Touches go straight to the director's TouchDispatcher, so
 * their effect can be read at once without running a frame. Activated items and the Backdrop
 * behind the menu write to one shared journal, and a "backdrop" entry means that the menu did not
 * claim that touch. The Backdrop writes when a touch begins and an item when it ends, which
 * decides the order of entries when touches overlap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/SoftAssertWatch.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

/// A plain picture of a given size.
Node* picture(Size size) {
    Node* n = Node::create();
    n->setContentSize(size);
    return n;
}

/// A full-screen layer behind the menu that claims every touch it is offered.
class Backdrop : public Layer {
  public:
    static Backdrop* create(Journal* journal) {
        auto* b = createAutoreleased<Backdrop>();
        // Not owned; the fixture's journal has to outlive the layer.
        b->journal_ = journal;
        b->setSwallowsTouches(true);
        b->setTouchEnabled(true);
        return b;
    }
    bool touchBegan(const Touch&) override {
        journal_->push_back("backdrop");
        // Claims the touch, so one that the menu passes over still has an owner until it ends.
        return true;
    }

  private:
    Journal* journal_ = nullptr;
};

/// A scene: backdrop (priority 0, registered first), a holder layer and in it a
/// menu at the origin with "play" at (100, 100) and "help" at (200, 100), both
/// 40 x 20.
class MenuTest : public EngineTest {
  public:
    // Table tests call this again for each case, which is why it clears the journal and rebuilds
    // the scene. The members are public so that the table lambdas can change them through a
    // MenuTest reference.
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
        Scene* scene = Scene::create();
        scene->addChild(Backdrop::create(&journal));
        holder = Layer::create();
        scene->addChild(holder);
        play = item("play", {100, 100});
        help = item("help", {200, 100});
        menu = Menu::create(play, help);
        // Items are placed relative to the menu, whose default position is not the origin; this
        // makes their positions screen positions.
        menu->setPosition(0, 0);
        holder->addChild(menu);
        director()->runWithScene(scene);
        frames(1);
    }

    MenuItemSprite* item(const std::string& name, Vec2 at) {
        // The name is captured by copy: the parameter may refer to a temporary string, gone long
        // before the callback runs.
        auto* it = MenuItemSprite::create(picture({40, 20}), picture({40, 20}),
                                          [this, name](Ref*) { journal.push_back(name); });
        it->setPosition(at);
        return it;
    }

    static TouchDispatcher& touches() { return *director()->getTouchDispatcher(); }

    Journal journal;
    Layer* holder = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* play = nullptr;
    MenuItemSprite* help = nullptr;
};

// One action in a case. DisablePlay is not a touch but a change made between touches, and ignores
// the position.
struct Step {
    enum Kind { Began, Moved, Ended, Cancelled, DisablePlay } kind;
    Vec2 at;
};

}  // namespace

TEST_F(MenuTest, ActivationRules) {
    // "play" covers 80..120 by 90..110 and "help" 180..220 by 90..110, so (150, 150) misses both.
    const Vec2 onPlay{100, 100}, offAll{150, 150}, onHelp{200, 100};
    struct Case {
        const char* what;
        std::function<void(MenuTest&)> setup;
        std::vector<Step> steps;
        Journal expected;
    };
    // A touch belongs to the item it began on: sliding back still activates it, while lifting over
    // another item activates neither. The edge counts as inside, as (120, 110) is exactly half the
    // size from the centre. For the rotated item, (100, 117) is 17 above the centre, outside the
    // usual half height of 10 but inside the turned one of 20; (117, 100) is the reverse. Scaling
    // the menu by half about (240, 160) brings "play" from (100, 100) to (170, 130).
    const Case cases[] = {
        {"starts and ends on the item",
         nullptr,
         {{Step::Began, onPlay}, {Step::Ended, onPlay}},
         {"play"}},
        {"edge of the item counts",
         nullptr,
         {{Step::Began, {120, 110}}, {Step::Ended, {120, 110}}},
         {"play"}},
        {"starts outside, ends on it: the backdrop had it",
         nullptr,
         {{Step::Began, offAll}, {Step::Ended, onPlay}},
         {"backdrop"}},
        {"slides off and lifts outside",
         nullptr,
         {{Step::Began, onPlay}, {Step::Moved, offAll}, {Step::Ended, offAll}},
         {}},
        {"slides off and back",
         nullptr,
         {{Step::Began, onPlay},
          {Step::Moved, offAll},
          {Step::Moved, onPlay},
          {Step::Ended, onPlay}},
         {"play"}},
        {"slides onto another item",
         nullptr,
         {{Step::Began, onPlay}, {Step::Moved, onHelp}, {Step::Ended, onHelp}},
         {}},
        {"cancelled", nullptr, {{Step::Began, onPlay}, {Step::Cancelled, onPlay}}, {}},
        {"disabled item",
         [](MenuTest& t) { t.play->setEnabled(false); },
         {{Step::Began, onPlay}, {Step::Ended, onPlay}},
         {"backdrop"}},
        {"hidden item",
         [](MenuTest& t) { t.play->setVisible(false); },
         {{Step::Began, onPlay}, {Step::Ended, onPlay}},
         {"backdrop"}},
        {"hidden menu",
         [](MenuTest& t) { t.menu->setVisible(false); },
         {{Step::Began, onPlay}, {Step::Ended, onPlay}},
         {"backdrop"}},
        {"hidden ancestor",
         [](MenuTest& t) { t.holder->setVisible(false); },
         {{Step::Began, onPlay}, {Step::Ended, onPlay}},
         {"backdrop"}},
        {"disabled menu",
         [](MenuTest& t) { t.menu->setEnabled(false); },
         {{Step::Began, onPlay}, {Step::Ended, onPlay}},
         {"backdrop"}},
        {"item disabled while held",
         nullptr,
         {{Step::Began, onPlay}, {Step::DisablePlay, {}}, {Step::Ended, onPlay}},
         {}},
        // 40 x 20 turned a quarter: 20 wide and 40 high round its centre.
        {"rotated item: inside only once turned",
         [](MenuTest& t) { t.play->setRotation(90); },
         {{Step::Began, {100, 117}}, {Step::Ended, {100, 117}}},
         {"play"}},
        {"rotated item: outside once turned",
         [](MenuTest& t) { t.play->setRotation(90); },
         {{Step::Began, {117, 100}}, {Step::Ended, {117, 100}}},
         {"backdrop"}},
        {"scaled parent",
         [](MenuTest& t) { t.menu->setScale(0.5f); },
         {{Step::Began, {240 + (100 - 240) * 0.5f, 160 + (100 - 160) * 0.5f}},
          {Step::Ended, {240 + (100 - 240) * 0.5f, 160 + (100 - 160) * 0.5f}}},
         {"play"}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Has to follow SetUp, which replaces the items and the menu that it changes.
        if (c.setup)
            c.setup(*this);
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case Step::Began:
                    // Every step uses the same id, so the dispatcher sees one continuous touch.
                    touches().touchBegan(7, s.at);
                    break;
                case Step::Moved:
                    touches().touchMoved(7, s.at);
                    break;
                case Step::Ended:
                    touches().touchEnded(7, s.at);
                    break;
                case Step::Cancelled:
                    touches().touchCancelled(7, s.at);
                    break;
                case Step::DisablePlay:
                    play->setEnabled(false);
                    break;
            }
        }
        EXPECT_EQ(journal, c.expected) << c.what;
        // Holds however the touch went: lifted, cancelled, never claimed, or with the item
        // disabled halfway.
        EXPECT_FALSE(play->isSelected()) << c.what;
        // Each case finishes with Ended or Cancelled, so the dispatcher must have forgotten the
        // touch.
        EXPECT_EQ(touches().activeTouches(), 0u) << c.what;
        TearDown();
    }
}

// One of the two pictures is visible at a time, and it changes as the touch enters and leaves the
// item, not just when it begins and ends.
TEST_F(MenuTest, SelectedPictureFollowsTheFinger) {
    Node* normal = play->getNormalImage();
    Node* selected = play->getSelectedImage();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    touches().touchBegan(1, {100, 100});
    EXPECT_TRUE(play->isSelected());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    touches().touchMoved(1, {150, 150});
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    // One point off the centre and still well within the item, so the selected picture comes back
    // without a new touch.
    touches().touchMoved(1, {101, 101});
    EXPECT_TRUE(selected->isVisible());
    touches().touchEnded(1, {101, 101});
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(journal, Journal{"play"});
}

TEST_F(MenuTest, DisabledPictureShowsWhenGiven) {
    Node* disabled = picture({40, 20});
    // Passes no selected picture and no callback. Both the disabled and the selected state must
    // then work with the pictures there are.
    auto* item = MenuItemSprite::create(picture({40, 20}), nullptr, disabled, nullptr);
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    item->setEnabled(true);
    item->selected();  // no selected picture: the normal one stays
    EXPECT_FALSE(disabled->isVisible());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
}

TEST_F(MenuTest, ItemWithoutNormalPictureIsReportedAndShowsNothing) {
    LogCapture log;
    // Creation still succeeds. The size stays zero because it comes from the normal picture and
    // not from the 1 x 1 selected one.
    MenuItemSprite* item = MenuItemSprite::create(nullptr, picture({1, 1}), nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(log.contains("without a normal image"));
    EXPECT_EQ(item->getContentSize(), Size(0, 0));
}

TEST_F(MenuTest, MenuComesBeforeEveryOtherHandlerAndSwallowsOnlyWhatItClaims) {
    // The backdrop registered first and at priority 0; the menu still sees the
    // touch first, and a claimed touch never reaches the backdrop.
    touches().touchBegan(1, {100, 100});
    // Misses both items, so the menu lets it through even while it holds touch 1.
    touches().touchBegan(2, {400, 300});
    touches().touchEnded(1, {100, 100});
    touches().touchEnded(2, {400, 300});
    // "backdrop" comes first although touch 1 began earlier: "play" is written only when its touch
    // ends.
    EXPECT_EQ(journal, (Journal{"backdrop", "play"}));
}

TEST_F(MenuTest, OneTouchAtATime) {
    touches().touchBegan(1, {100, 100});
    touches().touchBegan(2, {200, 100});  // not the menu's: goes on to the backdrop
    touches().touchEnded(2, {200, 100});
    touches().touchEnded(1, {100, 100});
    // "help" is missing: the menu follows the touch it already has, and ending the second one must
    // not disturb the first.
    EXPECT_EQ(journal, (Journal{"backdrop", "play"}));
}

TEST_F(MenuTest, TargetMayRemoveItsOwnMenu) {
    // Replaces the callback given by SetUp, so it has to write the journal entry itself. Removing
    // the menu here happens while the menu is still handling the end of the touch, which must
    // finish without activating the item again.
    play->setCallback([this](Ref* sender) {
        journal.push_back(sender == play ? "play" : "?");
        menu->removeFromParent();
    });
    touches().touchBegan(1, {100, 100});
    touches().touchEnded(1, {100, 100});
    frames(1);
    EXPECT_EQ(journal, Journal{"play"});
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(MenuTest, ExitWhileHeldUnselects) {
    MenuItemSprite* held = play;
    // Keeps the menu, and through it the held item, alive after removal, so that isSelected can
    // still be asked.
    RefPtr<Menu> keep(menu);
    touches().touchBegan(1, {100, 100});
    EXPECT_TRUE(held->isSelected());
    // Leaving the scene must unselect the item at once, without waiting for the touch to end.
    menu->removeFromParent();
    EXPECT_FALSE(held->isSelected());
    // The end of the touch arrives after the menu has gone and must not activate the item.
    touches().touchEnded(1, {100, 100});
    EXPECT_TRUE(journal.empty());
}

TEST_F(MenuTest, ToggleMovesToItsNextIndexBeforeItsTarget) {
    std::vector<unsigned> seen;
    // Declared first because the callback captures it by reference; it is set by the time a touch
    // can reach it.
    MenuItemToggle* toggle = nullptr;
    auto* on = MenuItemSprite::create(picture({30, 30}), picture({30, 30}), nullptr);
    auto* off = MenuItemSprite::create(picture({30, 30}), picture({30, 30}), nullptr);
    toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) {
            // The target is given the toggle itself, not the sub-item that was showing.
            EXPECT_EQ(sender, toggle);
            seen.push_back(toggle->getSelectedIndex());
        },
        on, off);
    toggle->setPosition(300, 200);
    menu->addChild(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->selectedItem(), on);
    for (int i = 0; i < 3; ++i) {
        touches().touchBegan(1, {300, 200});
        touches().touchEnded(1, {300, 200});
    }
    // Starting from 0, three taps give 1, 0, 1. The callback reads the new index, so the change is
    // made before the target is called.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
    // Only the shown sub-item is a child, and it is not left selected.
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(on->getParent(), nullptr);
    EXPECT_FALSE(off->isSelected());

    // Disabling reaches every sub-item, including "on", which is not a child of the toggle at this
    // point.
    toggle->setEnabled(false);
    EXPECT_FALSE(on->isEnabled());
    // A direct call on a disabled toggle neither moves the index nor calls the target, so the list
    // stays at three.
    toggle->activate();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MenuTest, ToggleRefusesAnIndexOutOfRange) {
    auto* toggle = MenuItemToggle::createWithCallback(
        nullptr, MenuItemSprite::create(picture({30, 30}), nullptr, nullptr));
    // Both this and the capture must be in place before the bad index is set, as the assert is
    // raised during that call.
    test::ExpectSoftAsserts expected;
    LogCapture log;
    // With one sub-item, 0 is the only valid index; 1 is just past the end and must leave the
    // index unchanged.
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_TRUE(log.contains("Assert failed"));
}

TEST_F(MenuTest, AlignmentCentresOnTheMenuOrigin) {
    auto* a = MenuItemSprite::create(picture({40, 20}), nullptr, nullptr);
    auto* b = MenuItemSprite::create(picture({60, 30}), nullptr, nullptr);
    Menu* m = Menu::create(a, b);
    // Items are stacked from the top in the order they were added, and centred on the menu's own
    // origin.
    m->alignItemsVerticallyWithPadding(10);
    // 20 + 10 + 30 = 60 high: a's centre at 30 - 10, b's at -30 + 15.
    EXPECT_EQ(a->getPosition(), Vec2(0, 20));
    EXPECT_EQ(b->getPosition(), Vec2(0, -15));
    // Lays the same items out afresh: the heights from the first call are reset to 0. The row
    // starts at -55, which puts a's centre at -55 + 20 = -35 and b's at -55 + 40 + 10 + 30 = 25.
    m->alignItemsHorizontallyWithPadding(10);
    // 40 + 10 + 60 = 110 wide.
    EXPECT_EQ(a->getPosition(), Vec2(-35, 0));
    EXPECT_EQ(b->getPosition(), Vec2(25, 0));
    // Aligning moves the items and not the menu, which stays at its default place in the middle of
    // the 480 x 320 screen.
    EXPECT_EQ(m->getPosition(), Vec2(240, 160));
}
