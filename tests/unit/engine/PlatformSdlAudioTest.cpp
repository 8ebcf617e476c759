// The desktop sound device under SDL's dummy audio driver: effects and music
// played, what is asked before the device opens, and no device at all.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

std::string le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(v >> (8 * i));
    return out;
}

/// A tenth of a second of 16-bit mono silence.
std::string shortWav() {
    const std::uint32_t dataBytes = 4410 * 2;
    return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(44100, 4) + le(88200, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) +
           std::string(dataBytes, '\0');
}

TEST(SdlAudio, PlaysCachedEffectsAndReportsBadFilesOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::TempDir dir;
    dir.write("beep.wav", shortWav());
    dir.write("bad.wav", "not a sound");
    SdlAudio audio;
    if (!audio.open())
        GTEST_SKIP() << "no dummy audio driver";

    LogCapture log;
    EXPECT_TRUE(audio.preload(dir.file("beep.wav")));
    EXPECT_GE(audio.play(dir.file("beep.wav"), false), 0);
    EXPECT_GE(audio.play(dir.file("beep.wav"), true), 0);
    EXPECT_FALSE(audio.preload(dir.file("bad.wav")));
    EXPECT_EQ(audio.play(dir.file("bad.wav"), false), -1);
    EXPECT_EQ(log.count("bad.wav"), 1u);
    audio.setEffectsVolume(0.5f);
    audio.stopAll();
    audio.close();
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(audio.play(dir.file("beep.wav"), false), -1) << "closed: silent, not an error";
}

/// Polls until the worker has opened the device (or found none).
bool waitUntilOpen(SdlAudio& audio) {
    for (int i = 0; i < 1000 && !audio.isOpen(); ++i) {
        audio.poll();
        SDL_Delay(2);
    }
    return audio.isOpen();
}

// What is asked of the device before it opens is done once it is, as it
// stands when it opens: a stop or a new volume asked meanwhile holds too.
TEST(SdlAudio, WhatIsAskedBeforeTheDeviceOpensIsDoneOnceItIs) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::TempDir dir;
    dir.write("beep.wav", shortWav());
    const std::string beep = dir.file("beep.wav");
    struct Case {
        const char* what;
        void (*ask)(SdlAudio&, const std::string&);
        int effects;
        int volume;  // of channel 0, when an effect plays there
        bool music;
    };
    const Case cases[] = {
        {"an effect", [](SdlAudio& a, const std::string& p) { a.play(p, false); }, 1,
         MIX_MAX_VOLUME, false},
        {"a loop and an effect",
         [](SdlAudio& a, const std::string& p) {
             a.play(p, true);
             a.play(p, false);
         },
         2, MIX_MAX_VOLUME, false},
        {"a loop stopped", [](SdlAudio& a, const std::string& p) { a.stop(a.play(p, true)); }, 0, 0,
         false},
        {"every effect stopped",
         [](SdlAudio& a, const std::string& p) {
             a.play(p, true);
             a.stopAll();
         },
         0, 0, false},
        {"a loop at half volume",
         [](SdlAudio& a, const std::string& p) { a.setVolume(a.play(p, true), 0.5f); }, 1,
         MIX_MAX_VOLUME / 2, false},
        {"the music", [](SdlAudio& a, const std::string& p) { a.playMusic(p); }, 0, 0, true},
        {"the music stopped",
         [](SdlAudio& a, const std::string& p) {
             a.playMusic(p);
             a.stopMusic();
         },
         0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SdlAudio audio;
        audio.openLater();
        EXPECT_TRUE(audio.preload(beep));
        c.ask(audio, beep);
        audio.openInBackground();
        if (!waitUntilOpen(audio))
            GTEST_SKIP() << "no dummy audio driver";
        EXPECT_EQ(Mix_Playing(-1), c.effects);
        if (c.effects) {
            EXPECT_EQ(Mix_Volume(0, -1), c.volume);
        }
        EXPECT_EQ(Mix_PlayingMusic(), c.music ? 1 : 0);
        audio.close();
    }
}

// No device after all: what was kept goes, said in the one line that says
// there is no device, and nothing is kept from then on.
TEST(SdlAudio, WithoutADeviceWhatWasAskedIsDroppedWithOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test::TempDir dir;
    dir.write("beep.wav", shortWav());
    LogCapture log;
    SdlAudio audio;
    audio.openLater();
    audio.preload(dir.file("beep.wav"));
    EXPECT_EQ(audio.play(dir.file("beep.wav"), true), 0) << "kept, for channel 0";
    EXPECT_TRUE(audio.playMusic(dir.file("beep.wav")));
    audio.openInBackground();
    for (int i = 0; i < 1000 && log.count("no sound device") == 0; ++i) {
        audio.poll();
        SDL_Delay(2);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(audio.isOpen());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("dropping the 3 sounds asked for before"), 1u) << log.lines()[0];
    EXPECT_EQ(audio.play(dir.file("beep.wav"), false), -1);
    EXPECT_FALSE(audio.playMusic(dir.file("beep.wav")));
}

// The start-up sounds (the logo's, the preloads, a run's music) are asked for
// before the first frame, and the device opens only after it is shown.
TEST(SdlAudio, TheBackendPlaysWhatWasAskedBeforeItsFirstFrame) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::TempDir dir;
    dir.write("beep.wav", shortWav());
    SdlBackend backend;
    if (!backend.init(BackendConfig{}))
        GTEST_SKIP() << "no SDL video driver";
    AudioDevice& audio = backend.audio();
    audio.preload(dir.file("beep.wav"));
    audio.play(dir.file("beep.wav"), true);
    EXPECT_TRUE(audio.playMusic(dir.file("beep.wav")));
    backend.render(RenderQueue{});
    for (int i = 0; i < 1000 && Mix_PlayingMusic() == 0; ++i) {
        backend.beginFrame(1.0f / 60);
        SDL_Delay(2);
    }
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    backend.shutdown();
}

}  // namespace
}  // namespace engine
