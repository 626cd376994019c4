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

bool SilentAudioBackend::playEffect(unsigned id, const std::string&, bool) {
    effects_[id] = PlayState::Playing;
    return true;
}

void SilentAudioBackend::stopEffect(unsigned id) { effects_.erase(id); }

PlayState SilentAudioBackend::effectState(unsigned id) const {
    auto it = effects_.find(id);
    return it == effects_.end() ? PlayState::Stopped : it->second;
}

void SilentAudioBackend::pauseAllEffects() {
    for (auto& e : effects_) e.second = PlayState::Paused;
}

void SilentAudioBackend::resumeAllEffects() {
    for (auto& e : effects_) e.second = PlayState::Playing;
}

void SilentAudioBackend::stopAllEffects() { effects_.clear(); }

} // namespace eng
