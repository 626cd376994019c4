#pragma once
// A screen's inbox for host events. Registered with the event centre, it copies each
// event's texts in on the host's thread; the screen takes them out on the main thread,
// one per call, as engine dictionaries. The centre keeps the inbox (not the screen)
// alive while it listens.

#include <deque>
#include <mutex>
#include <vector>

#include "engine/base/Object.h"
#include "engine/platform/HostBridge.h"

namespace eng {
class Dictionary;
}

class HostEventQueue : public eng::Object {
public:
    static HostEventQueue* create();   // autoreleased

    // Main thread. Listening twice to one id changes nothing.
    void listen(int eventId);
    // Main thread. Ends every registration; call it when the screen leaves the stage,
    // or the centre keeps the inbox for good. Events already queued stay.
    void stopListening();

    // The centre's listener (host thread): copies and returns.
    void onHostEvent(int eventId, const eng::HostTable* data);

    // Main thread. Takes the oldest event: `data` becomes an autoreleased dictionary of
    // its texts, or null when the host sent no table. False when the inbox is empty or the
    // host thread holds it just now (try again next frame).
    bool drainOne(int& eventId, eng::Dictionary*& data);

    size_t pending();
    void clear();

private:
    struct Item {
        int eventId;
        bool hasTable;
        eng::HostTable texts;
    };

    std::mutex mutex_;
    std::deque<Item> items_;
    std::vector<int> listening_;   // main thread only
};
