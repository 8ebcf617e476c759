/*
 * Checks the AudioEngine singleton against a headless backend that records what it is asked to
 * play. Sound names are resolved by FileUtils through asset roots and search paths, which the
 * fixture points at a scratch folder. No device is set by the fixture: each test attaches one when
 * it needs it, so behaviour before, during and after a change of device can be seen. The tests
 * cover name lookup, missing files, volumes, loops, music and the menu press sound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/MenuItem.h"
#include "engine/services/AudioEngine.h"

namespace engine {
namespace {

/// Effects found under a scratch asset root's "hd" folder, heard by a headless backend.
class AudioEngineTest : public ::testing::Test {
  protected:
    // FileUtils and AudioEngine are singletons that outlive a test, so the folders are saved for
    // TearDown and both volumes start from a known 1. The four bytes written to each file only
    // make it exist; they are not playable sound.
    void SetUp() override {
        FileUtils& files = FileUtils::getInstance();
        savedRoots_ = files.assetRoots();
        savedSearch_ = files.searchPaths();
        dir_.write("hd/Truck-Start.wav", "RIFF");
        dir_.write("hd/Wining.wav", "RIFF");
        files.setAssetRoots({dir_.path()});
        files.setSearchPaths({"hd"});
        backend_.init(BackendConfig{});
        audio()->setEffectsVolume(1);
        audio()->setBackgroundMusicVolume(1);
    }
    void TearDown() override {
        // The engine lives on after this test while backend_ is destroyed with the fixture, so the
        // device must be detached here.
        audio()->setDevice(nullptr);
        FileUtils::getInstance().setAssetRoots(savedRoots_);
        FileUtils::getInstance().setSearchPaths(savedSearch_);
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }

    test::TempDir dir_;
    HeadlessBackend backend_;
    std::vector<std::string> savedRoots_, savedSearch_;
};

TEST_F(AudioEngineTest, WithoutADeviceEverythingIsQuiet) {
    LogCapture log;
    audio()->preloadEffect("Truck-Start.wav");
    // -1 is the channel number for a sound that did not start.
    EXPECT_EQ(audio()->playEffect("Truck-Start.wav"), -1);
    audio()->stopAllEffects();
    audio()->setEffectsVolume(0.3f);
    // The volume is kept by the engine itself, so it can be read back with no device attached.
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.3f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioEngineTest, NamesResolveThroughTheSearchPath) {
    audio()->setDevice(&backend_.audio());
    audio()->preloadEffect("Wining.wav");
    // Starts frame 1, the number later found on the recorded sound.
    backend_.beginFrame(1.0f / 60);
    EXPECT_GE(audio()->playEffect("Truck-Start.wav"), 0);
    EXPECT_GE(audio()->playEffect("Wining.wav", true), 0);
    audio()->stopAllEffects();

    const HeadlessAudio& heard = backend_.recordedAudio();
    // Full paths in the order of first use: Wining by the explicit preload, Truck-Start by its
    // first play. Playing Wining afterwards adds no second entry. The played list holds the short
    // names instead.
    EXPECT_EQ(heard.preloaded(), (std::vector<std::string>{dir_.file("hd/Wining.wav"),
                                                           dir_.file("hd/Truck-Start.wav")}));
    ASSERT_EQ(heard.played().size(), 2u);
    EXPECT_EQ(heard.played()[0].name, "Truck-Start.wav");
    EXPECT_EQ(heard.played()[0].frame, 1u);
    EXPECT_EQ(heard.played()[1].name, "Wining.wav");
    EXPECT_EQ(heard.stopAllCount(), 1);
}

TEST_F(AudioEngineTest, ANameFoundBeforeIsLookedUpAgainWhenTheFoldersChange) {
    dir_.write("sd/Truck-Start.wav", "RIFF");
    audio()->setDevice(&backend_.audio());
    // Shows which file a name was resolved to. It reads the last entry, so something must have
    // been played or preloaded before it is called.
    const auto lastPreloaded = [this] { return backend_.recordedAudio().preloaded().back(); };
    audio()->playEffect("Truck-Start.wav");
    EXPECT_EQ(lastPreloaded(), dir_.file("hd/Truck-Start.wav"));
    // The same name must now lead to the other folder, so a path remembered from the first play
    // may not be used again.
    FileUtils::getInstance().setSearchPaths({"sd"});
    audio()->playEffect("Truck-Start.wav");
    EXPECT_EQ(lastPreloaded(), dir_.file("sd/Truck-Start.wav"));
    dir_.write("alt/sd/Truck-Start.wav", "RIFF");
    // Here only the root changes and the search path stays "sd", so a change of either one has to
    // discard remembered paths.
    FileUtils::getInstance().setAssetRoots({dir_.path() + "/alt"});
    audio()->playEffect("Truck-Start.wav");
    EXPECT_EQ(lastPreloaded(), dir_.file("alt/sd/Truck-Start.wav"));
}

TEST_F(AudioEngineTest, MissingEffectIsLoggedOnceAndNotPlayed) {
    audio()->setDevice(&backend_.audio());
    LogCapture log;
    audio()->preloadEffect("Nothing.wav");
    EXPECT_EQ(audio()->playEffect("Nothing.wav"), -1);
    EXPECT_EQ(audio()->playEffect("Nothing.wav"), -1);
    EXPECT_EQ(audio()->playEffect(""), -1);
    // One preload and two plays ask for this name, yet only the first miss is logged.
    EXPECT_EQ(log.count("Nothing.wav"), 1u);
    EXPECT_TRUE(backend_.playedSounds().empty());
}

TEST_F(AudioEngineTest, VolumesAreClampedAndHandedToNewDevices) {
    struct Case {
        float given, kept;
    };
    // NAN needs its own case because every ordered comparison with it is false, so a plain clamp
    // can let it through. It must come out as 0.
    for (const Case c : {Case{0.25f, 0.25f}, Case{-1, 0}, Case{7, 1}, Case{NAN, 0}}) {
        audio()->setEffectsVolume(c.given);
        audio()->setBackgroundMusicVolume(c.given);
        EXPECT_EQ(audio()->getEffectsVolume(), c.kept) << c.given;
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), c.kept) << c.given;
    }
    audio()->setEffectsVolume(0.5f);
    audio()->setBackgroundMusicVolume(0.75f);
    // Both volumes were set before this device was attached, so attaching has to pass them on; the
    // later change to 0.1 must reach it directly.
    audio()->setDevice(&backend_.audio());
    EXPECT_EQ(backend_.recordedAudio().effectsVolume(), 0.5f);
    EXPECT_EQ(backend_.recordedAudio().musicVolume(), 0.75f);
    audio()->setEffectsVolume(0.1f);
    EXPECT_EQ(backend_.recordedAudio().effectsVolume(), 0.1f);
}

TEST_F(AudioEngineTest, ALoopPlaysUntilItsOwnChannelIsStopped) {
    audio()->setDevice(&backend_.recordedAudio());
    const int loop = audio()->playEffect("Truck-Start.wav", true);
    const int once = audio()->playEffect("Wining.wav");
    const int other = audio()->playEffect("Wining.wav", true);
    // Lists the loops still running, in the order they were started; the index 1 used below relies
    // on that order.
    const auto names = [this] {
        std::vector<std::string> out;
        for (const PlayedSound& s : backend_.recordedAudio().loopsPlaying())
            out.push_back(s.name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Truck-Start.wav", "Wining.wav"}));
    // Neither the channel of a one-shot sound nor -1 may end a loop, so both loops remain.
    audio()->stopEffect(once);
    audio()->stopEffect(-1);
    EXPECT_EQ(names().size(), 2u);
    audio()->setEffectVolume(other, 0.25f);
    EXPECT_FLOAT_EQ(backend_.recordedAudio().loopsPlaying()[1].volume, 0.25f);
    audio()->setEffectVolume(other, 7);
    EXPECT_FLOAT_EQ(backend_.recordedAudio().loopsPlaying()[1].volume, 1) << "clamped";
    audio()->stopEffect(loop);
    EXPECT_EQ(names(), (std::vector<std::string>{"Wining.wav"}));
    audio()->stopAllEffects();
    EXPECT_TRUE(backend_.recordedAudio().loopsPlaying().empty());
    // This channel was already ended by stopAllEffects. A caller may still hold such a number, so
    // the call is made once more with nothing left to stop.
    audio()->stopEffect(other);
}

TEST_F(AudioEngineTest, MusicPlaysOnceAskedAgainAndStopsOnRequest) {
    audio()->setDevice(&backend_.recordedAudio());
    LogCapture log;
    audio()->playBackgroundMusic("Truck-Start.wav");
    EXPECT_EQ(backend_.recordedAudio().music(), "Truck-Start.wav");
    EXPECT_EQ(audio()->getBackgroundMusic(), "Truck-Start.wav");
    // The lookup has to fail before the current track is touched, otherwise a bad name would
    // silence the music.
    audio()->playBackgroundMusic("Missing.wav");
    EXPECT_EQ(backend_.recordedAudio().music(), "Truck-Start.wav")
        << "a missing track changes nothing";
    EXPECT_EQ(audio()->getBackgroundMusic(), "Truck-Start.wav");
    audio()->playBackgroundMusic("Wining.wav");
    EXPECT_EQ(backend_.recordedAudio().music(), "Wining.wav");
    audio()->stopBackgroundMusic();
    EXPECT_EQ(backend_.recordedAudio().music(), "");
    EXPECT_EQ(audio()->getBackgroundMusic(), "");
    // A new device plays nothing until asked.
    HeadlessBackend other;
    other.init(BackendConfig{});
    audio()->playBackgroundMusic("Wining.wav");
    // Wining is playing on the first device at this point. The change of device forgets the track,
    // so asking for the same name again starts it on the new one.
    audio()->setDevice(&other.recordedAudio());
    EXPECT_EQ(audio()->getBackgroundMusic(), "");
    audio()->playBackgroundMusic("Wining.wav");
    EXPECT_EQ(other.recordedAudio().music(), "Wining.wav");
    // The local backend is destroyed when this body ends, before TearDown runs, so the engine must
    // let go of its device now.
    audio()->setDevice(nullptr);
}

// Every press of an item with a target is heard; a disabled item or one with
// nothing to do (a toggle's face) is not.
TEST_F(AudioEngineTest, MenuPressesPlayThePressSound) {
    audio()->setDevice(&backend_.recordedAudio());
    // The press sound is static and shared by all menu items, so it would carry over into other
    // tests if it were not reset below.
    MenuItem::setPressSound("Wining.wav");
    int pressed = 0;
    // The items have no parent node, so these references keep them alive through the test.
    RefPtr<MenuItemSprite> item(
        MenuItemSprite::create(Node::create(), nullptr, [&pressed](Ref*) { ++pressed; }));
    RefPtr<MenuItemSprite> face(MenuItemSprite::create(Node::create(), nullptr, nullptr));
    item->activate();
    face->activate();
    item->setEnabled(false);
    item->activate();
    MenuItem::setPressSound("");
    item->setEnabled(true);
    item->activate();
    // The callback ran for the first and the last press, not for the disabled one. Only the first
    // had a sound set, hence two presses and one sound.
    EXPECT_EQ(pressed, 2);
    ASSERT_EQ(backend_.recordedAudio().played().size(), 1u);
    EXPECT_EQ(backend_.recordedAudio().played()[0].name, "Wining.wav");
}

}  // namespace
}  // namespace engine
