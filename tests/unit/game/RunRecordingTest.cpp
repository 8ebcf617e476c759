#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/base/AtomicFile.h"
#include "replay/RunRecording.h"
#include "scene/RunRandom.h"
#include "scene/WorldSpecs.h"
#include "support/HeadlessGameFixture.h"
#include "vehicles/VehicleSpecs.h"

namespace {

RunRecording sample() {
    RunRecording r;
    r.gameVersion = gameVersion();
    r.vehicle = 3;
    r.seed = 123456789;
    r.levelName = "Velkaro1.svg";
    r.levelDigest = "0123456789abcdef";
    // Buttons 1 for 100 steps, 9 for 150 and 0 for the last 50, which addStep should fold into
    // three runs.
    for (int i = 0; i < 300; ++i)
        r.addStep(i < 100 ? 1 : i < 250 ? 9 : 0);
    r.figures = {3, 314, 5, 814, "game_over"};
    return r;
}

TEST(RunRecording, AddStepCodesRunsOfEqualButtons) {
    const RunRecording r = sample();
    ASSERT_EQ(r.pad.size(), 3u);
    EXPECT_EQ(r.pad[0].steps, 100u);
    EXPECT_EQ(r.pad[1].buttons, 9);
    EXPECT_EQ(r.pad[1].steps, 150u);
    EXPECT_EQ(r.steps, 300u);
}

TEST(RunRecording, ReadsBackWhatWasWritten) {
    RunRecording r = sample();
    r.world = worldCount();
    r.figures.world = r.world;
    r.upgrades = {5, 0, 3, 1};
    RunRecording back;
    std::string error;
    ASSERT_TRUE(decodeRecording(encodeRecording(r), back, error)) << error;
    EXPECT_EQ(back.gameVersion, r.gameVersion);
    EXPECT_EQ(back.simulation, r.simulation);
    EXPECT_EQ(back.vehicle, 3);
    EXPECT_EQ(back.world, worldCount());
    EXPECT_EQ(back.upgrades, r.upgrades);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.levelName, r.levelName);
    EXPECT_EQ(back.levelDigest, r.levelDigest);
    EXPECT_EQ(back.steps, 300u);
    EXPECT_EQ(back.figures, r.figures);
    ASSERT_EQ(back.pad.size(), r.pad.size());
    for (std::size_t i = 0; i < r.pad.size(); ++i) {
        EXPECT_EQ(back.pad[i].steps, r.pad[i].steps);
        EXPECT_EQ(back.pad[i].buttons, r.pad[i].buttons);
    }
}

// The file of format 1, the game's before there were worlds, as it wrote it:
// no world and no upgrade levels after the vehicle.
std::string formatOneBytes(const RunRecording& r) {
    std::string bytes = encodeRecording(r);
    // Magic, format, length, the version's length byte and text, the
    // simulation and the vehicle: then the world and the four levels.
    const std::size_t world = 12 + 1 + r.gameVersion.size() + 1 + 1;
    bytes.erase(world, 1 + r.upgrades.size());
    bytes[4] = 1;
    resealRecording(bytes);
    return bytes;
}

TEST(RunRecording, AFileOfTheFormatBeforeReadsAsTheCityWithoutUpgrades) {
    RunRecording r = sample();
    r.world = worldCount();
    r.upgrades = {1, 2, 3, 4};
    RunRecording back;
    std::string error;
    ASSERT_TRUE(decodeRecording(formatOneBytes(r), back, error)) << error;
    EXPECT_EQ(back.world, 1);
    EXPECT_EQ(back.figures.world, 1);
    EXPECT_EQ(back.upgrades, UpgradeLevels{});
    EXPECT_EQ(back.vehicle, 3);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.levelDigest, r.levelDigest);
    EXPECT_EQ(back.steps, r.steps);
    EXPECT_EQ(back.figures.total, r.figures.total);
    EXPECT_EQ(back.pad.size(), r.pad.size());
}

// A minute of steps with a button change every tenth of a second, far more
// than a player presses, stays under 8 KiB.
// A recording of another simulation drives as recorded only where that
// simulation drove as this one does: the city without upgrades since it last
// moved.
TEST(RunRecording, AnOlderSimulationDrivesAsRecordedOnlyInTheUnchangedCity) {
    struct Case {
        std::uint32_t simulation;
        int world;
        UpgradeLevels upgrades;
        bool drives;
    };
    const std::uint32_t now = RunRecording::kSimulation;
    const std::uint32_t before = now - 1;
    const Case cases[] = {
        {now, 1, {}, true},
        {now, worldCount(), {5, 5, 5, 5}, true},
        {before, 1, {}, before >= RunRecording::kCitySince},
        {before, 1, {0, 0, 1, 0}, false},
        {before, worldCount(), {}, false},
        {RunRecording::kCitySince - 1, 1, {}, false},
        {now + 1, 1, {}, false},
    };
    for (const Case& c : cases) {
        RunRecording r = sample();
        r.simulation = c.simulation;
        r.world = c.world;
        r.upgrades = c.upgrades;
        EXPECT_EQ(drivesAsRecorded(r), c.drives)
            << "simulation " << c.simulation << ", world " << c.world;
    }
}

// A minute of steps with a button change every tenth of a second, far more
// than a player presses, stays under 8 KiB.
TEST(RunRecording, AMinuteOfBusyDrivingIsSmall) {
    RunRecording r = sample();
    // Buttons change every 6 steps, so 3600 steps make 600 stretches. The first has buttons 0 and
    // joins the sample's last run, giving 602 runs in all and leaving about 13 bytes for each.
    for (int i = 0; i < 60 * 60; ++i)
        r.addStep(static_cast<std::uint8_t>((i / 6) % 16));
    EXPECT_LT(encodeRecording(r).size(), 8u * 1024);
}

struct Corruption {
    const char* name;
    // Changes the good file's bytes.
    void (*apply)(std::string& bytes);
    const char* error;  // the start of the reason given
};

class CorruptedRecording : public ::testing::TestWithParam<Corruption> {};

TEST_P(CorruptedRecording, IsRefusedWithItsReason) {
    std::string bytes = encodeRecording(sample());
    GetParam().apply(bytes);
    RunRecording out;
    // Differs from the sample's vehicle 3, so a decoder that filled in fields before finding the
    // damage would be caught.
    out.vehicle = 7;
    std::string error;
    EXPECT_FALSE(decodeRecording(bytes, out, error));
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
    EXPECT_EQ(out.vehicle, 7) << "nothing of a refused file is taken";
}

// Inverts a single bit, so the byte is sure to change while the length of the file stays the same.
void flip(std::string& b, std::size_t at) {
    b[at] = static_cast<char>(b[at] ^ 0x10);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptedRecording,
    ::testing::Values(
        Corruption{"Empty", [](std::string& b) { b.clear(); }, "truncated"},
        Corruption{"HalfTheMagic", [](std::string& b) { b.resize(2); }, "truncated"},
        Corruption{"OnlyTheMagic", [](std::string& b) { b.resize(4); }, "truncated"},
        Corruption{"InTheHeader", [](std::string& b) { b.resize(20); }, "truncated"},
        Corruption{"InThePadRuns", [](std::string& b) { b.resize(b.size() - 6); }, "truncated"},
        Corruption{"WithoutItsChecksum", [](std::string& b) { b.resize(b.size() - 4); },
                   "truncated"},
        Corruption{"OneByteShort", [](std::string& b) { b.resize(b.size() - 1); }, "truncated"},
        Corruption{"AByteTooMany", [](std::string& b) { b.push_back('x'); }, "damaged: its length"},
        Corruption{"AnotherFile", [](std::string& b) { b[0] = '<'; }, "not a Velkaro recording"},
        Corruption{"AnotherFormat", [](std::string& b) { b[4] = 3; }, "recording format 3"},
        Corruption{"FlippedInTheVersion", [](std::string& b) { flip(b, 14); },
                   "damaged: its checksum"},
        Corruption{"FlippedInTheLevelName", [](std::string& b) { flip(b, 26); },
                   "damaged: its checksum"},
        Corruption{"FlippedInThePadRuns", [](std::string& b) { flip(b, b.size() - 6); },
                   "damaged: its checksum"},
        Corruption{"FlippedInTheLength", [](std::string& b) { flip(b, 9); }, "truncated"},
        Corruption{"FlippedInTheChecksum", [](std::string& b) { flip(b, b.size() - 1); },
                   "damaged: its checksum"},
        Corruption{"Oversized", [](std::string& b) { b.resize(RunRecording::kMaxBytes + 1, '\0'); },
                   "larger than a recording can be"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunRecording, FieldsOutOfRangeAreRefused) {
    struct Case {
        const char* name;
        void (*change)(RunRecording&);
        const char* error;
    };
    const std::string pastTheTable = "damaged: vehicle " + std::to_string(vehicleCount() + 1);
    const Case cases[] = {
        {"vehicle 0", [](RunRecording& r) { r.vehicle = 0; }, "damaged: vehicle 0"},
        {"a vehicle past the table", [](RunRecording& r) { r.vehicle = vehicleCount() + 1; },
         pastTheTable.c_str()},
        {"world 0", [](RunRecording& r) { r.world = 0; }, "damaged: world 0"},
        {"a world past the table", [](RunRecording& r) { r.world = worldCount() + 1; },
         "damaged: world"},
        {"an upgrade past its top level",
         [](RunRecording& r) { r.upgrades[2] = kMaxUpgradeLevel + 1; }, "damaged: upgrade level 6"},
        {"steps not adding up", [](RunRecording& r) { r.steps += 1; },
         "damaged: the pad runs do not add up"},
        {"a fifth button", [](RunRecording& r) { r.pad[0].buttons = 0x10; }, "damaged: pad run 0"},
        {"an empty run",
         [](RunRecording& r) {
             r.pad.push_back({0, 1});
         },
         "damaged: pad run 3"},
        {"over an hour", [](RunRecording& r) { r.steps = RunRecording::kMaxSteps + 1; },
         "damaged: step count"},
        {"a run longer than the recording",
         [](RunRecording& r) {
             r.pad[0].steps = r.steps + 1;
             r.pad.resize(1);
         },
         "damaged: pad run"},
        // Texts are printed as they are: none may steer the terminal.
        {"an escape in the level name",
         [](RunRecording& r) { r.levelName = "\x1b]0;owned\x07lvl.svg"; },
         "damaged: its level name holds a control character"},
        {"a line forged by the version",
         [](RunRecording& r) { r.gameVersion = "0.1.0\nvelkaro: x.vrun: verified: all"; },
         "damaged: its game version holds a control character"},
        {"colours in the state", [](RunRecording& r) { r.figures.state = "\x1b[31mgame_over"; },
         "damaged: its state holds a control character"},
        {"a carriage return in the digest", [](RunRecording& r) { r.levelDigest += '\r'; },
         "damaged: its level digest holds a control character"},
        {"a delete", [](RunRecording& r) { r.levelName = "a\x7f.svg"; },
         "damaged: its level name holds a control character"},
        {"a C1 introducer in UTF-8",
         [](RunRecording& r) {
             r.levelName =
                 "a\xc2\x9b"
                 "2J.svg";
         },
         "damaged: its level name holds a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRecording r = sample();
        c.change(r);
        RunRecording out;
        std::string error;
        EXPECT_FALSE(decodeRecording(encodeRecording(r), out, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(RunRecording, TextsOutsideTheControlCharactersReadBack) {
    RunRecording r = sample();
    // "—" and "ü" hold bytes 0x80 to 0x9F as continuations, not as controls.
    r.levelName = "B\xc3\xbchne \xe2\x80\x94 1.svg";
    RunRecording out;
    std::string error;
    ASSERT_TRUE(decodeRecording(encodeRecording(r), out, error)) << error;
    EXPECT_EQ(out.levelName, r.levelName);
}

TEST(RunRecording, ControlCharactersOfALevelNameAreRecordedEscaped) {
    const struct {
        const char* name;
        const char* recorded;
    } cases[] = {
        {"plain.svg", "plain.svg"},
        {"two\nlines.svg", "two\\x0alines.svg"},
        {"\x1b[2J.svg", "\\x1b[2J.svg"},
        {"c1\xc2\x9b.svg", "c1\\xc2\\x9b.svg"},
        {"B\xc3\xbchne.svg", "B\xc3\xbchne.svg"},
        {"end\xc2", "end\xc2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string escaped = escapedControlCharacters(c.name);
        EXPECT_EQ(escaped, c.recorded);
        EXPECT_FALSE(holdsControlCharacter(escaped));
    }
}

class PlayableHere : public HeadlessGameFixture {};

TEST_F(PlayableHere, ANewerGameOrAnotherLevelIsRefusedSayingWhich) {
    RunRecording r = sample();
    // With the level's real digest in place the recording has nothing against it, so each copy
    // below is judged by its own change.
    r.levelDigest = levelDigest("Velkaro1.svg");
    ASSERT_EQ(r.levelDigest.size(), 16u);
    // The result is the objection, if there is one: false means that the recording can be played.
    EXPECT_FALSE(playableHere(r, "Velkaro1.svg"));

    RunRecording newer = r;
    newer.gameVersion = "99.0.0";
    const auto whyNewer = playableHere(newer, "Velkaro1.svg");
    ASSERT_TRUE(whyNewer);
    EXPECT_EQ(*whyNewer, std::string("recorded by Velkaro 99.0.0, newer than this game (") +
                             gameVersion() + ")");

    RunRecording older = r;
    // An older game version is no obstacle; only a newer one is refused.
    older.gameVersion = "0.0.1";
    EXPECT_FALSE(playableHere(older, "Velkaro1.svg"));

    RunRecording elsewhere = r;
    // The file asked for stays the same; the recording now names another level and digest, and the
    // message must quote both.
    elsewhere.levelName = "mylevel.svg";
    elsewhere.levelDigest = "00000000deadbeef";
    const auto whyLevel = playableHere(elsewhere, "Velkaro1.svg");
    ASSERT_TRUE(whyLevel);
    EXPECT_EQ(*whyLevel,
              "recorded on another level file: it expects mylevel.svg (digest 00000000deadbeef)");
}

TEST_F(PlayableHere, AFileIsReadWithItsSizeCappedFirst) {
    const std::string path = scratch.file("big.vrun");
    std::string bytes = encodeRecording(sample());
    RunRecording out;
    std::string error;
    ASSERT_TRUE(engine::writeFileAtomically(path, bytes));
    EXPECT_TRUE(readRecordingFile(path, out, error)) << error;
    // Appends zero bytes up to eight times the limit. The same path was read without trouble a
    // moment ago, so the size is the only thing that changed.
    bytes.resize(RunRecording::kMaxBytes * 8);
    ASSERT_TRUE(engine::writeFileAtomically(path, bytes));
    EXPECT_FALSE(readRecordingFile(path, out, error));
    EXPECT_EQ(error.rfind("larger than a recording can be", 0), 0u) << error;
    EXPECT_FALSE(readRecordingFile(scratch.file("missing.vrun"), out, error));
    // Compared in full, as this reason carries no details.
    EXPECT_EQ(error, "cannot be read");
}

// A seed lays the ground it laid when the ground drew from the C library.
TEST(RunRandom, GivesTheNumbersOfTheCLibrarysGenerator) {
    // Takes in both ends of the 32-bit range and the values around the sign bit, where a mistaken
    // conversion of the seed would show.
    for (const std::uint32_t seed : {0u, 1u, 7u, 2024u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        // The C library's generator has one global state, so it is seeded anew for each value, in
        // step with the fresh RunRandom. The loop stops at the first difference, since later
        // numbers depend on the earlier ones.
        srand48(static_cast<long>(seed));
        RunRandom random(seed);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(random.next(), lrand48());
    }
}

// Without a seed the first run's seed comes from the system's entropy, so two
// launches lay different ground; a given seed repeats the whole session, and
// a run on a recorded run's ground leaves the session's seeds as they were.
TEST(RunSeeds, FreshWithoutASeedAndRepeatableWithOne) {
    std::set<std::uint32_t> firsts;
    for (int launch = 0; launch < 3; ++launch) {
        RunSeeds::reset();
        firsts.insert(RunSeeds::next());
    }
    EXPECT_GT(firsts.size(), 1u) << "three launches laid the same first ground";

    const auto session = [] {
        std::vector<std::uint32_t> seeds;
        for (int run = 0; run < 4; ++run)
            seeds.push_back(RunSeeds::next());
        return seeds;
    };
    RunSeeds::seed(7);
    const std::vector<std::uint32_t> seeded = session();
    EXPECT_EQ(seeded.front(), 7u);
    RunSeeds::seed(7);
    RunSeeds::next();
    RunSeeds::useOnce(99);
    EXPECT_EQ(RunSeeds::next(), 99u);
    const std::vector<std::uint32_t> rest = session();
    EXPECT_EQ(std::vector<std::uint32_t>(seeded.begin() + 1, seeded.end()),
              std::vector<std::uint32_t>(rest.begin(), rest.begin() + 3));
    RunSeeds::reset();
}

}  // namespace
