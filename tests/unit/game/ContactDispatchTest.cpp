/*
 * Puts a b2Contact through MyContactListener and checks which body nodes hear about it, and in
 * which order. Two overlapping bodies share one zero-gravity world, and the recording nodes on
 * them append to one common log, so the log shows both the selection and the order of calls. Most
 * checks step the world once to obtain a real contact and then call the listener by hand; one lets
 * the step itself deliver the event. The last test leaves the listener out and examines the normal
 * that the vehicles' contact record takes from a sensor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "scene/MyContactListener.h"
#include "vehicles/ContactRecord.h"

namespace {

// Records every event it hears as "<name>:<event>".
class Recorder : public BodyNode {
  public:
    // The node borrows the log and the name and frees neither. The tests pass the fixture's own
    // vector, which outlives the nodes because they are held by RefPtrs local to each test.
    static Recorder* make(b2Body* body, std::vector<std::string>* log, const char* name, int mask) {
        Recorder* node = createWithBody<Recorder>(body, nullptr);
        node->log_ = log;
        node->name_ = name;
        node->contactMask = mask;
        return node;
    }
    void beginContact(b2Contact*) override { note("begin"); }
    void endContact(b2Contact*) override { note("end"); }
    void preSolveContact(b2Contact*, const b2Manifold*) override { note("pre"); }
    void postSolveContact(b2Contact*, const b2ContactImpulse*) override { note("post"); }

  private:
    void note(const char* event) { log_->push_back(std::string(name_) + ":" + event); }
    std::vector<std::string>* log_ = nullptr;
    const char* name_ = "";
};

class ContactDispatchTest : public GameSceneTest {
  protected:
    b2World world{b2Vec2(0, 0)};
    b2Body* a = makeBody(&world, b2_dynamicBody, {0, 0});
    // The two bodies must touch at this distance, or the first step yields no touching contact and
    // there is nothing to dispatch.
    b2Body* b = makeBody(&world, b2_dynamicBody, {0.9f, 0});
    MyContactListener listener;
    std::vector<std::string> heard;

    // Fires the four events of the first contact between a and b, as the
    // world would, with fixture A and B in the world's own order.
    std::vector<std::string> fireAll() {
        world.SetContactListener(&listener);
        world.Step(1.0f / 60, 9, 1);
        b2Contact* contact = world.GetContactList();
        EXPECT_NE(contact, nullptr);
        // The step has already reported to the listener, so its events are dropped here and only
        // the four calls below are counted.
        heard.clear();
        listener.BeginContact(contact);
        listener.EndContact(contact);
        listener.PreSolve(contact, contact->GetManifold());
        const b2ContactImpulse impulse{};
        listener.PostSolve(contact, &impulse);
        return heard;
    }
    const char* nameOfA() {
        return world.GetContactList()->GetFixtureA()->GetBody() == a ? "a" : "b";
    }
};

TEST_F(ContactDispatchTest, BothNodesHearEachEventFixtureAFirst) {
    engine::RefPtr<Recorder> na(Recorder::make(a, &heard, "a", 15));
    engine::RefPtr<Recorder> nb(Recorder::make(b, &heard, "b", 15));
    const std::vector<std::string> got = fireAll();
    // Box2D decides which fixture becomes A, so the expected order is read from the contact
    // instead of being assumed.
    const std::string first = nameOfA(), second = first == "a" ? "b" : "a";
    std::vector<std::string> expected;
    for (const char* e : {"begin", "end", "pre", "post"}) {
        expected.push_back(first + ":" + e);
        expected.push_back(second + ":" + e);
    }
    EXPECT_EQ(got, expected);
}

struct MaskCase {
    int mask;
    std::vector<std::string> events;
};

class ContactMaskTest : public ContactDispatchTest,
                        public ::testing::WithParamInterface<MaskCase> {};

// Body b has no node here, so the listener also has to cope with a contact that has only one side
// to tell.
TEST_P(ContactMaskTest, OnlyAskedEventsReachANodeBesideAPlainBody) {
    engine::RefPtr<Recorder> na(Recorder::make(a, &heard, "a", GetParam().mask));
    std::vector<std::string> expected;
    for (const std::string& e : GetParam().events)
        expected.push_back("a:" + e);
    EXPECT_EQ(fireAll(), expected);
}

// Each event has its own bit: 1 begin, 2 end, 4 pre, 8 post. Mask 7 is 1 + 2 + 4, so everything
// but post arrives, and mask 0 silences the node.
INSTANTIATE_TEST_SUITE_P(Masks, ContactMaskTest,
                         ::testing::Values(MaskCase{0, {}}, MaskCase{1, {"begin"}},
                                           MaskCase{2, {"end"}}, MaskCase{4, {"pre"}},
                                           MaskCase{8, {"post"}},
                                           MaskCase{7, {"begin", "end", "pre"}},
                                           MaskCase{3, {"begin", "end"}}));

TEST_F(ContactDispatchTest, WorldStepDeliversBeginToBothNodes) {
    engine::RefPtr<Recorder> na(Recorder::make(a, &heard, "a", 1));
    engine::RefPtr<Recorder> nb(Recorder::make(b, &heard, "b", 1));
    world.SetContactListener(&listener);
    world.Step(1.0f / 60, 9, 1);
    // Mask 1 keeps any other event of the same step out of the log, so exactly one begin per node
    // remains.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::string(nameOfA()) + ":begin");
}

// Leaves non-zero floats where the next call's locals will lie, as a frame of
// game code before it would.
[[gnu::noinline]] void scribbleOnTheStack() {
    // Being volatile, the array must really be written, although nothing reads it.
    volatile float junk[256];
    for (auto& j : junk)
        j = 0.75f;
}

// Box2D computes no manifold for a sensor and leaves the world manifold's
// normal as it found it: the record must not carry that along.
TEST_F(ContactDispatchTest, ASensorContactRecordsAZeroNormal) {
    b->GetFixtureList()->SetSensor(true);
    world.Step(1.0f / 60, 9, 1);
    b2Contact* contact = world.GetContactList();
    ASSERT_NE(contact, nullptr);
    ASSERT_TRUE(contact->IsTouching());
    for (b2Body* body : {a, b}) {
        scribbleOnTheStack();
        EXPECT_EQ(normalTowards(contact, body), b2Vec2_zero);
        ContactList list;
        // The calls since the first scribble have reused the stack, so it is filled again before
        // the record is made.
        scribbleOnTheStack();
        ASSERT_TRUE(list.recordContact(contact, body));
        EXPECT_EQ(list.contacts[0].normal, b2Vec2_zero);
    }
}

}  // namespace
