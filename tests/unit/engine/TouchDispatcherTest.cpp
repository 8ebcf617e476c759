/*
 * Drives a TouchDispatcher by hand and checks which handlers hear a touch, and in what order. The
 * handlers append one line per call, such as "menu.began0", to a journal owned by the test, so a
 * single vector comparison covers the calls, their order and the touch ids. What a handler returns
 * from touchBegan decides whether it hears the rest of that touch.
 */
#include <gtest/gtest.h>

#include "engine/runtime/TouchDispatcher.h"

using namespace engine;

namespace {

// The constructor's last argument is the answer touchBegan gives: true claims the touch, false
// refuses it. The journal is borrowed, so it has to outlive the handler's last event.
struct Handler : TouchHandler {
    std::string name;
    bool claims = true;
    std::vector<std::string>* journal = nullptr;
    Handler(std::string n, std::vector<std::string>* j, bool c = true)
        : name(std::move(n)), claims(c), journal(j) {}
    bool touchBegan(const Touch& t) override {
        journal->push_back(name + ".began" + std::to_string(t.id));
        return claims;
    }
    void touchMoved(const Touch& t) override {
        journal->push_back(name + ".moved" + std::to_string(t.id));
    }
    void touchEnded(const Touch& t) override {
        journal->push_back(name + ".ended" + std::to_string(t.id));
    }
    void touchCancelled(const Touch& t) override {
        journal->push_back(name + ".cancelled" + std::to_string(t.id));
    }
};

}  // namespace

TEST(TouchDispatcherTest, PriorityClaimAndSwallow) {
    struct Case {
        const char* what;
        bool menuSwallows, menuClaims;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"swallowing claim hides the touch", true, true, {"menu.began0", "menu.ended0"}},
        {"claim without swallowing shares it",
         false,
         true,
         {"menu.began0", "pad.began0", "menu.ended0", "pad.ended0"}},
        {"no claim passes it on", true, false, {"menu.began0", "pad.began0", "pad.ended0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> journal;
        TouchDispatcher d;
        Handler pad("pad", &journal), menu("menu", &journal, c.menuClaims);
        // The pad is added first but must hear the touch second: priority sets the order, the
        // lower number first, not the order of adding.
        d.addTargetedHandler(&pad, 100, true, nullptr);
        d.addTargetedHandler(&menu, TouchDispatcher::kMenuPriority, c.menuSwallows, nullptr);
        d.touchBegan(0, {1, 1});
        d.touchEnded(0, {1, 1});
        EXPECT_EQ(journal, c.expected) << c.what;
    }
}

TEST(TouchDispatcherTest, TwoFingersAreTrackedApart) {
    std::vector<std::string> journal;
    TouchDispatcher d;
    Handler h("h", &journal);
    d.addTargetedHandler(&h, 0, true, nullptr);
    d.touchBegan(1, {0, 0});
    d.touchBegan(2, {5, 5});
    // One handler claimed both fingers, yet the count goes by touch id.
    EXPECT_EQ(d.activeTouches(), 2u);
    d.touchMoved(2, {6, 6});
    d.touchEnded(1, {0, 0});
    d.touchEnded(2, {6, 6});
    d.touchMoved(3, {0, 0});  // never began: ignored
    EXPECT_EQ(journal, (std::vector<std::string>{"h.began1", "h.began2", "h.moved2", "h.ended1",
                                                 "h.ended2"}));
    EXPECT_EQ(d.activeTouches(), 0u);
}

TEST(TouchDispatcherTest, UnclaimedTouchGetsNoLaterEvents) {
    std::vector<std::string> journal;
    TouchDispatcher d;
    Handler h("h", &journal, false);
    d.addTargetedHandler(&h, 0, true, nullptr);
    d.touchBegan(0, {0, 0});
    d.touchMoved(0, {1, 1});
    d.touchEnded(0, {1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"h.began0"}));
}

TEST(TouchDispatcherTest, RemovedHandlerHearsNothingMore) {
    std::vector<std::string> journal;
    TouchDispatcher d;
    Handler a("a", &journal);
    struct Remover : Handler {
        TouchDispatcher* d;
        Handler* victim;
        Remover(std::vector<std::string>* j, TouchDispatcher* dd, Handler* v)
            : Handler("r", j), d(dd), victim(v) {}
        bool touchBegan(const Touch& t) override {
            Handler::touchBegan(t);
            // Takes the victim out while this very touch is still being handed round, so the
            // dispatcher has to cope with its handlers changing in the middle of a round.
            d->removeHandler(victim);
            return true;
        }
    } remover(&journal, &d, &a);
    d.addTargetedHandler(&remover, 0, false, nullptr);
    // Comes after the remover (1 after 0), and the remover does not swallow, so only the removal
    // keeps "a" from hearing the touch.
    d.addTargetedHandler(&a, 1, false, nullptr);
    d.touchBegan(0, {0, 0});
    d.touchEnded(0, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"r.began0", "r.ended0"}));
}

TEST(TouchDispatcherTest, DisabledDispatchHoldsInputAndCancelAllEndsTouches) {
    std::vector<std::string> journal;
    TouchDispatcher d;
    Handler h("h", &journal);
    d.addTargetedHandler(&h, 0, true, nullptr);
    d.touchBegan(4, {0, 0});
    // Touch 4 is still down here, so its handler gets touchCancelled. Touch 5 begins after
    // dispatch is switched off and leaves no line.
    d.cancelAll();
    d.setDispatchEvents(false);
    d.touchBegan(5, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"h.began4", "h.cancelled4"}));
}
