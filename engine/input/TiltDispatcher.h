#pragma once
// Hands accelerometer readings to the enabled tilt handlers. Only the latest reading
// is kept; there is no history. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

struct TiltReading {
    float x = 0, y = 0, z = 0;   // in g
    int64_t timestampMs = 0;
};

class TiltHandler {
public:
    virtual ~TiltHandler();   // disables, so a destroyed handler is never called
    virtual void onTilt(float x, float y, float z, int64_t timestampMs) = 0;
};

class TiltDispatcher {
public:
    static TiltDispatcher& instance();

    void enable(TiltHandler* handler);    // enabling twice is harmless
    void disable(TiltHandler* handler);
    bool isEnabled(const TiltHandler* handler) const;
    size_t handlerCount() const { return entries_.size(); }
    void removeAll();                     // handlers and the reading

    // Stamps and keeps the reading, then gives it to the enabled handlers in the order
    // they were enabled. One disabled by a callback is not called; one enabled waits.
    void handleTilt(float x, float y, float z);
    bool hasReading() const { return hasReading_; }
    TiltReading latest() const { return latest_; }

private:
    struct Entry {
        TiltHandler* handler = nullptr;
        bool alive = true;
    };
    TiltDispatcher() = default;

    std::vector<std::shared_ptr<Entry>> entries_;
    TiltReading latest_;
    bool hasReading_ = false;
};

} // namespace eng
