#pragma once
// The game's volume service: music and sound-effect volumes clamped to 0..1, with the
// engine's audio paused at 0 and resumed above it.

class AudioManager {
public:
    bool init() { return true; }

    // Below 0 (or not a number) stores 0 and pauses playing music; above 1 stores 1.
    // Above 0 resumes music that is not playing.
    void setMusicVolume(float volume);
    float getMusicVolume() const;
    // The same for effects, which are paused and resumed as a whole.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
};

extern AudioManager& gAudioManager;
