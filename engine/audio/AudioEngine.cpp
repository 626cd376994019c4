/*
 * Sits between the game and a sound backend: it turns package paths into full paths, passes
 * requests on, and keeps a list of effect voices and a record of what was done. A single play or
 * stop is noted after the backend call, but pausing, resuming or stopping all effects is noted
 * before it, because the voices' current states decide which get an entry. The engine starts on
 * the silent backend; init swaps in the mixer and shutdown swaps back, both through setBackend.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace eng {

namespace {
float clampVolume(float v) {
    if (!(v > 0.0f)) return 0.0f;   // also catches NaN
    return v > 1.0f ? 1.0f : v;
}
}

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : backend_(new SilentAudioBackend()) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::init() {
    // A repeated call with the device open does nothing. After a failed open the silent backend is
    // still in place, so init can be tried again.
    if (!backend_->isSilent()) return;
    std::string error;
    std::unique_ptr<AudioBackend> mixer = MixerAudioBackend::open(error);
    if (!mixer) {
        log("AudioEngine: no sound device (%s), playing silently", error.c_str());
        return;
    }
    setBackend(std::move(mixer));
}

void AudioEngine::shutdown() { setBackend(std::unique_ptr<AudioBackend>(new SilentAudioBackend())); }

void AudioEngine::useSilentBackend() { shutdown(); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend's sounds die with it, so forget them before the device closes.
    musicPath_.clear();
    voices_.clear();
    backend_ = std::move(backend);
    // The volumes live in the engine and are applied again here, since a new backend knows nothing
    // of earlier settings. The record and the id counter also outlast the swap.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

// Cached results hold for one version of the search paths; a changed version empties the map.
// Misses are not cached, so a missing file is looked up and logged on each request.
std::string AudioEngine::resolve(const std::string& path) const {
    FileSystem& files = FileSystem::instance();
    unsigned version = files.searchPathsVersion();
    if (version != resolvedVersion_) {
        resolved_.clear();
        resolvedVersion_ = version;
    }
    auto known = resolved_.find(path);
    if (known != resolved_.end()) return known->second;
    std::string full = files.fullPath(path);
    if (full.empty()) log("AudioEngine: file not found: %s", path.c_str());
    else resolved_.emplace(path, full);
    return full;
}

void AudioEngine::note(AudioKind kind, AudioAction action, const std::string& path, bool loop,
                       unsigned id) {
    float volume = kind == AudioKind::Music ? musicVolume_ : effectsVolume_;
    record_.push_back(AudioRecordEntry{kind, action, path, loop, volume, id});
}

bool AudioEngine::preloadMusic(const std::string& path) {
    std::string full = resolve(path);
    return !full.empty() && backend_->loadMusic(full);
}

bool AudioEngine::playMusic(const std::string& path, bool loop) {
    std::string full = resolve(path);
    if (full.empty() || !backend_->playMusic(full, loop)) return false;
    // Set only after the backend accepts, so a later pause or stop is noted under the last track
    // that started, not one that failed.
    musicPath_ = path;
    musicLoop_ = loop;
    note(AudioKind::Music, AudioAction::Play, path, loop, 0);
    return true;
}

void AudioEngine::stopMusic() {
    // Music that ended by itself is already stopped here and leaves no entry.
    if (backend_->musicState() == PlayState::Stopped) return;
    backend_->stopMusic();
    note(AudioKind::Music, AudioAction::Stop, musicPath_, musicLoop_, 0);
}

void AudioEngine::pauseMusic() {
    if (backend_->musicState() != PlayState::Playing) return;
    backend_->pauseMusic();
    note(AudioKind::Music, AudioAction::Pause, musicPath_, musicLoop_, 0);
}

void AudioEngine::resumeMusic() {
    if (backend_->musicState() != PlayState::Paused) return;
    backend_->resumeMusic();
    note(AudioKind::Music, AudioAction::Resume, musicPath_, musicLoop_, 0);
}

bool AudioEngine::isMusicPlaying() const { return backend_->musicState() == PlayState::Playing; }

void AudioEngine::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

bool AudioEngine::preloadEffect(const std::string& path) {
    std::string full = resolve(path);
    return !full.empty() && backend_->loadEffect(full);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    std::string full = resolve(path);
    if (full.empty()) return 0;
    // Drops voices that ended by themselves, which would otherwise pile up in voices_ with each
    // effect played.
    forgetEndedVoices();
    // The id is used up even if the backend refuses the effect. After the largest unsigned value
    // the counter wraps to 0 and is moved on to 1.
    unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;   // 0 means "nothing played"
    if (!backend_->playEffect(id, full, loop)) return 0;
    voices_[id] = Voice{path, loop};
    note(AudioKind::Effect, AudioAction::Play, path, loop, id);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // A voice that has already ended is just forgotten, without a Stop entry. The erase comes last
    // because the note still reads the voice's path through the iterator.
    if (backend_->effectState(id) != PlayState::Stopped) {
        backend_->stopEffect(id);
        note(AudioKind::Effect, AudioAction::Stop, it->second.path, it->second.loop, id);
    }
    voices_.erase(it);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    // An id not in voices_, 0 included, gives false without asking the backend.
    return voices_.count(id) && backend_->effectState(id) == PlayState::Playing;
}

void AudioEngine::forgetEndedVoices() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (backend_->effectState(it->first) == PlayState::Stopped) it = voices_.erase(it);
        else ++it;
    }
}

void AudioEngine::noteVoices(PlayState from, AudioAction action) {
    forgetEndedVoices();
    for (const auto& v : voices_) {
        PlayState state = backend_->effectState(v.first);
        // Stop ignores `from`, so paused voices count too. With voice 3 playing and voice 5
        // paused, a pause notes only 3, a resume only 5, and a stop both, in id order.
        bool affected = action == AudioAction::Stop ? state != PlayState::Stopped : state == from;
        if (affected) note(AudioKind::Effect, action, v.second.path, v.second.loop, v.first);
    }
}

void AudioEngine::pauseAllEffects() {
    // Has to run before the backend call: afterwards no voice would still be in the Playing state
    // and nothing would be noted.
    noteVoices(PlayState::Playing, AudioAction::Pause);
    backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    noteVoices(PlayState::Paused, AudioAction::Resume);
    backend_->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    noteVoices(PlayState::Playing, AudioAction::Stop);
    backend_->stopAllEffects();
    voices_.clear();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

} // namespace eng
