/*
 * Covers the pickups and the ball from creation to removal: the fixture and picture they get, the
 * meter they refill, who may collect them and how often a lasting contact counts. The tests draw a
 * body, turn it into a node through a factory function or the object factory, and then touch it
 * directly or let the vehicle drive through it. Effects are read from the layer's run status, the
 * recorded sounds and the pending removals. A removal is only queued by a touch and carried out by
 * a later frame, so the order of touch, check and frame matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandInVehicle.h"
#include "level/Fruit.h"
#include "level/Gas.h"
#include "level/Tyre.h"
#include "level/Water.h"
#include "level/circle.h"

namespace {

using Make = BodyNode* (*)(b2Body*, HelloWorld*);

// Gives the static actionWithBody of a class one common signature, so that tables can hold it as a
// plain function pointer.
template <class T>
BodyNode* make(b2Body* body, HelloWorld* game) {
    return T::actionWithBody(body, game);
}

// The cast is unchecked: the node must really be a T, which is why the table rows pair make and
// touch of the same class.
template <class T>
void touch(BodyNode* node) {
    static_cast<T*>(node)->touchedByHero();
}

class PickupsTest : public StandInVehicleTest {
  protected:
    /// A body as the level reader might leave it: a rectangle hanging from
    /// its top-left corner.
    b2Body* drawnBody(b2BodyType type, b2Vec2 at) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        b2Body* body = layer->getWorld()->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(1, 0.5f, b2Vec2(1, -0.5f), 0);
        // Two identical fixtures, so the look test can tell that all drawn ones were replaced and
        // not just the first.
        body->CreateFixture(&box, 1);
        body->CreateFixture(&box, 1);
        return body;
    }

    /// Creates, attaches and keeps the pickup as the terrain and the factory do.
    BodyNode* place(Make makeNode, b2Body* body) {
        BodyNode* node = makeNode(body, layer.get());
        layer->addBodyNode(node, 0);
        layer->keepBodyNode(node);
        return node;
    }

    // Box2D offers no fixture count, so the body's linked list is walked.
    static int fixtureCount(const b2Body* body) {
        int n = 0;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            ++n;
        return n;
    }
};

struct LookCase {
    const char* className;
    Make makeNode;  // null: made by the level's object factory from className
    const char* picture;
    float radius, density;
    bool sensor;
    // The body type before the node is made and the one expected afterwards; the circle row starts
    // static and ends dynamic.
    b2BodyType madeAs, after;
};

class PickupLookTest : public PickupsTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PickupLookTest, OneCircleFixtureAndItsPicture) {
    const LookCase& c = GetParam();
    b2Body* body = drawnBody(c.madeAs, {5, 4});
    BodyNode* node = nullptr;
    if (c.makeNode) {
        node = place(c.makeNode, body);
    } else {
        // The factory route hands back no node here, so it is fetched from the body.
        layer->physicsCallbackWithBody(body, std::string("object=") + c.className);
        node = BodyNode::fromBody(body);
    }
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->className(), c.className);
    EXPECT_TRUE(node->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->spriteFrameByName(c.picture)));
    EXPECT_EQ(node->getParent(), layer->getSceneBatch());
    EXPECT_EQ(node->contactMask, 0);
    // World position (5, 4) becomes (200, 160), which is 40 pixels to a world unit.
    EXPECT_EQ(node->getPosition(), engine::Vec2(200, 160));
    EXPECT_EQ(body->GetType(), c.after);

    ASSERT_EQ(fixtureCount(body), 1) << "the drawn fixtures are gone";
    const b2Fixture* f = body->GetFixtureList();
    // Must hold before the cast below, since Box2D shapes carry their kind only in this type
    // value.
    ASSERT_EQ(f->GetType(), b2Shape::e_circle);
    const auto* shape = static_cast<const b2CircleShape*>(f->GetShape());
    EXPECT_FLOAT_EQ(shape->m_radius, c.radius);
    EXPECT_EQ(shape->m_p, b2Vec2(0, 0)) << "centred on the body origin";
    EXPECT_EQ(f->IsSensor(), c.sensor);
    EXPECT_FLOAT_EQ(f->GetDensity(), c.density);
    // From here on the expected values are Box2D's own fixture defaults: friction 0.2, no
    // restitution, category 1, a full mask and group 0.
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(f->GetFilterData().groupIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PickupLookTest,
                         ::testing::Values(LookCase{"Gas", make<Gas>, "Gascylinder.png", 0.5f,
                                                    0.01f, true, b2_staticBody, b2_staticBody},
                                           LookCase{"Tyre", make<Tyre>, "Wheel.png", 0.5f, 0.01f,
                                                    true, b2_staticBody, b2_staticBody},
                                           LookCase{"Water", make<Water>, "Watercontainer.png",
                                                    0.5f, 0.01f, true, b2_staticBody,
                                                    b2_staticBody},
                                           LookCase{"Fruit", nullptr, "Tyre.png", 0.5f, 0.01f, true,
                                                    b2_dynamicBody, b2_dynamicBody},
                                           LookCase{"circle", nullptr, "sapus_girl_01.png", 0.48f,
                                                    0.3f, false, b2_staticBody, b2_dynamicBody}),
                         [](const auto& info) { return std::string(info.param.className); });

// The member pointer picks the one field of the run status that this pickup lowers, so the same
// tests serve all the rows.
struct RefillCase {
    const char* className;
    Make makeNode;
    void (*touchNode)(BodyNode*);
    float RunStatus::*meter;
};

class PickupRefillTest : public PickupsTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(PickupRefillTest, RefillsOnceAndGoesAtTheNextUpdate) {
    const RefillCase& c = GetParam();
    // The meters count what is used up, so a refill lowers them: 60 less 25 leaves 35. All three
    // start equal to show that only the pickup's own meter moves.
    layer->run.fuelUsed = layer->run.waterUsed = layer->run.tyreWear = 60;
    // The extra reference keeps the node alive after the layer lets go of it, so its cleared body
    // and parent can still be read.
    engine::RefPtr<BodyNode> node(place(c.makeNode, drawnBody(b2_staticBody, {20, 5.5f})));

    // A contact that lasts touches in every frame until the removal.
    c.touchNode(node.get());
    // A second refill would leave 10 instead of 35, and would add a second sound.
    c.touchNode(node.get());
    EXPECT_FLOAT_EQ(layer->run.*c.meter, 35);
    EXPECT_EQ(sounds(), std::vector<std::string>{"pickup_star.wav"});
    EXPECT_EQ(layer->pendingRemovals(), 1u);
    for (float RunStatus::*other :
         {&RunStatus::fuelUsed, &RunStatus::waterUsed, &RunStatus::tyreWear})
        if (other != c.meter) {
            EXPECT_FLOAT_EQ(layer->run.*other, 60);
        }

    // This frame carries out the queued removal, which clears the node's body and takes it off its
    // parent.
    frameAt(kStartX);
    EXPECT_EQ(node->body, nullptr);
    EXPECT_EQ(node->getParent(), nullptr);
    for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext())
        EXPECT_NE(BodyNode::fromBody(b), node.get());
    // A touch that arrives after the removal must change neither the meter nor the sounds.
    c.touchNode(node.get());
    EXPECT_FLOAT_EQ(layer->run.*c.meter, 35);
    EXPECT_EQ(sounds().size(), 1u);
}

TEST_P(PickupRefillTest, NeverBeyondFull) {
    const RefillCase& c = GetParam();
    // Less than one refill is used up: 10 less 25 would be -15, so the result has to stop at 0.
    layer->run.*c.meter = 10;
    c.touchNode(place(c.makeNode, drawnBody(b2_staticBody, {20, 5.5f})));
    EXPECT_FLOAT_EQ(layer->run.*c.meter, 0);
}

TEST_P(PickupRefillTest, TheVehicleDrivesThrough) {
    const RefillCase& c = GetParam();
    b2Body* pickup = drawnBody(b2_staticBody, {vehicle->GetPosition().x + 3, kRideY});
    place(c.makeNode, pickup);
    // Without gravity the vehicle neither falls nor rubs on the ground, so a change of its speed
    // of 10 could only come from the pickup.
    vehicle->SetGravityScale(0);
    vehicle->SetLinearVelocity({10, 0});
    bool touched = false;
    // Sixty steps of 1/60 at speed 10 carry the vehicle about 10 units. It starts 3 units before
    // the pickup and so ends about 7 beyond it.
    for (int i = 0; i < 60; ++i) {
        layer->update(1.0f / 60);
        // Box2D also lists contacts whose bounding boxes merely overlap, hence the test for real
        // touching. The flag gathers over the frames because the overlap has ended by the last
        // one.
        for (b2ContactEdge* e = pickup->GetContactList(); e; e = e->next)
            touched |= e->other == vehicle && e->contact->IsTouching();
    }
    EXPECT_TRUE(touched) << "the vehicle overlapped the pickup";
    EXPECT_FLOAT_EQ(vehicle->GetLinearVelocity().x, 10) << "and was not slowed";
    EXPECT_GT(vehicle->GetPosition().x, pickup->GetPosition().x + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Meters, PickupRefillTest,
    ::testing::Values(RefillCase{"Gas", make<Gas>, touch<Gas>, &RunStatus::fuelUsed},
                      RefillCase{"Tyre", make<Tyre>, touch<Tyre>, &RunStatus::tyreWear},
                      RefillCase{"Water", make<Water>, touch<Water>, &RunStatus::waterUsed},
                      RefillCase{"Fruit", make<Fruit>, touch<Fruit>, &RunStatus::fuelUsed}),
    [](const auto& info) { return std::string(info.param.className); });

// Only the plain vehicle collects the fruit; only a rig's chassis the ones on
// the ground. A touch from the other part must queue nothing.
struct CollectorCase {
    const char* name;
    Make makeNode;
    BodyNode::Toucher who;
    bool collects;
};

class PickupCollectorTest : public PickupsTest,
                            public ::testing::WithParamInterface<CollectorCase> {};

TEST_P(PickupCollectorTest, OnlyItsCollectorQueuesTheTouch) {
    const CollectorCase& c = GetParam();
    BodyNode* node = place(c.makeNode, drawnBody(b2_staticBody, {20, 5.5f}));
    // Leaves the vehicle node with no actions, so the count below is the touch's alone: a queued
    // touch shows as one running action on the vehicle, not on the pickup.
    vehicleNode->stopAllActions();
    node->touchedBy(vehicleNode, c.who);
    EXPECT_EQ(vehicleNode->numberOfRunningActions(), c.collects ? 1u : 0u);
}

using Who = BodyNode::Toucher;
INSTANTIATE_TEST_SUITE_P(
    Parts, PickupCollectorTest,
    ::testing::Values(CollectorCase{"GasByRig", make<Gas>, Who::Rig, true},
                      CollectorCase{"GasByPlain", make<Gas>, Who::Heromain, false},
                      CollectorCase{"TyreByRig", make<Tyre>, Who::Rig, true},
                      CollectorCase{"TyreByPlain", make<Tyre>, Who::Heromain, false},
                      CollectorCase{"WaterByRig", make<Water>, Who::Rig, true},
                      CollectorCase{"WaterByPlain", make<Water>, Who::Heromain, false},
                      CollectorCase{"FruitByRig", make<Fruit>, Who::Rig, false},
                      CollectorCase{"FruitByPlain", make<Fruit>, Who::Heromain, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickupsTest, TheBallStaysAndCheersOncePerTouch) {
    auto* ball = static_cast<circle*>(place(make<circle>, drawnBody(b2_staticBody, {20, 3})));
    const float fuel = layer->run.fuelUsed = 40;
    // Frame by frame: touched (1) or not (0). Two fixtures of the vehicle may
    // touch it twice in one frame.
    const std::vector<int> touches{1, 1, 2, 1, 0, 1, 0, 0, 2};
    for (int count : touches) {
        for (int i = 0; i < count; ++i)
            ball->touchedByHero();
        frames(1);
        layer->update(0);
    }
    EXPECT_EQ(sounds(), std::vector<std::string>(3, "you_won.wav"));
    EXPECT_NE(ball->body, nullptr);
    EXPECT_EQ(ball->getParent(), layer->getSceneBatch());
    // Unlike the pickups, the ball queues no removal and leaves the fuel meter as it was.
    EXPECT_EQ(layer->pendingRemovals(), 0u);
    EXPECT_FLOAT_EQ(layer->run.fuelUsed, fuel);
}

TEST_F(PickupsTest, TheBallsFigureIsAnimated) {
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    scene->addChild(layer.get());
    director()->runWithScene(scene.get());
    auto* ball = static_cast<circle*>(place(make<circle>, drawnBody(b2_staticBody, {20, 3})));
    auto* frameCache = engine::SpriteFrameCache::getInstance();
    std::vector<std::string> shown;
    // Fifty frames of 0.05 cover 2.5 seconds. A picture is noted only when it differs from the
    // last one noted, so one held over several frames counts once.
    for (int i = 0; i < 50; ++i) {
        frames(1, 0.05f);
        for (const char* name : {"sapus_girl_01.png", "sapus_girl_02.png", "sapus_girl_03.png"})
            if (ball->isFrameDisplayed(frameCache->spriteFrameByName(name)) &&
                (shown.empty() || shown.back() != name))
                shown.push_back(name);
    }
    // Six changes are two full rounds of three pictures, enough to prove the order and the wrap;
    // it also keeps the range below within the vector.
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(
        std::vector<std::string>(shown.begin(), shown.begin() + 6),
        (std::vector<std::string>{"sapus_girl_01.png", "sapus_girl_02.png", "sapus_girl_03.png",
                                  "sapus_girl_01.png", "sapus_girl_02.png", "sapus_girl_03.png"}));
}

}  // namespace
