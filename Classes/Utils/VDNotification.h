#pragma once
// Local notifications shown by the phone while the game is not in front. This platform
// has none: create() gives null, and nothing here schedules one.

namespace eng {
class Dictionary;
}

class VDNotification {
public:
    virtual ~VDNotification() = default;

    // `info` holds "key" (what cancelNotification later names) and "badge".
    virtual void scheduleNotification(int delaySeconds, const char* message, eng::Dictionary* info) = 0;
    virtual void cancelNotification(const char* key) = 0;

    // Null on this platform.
    static VDNotification* create();
};
