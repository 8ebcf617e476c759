// The level reader as a whole: which elements become bodies (layers and
// refusals), the transform stack, document units, and the game-data callback.

#include <gtest/gtest.h>

#include <cmath>

#include "SVGTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "support/EngineFixture.h"

namespace {

// The directory macro has to be a string literal, because it is joined to "/level/" by literal
// concatenation.
std::string fixture(const char* name) {
    return std::string(VELKARO_FIXTURES_DIR "/level/") + name;
}

// Body x positions in pixels, in the order the bodies were made.
std::vector<float> bodyXs(const ReadLevel& level) {
    // Rounding to whole pixels undoes the small error of dividing by 40 and multiplying again, so
    // callers can compare the list exactly.
    std::vector<float> xs;
    for (b2Body* b : level.bodies())
        xs.push_back(std::round(b->GetPosition().x * 40));
    return xs;
}

TEST(SVGParserLayers, OnlyPhysicsLayersMakeBodies) {
    engine::LogCapture log;
    ReadLevel level;
    ASSERT_TRUE(level.parser.parseSVGFile(fixture("layers.svg")));
    // Not "outside", not "circle", not inside or after the "Layer 1" sub-layer.
    EXPECT_EQ(bodyXs(level), (std::vector<float>{0, 120, 160, 280}));
    EXPECT_EQ(log.count("SVGParser: circle not supported yet"), 1u);
    // Only "ground" carries game data of its own: the layer's does not reach its children.
    ASSERT_EQ(level.callbacks.size(), 1u);
    EXPECT_EQ(level.callbacks[0].second, "object=Ground,objectparams=x");
    // "ground" is the last body made, so this also ties the data to the right body and not just to
    // the right count.
    EXPECT_EQ(level.callbacks[0].first, level.bodies().back());
    for (b2Body* b : level.bodies())
        EXPECT_EQ(b->GetType(), b2_staticBody) << "the layer's physics reached a child";
}

struct LabelCase {
    const char* label;
    bool outerPhysics;  // the enclosing layer is labelled "physics"
    bool makesBody;
};

class SVGParserLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(SVGParserLabel, DecidesThePhysicsLayer) {
    const LabelCase& c = GetParam();
    // The labelled group sits inside another one, so each case tests its own label together with
    // what it takes over from the enclosing layer.
    const std::string inner =
        std::string(R"(<g inkscape:label=")") + c.label + R"("><rect width="10" height="10"/></g>)";
    const std::string doc = std::string(R"(<svg height="480"><g inkscape:label=")") +
                            (c.outerPhysics ? "physics" : "Layer 0") + R"(">)" + inner +
                            "</g></svg>";
    ReadLevel level;
    ASSERT_TRUE(level.parser.parseSVGText(doc));
    EXPECT_EQ(level.bodies().size(), c.makesBody ? 1u : 0u);
}

// The label needs the prefix "physics" exactly: case counts and a leading space spoils it, while
// "physicsGround" passes. Any other label that is not empty switches physics off, even inside a
// physics layer. An empty label decides nothing and keeps the state of the enclosing layer, hence
// its two opposite results.
INSTANTIATE_TEST_SUITE_P(
    Labels, SVGParserLabel,
    ::testing::Values(LabelCase{"physics", false, true}, LabelCase{"physics1", false, true},
                      LabelCase{"physicsGround", false, true}, LabelCase{"Physics", true, false},
                      LabelCase{"Layer 1", true, false}, LabelCase{"phys", true, false},
                      LabelCase{" physics", true, false}, LabelCase{"", true, true},
                      LabelCase{"", false, false}));

TEST(SVGParserLayers, RefusedElementsAreNamed) {
    engine::LogCapture log;
    // The word "circle" inside the text element is content, not an element, and must not add to
    // the count below.
    const auto level = readPhysicsLayer(
        R"(<circle/><ellipse/><line/><polyline/><polygon/><text>circle</text><path d="M 0,0 L 1,0"/>)");
    EXPECT_EQ(level->bodies().size(), 1u);
    // The "SVGParser: " prefix matters: without it the search for "line" would also match the
    // message about "polyline".
    for (const char* e : {"circle", "ellipse", "line", "polyline", "polygon"})
        EXPECT_EQ(log.count(std::string("SVGParser: ") + e + " not supported yet"), 1u) << e;
}

// The order shows in the third body: scaling 10,10 first and then moving by 40,-100 gives 60,-80,
// whereas moving first would give 100,-180. A point above the document's top edge is valid and
// lands at y = (480 + 80) / 40 = 14.
TEST(SVGParserTransforms, ComposeOwnFirstThenGroupsInnermostFirst) {
    ReadLevel level;
    ASSERT_TRUE(level.parser.parseSVGFile(fixture("nested_transforms.svg")));
    const auto bodies = level.bodies();
    ASSERT_EQ(bodies.size(), 4u);
    // Document points: (10,100), (50,120), 2·(10,10) + (40,-100), (10,100); H = 480.
    const b2Vec2 expected[] = {{10, 100}, {50, 120}, {60, -80}, {10, 100}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(bodies[i]->GetPosition().x, expected[i].x / 40, 1e-5) << i;
        EXPECT_NEAR(bodies[i]->GetPosition().y, (480 - expected[i].y) / 40, 1e-5) << i;
    }
    // Each group that pushed a transform must have popped it again by the end of the document.
    EXPECT_EQ(level.parser.stackTop(), 0);
}

TEST(SVGParserTransforms, LayerTranslateLiftsBodies) {
    const auto plain = readPhysicsLayer(R"(<rect x="0" y="200" width="10" height="10"/>)");
    ReadLevel lifted;
    ASSERT_TRUE(lifted.parser.parseSVGText(physicsLayer(
        R"(<rect x="0" y="200" width="10" height="10"/>)", R"~(transform="translate(0,-100)")~")));
    // Moving up the page by 100 pixels lowers the document y, so the body rises by 100 / 40 = 2.5
    // m.
    EXPECT_NEAR(lifted.bodies()[0]->GetPosition().y - plain->bodies()[0]->GetPosition().y, 2.5,
                1e-5);
}

TEST(SVGParserTransforms, GroupsDeeperThanTheStackKeepItBalanced) {
    std::string open, close;
    for (int i = 0; i < 40; ++i) {
        open += R"~(<g transform="translate(1,0)">)~";
        close += "</g>";
    }
    engine::LogCapture log;
    ReadLevel level;
    ASSERT_TRUE(level.parser.parseSVGText(physicsLayer(
        open + R"(<rect width="10" height="10"/>)" + close + R"(<rect width="10" height="10"/>)")));
    const auto bodies = level.bodies();
    ASSERT_EQ(bodies.size(), 2u);
    // The layer takes one entry; 30 of the 40 groups find room in the stack.
    EXPECT_NEAR(bodies[0]->GetPosition().x * 40, 30, 1e-3);
    // The second rectangle comes after the groups have closed and must be back at 0. Groups that
    // found no room must not pop on closing, or they would take away entries that belong to outer
    // groups.
    EXPECT_NEAR(bodies[1]->GetPosition().x, 0, 1e-6);
    // Ten groups are refused but the warning appears once.
    EXPECT_EQ(log.count("nested deeper than 31 levels"), 1u);
    EXPECT_EQ(level.parser.stackTop(), 0);
}

TEST(SVGParserUnits, DocumentHeightFlipsTheYAxis) {
    const auto level = readPhysicsLayer(R"(<rect x="40" y="480" width="10" height="10"/>)");
    EXPECT_EQ(level->parser.worldSize().width, 800);
    EXPECT_EQ(level->parser.worldSize().height, 480);
    ASSERT_EQ(level->bodies().size(), 1u);
    EXPECT_FLOAT_EQ(level->bodies()[0]->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(level->bodies()[0]->GetPosition().y, 0.0f);
    // convertToLocal() measures from the bottom of the document, so the top edge is at 480 / 40 =
    // 12. convertPoint() only scales and turns y round, without the height: 40,80 becomes (1, -2).
    EXPECT_FLOAT_EQ(level->parser.convertToLocal({0, 0}).y, 12.0f);
    EXPECT_FLOAT_EQ(level->parser.convertPoint({40, 80}).x, 1.0f);
    EXPECT_FLOAT_EQ(level->parser.convertPoint({40, 80}).y, -2.0f);
}

TEST(SVGParserUnits, UnusableDocumentHeightIsZero) {
    engine::LogCapture log;
    ReadLevel level;
    // 1e999 overflows to infinity. The height then counts as 0 and reading goes on, so the
    // rectangle at y = 80 lands at (0 - 80) / 40 = -2.
    ASSERT_TRUE(level.parser.parseSVGText(
        R"(<svg height="1e999"><g inkscape:label="physics"><rect y="80" width="10" height="10"/></g></svg>)"));
    EXPECT_TRUE(log.contains("document height is not a finite number"));
    ASSERT_EQ(level.bodies().size(), 1u);
    EXPECT_FLOAT_EQ(level.bodies()[0]->GetPosition().y, -2.0f);
}

TEST(SVGParserCallback, SeesTheFinishedBodyAndTheTextAsWritten) {
    b2World world({0, -10});
    // The checks inside the callback prove nothing if it never runs, so the calls are counted and
    // compared afterwards.
    int calls = 0;
    SVGParser parser(&world, {}, [&](b2Body* body, std::string data) {
        ++calls;
        EXPECT_EQ(data, "object=Fruit, x=1");
        // Fixtures and type have to be in place before the call, so that a callback can change
        // them without being overwritten later.
        EXPECT_NE(body->GetFixtureList(), nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
    });
    ASSERT_TRUE(parser.parseSVGText(physicsLayer(
        R"(<rect width="10" height="10" physics="density=1" game_data="object=Fruit, x=1"/>)")));
    EXPECT_EQ(calls, 1);
}

TEST(SVGParserCallback, NoCallbackIsFine) {
    b2World world({0, -10});
    SVGParser parser(&world, {});
    // The game data is there on purpose: it brings the parser to the point where it would make the
    // call.
    EXPECT_TRUE(parser.parseSVGText(
        physicsLayer(R"(<rect width="10" height="10" game_data="object=Ground"/>)")));
    EXPECT_EQ(world.GetBodyCount(), 1);
}

struct Target {
    std::vector<std::string> seen;
    void physicsCallbackWithBody(b2Body*, std::string data) { seen.push_back(data); }
};

class SVGParserFile : public EngineTest {};

TEST_F(SVGParserFile, ReadsByNameAndCallsTheTargetsMethod) {
    b2World world({0, -10});
    Target target;
    SVGParser* parser = SVGParser::parserWithSVGFilename(fixture("layers.svg"), &world, {}, &target,
                                                         &Target::physicsCallbackWithBody);
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(world.GetBodyCount(), 4);
    EXPECT_EQ(target.seen, std::vector<std::string>{"object=Ground,objectparams=x"});
    // The test does not delete the parser it was handed. It drains the pool only after the last
    // use of it.
    engine::AutoreleasePool::instance().drain();
}

TEST_F(SVGParserFile, MissingOrMalformedFilesMakeWhatTheyCan) {
    b2World world({0, -10});
    SVGParser::parserWithSVGFilename("no-such-level.svg", &world, {}, {});
    EXPECT_EQ(world.GetBodyCount(), 0);
    SVGParser parser(&world, {});
    // Failure is not undone: the result is false, yet bodies made before the fault stay in the
    // world, so a caller has to look at the result and not at the body count.
    EXPECT_FALSE(parser.parseSVGFile(fixture("malformed.svg")));
    EXPECT_EQ(world.GetBodyCount(), 1);  // the rect before the fault
    engine::AutoreleasePool::instance().drain();
}

struct SplitCase {
    const char* text;
    const char* delimiter;
    std::vector<std::string> pieces;
};

// n delimiters always give n + 1 pieces, so an empty text gives one empty piece. Callers count on
// this, since dropping empty pieces would shift the numbers that follow.
TEST(SVGParserSplit, KeepsEmptyPieces) {
    const SplitCase cases[] = {
        {"a,b", ",", {"a", "b"}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a,", ",", {"", "a", ""}},
        {"key=value=more", "=", {"key", "value", "more"}},
        {"a::b", "::", {"a", "b"}},
    };
    for (const SplitCase& c : cases) {
        // The pieces are appended: what the vector already holds has to survive the call.
        std::vector<std::string> out{"kept"};
        SVGParser::split(c.text, c.delimiter, out);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected) << c.text;
    }
}

}  // namespace
