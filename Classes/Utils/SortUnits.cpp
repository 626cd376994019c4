/*
 * Works out each squared distance once, sorts index and distance pairs, and returns the indexes
 * for the caller to reorder its own array by. Leaving out the square root does not change the
 * order.
 */
#include "Utils/SortUnits.h"

#include "engine/base/Log.h"

std::vector<size_t> sortUnitsOrder(const std::vector<eng::Vec2>& positions, eng::Vec2 point) {
    struct Entry {
        size_t index;
        float distance;
    };
    std::vector<Entry> entries;
    entries.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        entries.push_back(Entry{i, (positions[i] - point).lengthSquared()});

    // Insertion sort: an entry moves left only past strictly farther ones, so it is stable.
    for (size_t i = 1; i < entries.size(); ++i) {
        // Squared distances 9, 4, 4 give the order 1, 2, 0.
        Entry moving = entries[i];
        size_t j = i;
        for (; j > 0 && entries[j - 1].distance > moving.distance; --j) entries[j] = entries[j - 1];
        entries[j] = moving;
    }

    if (entries.size() > 2) {
        eng::log("Sort Result: ");
        // These are squared distances.
        for (const Entry& e : entries) eng::log("%f", e.distance);
        eng::log("Sort Ok.");
    }
    std::vector<size_t> order;
    order.reserve(entries.size());
    for (const Entry& e : entries) order.push_back(e.index);
    return order;
}
