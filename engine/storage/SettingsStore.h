#pragma once
// Small persistent key/value settings (sound on, last server, counters), kept
// in settings.json in the writable directory. Every change is written through
// at once and atomically. Safe to use from several threads.

#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class SettingsStore {
public:
    static SettingsStore& instance();

    // (Re)loads from FileSystem's writable dir. A corrupt or unreadable file
    // logs one line and leaves the store empty. Any use before open() opens it.
    void open();
    // Same, from another directory (created if missing); tests point it at a temp dir.
    void openAt(const std::string& dir);
    // Forgets the values and the directory without touching any file.
    void resetForTests();

    // A value stored under another type is converted when that makes sense
    // ("42" reads as 42, 1 as true); otherwise the default comes back.
    int getInt(const std::string& key, int def = 0);
    bool getBool(const std::string& key, bool def = false);
    float getFloat(const std::string& key, float def = 0.0f);
    std::string getString(const std::string& key, const std::string& def = "");
    bool has(const std::string& key);

    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    // Writes the file now; false (and a log line) when it could not be written.
    bool flush();

    std::string filePath();   // where the values live; "" before open

private:
    SettingsStore();
    ~SettingsStore();

    void ensureOpenLocked();
    void loadLocked(const std::string& dir);
    void setLocked(const std::string& key, nlohmann::json value);
    bool writeLocked();

    std::mutex mutex_;
    std::unique_ptr<nlohmann::json> values_;   // always an object
    std::string path_;
    bool opened_ = false;
};

} // namespace eng
