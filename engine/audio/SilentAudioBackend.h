#pragma once
// Output for machines without a sound device (and for tests): plays nothing but
// tracks what would be playing, so game logic sees the same states as with sound.

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

class SilentAudioBackend : public AudioBackend {
public:
    bool isSilent() const override { return true; }

    bool loadMusic(const std::string& fullPath) override;
    bool playMusic(const std::string& fullPath, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    PlayState musicState() const override { return musicState_; }
    void setMusicVolume(float) override {}

    bool loadEffect(const std::string& fullPath) override;
    bool playEffect(unsigned id, const std::string& fullPath, bool loop) override;
    void stopEffect(unsigned id) override;
    PlayState effectState(unsigned id) const override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float) override {}

private:
    PlayState musicState_ = PlayState::Stopped;
    std::map<unsigned, PlayState> effects_;   // no time passes, so voices end only when stopped
};

} // namespace eng
