#pragma once
// Background music and sound effects for the game. Plays through SDL_mixer, or
// through a silent backend when there is no sound device. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRecord.h"

namespace eng {

class AudioEngine {
public:
    static AudioEngine& instance();

    // Opens the sound device; without one, logs one line and goes on silently.
    // Until init() the engine is silent, so calls made earlier are harmless.
    void init();
    // Stops everything, frees loaded sounds, closes the device; the engine is silent afterwards.
    void shutdown();
    // Drops any device and all voices and plays silently (tests, muted builds).
    void useSilentBackend();
    bool isSilent() const { return backend_->isSilent(); }

    // Paths are package-relative. A file that is not there logs one line and plays nothing.
    bool preloadMusic(const std::string& path);
    bool playMusic(const std::string& path, bool loop = true);   // replaces the current music
    void stopMusic();
    void pauseMusic();
    void resumeMusic();            // does nothing unless music is paused
    bool isMusicPlaying() const;   // false while paused
    void setMusicVolume(float volume);   // clamped to 0..1
    float musicVolume() const { return musicVolume_; }

    bool preloadEffect(const std::string& path);
    // The voice's id (never 0), or 0 when nothing could be played.
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned id);
    bool isEffectPlaying(unsigned id) const;   // false while paused and once it ended
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume); // clamped to 0..1
    float effectsVolume() const { return effectsVolume_; }

    // Requests that reached a sound, in order. A request that found nothing to act on
    // (a missing file, resuming music that is not paused) leaves no entry.
    const std::vector<AudioRecordEntry>& record() const { return record_; }
    void clearRecord() { record_.clear(); }

private:
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    struct Voice {
        std::string path;
        bool loop;
    };

    void setBackend(std::unique_ptr<AudioBackend> backend);
    std::string resolve(const std::string& path) const;   // "" (logged) when missing
    void note(AudioKind kind, AudioAction action, const std::string& path, bool loop, unsigned id);
    void forgetEndedVoices();
    // Records `action` for each live voice in state `from` (for Stop: each live voice),
    // before the backend applies it to all of them at once.
    void noteVoices(PlayState from, AudioAction action);

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::string musicPath_;
    bool musicLoop_ = false;
    unsigned nextEffectId_ = 1;
    std::map<unsigned, Voice> voices_;
    std::vector<AudioRecordEntry> record_;
    // Paths found in the package, while its search paths stay as they were: a battle
    // plays the same few effects thousands of times.
    mutable std::map<std::string, std::string> resolved_;
    mutable unsigned resolvedVersion_ = 0;
};

} // namespace eng
