#pragma once
// Sound output through SDL_mixer: one music stream plus a pool of effect channels.
// Main thread only, like the rest of the audio engine.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; nullptr with SDL's reason in `error` when there is none.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;   // frees all sounds and closes the device

    bool isSilent() const override { return false; }

    bool loadMusic(const std::string& fullPath) override;
    bool playMusic(const std::string& fullPath, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    PlayState musicState() const override;
    void setMusicVolume(float volume) override;

    bool loadEffect(const std::string& fullPath) override;
    bool playEffect(unsigned id, const std::string& fullPath, bool loop) override;
    void stopEffect(unsigned id) override;
    PlayState effectState(unsigned id) const override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    MixerAudioBackend() = default;
    int channelOf(unsigned id) const;   // -1 when the voice is no longer on a channel

    std::unordered_map<std::string, _Mix_Music*> music_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    // Which engine id each channel last played; SDL reuses a channel once it ends.
    std::vector<unsigned> channelIds_;
    // Our own pause flags: the mixer marks a pause with the tick count, which reads as
    // "not paused" during the first millisecond after start-up.
    std::vector<bool> pausedChannels_;
};

} // namespace eng
