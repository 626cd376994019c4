#pragma once
// One request the audio engine carried out, kept so tests can check what the game
// asked for whether or not a sound device is there.

#include <string>

namespace eng {

enum class AudioKind { Music, Effect };
enum class AudioAction { Play, Pause, Resume, Stop };

struct AudioRecordEntry {
    AudioKind kind;
    AudioAction action;
    std::string path;     // package-relative, as the game named it
    bool loop;
    float volume;         // music or effects volume at the time of the request
    unsigned effectId;    // 0 for music

    bool operator==(const AudioRecordEntry& o) const {
        return kind == o.kind && action == o.action && path == o.path && loop == o.loop &&
               volume == o.volume && effectId == o.effectId;
    }
};

} // namespace eng
