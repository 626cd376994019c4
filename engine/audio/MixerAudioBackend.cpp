/*
 * Plays music and effects through SDL_mixer. Each sound is loaded on first use and kept under its
 * full path until the destructor frees it. Effects run on mixer channels: playEffect writes the
 * engine's id into channelIds_ at the channel it got, and channelOf searches that table for
 * stopEffect and effectState. pausedChannels_ has the same indexes and must be kept in step when a
 * channel is started, paused or resumed.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"

namespace eng {

namespace {
constexpr int kChannels = 32;

// Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 and becomes 90, not
// 89. The input must not be negative, as SDL_mixer takes a negative volume as a query and changes
// nothing.
int mixerVolume(float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); }
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // No backend object exists yet, so its destructor cannot undo the SDL start-up; it has to
        // happen here, after the error text is copied.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Decoders for compressed formats load on demand; a missing one shows up as a load error.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    int channels = Mix_AllocateChannels(kChannels);
    // Sized by what the mixer really allocated. Id 0 marks a channel not used yet, since the
    // engine's ids start at 1.
    backend->channelIds_.assign(static_cast<size_t>(channels > 0 ? channels : 0), 0u);
    backend->pausedChannels_.assign(backend->channelIds_.size(), false);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the sounds are freed, and the device closes last, in the reverse order
    // of open.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& m : music_) Mix_FreeMusic(m.second);
    for (auto& c : chunks_) Mix_FreeChunk(c.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::loadMusic(const std::string& fullPath) {
    if (music_.count(fullPath)) return true;
    Mix_Music* m = Mix_LoadMUS(fullPath.c_str());
    if (!m) {
        log("AudioEngine: cannot load %s: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    music_[fullPath] = m;
    return true;
}

bool MixerAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    if (!loadMusic(fullPath)) return false;
    if (Mix_PlayMusic(music_[fullPath], loop ? -1 : 1) != 0) {
        log("AudioEngine: cannot play %s: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    // A pause before an earlier stop would otherwise carry over to the new stream.
    if (Mix_PausedMusic()) Mix_ResumeMusic();
    return true;
}

void MixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
void MixerAudioBackend::stopMusic() { Mix_HaltMusic(); }

PlayState MixerAudioBackend::musicState() const {
    // Must be asked first: the mixer counts paused music as playing, so only the second check
    // tells the two apart.
    if (!Mix_PlayingMusic()) return PlayState::Stopped;
    return Mix_PausedMusic() ? PlayState::Paused : PlayState::Playing;
}

void MixerAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

bool MixerAudioBackend::loadEffect(const std::string& fullPath) {
    if (chunks_.count(fullPath)) return true;
    Mix_Chunk* c = Mix_LoadWAV(fullPath.c_str());
    if (!c) {
        log("AudioEngine: cannot load %s: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    chunks_[fullPath] = c;
    return true;
}

bool MixerAudioBackend::playEffect(unsigned id, const std::string& fullPath, bool loop) {
    if (!loadEffect(fullPath)) return false;
    // Channel -1 asks for any free one, and the call fails when all are busy. The last argument
    // counts extra repeats, so 0 plays once, whereas Mix_PlayMusic takes 1 for that.
    int channel = Mix_PlayChannel(-1, chunks_[fullPath], loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= channelIds_.size()) {
        // A channel outside the table could not be found by id later, so its sound is halted at
        // once.
        if (channel >= 0) Mix_HaltChannel(channel);
        log("AudioEngine: cannot play %s: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    channelIds_[static_cast<size_t>(channel)] = id;
    // The channel may still carry the flag of an earlier voice that was paused and then stopped.
    pausedChannels_[static_cast<size_t>(channel)] = false;
    return true;
}

int MixerAudioBackend::channelOf(unsigned id) const {
    for (size_t ch = 0; ch < channelIds_.size(); ++ch)
        if (channelIds_[ch] == id) return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
    return -1;
}

void MixerAudioBackend::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

PlayState MixerAudioBackend::effectState(unsigned id) const {
    int channel = channelOf(id);
    if (channel < 0) return PlayState::Stopped;
    return pausedChannels_[static_cast<size_t>(channel)] ? PlayState::Paused : PlayState::Playing;
}

void MixerAudioBackend::pauseAllEffects() {
    // Only busy channels are flagged, so an effect started after the pause plays and reports
    // Playing.
    for (size_t ch = 0; ch < channelIds_.size(); ++ch)
        if (Mix_Playing(static_cast<int>(ch))) pausedChannels_[ch] = true;
    Mix_Pause(-1);
}

void MixerAudioBackend::resumeAllEffects() {
    pausedChannels_.assign(pausedChannels_.size(), false);
    Mix_Resume(-1);
}
// The ids stay in the table, but channelOf also asks Mix_Playing, so those voices read as stopped.
void MixerAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void MixerAudioBackend::setEffectsVolume(float volume) { Mix_Volume(-1, mixerVolume(volume)); }

} // namespace eng
