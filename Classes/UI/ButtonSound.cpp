/*
 * Plays a sound effect unless the path is null or effects are muted.
 */
#include "UI/ButtonSound.h"

#include "Utils/AudioManager.h"
#include "engine/audio/AudioEngine.h"

void playButtonSound(const char* path) {
    if (!path || gAudioManager.getEffectsVolume() <= 0.0f) return;
    eng::AudioEngine::instance().playEffect(path);
}
