/*
 * Passes clamped volumes to the audio engine and pauses or resumes playback to match; the getters
 * read the engine back, so no copy is kept here.
 */
#include "Utils/AudioManager.h"

#include "engine/audio/AudioEngine.h"

namespace {

float clamped(float volume) {
    // Negated because every comparison with NaN is false, so a plain "volume < 0" would let it
    // through.
    if (!(volume >= 0.0f)) return 0.0f;   // NaN too
    return volume > 1.0f ? 1.0f : volume;
}

} // namespace

void AudioManager::setMusicVolume(float volume) {
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    float v = clamped(volume);
    audio.setMusicVolume(v);
    if (v > 0.0f) {
        // The volume is set before this, so music resumes at the new level.
        if (!audio.isMusicPlaying()) audio.resumeMusic();
    } else if (audio.isMusicPlaying()) {
        audio.pauseMusic();
    }
}

float AudioManager::getMusicVolume() const { return eng::AudioEngine::instance().musicVolume(); }

void AudioManager::setEffectsVolume(float volume) {
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    float v = clamped(volume);
    audio.setEffectsVolume(v);
    if (v > 0.0f) audio.resumeAllEffects();
    else audio.pauseAllEffects();
}

float AudioManager::getEffectsVolume() const { return eng::AudioEngine::instance().effectsVolume(); }
