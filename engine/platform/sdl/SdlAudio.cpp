/*
 * Plays effects and music through SDL_mixer, opening the device either at once or on a helper
 * thread while the caller carries on. As long as that thread is pending, preload and play put
 * their requests in asked_; poll must be called repeatedly, as it joins the finished thread,
 * applies the volumes and replays the queue. Effects are loaded once and cached by path until
 * close. Without a device the game runs silent.
 */
#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
int mixerVolume(float volume) {
    // Out-of-range volumes are clamped first; 0.5 becomes 64 of SDL_mixer's 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::~SdlAudio() {
    close();
}

bool SdlAudio::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound device (%s); running silent", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: no sound device (%s); running silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    return true;
}

// Volumes set before the device was open were only stored; this is where they reach the mixer.
void SdlAudio::startUsing() {
    open_ = true;
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

bool SdlAudio::open() {
    // While a background open is pending this returns false rather than opening a second time.
    if (open_ || opener_)
        return open_;
    if (!openDevice())
        return false;
    startUsing();
    return true;
}

void SdlAudio::openInBackground() {
    if (open_ || opener_)
        return;
    opened_ = 0;
    opener_ = SDL_CreateThread(
        [](void* self) {
            // The thread reports only through opened_: 0 still running, 1 open, -1 failed. The
            // rest of the state is changed by whoever calls poll() or close().
            static_cast<SdlAudio*>(self)->opened_ = openDevice() ? 1 : -1;
            return 0;
        },
        "audio open", this);
    if (!opener_)
        open();
}

void SdlAudio::poll() {
    if (!opener_ || opened_ == 0)
        return;
    SDL_WaitThread(opener_, nullptr);
    opener_ = nullptr;
    if (opened_ == 1)
        startUsing();
    std::vector<Asked> asked;
    // With opener_ already null, the replayed calls reach the mixer, or do nothing if opening
    // failed, instead of being queued again.
    asked.swap(asked_);
    for (const Asked& a : asked) {
        if (a.play)
            play(a.path, a.loop);
        else
            preload(a.path);
    }
}

void SdlAudio::close() {
    if (opener_) {
        // The thread writes to this object, so it must end first. If it did open the device,
        // startUsing sets open_ so that the teardown below runs; requests still waiting are
        // dropped.
        SDL_WaitThread(opener_, nullptr);
        opener_ = nullptr;
        asked_.clear();
        if (opened_ == 1)
            startUsing();
    }
    if (!open_)
        return;
    stopMusic();
    // Playback stops before the chunks are freed, and they are freed before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& fullPath) {
    const auto it = chunks_.find(fullPath);
    if (it != chunks_.end())
        return it->second;
    // A file that fails stays in the cache as null, so it is reported once.
    // The file is closed here: SDL_mixer leaks it when it fails to read one it was handed.
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file)
        SDL_RWclose(file);
    if (!chunk)
        log("audio: cannot load %s: %s", fullPath.c_str(), Mix_GetError());
    chunks_.emplace(fullPath, chunk);
    return chunk;
}

bool SdlAudio::preload(const std::string& fullPath) {
    if (!open_ && opener_)
        asked_.push_back({fullPath, false, false});
    // Counts as success without a device, so running silent is not taken for a missing file.
    if (!open_)
        return true;
    return chunkFor(fullPath) != nullptr;
}

int SdlAudio::play(const std::string& fullPath, bool loop) {
    // Asked before the device is open: played as soon as it is.
    if (!open_ && opener_)
        asked_.push_back({fullPath, true, loop});
    if (!open_)
        return -1;
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk)
        return -1;
    // The first -1 picks a free channel, and the call returns -1 when there is none; a loop count
    // of -1 repeats until stopped.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // A channel keeps the volume it was last given, maybe by another effect.
    if (channel >= 0)
        Mix_Volume(channel, mixerVolume(effectsVolume_));
    return channel;
}

void SdlAudio::stopAll() {
    // Plays still waiting for the device are cancelled as well; waiting preloads stay.
    std::erase_if(asked_, [](const Asked& a) { return a.play; });
    if (open_)
        Mix_HaltChannel(-1);
}

void SdlAudio::stop(int channel) {
    if (open_ && channel >= 0 && channel < kChannels)
        Mix_HaltChannel(channel);
}

void SdlAudio::setVolume(int channel, float volume) {
    // The channel's volume scales the effects volume: 0.5 with effects at 0.5 gives 32 of 128.
    if (open_ && channel >= 0 && channel < kChannels)
        Mix_Volume(channel, mixerVolume(std::clamp(volume, 0.0f, 1.0f) * effectsVolume_));
}

bool SdlAudio::playMusic(const std::string& fullPath) {
    if (!open_)
        return false;
    // The previous piece is freed even if the new one then fails to load.
    stopMusic();
    music_ = Mix_LoadMUS(fullPath.c_str());
    if (!music_) {
        log("audio: cannot load %s: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    return Mix_PlayMusic(music_, -1) == 0;
}

void SdlAudio::stopMusic() {
    if (!music_)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (open_)
        Mix_Volume(-1, mixerVolume(volume));
}

void SdlAudio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_)
        Mix_VolumeMusic(mixerVolume(volume));
}

}  // namespace engine
