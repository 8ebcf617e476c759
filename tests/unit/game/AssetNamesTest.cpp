// Every picture, sound and file the game loads by name exists in assets/hd, as
// an atlas frame or a file, and every atlas and shape file parses cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "level/GB2ShapeCache-x.h"
#include "scene/WorldSpecs.h"
#include "support/HeadlessGameFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Files the game writes or downloads itself rather than ships.
const std::set<std::string> kWrittenByTheGame = {"img.png", "settings.plist", "GameServices.plist",
                                                 "services.plist", "Downloadurl.plist"};

// Names the code builds from pieces: button pairs from their stem, ramp halves
// from their number.
std::set<std::string> builtNames() {
    std::set<std::string> names;
    const char* buttonStems[] = {
        "Achievements", "Buy",       "Credit",       "Exit",         "Facebook", "Gamesharing",
        "Googleplus",   "Help",      "Home",         "Leaderboards", "Left",     "Login",
        "Logout",       "Moregames", "No",           "Pause",        "Play",     "Post Message",
        "Post Story",   "Rating",    "Repeat",       "Reset",        "Right",    "Socialsharing",
        "Soundoff",     "Soundon",   "Testinggroup", "Twitter",      "Yes"};
    for (const char* stem : buttonStems) {
        names.insert(std::string(stem) + "1.png");
        names.insert(std::string(stem) + "2.png");
    }
    for (int ramp = 1; ramp <= 6; ++ramp) {
        for (const char* half : {"-a.png", "-b.png"}) {
            names.insert("Ramp" + std::to_string(ramp) + half);
        }
    }
    for (int page = 1; page <= 4; ++page)
        names.insert("Instruction" + std::to_string(page) + ".png");
    for (int frame = 1; frame <= 3; ++frame)
        names.insert("sapus_girl_0" + std::to_string(frame) + ".png");
    return names;
}

// Whole names in string literals of the game's sources; pieces that are only
// joined to a stem ("1.png", "-a.png") and format strings are left to builtNames.
// A literal ends at its line: the library's matcher recurses once per character,
// and the code between two literals can be long enough to run out of stack.
std::set<std::string> literalNames() {
    const std::regex literal("\"([^\"%\n]*\\.(png|wav|ogg|plist|fnt|svg))\"");
    const std::regex piece("^[^A-Za-z].*");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(VELKARO_SOURCE_DIR "/Classes")) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (!std::regex_match(name, piece) && !kWrittenByTheGame.count(name))
                names.insert(name);
        }
    }
    return names;
}

// The game's assets alone: the checks load the atlases themselves.
class AssetNamesTest : public HeadlessGameFixture {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        useGameAssets();
    }
};

}  // namespace

namespace {

// The atlases loaded at start-up, and each world's ground atlas, loaded with
// its first run.
std::vector<std::string> everyAtlas() {
    std::vector<std::string> atlases(std::begin(GameApplication::kAtlases),
                                     std::end(GameApplication::kAtlases));
    for (const WorldSpec& world : kWorldSpecs)
        if (std::find(atlases.begin(), atlases.end(), world.groundAtlas) == atlases.end())
            atlases.emplace_back(world.groundAtlas);
    return atlases;
}

}  // namespace

TEST_F(AssetNamesTest, AtlasesLoadWithoutAComplaint) {
    LogCapture logs;
    for (const std::string& atlas : everyAtlas()) {
        EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas)) << atlas;
    }
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
}

TEST_F(AssetNamesTest, EveryNameTheGameLoadsExists) {
    for (const std::string& atlas : everyAtlas()) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    std::set<std::string> names = literalNames();
    const std::set<std::string> built = builtNames();
    names.insert(built.begin(), built.end());
    for (const char* effect : GameApplication::kEffects)
        names.insert(effect);
    ASSERT_GT(names.size(), 50u) << "the source scan found almost nothing";
    for (const std::string& name : names) {
        const bool frame = SpriteFrameCache::getInstance()->hasSpriteFrame(name);
        const bool file = fs::exists(fs::path(VELKARO_SOURCE_DIR "/assets/hd") / name);
        EXPECT_TRUE(frame || file) << name << " is neither a frame nor a file in assets/hd";
    }
}

TEST_F(AssetNamesTest, EveryRampBodyOfTheShapeFileLoads) {
    LogCapture logs;
    GB2ShapeCache::sharedGB2ShapeCache()->reset();
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("Ramp.plist");
    b2World world(b2Vec2(0, -10));
    for (const std::string& name : builtNames()) {
        if (name.rfind("Ramp", 0) != 0)
            continue;
        const std::string body = name.substr(0, name.size() - 4);
        b2BodyDef def;
        b2Body* b = world.CreateBody(&def);
        GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(b, body);
        EXPECT_NE(b->GetFixtureList(), nullptr) << body;
    }
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
    GB2ShapeCache::sharedGB2ShapeCache()->reset();
}
