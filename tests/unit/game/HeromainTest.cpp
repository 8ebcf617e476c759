/*
 * Exercises the player's vehicle classes on bodies placed in a real level's Box2D world. The
 * fixture makes a layer and borrows its world; each test then creates a body, turns it into a
 * Heromain, a RecordingHero or a Hero, and adds shapes afterwards where it needs contacts, because
 * taking over a body drops the fixtures it had. Contacts reach the hero's list either through
 * world steps or by direct calls to addContact and removeContact. The control tests go from a
 * touch on the pad through update to the recorded calls, and the last two check Hero's body and
 * the size of its jump impulse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/base/Log.h"
#include "level/Ground.h"
#include "support/SoftAssertWatch.h"
#include "vehicles/Hero.h"
#include "vehicles/Heromain.h"
#include "vehicles/JoystickCar.h"

namespace {

// Far from the level's own bodies.
const b2Vec2 kAway{1000.0f, 50.0f};

// Logs each control operation it receives.
class RecordingHero : public Heromain {
  public:
    // Hides the base class's factory of the same name. Creating through createWithBody with this
    // type is what puts the recording overrides in place.
    static RecordingHero* actionWithBody(b2Body* body, HelloWorld* game) {
        return createWithBody<RecordingHero>(body, game);
    }
    void jump() override { calls.push_back("jump"); }
    void spin() override { calls.push_back("spin"); }
    // Only the sign of x is kept: a negative x logs move1(-1), and zero or a positive x logs
    // move1(0).
    void move1(engine::Vec2 v) override { calls.push_back(v.x < 0 ? "move1(-1)" : "move1(0)"); }
    void stop() override { calls.push_back("stop"); }
    void moverelease() override { calls.push_back("moverelease"); }
    void move1undo() override { calls.push_back("move1undo"); }
    void jumpundo() override { calls.push_back("jumpundo"); }
    void spinundo() override { calls.push_back("spinundo"); }
    void stopundo() override { calls.push_back("stopundo"); }
    std::vector<std::string> calls;
};

class HeromainTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        layer = makeLayer();
        world = layer->getWorld();
    }

    // A dynamic body, weightless so it stays put.
    b2Body* heroBody(b2Vec2 at) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        def.gravityScale = 0;
        return world->CreateBody(&def);
    }
    // h is half the side, so the box measures 2h by 2h. With density 1 its mass is 4h², which is 1
    // kg for h = 0.5.
    static void addBox(b2Body* body, float h, b2Vec2 centre = {0, 0}) {
        b2PolygonShape box;
        box.SetAsBox(h, h, centre, 0);
        body->CreateFixture(&box, 1.0f);
    }
    // Runs n steps of a sixtieth of a second each, with 9 velocity iterations and 1 position
    // iteration.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            world->Step(1.0f / 60, 9, 1);
    }

    engine::RefPtr<HelloWorld> layer;
    // Taken from layer in SetUp and usable only as long as the layer lives; the tests never delete
    // it.
    b2World* world = nullptr;
};

TEST_F(HeromainTest, BecomesTheVehicleAndDropsTheReadersFixtures) {
    b2Body* body = heroBody(kAway);
    addBox(body, 1);
    Heromain* hero = Heromain::actionWithBody(body, layer.get());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(layer->hero, hero);
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_EQ(hero->contactMask, 7);
    EXPECT_EQ(hero->parentKind, BodyNode::kSceneBatch);
    // Teleporting takes points while Box2D works in metres, at 40 points to the metre: 80/40 = 2
    // and 120/40 = 3.
    hero->teleportTo({80, 120});
    EXPECT_EQ(body->GetPosition(), (b2Vec2{2, 3}));
}

TEST_F(HeromainTest, A129thContactIsReportedAndIgnored) {
    b2Body* body = heroBody(kAway);
    Heromain* hero = Heromain::actionWithBody(body, layer.get());
    // Added after actionWithBody, which would have removed it. The box reaches 10 m to each side,
    // enough to cover all the small bodies below.
    addBox(body, 10);
    for (int i = 0; i < ContactList::kCapacity + 1; ++i) {
        b2BodyDef def;
        // With 129 bodies the centres run from -8 to -8 + 0.12 × 128 = 7.36, all inside the big
        // box. The small boxes are 0.1 wide and static, so their only contacts are with the hero.
        def.position = kAway + b2Vec2(-8.0f + 0.12f * static_cast<float>(i), 0);
        addBox(world->CreateBody(&def), 0.05f);
    }
    // Declares the soft assert as expected, since the contact that finds no free place raises one
    // during the step.
    engine::test::ExpectSoftAsserts expected;
    engine::LogCapture log;
    step();
    EXPECT_EQ(hero->contactCount, 128);
    // Exactly one report: 128 contacts fit and only the 129th is turned away.
    EXPECT_EQ(log.count("Quorlith: Can't find an empty place in the contacts"), 1u);
    EXPECT_TRUE(log.contains("Assert failed"));
}

TEST_F(HeromainTest, ContactListMirrorsBeginAndEnd) {
    b2Body* body = heroBody(kAway);
    Heromain* hero = Heromain::actionWithBody(body, layer.get());
    // The underside of this box lies at -0.5, level with the chain, and spans x from -0.5 to 0.5,
    // so it rests on both edges that meet at 0.
    addBox(body, 0.5f);

    // Two edges of one chain under the box: one fixture, two contacts. Chain
    // edges are solid on their left, so the chain runs right to left.
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    const b2Vec2 points[] = {kAway + b2Vec2(5, -0.5f), kAway + b2Vec2(0, -0.5f),
                             kAway + b2Vec2(-5, -0.5f)};
    b2ChainShape chain;
    chain.CreateChain(points, 3, points[0] - b2Vec2(1, 0), points[2] + b2Vec2(1, 0));
    b2Fixture* chainFixture = ground->CreateFixture(&chain, 0);
    step();
    ASSERT_EQ(hero->contactCount, 2);
    int records = 0;
    // Returning false lets the walk go on to the next record, which is why both are counted.
    hero->forEachContact([&](const ContactRecord& r) {
        EXPECT_EQ(r.otherFixture, chainFixture);
        EXPECT_NEAR(r.normal.y, 1.0f, 1e-4f) << "from the ground towards the body";
        EXPECT_EQ(r.active, 1);
        ++records;
        return false;
    });
    EXPECT_EQ(records, 2);

    // Over the right edge only: one contact ends, one record goes.
    body->SetTransform(kAway + b2Vec2(3, 0), 0);
    // The box now spans x from 2.5 to 3.5, above the edge from 0 to 5 and clear of the one from -5
    // to 0.
    step();
    EXPECT_EQ(hero->contactCount, 1);

    // An end for a fixture without a record changes nothing.
    body->SetTransform(kAway + b2Vec2(30, 0), 0);
    // The record is removed by hand first, so the end that Box2D reports in the next step finds
    // nothing to remove. The count must stay at 0 and not drop to -1.
    hero->removeContact(chainFixture);
    ASSERT_EQ(hero->contactCount, 0);
    step();
    EXPECT_EQ(hero->contactCount, 0);
}

TEST_F(HeromainTest, GroundFromBelowLetsTheBodyThrough) {
    b2Body* body = heroBody(kAway);
    Heromain* hero = Heromain::actionWithBody(body, layer.get());
    addBox(body, 0.5f);
    body->SetLinearVelocity({0, 5});

    b2BodyDef def;
    // The slab is 0.4 thick, so its underside is 1.0 above the body's start. The body's top starts
    // at 0.5 and closes the gap of 0.5 in about 0.1 s at 5 m/s.
    def.position = kAway + b2Vec2(0, 1.2f);
    b2Body* platform = world->CreateBody(&def);
    b2PolygonShape slab;
    slab.SetAsBox(3, 0.2f);
    platform->CreateFixture(&slab, 0);
    Ground* ground = Ground::actionWithBody(platform, layer.get());
    ASSERT_NE(ground, nullptr);
    // Paired with the release at the end, so the ground outlives the steps in between.
    ground->retain();

    // While the platform is above the body the contact stays off and the
    // record keeps the normal taken at begin, pointing down at the body.
    int stepsBelow = 0;
    // The body needs about 36 steps to climb 3 m at 5 m/s. The limit of 60 ends the loop even if
    // the platform stops it.
    for (int i = 0; i < 60 && body->GetPosition().y < kAway.y + 3; ++i) {
        step();
        // Below means that the body's centre has not yet reached the slab's underside.
        const bool below = body->GetPosition().y < kAway.y + 1.0f;
        hero->forEachContact([&](const ContactRecord& r) {
            if (below) {
                EXPECT_LT(r.normal.y, 0);
                ++stepsBelow;
            }
            return true;
        });
        if (below) {
            // Gravity is off for this body, so any loss of speed could only come from the platform
            // pushing back.
            EXPECT_NEAR(body->GetLinearVelocity().y, 5.0f, 1e-3f);
        }
    }
    // Guards against an empty pass: without a single record below the platform, the check of the
    // normal would never have run.
    EXPECT_GT(stepsBelow, 0);
    EXPECT_GT(body->GetPosition().y, kAway.y + 2.5f) << "passed up through the platform";
    ground->release();
}

TEST_F(HeromainTest, PadButtonsBecomeControlOperationsOnlyWhileRunning) {
    b2Body* body = heroBody(kAway);
    RecordingHero* hero = RecordingHero::actionWithBody(body, layer.get());
    engine::RefPtr<JoystickCar> pad(JoystickCar::create());
    hero->setJoystick(pad.get());
    engine::Touch forward{1, {50, 40}, {50, 40}, {50, 40}};

    // Before the scene has been entered nothing is read.
    layer->run.phase = RunPhase::Entering;
    // The finger is already down while the phase is Entering, so only the phase can explain the
    // empty log. The same touch is read once the phase turns to Running.
    pad->touchBegan(forward);
    hero->update(1.0f / 60);
    EXPECT_TRUE(hero->calls.empty());

    layer->run.phase = RunPhase::Running;
    hero->update(1.0f / 60);
    // One update makes a call for each of the four buttons: the held one acts and the other three
    // send their undo.
    EXPECT_EQ(hero->calls,
              (std::vector<std::string>{"move1(-1)", "stopundo", "spinundo", "jumpundo"}));

    pad->touchEnded(forward);
    hero->calls.clear();
    hero->update(1.0f / 60);
    // With the finger up, forward sends its undo as well, and moverelease follows after the four
    // buttons.
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"move1undo", "stopundo", "spinundo",
                                                     "jumpundo", "moverelease"}));
}

TEST_F(HeromainTest, WithoutAPadNothingIsRead) {
    b2Body* body = heroBody(kAway);
    RecordingHero* hero = RecordingHero::actionWithBody(body, layer.get());
    // The phase is set to Running so that the missing pad is the only reason left for the empty
    // log.
    layer->run.phase = RunPhase::Running;
    hero->update(1.0f / 60);
    EXPECT_TRUE(hero->calls.empty());
}

TEST_F(HeromainTest, HeroIsAnUprightWeightedBoxThatNeverTurns) {
    b2Body* body = heroBody(kAway);
    addBox(body, 1);
    Hero* hero = Hero::actionWithBody(body, layer.get());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(layer->hero, hero);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsFixedRotation());
    const b2Fixture* f = body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetNext(), nullptr) << "the reader's fixture is gone";
    EXPECT_FLOAT_EQ(f->GetFriction(), 0);
    EXPECT_FLOAT_EQ(f->GetDensity(), 1);
    // Box2D never lets fixtures collide that share the same negative group index.
    EXPECT_EQ(f->GetFilterData().groupIndex, -2);
    // At density 1 the mass equals the area, so the box measures 0.5 by 1.1 and weighs 0.55 kg.
    EXPECT_NEAR(body->GetMass(), 0.5f * 1.1f, 1e-5f);
    EXPECT_FLOAT_EQ(hero->jumpFactor, 2.3f);
    EXPECT_NE(hero->displayFrame(), nullptr);
}

// Jump pushes off what holds the body up from below, and stretches a jump
// that is still rising in the air.
TEST_F(HeromainTest, HeroJumpsOffTheGroundAndLongerWhileRising) {
    struct Case {
        const char* what;
        bool touching;
        b2Vec2 normal;
        bool sensor;
        float vy;
        float impulse;  // N·s, upwards
    };
    // On the ground a body at rest gets the full 2.3, while one rising at 4 gets 2.3 × 4 / 40 =
    // 0.23. In the air, rising at 4 adds 4 × 2.3 / 160 = 0.0575 and falling adds nothing. A normal
    // with y = 0.5 is too steep to push off from, and a sensor does not hold the body up.
    const Case cases[] = {
        {"standing on the ground", true, {0, 1}, false, 0, 2.3f},
        {"rising off the ground", true, {0, 1}, false, 4, 2.3f * 4 / 40},
        {"against a steep slope", true, {0.866f, 0.5f}, false, 0, 0},
        {"inside a pickup", true, {0, 1}, true, 0, 0},
        {"rising in the air", false, {0, 0}, false, 4, 4 * 2.3f / 160},
        {"falling in the air", false, {0, 0}, false, -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b2Body* body = heroBody(kAway);
        Hero* hero = Hero::actionWithBody(body, layer.get());
        ASSERT_NE(hero, nullptr);
        b2BodyDef staticDef;
        b2Body* other = world->CreateBody(&staticDef);
        b2PolygonShape box;
        box.SetAsBox(1, 1);
        b2FixtureDef def;
        def.shape = &box;
        def.isSensor = c.sensor;
        b2Fixture* fixture = other->CreateFixture(&def);
        // The contact is entered by hand and the world is not stepped, so normal and sensor are
        // exactly those of the case.
        if (c.touching)
            hero->addContact(fixture, c.normal);
        body->SetLinearVelocity({0, c.vy});
        hero->jump();
        // The change in speed is the impulse divided by the mass: standing, 2.3 / 0.55 gives about
        // 4.18 m/s.
        EXPECT_NEAR(body->GetLinearVelocity().y, c.vy + c.impulse / body->GetMass(), 1e-4f);
        world->DestroyBody(other);
    }
}

}  // namespace
