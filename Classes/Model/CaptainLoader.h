#pragma once
// Reads captain files ("Units/CaptainNN", scrambled XML) into Captain records that it
// hands to the progress registry, and the list of captain files ("Units/captain_list",
// scrambled text, one name per line). A short-lived object; main thread only.

#include <cstddef>

class Captain;

class CaptainLoader {
public:
    // Longest captain file name the list may give.
    static constexpr size_t kMaxNameLength = 25;

    // False when the file cannot be read or unscrambled, or makes no captain.
    bool loadFromRawFileNamed(const char* path, int id);
    // False when the list cannot be read; otherwise true after trying every captain it
    // names (unreadable or malformed ones are logged and skipped).
    bool loadAllCaptainsFromRawFileNamed(const char* listPath);
    // Plain XML. A good file makes a captain with that id and hands it to the registry;
    // false when nothing was handed over.
    bool parseFromXml(int id, const char* text, size_t length);
};
