/*
 * Checks the static pieces of a level by building them on bodies in a bare Box2D world. A test
 * makes a body, usually gives it the fixture a level drawing might leave, passes it to an
 * actionWithBody factory with a null layer, and reads back fixtures, texture rectangle and batch
 * kind. The world is not stepped, so shapes and positions stay as the factory left them. Sizes go
 * between pixels and metres at 40 pixels to the metre, which is where the expected numbers come
 * from.
 */
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/base/Log.h"
#include "level/Ground.h"
#include "level/rectangle.h"
#include "level/rectangle1.h"

namespace {

class StaticBodiesTest : public GameSceneTest {
  protected:
    // Made afresh for each test and destroyed after the test's own locals, so nodes held in a
    // RefPtr let go before the world frees the bodies.
    b2World world{b2Vec2(0, -10)};

    b2Body* bodyAt(b2Vec2 at) {
        b2BodyDef def;
        def.position = at;
        return world.CreateBody(&def);
    }
    // Reads the first fixture alone and casts it unchecked, so the body must already carry a
    // polygon there. The result is in body coordinates and leaves out the polygon's skin radius,
    // which lets tests compare it with exact sizes.
    static b2AABB extent(b2Body* body) {
        b2AABB box;
        // Starts inside out, so the first vertex sets both corners.
        box.lowerBound = b2Vec2(1e9f, 1e9f);
        box.upperBound = b2Vec2(-1e9f, -1e9f);
        const auto* polygon =
            static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
        for (int i = 0; i < polygon->m_count; ++i) {
            box.lowerBound = b2Min(box.lowerBound, polygon->m_vertices[i]);
            box.upperBound = b2Max(box.upperBound, polygon->m_vertices[i]);
        }
        return box;
    }
};

TEST_F(StaticBodiesTest, GroundPieceIsOneBoxOfItsSize) {
    b2Body* body = bodyAt({6, 1});
    // A leftover circle that must be gone afterwards: the test expects a single polygon.
    b2CircleShape old;
    old.m_radius = 1;
    body->CreateFixture(&old, 1);
    // Height comes before width. Half of 480 pixels is 240, or 6 metres, and half of 87 pixels is
    // 87 / 80 metres.
    engine::RefPtr<rectangle1> piece(rectangle1::actionWithBody(body, nullptr, 87, 480, false));
    ASSERT_TRUE(piece);
    b2Fixture* fixture = body->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetNext(), nullptr);
    EXPECT_EQ(fixture->GetType(), b2Shape::e_polygon);
    const b2AABB box = extent(body);
    EXPECT_FLOAT_EQ(box.lowerBound.x, -6);
    EXPECT_FLOAT_EQ(box.upperBound.x, 6);
    EXPECT_FLOAT_EQ(box.lowerBound.y, -87.0f / 80);
    EXPECT_FLOAT_EQ(box.upperBound.y, 87.0f / 80);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 1);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 1);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0);
    EXPECT_FALSE(fixture->IsSensor());
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(piece->parentKind, BodyNode::kPlatformBatch);
    EXPECT_EQ(piece->contactMask, 0);
    // The texture rectangle has the piece's pixel size, width first this time.
    EXPECT_EQ(piece->getTextureRect(), engine::Rect(0, 0, 480, 87));
    EXPECT_EQ(
        piece->getTexture(),
        engine::SpriteFrameCache::getInstance()->spriteFrameByName("platform.png")->getTexture());
    EXPECT_EQ(body->GetType(), b2_staticBody);
}

TEST_F(StaticBodiesTest, SensorGroundPiece) {
    b2Body* body = bodyAt({0, 0});
    engine::RefPtr<rectangle1> piece(rectangle1::actionWithBody(body, nullptr, 10, 40, true));
    EXPECT_TRUE(body->GetFixtureList()->IsSensor());
}

TEST_F(StaticBodiesTest, GroundTakesTheDrawnRectanglesSize) {
    // A 200 x 30 pixel rectangle as the level reader makes it: corners from the
    // body origin (its top-left) rightwards and down.
    b2Body* body = bodyAt({2, 5});
    // At 40 pixels to the metre, 5 metres are 200 pixels and 0.75 metres are 30.
    const b2Vec2 corners[] = {{0, -0.75f}, {5, -0.75f}, {5, 0}, {0, 0}};
    b2PolygonShape box;
    box.Set(corners, 4);
    body->CreateFixture(&box, 0);
    engine::RefPtr<Ground> ground(Ground::actionWithBody(body, nullptr));
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->getTextureRect().size, engine::Size(200, 30));
    EXPECT_EQ(ground->getAnchorPoint(), engine::Vec2(0, 1));
    // The body at (2, 5) metres lands at (80, 200) pixels, and the anchor (0, 1) is the picture's
    // top-left corner.
    EXPECT_EQ(ground->getPosition(), engine::Vec2(80, 200));
    // The picture's top-left corner sits on the body origin.
    const engine::Rect shown = ground->boundingBox();
    EXPECT_FLOAT_EQ(shown.origin.x, 80);
    EXPECT_FLOAT_EQ(shown.origin.y + shown.size.height, 200);
    EXPECT_EQ(ground->parentKind, BodyNode::kPlatformBatch);
    EXPECT_EQ(body->GetFixtureList()->GetShape()->GetType(), b2Shape::e_polygon);
}

// One drawn shape Ground cannot take a size from, with the log text it must give.
struct UnsupportedCase {
    const char* name;
    int edges;  // edge fixtures; -1 for a triangle
    const char* message;
};

// Adds the parameter to the same fixture, so the cases share world and bodyAt.
class GroundUnsupportedTest : public StaticBodiesTest,
                              public ::testing::WithParamInterface<UnsupportedCase> {};

TEST_P(GroundUnsupportedTest, LogsAndKeepsThePictureAndFixtures) {
    const UnsupportedCase& c = GetParam();
    b2Body* body = bodyAt({0, 0});
    if (c.edges < 0) {
        const b2Vec2 corners[] = {{0, 0}, {1, 0}, {0, 1}};
        b2PolygonShape triangle;
        triangle.Set(corners, 3);
        body->CreateFixture(&triangle, 0);
    }
    // Lays the edges end to end along y = 0. The triangle's -1 skips the loop, and 0 leaves the
    // body without a fixture.
    for (int i = 0; i < c.edges; ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided({float(i), 0}, {float(i) + 1, 0});
        body->CreateFixture(&edge, 0);
    }
    // The frame's full rectangle, which the ground must still show when no size can be read from
    // the shape.
    const engine::Rect whole =
        engine::SpriteFrameCache::getInstance()->spriteFrameByName("platform.png")->getRect();
    // Capturing has to begin before the factory runs, since the message is logged there.
    engine::LogCapture log;
    engine::RefPtr<Ground> ground(Ground::actionWithBody(body, nullptr));
    ASSERT_TRUE(ground);
    EXPECT_TRUE(log.contains(c.message));
    EXPECT_EQ(ground->getTextureRect(), whole);
    int fixtures = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        ++fixtures;
    EXPECT_EQ(fixtures, c.edges < 0 ? 1 : c.edges);
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GroundUnsupportedTest,
    ::testing::Values(
        UnsupportedCase{"PathEdges", 3, "Quorlith: Platform1 with unsupported shape type"},
        UnsupportedCase{"NoFixture", 0, "Quorlith: Platform1 with unsupported shape type"},
        UnsupportedCase{"Triangle", -1,
                        "Quorlith: Platform1 with unsupported number of vertices: 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaticBodiesTest, PostReplacesWhateverWasDrawn) {
    b2Body* body = bodyAt({-1, 2.85f});
    b2EdgeShape edge;
    // This edge lies exactly on the top side of the expected 1 by 6 metre box, so it is the
    // fixture's type and the lower bound of -3 that show it was replaced.
    edge.SetTwoSided({-0.5f, 3}, {0.5f, 3});
    body->CreateFixture(&edge, 0);
    engine::RefPtr<rectangle> post(rectangle::actionWithBody(body, nullptr));
    ASSERT_TRUE(post);
    b2Fixture* fixture = body->GetFixtureList();
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    EXPECT_EQ(fixture->GetNext(), nullptr);
    const b2AABB box = extent(body);
    EXPECT_FLOAT_EQ(box.lowerBound.x, -0.5f);
    EXPECT_FLOAT_EQ(box.upperBound.x, 0.5f);
    EXPECT_FLOAT_EQ(box.lowerBound.y, -3);
    EXPECT_FLOAT_EQ(box.upperBound.y, 3);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 1);
    EXPECT_EQ(post->parentKind, BodyNode::kSceneBatch);
    EXPECT_EQ(post->getTexture(),
              engine::SpriteFrameCache::getInstance()->spriteFrameByName("Tyre.png")->getTexture());
}

}  // namespace
