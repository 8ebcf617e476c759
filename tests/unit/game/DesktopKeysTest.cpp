#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <unistd.h>

#include "app/DesktopKeys.h"
#include "app/LaunchOptions.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineLifecycle.h"
#include "engine/runtime/KeyDispatcher.h"
#include "scene/HelloWorld.h"
#include "scene/PhysicsDebugNode.h"
#include "support/EngineFixture.h"

using engine::Key;
namespace fs = std::filesystem;

namespace {

// A level of its own: a floor and as many loose boxes as asked for.
std::string levelWithBoxes(int boxes) {
    // The floor spans the whole level with its top at y 280, and the boxes added below have their
    // lower edge at 200 + 26 = 226, so they start clear of it.
    std::string svg = R"(<svg width="1600" height="320">
  <g inkscape:groupmode="layer" inkscape:label="physics">
    <rect x="-100" y="280" width="1800" height="40"/>
)";
    // Boxes start 50 apart and are 26 wide, which leaves a gap of 24, so they do not overlap
    // however many are asked for.
    for (int i = 0; i < boxes; ++i)
        svg += "    <rect x=\"" + std::to_string(600 + 50 * i) +
               "\" y=\"200\" width=\"26\" height=\"26\" physics=\"density=1\"/>\n";
    return svg + "  </g>\n</svg>\n";
}

// The level's 26-pixel boxes: dynamic, without game data.
int looseBoxes(b2World& world) {
    // Other dynamic bodies share the world with the boxes, so a box is recognised by what it lacks
    // (user data, a second fixture) and then by its width.
    int n = 0;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const b2Fixture* f = body->GetFixtureList();
        if (body->GetType() != b2_dynamicBody || body->GetUserData().pointer != 0 || !f ||
            f->GetNext() || f->GetType() != b2Shape::e_polygon)
            continue;
        const auto* shape = static_cast<const b2PolygonShape*>(f->GetShape());
        // The width comes from the polygon's own vertices, in metres: 26 pixels at 40 to the metre
        // make 0.65. The comparison below allows 0.01 either way for rounding.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < shape->m_count; ++i) {
            lo = std::min(lo, shape->m_vertices[i].x);
            hi = std::max(hi, shape->m_vertices[i].x);
        }
        // The comparison adds 1 for a match and 0 otherwise.
        n += std::abs(hi - lo - 0.65f) < 0.01f;
    }
    return n;
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// caller goes on. An existing file is overwritten.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

class DesktopKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The backend is initialised before it is attached, and the director is reset before it
        // receives this test's resolution and scale.
        backend.init(engine::BackendConfig{});
        director()->reset();
        engine::attachBackend(backend);
        director()->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::ShowAll);
        director()->setContentScaleFactor(2.0f);
        engine::FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
        engine::FileUtils::getInstance().setSearchPaths({"hd"});
        // The process id keeps test programs that run at the same time out of each other's
        // folders. Leftovers under the same name are removed before the folder is made, so each
        // test starts with an empty one.
        folder = fs::temp_directory_path() / ("velkaro-keys-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Screenshots and settings both go into this folder, so a test does not touch the user's
        // own files.
        engine::FileUtils::getInstance().setWritablePath(folder.string());
        engine::Settings::getInstance().setFilePath((folder / "settings.plist").string());
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(
            {"Buttons.plist", "Scene-1.plist", "Scene.plist", "platforms.plist"});
    }
    void TearDown() override {
        engine::stopEngine(backend);
        // The level name is static and outlives the test. Two tests point it at a file in the
        // folder deleted below, so it must go back to a bundled level.
        HelloWorld::setSVGFileName("Velkaro1.svg");
        engine::Settings::getInstance().reset();
        engine::FileUtils::getInstance().setWritablePath("");
        fs::remove_all(folder);
    }
    static engine::Director* director() { return engine::Director::getInstance(); }

    /// Frames as the program runs them: the director's, then the keys' turn.
    void frames(DesktopKeys& keys, int n) {
        for (int i = 0; i < n; ++i) {
            director()->mainLoop(1.0f / 60);
            keys.afterFrame();
        }
    }
    void press(DesktopKeys& keys, Key key) {
        backend.queueKey(key, true);
        backend.queueKey(key, false);
        frames(keys, 1);
    }
    static HelloWorld* gameLayer() {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene)
            return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* game = dynamic_cast<HelloWorld*>(child))
                return game;
        return nullptr;
    }
    /// Indices of plain-coloured triangles in the last frame.
    static std::size_t plainIndices() {
        std::size_t n = 0;
        for (const engine::DrawBatch& batch : director()->getRenderQueue().batches())
            if (batch.texture == 0)
                n += batch.indexCount;
        return n;
    }
    static std::vector<fs::path> screenshots(const fs::path& dir) {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.path().filename().string().starts_with("screenshot-"))
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    engine::HeadlessBackend backend;
    fs::path folder;
};

TEST_F(DesktopKeysTest, TakesOnlyItsOwnKeysAndF5OnlyWithALevelFile) {
    struct Case {
        Key key;
        bool withLevel;
        bool taken;
    };
    // F5 appears twice because its answer depends on the level: without a file it is left for
    // others, with one it is taken. F4, Escape and the arrow show that having a level file does
    // not widen the set of keys taken.
    const Case cases[] = {
        {Key::F3, false, true},     {Key::F5, false, false},    {Key::F5, true, true},
        {Key::F11, false, true},    {Key::F12, false, true},    {Key::F1, true, false},
        {Key::F4, true, false},     {Key::Escape, true, false}, {Key::Right, true, false},
        {Key::Space, false, false},
    };
    for (const Case& c : cases) {
        // The level here does not exist, yet F5 must still count as taken: whether the key is
        // claimed depends on a level being named, not on the file being readable.
        DesktopKeys keys(c.withLevel ? "missing.svg" : "", [] { return nullptr; });
        keys.install();
        engine::InputEvent down;
        down.type = engine::InputEvent::Type::KeyDown;
        down.key = c.key;
        // A held key's repeats are taken too, so they do not reach the screens.
        down.repeat = true;
        EXPECT_EQ(director()->getKeyDispatcher()->dispatch(down), c.taken)
            << "key " << static_cast<int>(c.key) << " with level " << c.withLevel;
    }
}

TEST_F(DesktopKeysTest, KeysComeBeforeEveryScreen) {
    struct Swallower : engine::KeyHandler {
        bool keyPressed(Key, bool) override {
            ++seen;
            return true;
        }
        int seen = 0;
    } screen;
    // The rival handler is registered first and at priority -1000, so the keys cannot owe their
    // place in front to having been added earlier.
    director()->getKeyDispatcher()->addHandler(&screen, -1000, nullptr);
    DesktopKeys keys("", [] { return nullptr; });
    keys.install();
    press(keys, Key::F11);
    EXPECT_TRUE(backend.isFullscreen());
    EXPECT_EQ(screen.seen, 0);
    // A key the program does not claim must pass through to the screen. This also shows that the
    // rival was connected all along, so the zero above means something.
    press(keys, Key::Right);
    EXPECT_EQ(screen.seen, 1);
    // The handler is a local object while the dispatcher belongs to the shared director, so it
    // must be removed before it goes out of scope.
    director()->getKeyDispatcher()->removeHandler(&screen);
}

TEST_F(DesktopKeysTest, F11TogglesFullscreenOncePerPress) {
    DesktopKeys keys("", [] { return nullptr; });
    keys.install();
    // Three presses end with fullscreen on, which is the state the held key below must leave
    // alone.
    const bool expected[] = {true, false, true};
    for (bool on : expected) {
        press(keys, Key::F11);
        EXPECT_EQ(backend.isFullscreen(), on);
    }
    engine::InputEvent held;
    held.type = engine::InputEvent::Type::KeyDown;
    held.key = Key::F11;
    held.repeat = true;
    backend.queueEvent(held);
    backend.queueEvent(held);
    frames(keys, 1);
    EXPECT_TRUE(backend.isFullscreen());
}

TEST_F(DesktopKeysTest, F3ShowsTheDebugViewOverTheGameLayerAndKeepsItForTheNextRun) {
    director()->runWithScene(HelloWorld::scene());
    DesktopKeys keys("", [] { return HelloWorld::scene(); });
    keys.install();
    frames(keys, 2);
    HelloWorld* game = gameLayer();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(PhysicsDebugNode::attachedTo(game), nullptr);
    // The game draws some plain triangles itself, so the view is measured as growth over this
    // count.
    const std::size_t plainWithout = plainIndices();

    press(keys, Key::F3);
    EXPECT_TRUE(keys.debugViewShown());
    PhysicsDebugNode* view = PhysicsDebugNode::attachedTo(game);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getLocalZOrder(), PhysicsDebugNode::kZOrder);
    // The level's edges, the vehicle and the ground in plain colour.
    EXPECT_GT(plainIndices(), plainWithout + 100);

    // The shown state is kept by the keys object and not by the layer, so a layer that has never
    // seen F3 must get a view of its own.
    director()->replaceScene(HelloWorld::scene());
    frames(keys, 2);
    ASSERT_NE(gameLayer(), nullptr);
    ASSERT_NE(gameLayer(), game);
    EXPECT_NE(PhysicsDebugNode::attachedTo(gameLayer()), nullptr);

    press(keys, Key::F3);
    EXPECT_FALSE(keys.debugViewShown());
    EXPECT_EQ(PhysicsDebugNode::attachedTo(gameLayer()), nullptr);
}

TEST_F(DesktopKeysTest, F3OutsideARunTakesEffectWhenOneStarts) {
    // An empty scene has no game layer to attach a view to. The press can only set the wish, which
    // is fulfilled once a layer appears.
    director()->runWithScene(engine::Scene::create());
    DesktopKeys keys("", [] { return nullptr; });
    keys.install();
    press(keys, Key::F3);
    EXPECT_TRUE(keys.debugViewShown());
    director()->replaceScene(HelloWorld::scene());
    frames(keys, 2);
    EXPECT_NE(PhysicsDebugNode::attachedTo(gameLayer()), nullptr);
}

TEST_F(DesktopKeysTest, F12WritesANewScreenshotIntoTheDataFoldersScreenshotsEachTime) {
    director()->runWithScene(HelloWorld::scene());
    DesktopKeys keys("", [] { return nullptr; });
    keys.install();
    frames(keys, 2);
    const fs::path shotsFolder = folder / "screenshots";
    EXPECT_TRUE(screenshots(shotsFolder).empty());
    for (std::size_t n = 1; n <= 3; ++n) {
        press(keys, Key::F12);
        const auto shots = screenshots(shotsFolder);
        ASSERT_EQ(shots.size(), n);
        EXPECT_EQ(keys.lastScreenshot().find(shotsFolder.string() + "/"), 0u)
            << keys.lastScreenshot();
        EXPECT_TRUE(keys.lastScreenshot().ends_with(".png"));
        EXPECT_GT(fs::file_size(keys.lastScreenshot()), 1000u);
    }
    // Only the frames F12 asked for are drawn.
    EXPECT_EQ(backend.rasterisedFrames(), 3u);
    frames(keys, 3);
    EXPECT_EQ(screenshots(shotsFolder).size(), 3u);
    EXPECT_TRUE(screenshots(folder).empty()) << "none at the data folder's top";
}

// F12 says on the screen that it took the picture, naming the file, for a
// while, over whatever screen runs (a paused one too), and the note is never
// in the next picture.
TEST_F(DesktopKeysTest, F12NotesTheScreenshotsFileOnTheScreenForAWhile) {
    director()->runWithScene(HelloWorld::scene());
    DesktopKeys keys("", [] { return nullptr; });
    keys.install();
    frames(keys, 2);
    EXPECT_EQ(keys.note(), nullptr);
    press(keys, Key::F12);
    ASSERT_NE(keys.note(), nullptr);
    const std::string name = fs::path(keys.lastScreenshot()).filename().string();
    EXPECT_EQ(keys.note()->getString(), "Screenshot saved: " + name);
    EXPECT_EQ(keys.note()->getParent(), director()->getRunningScene());
    EXPECT_TRUE(keys.note()->isVisible());
    // A look at it: /tmp/velkaro-f12-note.png, or in the runner's output folder.
    backend.requestRaster();
    frames(keys, 1);
    const char* outputs = std::getenv("TEST_UNDECLARED_OUTPUTS_DIR");
    ASSERT_TRUE(
        backend.saveScreenshot(std::string(outputs ? outputs : "/tmp") + "/velkaro-f12-note.png"));
    // Whole on the screen.
    const float half = keys.note()->getContentSize().width * keys.note()->getScale() / 2;
    EXPECT_GT(keys.note()->getPosition().x - half, 0);
    EXPECT_LT(keys.note()->getPosition().x + half, 480);

    // Another screen comes up: the note goes with it.
    director()->replaceScene(HelloWorld::scene());
    frames(keys, 2);
    ASSERT_NE(keys.note(), nullptr);
    EXPECT_EQ(keys.note()->getParent(), director()->getRunningScene());

    // The frame drawn for the next picture leaves the note out.
    backend.queueKey(Key::F12, true);
    backend.queueKey(Key::F12, false);
    director()->mainLoop(1.0f / 60);
    EXPECT_FALSE(keys.note()->isVisible());
    keys.afterFrame();
    EXPECT_TRUE(keys.note()->isVisible());

    // Its time runs on a paused screen too, fading at the end.
    director()->pause();
    frames(keys, DesktopKeys::kNoteFrames - DesktopKeys::kNoteFadeFrames / 2);
    ASSERT_NE(keys.note(), nullptr);
    EXPECT_LT(keys.note()->getOpacity(), 255);
    frames(keys, DesktopKeys::kNoteFadeFrames / 2);
    EXPECT_EQ(keys.note(), nullptr);
    for (engine::Node* child : director()->getRunningScene()->getChildren())
        EXPECT_EQ(dynamic_cast<engine::LabelBMFont*>(child), nullptr);
}

TEST_F(DesktopKeysTest, ScreenshotNamesCarryTheTimeAndNeverReuseAFile) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March and the stamp reads
    // 20240309-070503.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 9;
    t.tm_hour = 7;
    t.tm_min = 5;
    t.tm_sec = 3;
    const std::string dir = folder.string();
    struct Case {
        std::string folder;
        std::vector<std::string> existing;
        std::string expected;
    };
    // A trailing slash on the folder is not doubled. The plain name is tried first, then -2, then
    // -3, while a file from the second before (070502) does not count as taken.
    const Case cases[] = {
        {dir, {}, dir + "/screenshot-20240309-070503.png"},
        {dir + "/", {}, dir + "/screenshot-20240309-070503.png"},
        {dir, {"screenshot-20240309-070503.png"}, dir + "/screenshot-20240309-070503-2.png"},
        {dir,
         {"screenshot-20240309-070503.png", "screenshot-20240309-070503-2.png"},
         dir + "/screenshot-20240309-070503-3.png"},
        {dir, {"screenshot-20240309-070502.png"}, dir + "/screenshot-20240309-070503.png"},
    };
    for (const Case& c : cases) {
        for (const auto& name : c.existing)
            writeFile(folder / name, "x");
        EXPECT_EQ(DesktopKeys::screenshotPath(c.folder, t), c.expected);
        // The files of one case are removed again, or they would push the numbering of the next
        // one up.
        for (const auto& name : c.existing)
            fs::remove(folder / name);
    }
}

TEST_F(DesktopKeysTest, F5ReadsTheLevelFileAgainIntoANewRun) {
    const fs::path level = folder / "level.svg";
    // One box now and four later: the count in the new world tells which version of the file it
    // was built from.
    writeFile(level, levelWithBoxes(1));
    HelloWorld::setSVGFileName(level.string());
    director()->runWithScene(HelloWorld::scene());
    DesktopKeys keys(level.string(), [] { return HelloWorld::scene(); });
    keys.install();
    frames(keys, 2);
    HelloWorld* first = gameLayer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(looseBoxes(*first->getWorld()), 1);

    writeFile(level, levelWithBoxes(4));
    // The reload happens while the game is paused, and the new run must not inherit the pause.
    director()->pause();
    press(keys, Key::F5);
    // The press has already run one frame. This further one lets the requested scene become the
    // running one.
    frames(keys, 1);
    HelloWorld* second = gameLayer();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(looseBoxes(*second->getWorld()), 4);
    EXPECT_TRUE(backend.messageBoxes().empty());
}

TEST_F(DesktopKeysTest, F5WithABrokenFileKeepsTheRunAndSaysWhy) {
    const fs::path level = folder / "level.svg";
    writeFile(level, levelWithBoxes(2));
    HelloWorld::setSVGFileName(level.string());
    director()->runWithScene(HelloWorld::scene());
    // Counts only the scenes asked for through the keys. The first run is made directly and leaves
    // it at 0, so any other value means that a broken file got as far as a new run.
    int runsMade = 0;
    DesktopKeys keys(level.string(), [&runsMade] {
        ++runsMade;
        return HelloWorld::scene();
    });
    keys.install();
    frames(keys, 2);
    HelloWorld* game = gameLayer();

    struct Case {
        const char* what;
        std::string contents;  // empty: the file is gone
    };
    // The two cases fail at different stages: one file opens but its XML ends with open elements,
    // the other cannot be opened at all. The game must react to both alike.
    const Case cases[] = {
        {"not well-formed", "<svg width=\"100\" height=\"100\"><g>"},
        {"missing", ""},
    };
    for (const Case& c : cases) {
        if (c.contents.empty())
            fs::remove(level);
        else
            writeFile(level, c.contents);
        // Message boxes pile up over the cases, so each case compares with the count before its
        // own press.
        const std::size_t shown = backend.messageBoxes().size();
        press(keys, Key::F5);
        frames(keys, 1);
        EXPECT_EQ(gameLayer(), game) << c.what;
        EXPECT_EQ(runsMade, 0) << c.what;
        ASSERT_EQ(backend.messageBoxes().size(), shown + 1) << c.what;
        EXPECT_EQ(backend.messageBoxes().back().title, "Error");
        // The text must name the file, so that the player knows which level to mend.
        EXPECT_NE(backend.messageBoxes().back().message.find("level.svg"), std::string::npos)
            << backend.messageBoxes().back().message;
    }
}

TEST(DesktopLaunchOptionsTest, LevelFlagTakesAFile) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string level;
    };
    // A flag without a value and one with an empty value are both errors, while leaving the flag
    // out is fine and gives an empty level. The path with a space must survive as one argument,
    // and the flag after it must not be swallowed.
    const Case cases[] = {
        {{}, true, ""},
        {{"--level", "mine.svg"}, true, "mine.svg"},
        {{"--level", "/tmp/a b.svg", "--play", "2"}, true, "/tmp/a b.svg"},
        {{"--level"}, false, ""},
        {{"--level", ""}, false, ""},
    };
    for (const Case& c : cases) {
        LaunchOptions options;
        std::string error;
        EXPECT_EQ(parseLaunchOptions(c.args, options, error), c.ok) << error;
        // After a failed parse the options are not looked at, so these cases promise nothing about
        // their contents.
        if (c.ok) {
            EXPECT_EQ(options.level, c.level);
        }
    }
}

TEST(DesktopLaunchOptionsTest, HelpListsEveryFlagAndTheDesktopKeys) {
    const std::string usage = launchUsage();
    for (const char* item :
         {"--level", "--fullscreen", "--size", "--headless", "--dump-level", "--autopilot",
          "--screenshot", "F3", "F5", "F11", "F12", "Escape", "gamepad", "touch", "keyboard"})
        EXPECT_NE(usage.find(item), std::string::npos) << item;
}

// The autorelease pool is drained after each test.
class PhysicsDebugNodeTest : public EngineTest {};

// The debug view on a world of its own, drawn with no camera: 40 points to the metre.
TEST_F(PhysicsDebugNodeTest, DrawsShapesAndJointsFortyPointsToTheMetre) {
    struct Case {
        const char* what;
        void (*build)(b2World&);
        float minX, minY, maxX, maxY;  // points the drawing covers
        float slack;                   // half a line, or half a point's square
    };
    // The bounds are metres times 40. The box at (2, 1) with half-size 0.5 spans 1.5 to 2.5 across
    // and 0.5 to 1.5 up, hence 60 to 100 and 20 to 60. The circle at 3 with radius 1 spans 2 to 4,
    // hence 80 to 160.
    const Case cases[] = {
        {"box",
         [](b2World& w) {
             b2BodyDef def;
             def.position.Set(2, 1);
             b2PolygonShape box;
             box.SetAsBox(0.5f, 0.5f);
             w.CreateBody(&def)->CreateFixture(&box, 0);
         },
         60, 20, 100, 60, 0.51f},
        {"circle",
         [](b2World& w) {
             b2BodyDef def;
             def.type = b2_dynamicBody;
             def.position.Set(3, 3);
             b2CircleShape circle;
             circle.m_radius = 1;
             w.CreateBody(&def)->CreateFixture(&circle, 1);
         },
         80, 80, 160, 160, 0.51f},
        {"edge",
         [](b2World& w) {
             b2BodyDef def;
             b2EdgeShape edge;
             edge.SetTwoSided({-1, 0}, {4, 0});
             w.CreateBody(&def)->CreateFixture(&edge, 0);
         },
         // A two-sided edge has a point at each end.
         -40, 0, 160, 0, 2.01f},
        {"joint from each body to its anchor",
         [](b2World& w) {
             // The bodies have no fixtures, so the joint's lines are all that can be measured.
             // They run from x 1 over the anchor at 3 to x 5, which is 40 to 200 points at height
             // 40.
             b2BodyDef def;
             def.type = b2_dynamicBody;
             def.position.Set(1, 1);
             b2Body* a = w.CreateBody(&def);
             def.position.Set(5, 1);
             b2Body* b = w.CreateBody(&def);
             b2WeldJointDef joint;
             joint.Initialize(a, b, {3, 1});
             w.CreateJoint(&joint);
         },
         40, 40, 200, 40, 0.51f},
    };
    for (const Case& c : cases) {
        b2World world(b2Vec2(0, -10));
        c.build(world);
        // The view is given a pointer to the world. It is declared after it and so is destroyed
        // before it.
        engine::RefPtr<PhysicsDebugNode> view(PhysicsDebugNode::create(&world));
        ASSERT_TRUE(view);
        engine::RenderQueue queue;
        view->visit(queue, engine::AffineTransform::identity(), 1);
        ASSERT_FALSE(queue.vertices().empty()) << c.what;
        // The starting values are the wrong way round on purpose, so the first vertex replaces all
        // four.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const engine::Vertex& v : queue.vertices()) {
            minX = std::min(minX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxX = std::max(maxX, v.position.x);
            maxY = std::max(maxY, v.position.y);
        }
        EXPECT_NEAR(minX, c.minX, c.slack) << c.what;
        EXPECT_NEAR(minY, c.minY, c.slack) << c.what;
        EXPECT_NEAR(maxX, c.maxX, c.slack) << c.what;
        EXPECT_NEAR(maxY, c.maxY, c.slack) << c.what;
        for (const engine::DrawBatch& batch : queue.batches())
            EXPECT_EQ(batch.texture, 0u) << c.what;
    }
}

TEST_F(PhysicsDebugNodeTest, FollowsTheLayerItIsOnAndTakesItsOpacity) {
    b2World world(b2Vec2(0, -10));
    b2BodyDef def;
    def.position.Set(1, 1);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    world.CreateBody(&def)->CreateFixture(&box, 0);
    engine::RefPtr<PhysicsDebugNode> view(PhysicsDebugNode::create(&world));
    engine::RenderQueue queue;
    // The camera has moved the layer 100 points left.
    view->visit(queue, engine::AffineTransform::translation(-100, 0), 0.5f);
    float minX = 1e9f;
    std::uint8_t maxAlpha = 0;
    for (const engine::Vertex& v : queue.vertices()) {
        minX = std::min(minX, v.position.x);
        maxAlpha = std::max(maxAlpha, v.color.a);
    }
    // The box's left edge is at 0.5 m, or 20 points, and the layer's shift puts it at -80.
    EXPECT_NEAR(minX, 20 - 100, 1.01f);
    // Half of the full alpha of 255 is 127.5, so 128 is the most that can be left. The check after
    // it makes sure that something was still visible.
    EXPECT_LE(maxAlpha, 128);
    EXPECT_GT(maxAlpha, 0);
}

}  // namespace
