// What a player hears besides the run's effects: the music of the menus and
// of a run, the purchase answers, and the engine's note while Forward drives,
// which stops whenever the run stops.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/resources/Settings.h"
#include "engine/services/AudioEngine.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/MenuScene.h"
#include "hud/HUD.h"
#include "scene/HelloWorld.h"
#include "unit/game/FrontEndFixture.h"
#include "vehicles/EngineSound.h"
#include "vehicles/VehicleRig.h"

using namespace engine;

namespace {

constexpr Vec2 kRight{410, 160}, kBuy{240, 40};

class SoundTest : public FrontEndFixture {
  protected:
    HeadlessAudio& audio() { return backend.recordedAudio(); }
    // Counts over everything recorded since the test began, loops included, so a later check has
    // to include the earlier plays.
    std::size_t heard(const std::string& name) {
        std::size_t n = 0;
        for (const PlayedSound& s : audio().played())
            n += s.name == name;
        return n;
    }
    // Both pointers belong to the scene started here and go stale once another one replaces it;
    // call this again for a new run. A failed ASSERT returns from this helper only, not from the
    // test.
    void startRun() {
        store("number", 1);
        start(HelloWorld::scene());
        game = HelloWorld::ofRunningScene();
        ASSERT_NE(game, nullptr);
        vehicle = dynamic_cast<VehicleRig*>(game->hero);
        ASSERT_NE(vehicle, nullptr);
        frames(60);  // settled on the ground
    }
    // The loop heard loudest now, "" when none plays.
    std::string loudestLoop() {
        std::string name;
        float loudest = 0;
        // Several loops can play at once, so volume decides. The strict comparison from 0 leaves
        // out a silent loop, and of two equally loud ones the first listed wins.
        for (const PlayedSound& s : audio().loopsPlaying()) {
            if (s.volume > loudest) {
                loudest = s.volume;
                name = s.name;
            }
        }
        return name;
    }
    // A queued key takes effect only when a frame runs, hence the one frame here. The key then
    // stays down until this is called with false.
    void holdForward(bool down) {
        backend.queueKey(Key::D, down);
        frames(1);
    }

    HelloWorld* game = nullptr;
    VehicleRig* vehicle = nullptr;
};

TEST_F(SoundTest, MenusAndRunsHaveTheirOwnMusic) {
    start(MenuScene::scene());
    EXPECT_EQ(audio().music(), "Music-Menu.ogg");
    start(CharacterselectionScene::scene());
    EXPECT_EQ(audio().music(), "Music-Menu.ogg");
    startRun();
    EXPECT_EQ(audio().music(), "Music-Run.ogg");
    start(CharacterselectionScene::scene());
    EXPECT_EQ(audio().music(), "Music-Menu.ogg");
}

TEST_F(SoundTest, ABuyIsAnsweredByItsOwnSound) {
    // Enough for one purchase but not two: the first takes 1000, and the 500 left do not pay for
    // the next vehicle.
    store("Score", 1500);
    start(CharacterselectionScene::scene());
    tap(kRight);
    tap(kBuy);
    EXPECT_EQ(heard("Purchase-Ok.wav"), 1u);
    EXPECT_EQ(heard("Purchase-Refused.wav"), 0u);
    tap(kRight);
    tap(kBuy);  // 500 left
    EXPECT_EQ(heard("Purchase-Ok.wav"), 1u);
    EXPECT_EQ(heard("Purchase-Refused.wav"), 1u);
}

TEST_F(SoundTest, TheEngineNoteFollowsTheDrivenWheelWhileForwardIsHeld) {
    startRun();
    EXPECT_TRUE(audio().loopsPlaying().empty());
    holdForward(true);
    EXPECT_EQ(heard("Truck-Accelerate.wav"), 1u) << "the press sound as well";
    EXPECT_EQ(loudestLoop(), "Truck-Engine1.wav") << "from a standing start";
    // In the table of EngineSoundSteps the third loop still has 0.75 at a speed of 27, so the
    // wheel must be turning faster than that for the fourth to lead.
    frames(120);
    EXPECT_EQ(loudestLoop(), "Truck-Engine4.wav") << "higher with the wheel up to speed";
    // Each loop start adds one to the sum. Four is one start for each of the four loops, with the
    // pitch changed by their volumes alone; a restart would make it five.
    std::size_t plays = 0;
    for (const PlayedSound& s : audio().played())
        plays += s.loop;
    EXPECT_EQ(plays, 4u) << "the pitch moves without a restart";
    holdForward(false);
    EXPECT_TRUE(audio().loopsPlaying().empty());
}

// Each way the run stops or is left silences the note at once.
TEST_F(SoundTest, TheEngineNoteStopsWithTheRun) {
    enum class Stop { Pause, SoundOff, EmptyTank, EndOfRun, Leave };
    for (const Stop how :
         {Stop::Pause, Stop::SoundOff, Stop::EmptyTank, Stop::EndOfRun, Stop::Leave}) {
        SCOPED_TRACE(static_cast<int>(how));
        startRun();
        holdForward(true);
        // Without a note playing first, the check for silence below would pass without proving
        // anything.
        ASSERT_FALSE(audio().loopsPlaying().empty());
        switch (how) {
            case Stop::Pause:
                game->hud->pausescreen(nullptr);
                frames(1);
                break;
            case Stop::SoundOff:
                // The loop has to be gone from the list, not just play at volume 0.
                AudioEngine::getInstance()->setEffectsVolume(0);
                frames(1);
                break;
            case Stop::EmptyTank:
                game->run.fuelUsed = 100;
                frames(2);
                break;
            case Stop::EndOfRun:
                // One count before the end, so a single call finishes the run without waiting for
                // the countdown.
                game->hud->countdownValue = 1;
                game->hud->countDown(0);
                frames(1);
                break;
            case Stop::Leave:
                game->hud->mainscreen(nullptr);
                frames(1);
                break;
        }
        // Checked with Forward still down, since letting go would itself stop the note.
        EXPECT_TRUE(audio().loopsPlaying().empty());
        holdForward(false);
        // The volume and the pause outlast the scene. Left as they are, the sound-off turn would
        // keep the next one from hearing its note.
        AudioEngine::getInstance()->setEffectsVolume(1);
        director()->resume();
    }
}

// Between two steps both loops are heard, shares adding up to one.
TEST(EngineSoundSteps, WheelSpeedFadesBetweenNeighbouringLoopsEitherWayRound) {
    struct Case {
        float speed;
        std::array<float, EngineSound::kSteps> volumes;
    };
    // A step is 12 wide: 27 / 12 = 2.25, so the third loop gets 0.75 and the fourth 0.25. The sign
    // is ignored, and from 36 up the fourth plays alone.
    const Case cases[] = {
        {0, {1, 0, 0, 0}},      {6, {0.5f, 0.5f, 0, 0}},    {-6, {0.5f, 0.5f, 0, 0}},
        {12, {0, 1, 0, 0}},     {27, {0, 0, 0.75f, 0.25f}}, {36, {0, 0, 0, 1}},
        {-47.1f, {0, 0, 0, 1}}, {500, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const float level = EngineSound::levelFor(c.speed);
        for (int i = 0; i < EngineSound::kSteps; ++i)
            EXPECT_FLOAT_EQ(EngineSound::volumeAt(level, i), c.volumes[static_cast<std::size_t>(i)])
                << c.speed << " step " << i;
    }
}

}  // namespace
