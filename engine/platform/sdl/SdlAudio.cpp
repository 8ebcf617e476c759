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

bool SdlAudio::openDevice(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    return true;
}

void SdlAudio::finishOpening(bool opened, const std::string& why) {
    if (!opened) {
        std::size_t kept = keptPreloads_.size() + !keptMusic_.empty();
        for (const KeptEffect& effect : keptEffects_)
            kept += effect.asked;
        dropKept();
        state_ = State::Closed;
        const std::string dropped =
            kept ? ", dropping the " + std::to_string(kept) + " sounds asked for before" : "";
        log("audio: no sound device (%s); running silent%s", why.c_str(), dropped.c_str());
        return;
    }
    state_ = State::Open;
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    for (const std::string& path : keptPreloads_)
        chunkFor(path);
    for (std::size_t channel = 0; channel < keptEffects_.size(); ++channel) {
        const KeptEffect& effect = keptEffects_[channel];
        Mix_Chunk* chunk = effect.asked ? chunkFor(effect.path) : nullptr;
        const int c = static_cast<int>(channel);
        if (chunk && Mix_PlayChannel(c, chunk, effect.loop ? -1 : 0) == c)
            Mix_Volume(c, mixerVolume(effect.volume * effectsVolume_));
    }
    const std::string music = keptMusic_;
    dropKept();
    if (!music.empty())
        playMusic(music);
}

void SdlAudio::dropKept() {
    keptPreloads_.clear();
    keptEffects_ = {};
    keptMusic_.clear();
}

bool SdlAudio::open() {
    if (state_ == State::Open || state_ == State::Opening)
        return isOpen();
    std::string why;
    const bool opened = openDevice(why);
    finishOpening(opened, why);
    return opened;
}

void SdlAudio::openLater() {
    if (state_ == State::Closed)
        state_ = State::Waiting;
}

void SdlAudio::openInBackground() {
    if (state_ == State::Open || state_ == State::Opening)
        return;
    state_ = State::Opening;
    opened_ = 0;
    opener_ = SDL_CreateThread(
        [](void* self) {
            auto* audio = static_cast<SdlAudio*>(self);
            audio->opened_ = openDevice(audio->openError_) ? 1 : -1;
            return 0;
        },
        "audio open", this);
    if (!opener_) {
        state_ = State::Waiting;
        open();
    }
}

void SdlAudio::poll() {
    if (!opener_ || opened_ == 0)
        return;
    SDL_WaitThread(opener_, nullptr);
    opener_ = nullptr;
    finishOpening(opened_ == 1, openError_);
}

void SdlAudio::close() {
    if (opener_) {
        SDL_WaitThread(opener_, nullptr);
        opener_ = nullptr;
        // Opened for nothing: closed again below.
        if (opened_ == 1)
            state_ = State::Open;
    }
    dropKept();
    if (state_ != State::Open) {
        state_ = State::Closed;
        return;
    }
    stopMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state_ = State::Closed;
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
    if (keeps())
        keptPreloads_.push_back(fullPath);
    if (!isOpen())
        return true;
    return chunkFor(fullPath) != nullptr;
}

int SdlAudio::play(const std::string& fullPath, bool loop) {
    // Asked before the device is open: played as soon as it is, on the
    // channel answered now, so the caller can still set its volume or stop it.
    if (keeps()) {
        for (std::size_t channel = 0; channel < keptEffects_.size(); ++channel) {
            KeptEffect& effect = keptEffects_[channel];
            if (!effect.asked) {
                effect = {fullPath, loop, 1, true};
                return static_cast<int>(channel);
            }
        }
        return -1;
    }
    if (!isOpen())
        return -1;
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk)
        return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // A channel keeps the volume it was last given, maybe by another effect.
    if (channel >= 0)
        Mix_Volume(channel, mixerVolume(effectsVolume_));
    return channel;
}

void SdlAudio::stopAll() {
    for (KeptEffect& effect : keptEffects_)
        effect.asked = false;
    if (isOpen())
        Mix_HaltChannel(-1);
}

void SdlAudio::stop(int channel) {
    if (channel < 0 || channel >= kChannels)
        return;
    if (keeps())
        keptEffects_[static_cast<std::size_t>(channel)].asked = false;
    else if (isOpen())
        Mix_HaltChannel(channel);
}

void SdlAudio::setVolume(int channel, float volume) {
    if (channel < 0 || channel >= kChannels)
        return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (keeps())
        keptEffects_[static_cast<std::size_t>(channel)].volume = volume;
    else if (isOpen())
        Mix_Volume(channel, mixerVolume(volume * effectsVolume_));
}

bool SdlAudio::playMusic(const std::string& fullPath) {
    if (keeps()) {
        keptMusic_ = fullPath;
        return true;
    }
    if (!isOpen())
        return false;
    stopMusic();
    music_ = Mix_LoadMUS(fullPath.c_str());
    if (!music_) {
        log("audio: cannot load %s: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    return Mix_PlayMusic(music_, -1) == 0;
}

void SdlAudio::stopMusic() {
    keptMusic_.clear();
    if (!music_)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (isOpen())
        Mix_Volume(-1, mixerVolume(volume));
}

void SdlAudio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (isOpen())
        Mix_VolumeMusic(mixerVolume(volume));
}

}  // namespace engine
