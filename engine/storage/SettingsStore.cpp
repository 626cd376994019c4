/*
 * Keeps the settings as one JSON object in memory and mirrors it to a file. Every public method
 * takes mutex_, and those that read or change a value then load the file if that has not happened
 * yet. Getters look the key up and convert what they find, while setters pass through setLocked(),
 * which skips unchanged values and otherwise rewrites the whole file. Methods ending in "Locked"
 * expect the caller to hold mutex_; it is not recursive, so they must not call the public methods.
 */
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace eng {

using nlohmann::json;

namespace {

const char* kFileName = "settings.json";

// Locale-independent number parsing; the whole string must be the number.
bool parseWhole(const std::string& s, long long& out) {
    // from_chars skips no leading spaces and stops at the first character that does not fit, so
    // r.ptr must reach the end: "42" passes, while "42px" and " 42" fail. On failure `out` keeps
    // its earlier value.
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && b != e;
}

// Also accepts "1e3", and "inf" or "nan" too, so a caller that needs a finite number must check
// for it.
bool parseWhole(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && b != e;
}

int clampToInt(double v) {
    // NaN would pass through both comparisons below unchanged, and casting it to int is undefined.
    // Other values are clamped first and then truncated towards zero: 3e9 gives 2147483647, 2.9
    // gives 2.
    if (std::isnan(v)) return 0;
    v = std::max(v, static_cast<double>(std::numeric_limits<int>::min()));
    v = std::min(v, static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(v);
}

int clampToInt(long long v) {
    v = std::max<long long>(v, std::numeric_limits<int>::min());
    v = std::min<long long>(v, std::numeric_limits<int>::max());
    return static_cast<int>(v);
}

std::string shortest(double v) {
    // to_chars without a precision gives the fewest digits that read back as the same double,
    // which fits easily in 64 characters. It writes no terminator, hence the string is built up to
    // r.ptr.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: tolower() is undefined for the negative values a plain
    // char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string withSlash(std::string dir) {
    // An empty directory stays empty, so the file name appended to it remains a relative path
    // instead of landing in the root.
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

} // namespace

SettingsStore::SettingsStore() : values_(std::make_unique<json>(json::object())) {}
// Defined here because the header only forward-declares json, and unique_ptr needs the complete
// type to delete it.
SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::instance() {
    // Leaked on purpose: another thread may still write a key while the process exits.
    static SettingsStore* store = new SettingsStore();
    return *store;
}

void SettingsStore::open() {
    std::string dir = FileSystem::instance().writableDir();
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked(dir);
}

void SettingsStore::openAt(const std::string& dir) {
    std::error_code ec;
    // An error is not reported here; loadLocked() then finds no file and starts empty, and
    // writeLocked() tries to create the folder again.
    std::filesystem::create_directories(dir, ec);
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked(dir);
}

void SettingsStore::resetForTests() {
    std::lock_guard<std::mutex> lock(mutex_);
    *values_ = json::object();
    path_.clear();
    // The next get or set loads again from FileSystem's writable directory, even if openAt() had
    // chosen another one.
    opened_ = false;
}

void SettingsStore::ensureOpenLocked() {
    if (opened_) return;
    // FileSystem has its own lock and never calls back into us, so this cannot deadlock.
    loadLocked(FileSystem::instance().writableDir());
}

void SettingsStore::loadLocked(const std::string& dir) {
    // Set before anything can fail, so the early returns below also count as opened and a bad file
    // is not read and logged again on each access.
    opened_ = true;
    path_ = withSlash(dir) + kFileName;
    *values_ = json::object();

    std::error_code ec;
    // With an error code, exists() does not throw; it gives false when the check itself fails,
    // which then counts as a first run.
    if (!std::filesystem::exists(path_, ec)) return;   // first run: nothing saved yet

    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        log("SettingsStore: cannot read %s; starting empty", path_.c_str());
        return;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        // Parsed into a local first, so an exception or a non-object such as [1, 2] leaves values_
        // as the empty object set above.
        json parsed = json::parse(text);
        if (!parsed.is_object()) {
            log("SettingsStore: %s holds no object; starting empty", path_.c_str());
            return;
        }
        *values_ = std::move(parsed);
    } catch (const json::exception& e) {
        log("SettingsStore: cannot parse %s (%s); starting empty", path_.c_str(), e.what());
    }
}

int SettingsStore::getInt(const std::string& key, int def) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOpenLocked();
    auto it = values_->find(key);
    if (it == values_->end()) return def;
    const json& v = *it;
    // Must come before the is_number_integer() test, which is true for unsigned values as well.
    // 4000000000 gives 2147483647 here.
    if (v.is_number_unsigned()) {
        unsigned long long u = v.get<unsigned long long>();
        return u > static_cast<unsigned long long>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                    : static_cast<int>(u);
    }
    if (v.is_number_integer()) return clampToInt(v.get<long long>());
    if (v.is_number_float()) return clampToInt(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Integers are tried first, then doubles: "42" gives 42, "3.7" gives 3, and
        // "99999999999999999999" overflows long long but clamps as a double. "inf" and "abc" give
        // the default.
        long long i = 0;
        if (parseWhole(s, i)) return clampToInt(i);
        double d = 0;
        if (parseWhole(s, d) && std::isfinite(d)) return clampToInt(d);
    }
    return def;
}

bool SettingsStore::getBool(const std::string& key, bool def) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOpenLocked();
    auto it = values_->find(key);
    if (it == values_->end()) return def;
    const json& v = *it;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0.0;
    if (v.is_string()) {
        // Lowercased, so "TRUE" and "On" match. Other text counts only if it is a number: "0.0" is
        // false, "2" is true, "maybe" gives the default.
        std::string s = lower(v.get<std::string>());
        if (s == "true" || s == "yes" || s == "on") return true;
        if (s == "false" || s == "no" || s == "off") return false;
        double d = 0;
        if (parseWhole(s, d)) return d != 0.0;
    }
    return def;
}

float SettingsStore::getFloat(const std::string& key, float def) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOpenLocked();
    auto it = values_->find(key);
    if (it == values_->end()) return def;
    const json& v = *it;
    if (v.is_number()) return static_cast<float>(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1.0f : 0.0f;
    if (v.is_string()) {
        double d = 0;
        if (parseWhole(v.get_ref<const std::string&>(), d)) return static_cast<float>(d);
    }
    return def;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOpenLocked();
    auto it = values_->find(key);
    if (it == values_->end()) return def;
    const json& v = *it;
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    // Shortest form, so 0.1 reads as "0.1" and 1.0 as "1".
    if (v.is_number_float()) return shortest(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    // Null, arrays and objects have no text form here.
    return def;
}

bool SettingsStore::has(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOpenLocked();
    return values_->contains(key);
}

void SettingsStore::setInt(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, json(value));
}

void SettingsStore::setBool(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, json(value));
}

void SettingsStore::setFloat(const std::string& key, float value) {
    // Through the float's shortest text, so 0.1f is saved as 0.1 and not 0.100000001490116.
    double d = static_cast<double>(value);
    // An infinity or NaN skips the trip through text and keeps the widened value in d.
    if (std::isfinite(value)) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        parseWhole(std::string(buf, r.ptr), d);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, json(d));
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, json(value));
}

void SettingsStore::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOpenLocked();
    // erase() returns how many entries went, so removing an absent key does not touch the disk.
    if (values_->erase(key) > 0) writeLocked();
}

void SettingsStore::setLocked(const std::string& key, json value) {
    ensureOpenLocked();
    // Types are compared too because json treats 1 and 1.0 as equal; without that, setInt() over a
    // stored 1.0 would be dropped.
    auto it = values_->find(key);
    if (it != values_->end() && it->type() == value.type() && *it == value) return;   // nothing new to save
    (*values_)[key] = std::move(value);
    // The result is not passed on. The new value stays in memory even if the write fails, and a
    // later write saves it, since each one covers the whole object.
    writeLocked();
}

bool SettingsStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Opening first gives path_ a value. The file is then written even if nothing has changed.
    ensureOpenLocked();
    return writeLocked();
}

bool SettingsStore::writeLocked() {
    // Invalid UTF-8 in a string is replaced rather than thrown on: settings must always save.
    std::string text = values_->dump(2, ' ', false, json::error_handler_t::replace);
    text.push_back('\n');
    // The folder may have been wiped since open(); bring it back rather than lose the write.
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(path_).parent_path();
    if (!std::filesystem::is_directory(dir, ec)) std::filesystem::create_directories(dir, ec);
    // A folder that could not be created is not reported separately; only the outcome of this
    // write is returned.
    return FileSystem::writeFileAtomically(path_, text.data(), text.size());
}

std::string SettingsStore::filePath() {
    // Does not open the store, unlike the getters; the lock covers the copy of path_.
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

} // namespace eng
