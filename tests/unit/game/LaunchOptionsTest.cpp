// The desktop program's command line: what each form sets, what is refused and
// how, and when the frame loop stops by itself.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "scene/WorldSpecs.h"

namespace {

using Args = std::vector<std::string>;

struct Parsed {
    bool ok = false;
    LaunchOptions options;
    std::string error;
};

Parsed parse(const Args& args) {
    Parsed p;
    p.ok = parseLaunchOptions(args, p.options, p.error);
    return p;
}

// --upgrades' value with level for every kind of the table.
std::string everyUpgradeAt(int level) {
    std::string text = std::to_string(level);
    for (std::size_t kind = 1; kind < kUpgradeKinds; ++kind)
        text.append(",").append(std::to_string(level));
    return text;
}

TEST(LaunchOptionsTest, EveryOptionSetsItsFieldInEachOfItsForms) {
    struct Case {
        Args args;
        std::function<bool(const LaunchOptions&)> holds;
    };
    const Case cases[] = {
        {{}, [](auto& o) { return !o.headless && o.play == 0 && o.width == 960 && o.vsync; }},
        {{"--headless", "--frames", "5"}, [](auto& o) { return o.headless && o.frames == 5; }},
        {{"--headless", "--frames=5"}, [](auto& o) { return o.frames == 5; }},
        {{"--headless", "--seconds", "2.5"}, [](auto& o) { return o.seconds == 2.5; }},
        {{"--headless", "--seconds=2.5"}, [](auto& o) { return o.seconds == 2.5; }},
        {{"--size", "800x600"},
         [](auto& o) { return o.sizeGiven && o.width == 800 && o.height == 600; }},
        {{"--size=800X600"}, [](auto& o) { return o.sizeGiven && o.width == 800; }},
        {{"--play", "7"}, [](auto& o) { return o.play == 7; }},
        {{"--play=1", "--autopilot"}, [](auto& o) { return o.play == 1 && o.autopilot; }},
        {{"--play", "2", "--world", "4"}, [](auto& o) { return o.play == 2 && o.world == 4; }},
        {{"--play", "2"}, [](auto& o) { return o.world == 0; }},
        {{"--seed", "0"}, [](auto& o) { return o.seeded && o.seed == 0; }},
        {{"--seed=2147483648"}, [](auto& o) { return o.seeded && o.seed == 2147483648L; }},
        {{"--screenshot", "a.png"}, [](auto& o) { return o.screenshot == "a.png"; }},
        {{"--screenshot=a=b.png"}, [](auto& o) { return o.screenshot == "a=b.png"; }},
        {{"--summary", "--mute", "--fullscreen", "--skip-intro"},
         [](auto& o) { return o.summary && o.mute && o.fullscreen && o.skipIntro; }},
        {{"--data-dir", "/tmp/d", "--assets=/tmp/a"},
         [](auto& o) { return o.dataDir == "/tmp/d" && o.assets == "/tmp/a"; }},
        {{"--dump-level", "l.svg"}, [](auto& o) { return o.dumpLevel == "l.svg"; }},
        {{"--level", "-odd.svg"}, [](auto& o) { return o.level == "-odd.svg"; }},
        {{"--level", "-headless"}, [](auto& o) { return o.level == "-headless"; }},
        {{"--replay", "r.vrun", "--verify"},
         [](auto& o) { return o.replay == "r.vrun" && o.verify; }},
        {{"--benchmark=r.vrun"}, [](auto& o) { return o.benchmark == "r.vrun"; }},
        {{"--record-draws", "d.rec"}, [](auto& o) { return o.recordDraws == "d.rec"; }},
        {{"--promotion-url", ""}, [](auto& o) { return o.promotionUrl == ""; }},
        {{"--promotion-url=h/p"}, [](auto& o) { return o.promotionUrl == "h/p"; }},
        {{"--board-url", "http://127.0.0.1:8080"},
         [](auto& o) { return o.boardUrl == "http://127.0.0.1:8080"; }},
        {{"--board-url=HTTPS://board.example/velkaro/"},
         [](auto& o) { return o.boardUrl == "HTTPS://board.example/velkaro/"; }},
        {{"--no-vsync"}, [](auto& o) { return !o.vsync && o.paced; }},
        {{"--uncapped"}, [](auto& o) { return !o.vsync && !o.paced; }},
        {{"--play", "1", "--autopilot", "--soak", "--headless", "--seconds", "9"},
         [](auto& o) { return o.soak && o.autopilot; }},
        {{"--version"}, [](auto& o) { return o.version; }},
        {{"--help"}, [](auto& o) { return o.help; }},
        {{"-h"}, [](auto& o) { return o.help; }},
        // A unique beginning is the option.
        {{"--head", "--fr", "3"}, [](auto& o) { return o.headless && o.frames == 3; }},
        // Options may come after what they need, and -- ends them.
        {{"--frames", "3", "--headless", "--"}, [](auto& o) { return o.headless; }},
        // Help and version answer whatever else is wrong with the line.
        {{"--headless", "--help"}, [](auto& o) { return o.help; }},
        // Modes that end by themselves need no limit.
        {{"--headless", "--replay", "r.vrun"}, [](auto& o) { return o.headless; }},
        {{"--headless", "--dump-level", "l.svg"}, [](auto& o) { return o.headless; }},
        {{"--replay", "r.vrun", "--verify", "--level", "l.svg"},
         [](auto& o) { return o.level == "l.svg"; }},
        // A window's menu starts runs: the level and the driver are theirs.
        {{"--level", "l.svg"}, [](auto& o) { return o.play == 0; }},
        {{"--autopilot"}, [](auto& o) { return o.autopilot; }},
        {{"--play", "2", "--upgrades", everyUpgradeAt(kMaxUpgradeLevel)},
         [](auto& o) {
             UpgradeLevels top;
             top.fill(kMaxUpgradeLevel);
             return o.upgrades == top;
         }},
        {{"--upgrades=" + everyUpgradeAt(0)},
         [](auto& o) { return o.upgrades == UpgradeLevels{}; }},
        {{"--play", "2"}, [](auto& o) { return !o.upgrades; }},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const Parsed p = parse(c.args);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_TRUE(c.holds(p.options));
    }
}

TEST(LaunchOptionsTest, ABadLineIsRefusedWithOneLineSayingWhat) {
    struct Case {
        Args args;
        const char* said;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option: --frobnicate"},
        {{"--frobnicate=3"}, "unknown option: --frobnicate"},
        {{"-x"}, "unknown option: -x"},
        {{"-headless"}, "unknown option: -headless (did you mean --headless?)"},
        {{"--s", "1"}, "ambiguous option: --s ("},
        {{"--frames"}, "--frames needs a value"},
        {{"--size"}, "--size needs a value"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--size", "800"}, "bad value for --size: 800"},
        {{"--size=10x10"}, "bad value for --size: 10x10"},
        {{"--play", "8"}, "bad value for --play: 8"},
        {{"--play", "0"}, "bad value for --play: 0"},
        {{"--play", "1", "--world", "0"}, "bad value for --world: 0"},
        {{"--play", "1", "--world", std::to_string(worldCount() + 1)}, "bad value for --world"},
        {{"--world", "2"}, "--world needs --play N"},
        {{"--replay", "a.vrun", "--world", "2"}, "a recording plays in its own"},
        {{"--frames", "0"}, "bad value for --frames: 0"},
        {{"--seconds", "nan"}, "bad value for --seconds: nan"},
        {{"--seed", "-1"}, "bad value for --seed: -1"},
        {{"--level", ""}, "bad value for --level: "},
        {{"stray"}, "unexpected argument: stray"},
        {{"--", "--headless"}, "unexpected argument: --headless"},
        {{"--verify"}, "--verify needs --replay FILE"},
        {{"--replay", "a.vrun", "--benchmark", "b.vrun"}, "give one of them"},
        {{"--replay", "a.vrun", "--autopilot"}, "a recording drives itself"},
        {{"--headless"}, "--headless needs --frames N or --seconds S"},
        {{"--headless", "--play", "1", "--autopilot"}, "--headless needs --frames N"},
        {{"--headless", "--autopilot", "--seconds", "30"}, "--autopilot needs --play N"},
        {{"--headless", "--level", "l.svg", "--autopilot", "--seconds", "30"},
         "--autopilot needs --play N"},
        {{"--headless", "--level", "l.svg", "--seconds", "30"}, "--level needs --play N"},
        {{"--upgrades", everyUpgradeAt(kMaxUpgradeLevel + 1)}, "bad value for --upgrades: "},
        {{"--upgrades", everyUpgradeAt(-1)}, "bad value for --upgrades: "},
        {{"--upgrades", "1"}, "bad value for --upgrades: 1"},
        {{"--replay", "a.vrun", "--upgrades", everyUpgradeAt(1)}, "a recording keeps its own"},
        {{"--board-url"}, "--board-url needs a value"},
        {{"--board-url", ""},
         "bad value for --board-url:  (the board's address must start with "
         "http:// or https://)"},
        {{"--board-url", "ftp://board.example"}, "must start with http:// or https://"},
        {{"--board-url", "board.example"}, "must start with http:// or https://"},
        {{"--board-url", "file:///etc/passwd"}, "must start with http:// or https://"},
        {{"--board-url", "http://"}, "the board's address has no host"},
        {{"--board-url", "https:///api"}, "the board's address has no host"},
        {{"--board-url", "http://a b"}, "a space or a control character"},
        {{"--board-url", "http://a\nb"}, "a space or a control character"},
        {{"--board-url", "http://board.example/?x=1"}, "without ? or #"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        SCOPED_TRACE(c.said);
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(c.said), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
}

TEST(LaunchOptionsTest, TheParserStartsAfreshEachTime) {
    ASSERT_FALSE(parse({"--frobnicate"}).ok);
    const Parsed p = parse({"--headless", "--frames", "2"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.frames, 2u);
}

// Headless, a time limit is frames of a fixed step; in a window it is real
// time, because game time stops on the result screen and while paused.
TEST(LaunchOptionsTest, TheLoopStopsByFramesHeadlessAndByRealTimeInAWindow) {
    struct Case {
        Args args;
        std::uint64_t frames;
        double wallSeconds;
    };
    const Case cases[] = {
        {{"--headless", "--seconds", "10"}, 600, 0},
        {{"--headless", "--frames", "7", "--seconds", "10"}, 7, 0},
        {{"--replay", "r.vrun", "--verify", "--seconds", "2"}, 120, 0},
        {{"--play", "1", "--seed", "7", "--seconds", "10"}, 0, 10},
        {{"--frames", "7", "--seconds", "10"}, 7, 10},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        ASSERT_TRUE(p.ok) << p.error;
        const RunLimits limits = runLimits(p.options);
        EXPECT_EQ(limits.frames, c.frames);
        EXPECT_EQ(limits.wallSeconds, c.wallSeconds);
    }
}

}  // namespace
