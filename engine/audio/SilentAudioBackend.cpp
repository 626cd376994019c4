/*
 * Keeps the states a sound device would report without making any sound. effects_ holds the voices
 * by id, and oneShots_ lists those that do not loop in the order they started; the two must change
 * together. Loading and playing music succeed whatever the path.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace eng {

bool SilentAudioBackend::loadMusic(const std::string&) { return true; }

bool SilentAudioBackend::playMusic(const std::string&, bool) {
    musicState_ = PlayState::Playing;
    return true;
}

void SilentAudioBackend::pauseMusic() {
    if (musicState_ == PlayState::Playing) musicState_ = PlayState::Paused;
}

void SilentAudioBackend::resumeMusic() {
    if (musicState_ == PlayState::Paused) musicState_ = PlayState::Playing;
}

void SilentAudioBackend::stopMusic() { musicState_ = PlayState::Stopped; }

bool SilentAudioBackend::loadEffect(const std::string&) { return true; }

bool SilentAudioBackend::playEffect(unsigned id, const std::string&, bool loop) {
    // An id already in use is cleared first, so it cannot stand in oneShots_ twice.
    stopEffect(id);
    if (effects_.size() >= kChannels) {
        if (oneShots_.empty()) return false;   // every channel loops
        // With 32 voices held, a 33rd takes the place of the oldest one-shot, which then reads as
        // stopped.
        effects_.erase(oneShots_.front());
        oneShots_.pop_front();
    }
    effects_[id] = Voice{PlayState::Playing, loop};
    if (!loop) oneShots_.push_back(id);
    return true;
}

void SilentAudioBackend::stopEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    // Looping voices are not in oneShots_, so there is nothing to search for.
    if (!it->second.loop) {
        for (auto s = oneShots_.begin(); s != oneShots_.end(); ++s)
            if (*s == id) {
                oneShots_.erase(s);
                break;
            }
    }
    effects_.erase(it);
}

PlayState SilentAudioBackend::effectState(unsigned id) const {
    auto it = effects_.find(id);
    return it == effects_.end() ? PlayState::Stopped : it->second.state;
}

void SilentAudioBackend::pauseAllEffects() {
    for (auto& e : effects_) e.second.state = PlayState::Paused;
}

void SilentAudioBackend::resumeAllEffects() {
    for (auto& e : effects_) e.second.state = PlayState::Playing;
}

void SilentAudioBackend::stopAllEffects() {
    effects_.clear();
    oneShots_.clear();
}

} // namespace eng
