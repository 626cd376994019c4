#pragma once
// What the audio engine needs from a sound output: one music stream and many
// effect voices. Paths given here are already resolved to full paths.

#include <string>

namespace eng {

enum class PlayState { Stopped, Playing, Paused };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool isSilent() const = 0;

    // Loads (or finds cached) data; false, logged with the reason, when it cannot be decoded.
    virtual bool loadMusic(const std::string& fullPath) = 0;
    virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual PlayState musicState() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual bool loadEffect(const std::string& fullPath) = 0;
    // `id` is chosen by the engine and names the voice in later calls.
    virtual bool playEffect(unsigned id, const std::string& fullPath, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual PlayState effectState(unsigned id) const = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace eng
