// tools/normalize-level: drawings saved by Inkscape, rewritten for the level
// reader, read back by the reader with every shape where it was drawn.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SVGTestSupport.h"
#include "level/LevelDump.h"

namespace {

namespace fs = std::filesystem;

const std::string kTool = VELKARO_SOURCE_DIR "/tools/normalize-level";
const std::string kFixtures = VELKARO_FIXTURES_DIR "/inkscape/";
// Must match the scale at which the level reader turns pixels into metres, since bodyBox() uses it
// to go back.
constexpr float kPixelsPerMetre = 40.0f;
constexpr float kTolerance = 1.5f;  // pixels

struct ToolRun {
    // Stays -1 if the tool could not be started, and is -1 again if it did not exit normally, for
    // example when a signal ended it.
    int status = -1;
    std::string output;  // stdout and stderr
};

// The arguments go through the shell as they are, so paths have to pass through shellQuoted()
// first. The error stream is joined to the output, which lets the tests demand complete silence or
// a single line.
ToolRun run(const std::string& args) {
    ToolRun r;
    FILE* pipe = popen((kTool + " " + args + " 2>&1").c_str(), "r");
    if (!pipe)
        return r;
    char buffer[4096];
    // Read to the end before pclose(), which closes the pipe and could cut the tool off while it
    // is still writing.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Single quotes keep spaces and dollar signs literal. The path itself must not contain a single
// quote, which would end the quoting.
std::string shellQuoted(const fs::path& p) {
    std::string quoted = "'";
    quoted += p.string();
    quoted += '\'';
    return quoted;
}

// A file that cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Box {
    std::string id;
    float x0, y0, x1, y1;  // document pixels, y down
};

// The boxes Inkscape reported for the fixture's body elements, in document order.
std::vector<Box> inkscapeBoxes(const std::string& fixture) {
    std::vector<Box> boxes;
    std::ifstream in(kFixtures + fixture + ".boxes");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        // Each line holds id,x,y,width,height. With spaces for commas the stream can split it, so
        // "a,10,20,30,5" becomes the corners 10,20 and 40,25.
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        Box b;
        float w = 0, h = 0;
        fields >> b.id >> b.x0 >> b.y0 >> w >> h;
        b.x1 = b.x0 + w;
        b.y1 = b.y0 + h;
        boxes.push_back(b);
    }
    return boxes;
}

// The box of everything a body's fixtures cover, back in document pixels.
Box bodyBox(b2Body* body, float documentHeight) {
    // Starts inside out, so the first point covered sets all four sides. A body without fixtures
    // keeps the infinities and cannot match any drawn box.
    Box box{"", INFINITY, INFINITY, -INFINITY, -INFINITY};
    // Takes a point in the body's own frame; GetWorldPoint() adds the body's position and
    // rotation. The radius widens the box on all sides, and is 0 for corners.
    const auto cover = [&](b2Vec2 local, float radius) {
        const b2Vec2 w = body->GetWorldPoint(local);
        // The world is in metres with y up, the document in pixels with y down. In a document 600
        // pixels high, a world y of 2 is 600 - 80 = 520.
        const float x = w.x * kPixelsPerMetre, y = documentHeight - w.y * kPixelsPerMetre;
        const float r = radius * kPixelsPerMetre;
        box.x0 = std::min(box.x0, x - r);
        box.x1 = std::max(box.x1, x + r);
        box.y0 = std::min(box.y0, y - r);
        box.y1 = std::max(box.y1, y + r);
    };
    // Edges, polygons and circles are measured; a fixture of another type adds nothing to the box.
    for (b2Fixture* f : ReadLevel::fixtures(body)) {
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_edge) {
            const auto* edge = static_cast<const b2EdgeShape*>(shape);
            cover(edge->m_vertex1, 0);
            cover(edge->m_vertex2, 0);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int i = 0; i < polygon->m_count; ++i)
                cover(polygon->m_vertices[i], 0);
        } else if (shape->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            cover(circle->m_p, circle->m_radius);
        }
    }
    return box;
}

class NormalizeLevel : public ::testing::Test {
  protected:
    // A skip here also keeps the test body from running, so machines without the Python module
    // report a skip and not a failure.
    void SetUp() override {
        if (std::system("/usr/bin/python3 -c 'import svgelements' >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs /usr/bin/python3 with python3-svgelements";
        // A writable array, because mkdtemp() replaces the X's in place with the name it picked.
        char pattern[] = "/tmp/normalize-level-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The name is still empty when SetUp() skipped or could not make the folder, and then
        // there is nothing to remove.
        if (!dir_.empty())
            fs::remove_all(dir_);
    }

    // The fixture normalised into the temporary folder.
    fs::path normalised(const std::string& source, const std::string& name) {
        // Different names keep several results side by side in one folder, as when the output of
        // one run is the input of the next. A successful run must print nothing at all.
        const fs::path out = dir_ / (name + ".svg");
        const ToolRun r = run(shellQuoted(source) + " " + shellQuoted(out));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, "");
        return out;
    }

    fs::path dir_;
};

class NormalizedShapes : public NormalizeLevel,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(NormalizedShapes, EveryBodyCoversTheShapeInkscapeDrew) {
    const std::string fixture = GetParam();
    ReadLevel level;
    ASSERT_TRUE(level.parser.parseSVGFile(normalised(kFixtures + fixture + ".svg", fixture)));
    const std::vector<Box> expected = inkscapeBoxes(fixture);
    const std::vector<b2Body*> bodies = level.bodies();
    ASSERT_FALSE(expected.empty());
    // Bodies and boxes are paired by index, both in document order, so the counts must agree
    // before the loop starts.
    ASSERT_EQ(bodies.size(), expected.size());
    const float height = level.parser.worldSize().height;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Box drawn = expected[i], got = bodyBox(bodies[i], height);
        SCOPED_TRACE(drawn.id);
        EXPECT_FALSE(ReadLevel::fixtures(bodies[i]).empty());
        EXPECT_NEAR(got.x0, drawn.x0, kTolerance);
        EXPECT_NEAR(got.y0, drawn.y0, kTolerance);
        EXPECT_NEAR(got.x1, drawn.x1, kTolerance);
        EXPECT_NEAR(got.y1, drawn.y1, kTolerance);
    }
}

TEST_P(NormalizedShapes, NormalisingAgainChangesNothingTheGameReads) {
    const std::string fixture = GetParam();
    const fs::path once = normalised(kFixtures + fixture + ".svg", "once");
    // The second run reads the first run's output. The level dumps are compared and not the SVG
    // text, so the files may differ in ways the reader does not see.
    const fs::path twice = normalised(once, "twice");
    std::string error;
    const auto first = dumpLevelJson(once.string(), error);
    ASSERT_TRUE(first) << error;
    const auto second = dumpLevelJson(twice.string(), error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(*first, *second);
}

INSTANTIATE_TEST_SUITE_P(InkscapeDrawings, NormalizedShapes,
                         ::testing::Values("paths", "transforms"));

TEST_F(NormalizeLevel, RotatedGroundStaysAFourCorneredBox) {
    ReadLevel level;
    ASSERT_TRUE(level.parser.parseSVGFile(normalised(kFixtures + "transforms.svg", "t")));
    ASSERT_FALSE(level.callbacks.empty());
    // The ground is the first body reported, so the order of elements in the drawing has to
    // survive normalising.
    const auto& [body, data] = level.callbacks.front();
    EXPECT_EQ(data, "object=Ground");
    const std::vector<b2Fixture*> fixtures = ReadLevel::fixtures(body);
    ASSERT_EQ(fixtures.size(), 1u);
    ASSERT_EQ(fixtures[0]->GetType(), b2Shape::e_polygon);
    const auto* box = static_cast<const b2PolygonShape*>(fixtures[0]->GetShape());
    ASSERT_EQ(box->m_count, 4);
    // Ground sizes its sprite from the box's extent in the body's own frame.
    b2Vec2 lo = box->m_vertices[0], hi = lo;
    // Corner 0 has already set both limits, so the loop starts at 1.
    for (int i = 1; i < box->m_count; ++i) {
        lo = b2Min(lo, box->m_vertices[i]);
        hi = b2Max(hi, box->m_vertices[i]);
    }
    EXPECT_NEAR((hi.x - lo.x) * kPixelsPerMetre, 400, 0.01);
    // A box with its turn baked into the corners would measure about 122 pixels high here (400 sin
    // 12 + 40 cos 12) instead of 40.
    EXPECT_NEAR((hi.y - lo.y) * kPixelsPerMetre, 40, 0.01);
    // The drawing's rotate(12) is clockwise because y points down there. With y up the same turn
    // is -12 degrees.
    EXPECT_NEAR(body->GetAngle(), -12 * b2_pi / 180, 1e-5);
}

TEST_F(NormalizeLevel, CheckListsWhatTheGameWouldMissAndNothingOnceNormalised) {
    struct Case {
        const char* fixture;
        std::vector<std::pair<const char*, const char*>> findings;  // id, part of the message
        // True if normalising must make the findings go away, false if they must still be reported
        // afterwards.
        bool fixable;
    };
    const Case cases[] = {
        {"paths",
         {{"ground", "h m v"},
          {"hills", "m q t"},
          {"steps", "H V h v"},
          {"bump", "a m"},
          {"wave", "c m s"},
          {"roof", "<polygon>"},
          {"zigzag", "<polyline>"},
          {"rail", "<line>"},
          {"pebble", "<ellipse>"}},
         true},
        {"transforms",
         {{"platform", "\"rotate(12)\""},
          {"mirrored", "\"scale(-1,1)\""},
          {"scaled", "\"scale(1.5) translate(200,-100)\""},
          {"turned", "\"rotate(30,1200,500)\""},
          {"turned-bar", "h m v"},
          {"wheel", "\"rotate(20)\""},
          {"layer2", "scale, skew or mirroring"},
          {"ball", "<circle>"},
          {"squashed", "<ellipse>"}},
         true},
        // Mistakes only the designer can put right: normalising keeps them.
        {"lint",
         {{"stray", "\"physics\" is ignored outside physics layers"},
          {"layer1", "\"game_data\" on a group"},
          {"tree", "class \"Tree\" is unknown"},
          {"misspelt", "key \"objet\""},
          {"spaced", "key \" friction\""},
          {"wobbly", "type \"wobbly\""},
          {"sign", "\"physics\" is ignored on <text>"},
          {"egg", "is not round"},
          {"dense", "edges shorter than 0.2 pixels merge into the next point"},
          {"nest31", "nested deeper"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string raw = kFixtures + c.fixture + ".svg";
        const ToolRun before = run("--check " + shellQuoted(raw));
        // Findings are reported with exit status 1.
        EXPECT_EQ(before.status, 1);
        const ToolRun after = run("--check " + shellQuoted(normalised(raw, c.fixture)));
        for (const auto& finding : c.findings) {
            const char* id = finding.first;
            const char* part = finding.second;
            // The id is matched with a colon on both sides, so that "turned" does not also match
            // the line for "turned-bar".
            std::string line = ": ";
            line += id;
            line += ": ";
            // The id and the message part have to be in the same line; found in two different
            // lines they do not count.
            const auto listed = [&](const std::string& output) {
                std::istringstream lines(output);
                for (std::string l; std::getline(lines, l);) {
                    if (l.find(line) != std::string::npos && l.find(part) != std::string::npos)
                        return true;
                }
                return false;
            };
            EXPECT_TRUE(listed(before.output)) << id << " / " << part << "\n" << before.output;
            // After normalising, a fixable finding must be gone and any other must still be
            // listed.
            EXPECT_EQ(listed(after.output), !c.fixable) << id << "\n" << after.output;
        }
        if (c.fixable) {
            // Stricter than the loop above: no finding of any kind may remain, not even one the
            // table does not name.
            EXPECT_EQ(after.status, 0);
            EXPECT_EQ(after.output, "");
        }
    }
}

TEST_F(NormalizeLevel, BadInputIsOneLineAndLeavesTheOutputAlone) {
    const struct {
        const char* name;
        const char* content;  // null: no such file
    } cases[] = {
        {"missing", nullptr},
        {"text", "not a drawing\n"},
        {"truncated", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g>"},
        {"html", "<html><body/></html>"},
        {"bad-path",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\">"
         "<g inkscape:label=\"physics\"><path d=\"m 0,0 l 10\"/></g></svg>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = dir_ / (std::string(c.name) + ".svg"), out = dir_ / "out.svg";
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the tool starts. With no content the file is not made at all.
        if (c.content)
            std::ofstream(in) << c.content;
        // Puts a known text where the result would go, to prove below that a failed run does not
        // touch it.
        std::ofstream(out) << "the level before";
        const ToolRun r = run(shellQuoted(in) + " " + shellQuoted(out));
        EXPECT_NE(r.status, 0);
        ASSERT_FALSE(r.output.empty());
        // The first line break is also the last character, so the message is exactly one finished
        // line.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        EXPECT_NE(r.output.find(in.string()), std::string::npos) << r.output;
        EXPECT_EQ(slurp(out), "the level before");
        // Only the input and the output may be in the folder: two entries, or one when the input
        // is missing.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}),
                  c.content ? 2 : 1)
            << "a temporary file was left behind";
        // The same input must also fail under --check, which is given no output path.
        EXPECT_NE(run("--check " + shellQuoted(in)).status, 0);
        // Removed so that the count of files holds for the next case; out.svg stays and is written
        // afresh.
        fs::remove(in);
    }
}

TEST_F(NormalizeLevel, TheExampleLevelReadsCleanly) {
    const std::string example = VELKARO_SOURCE_DIR "/art/levels/example.svg";
    const fs::path out = normalised(example, "example");
    const ToolRun check = run("--check " + shellQuoted(out));
    // A level that has been normalised must come through --check without findings.
    EXPECT_EQ(check.status, 0) << check.output;
    ReadLevel level;
    ASSERT_TRUE(level.parser.parseSVGFile(out));
    EXPECT_GE(level.bodies().size(), 5u);
    std::vector<std::string> objects;
    // Collected first because the order of the objects does not matter here, only that a ground
    // and a circle are among them.
    for (const auto& [body, data] : level.callbacks)
        objects.push_back(data);
    EXPECT_NE(std::find(objects.begin(), objects.end(), "object=Ground"), objects.end());
    EXPECT_NE(std::find(objects.begin(), objects.end(), "object=circle"), objects.end());
    for (b2Body* body : level.bodies())
        EXPECT_FALSE(ReadLevel::fixtures(body).empty());
}

}  // namespace
