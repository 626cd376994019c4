#pragma once
// Orders battle units by distance from a point, nearest first; weapons use it to
// rank candidate targets.

#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// The stable order (by index) of the positions by squared distance from `point`.
// From three positions on it logs "Sort Result: ", each distance and "Sort Ok.".
std::vector<size_t> sortUnitsOrder(const std::vector<eng::Vec2>& positions, eng::Vec2 point);

// Sorts in place by the squared distance of each node's position from `point`;
// equal distances keep their order.
template <class T>
void sortUnits(eng::RefArray<T>& units, eng::Vec2 point) {
    static_assert(std::is_base_of<eng::Node, T>::value, "units are nodes");
    if (units.size() < 2) return;
    std::vector<eng::Vec2> positions;
    positions.reserve(units.size());
    for (T* unit : units) positions.push_back(unit->position());
    std::vector<size_t> order = sortUnitsOrder(positions, point);
    std::vector<T*>& raw = units.rawMutable();
    std::vector<T*> sorted;
    sorted.reserve(raw.size());
    for (size_t i : order) sorted.push_back(raw[i]);
    raw.swap(sorted);
}
