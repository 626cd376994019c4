#pragma once
// Output for machines without a sound device (and for tests): plays nothing but
// tracks what would be playing, so game logic sees the same states as with sound.
// Like the mixer it has a fixed number of channels. No time passes here, so a one-shot
// voice ends when a new one needs its channel (the oldest one-shot goes first); loops
// hold theirs until stopped, and with every channel looping a new effect does not play.

#include <deque>
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

class SilentAudioBackend : public AudioBackend {
public:
    static constexpr size_t kChannels = 32;   // as many as the mixer allocates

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
    struct Voice {
        PlayState state;
        bool loop;
    };
    std::map<unsigned, Voice> effects_;
    std::deque<unsigned> oneShots_;   // the one-shot voices, oldest first
};

} // namespace eng
