#pragma once
// Listens to chosen events on the game's bus and keeps a copy of each one's data (the
// data lives only during the dispatch). Unsubscribes itself when it goes.

#include <initializer_list>
#include <utility>
#include <vector>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "engine/base/Object.h"

class EventRecorder : public eng::Object {
public:
    struct Entry {
        int id;
        std::vector<int> data;   // empty for an event without data
    };

    EventRecorder() { makeStatic(); }   // lives on the test's stack
    ~EventRecorder() override {
        for (int id : ids_) gEventDispatcher.removeHandler(id, this);
    }

    void listen(std::initializer_list<int> ids) {
        for (int id : ids) {
            ids_.push_back(id);
            gEventDispatcher.registerHandler(id, this, &EventRecorder::onEvent);
        }
    }

    void onEvent(int id, const void* data) {
        Entry entry{id, {}};
        if (data) {
            const int* values = static_cast<const int*>(data);
            entry.data.assign(values, values + intsOf(id));
        }
        entries.push_back(std::move(entry));
    }

    int count(int id) const {
        int n = 0;
        for (const Entry& e : entries) n += e.id == id;
        return n;
    }

    std::vector<Entry> entries;

private:
    static int intsOf(int id) {
        switch (id) {
        case kEventUpdateEnergy:
        case kEventFighterUnlock:
        case kEventStationReady:
        case kEventGalaxyClearance:
        case kEventGalaxyUnlocked: return 1;
        case kEventTimeUpdated:
        case kEventStageUnlocked:
        case kEventArticleDropped: return 2;
        case kEventEnemyKill:
        case kEventAllyKilled: return 3;
        case kEventWin: return 4;
        case kEventUpdateGem:
        case kEventUpdateDiamon: return 3;
        case kEventUpdateTatter: return 4;
        default: return 0;
        }
    }

    std::vector<int> ids_;
};
