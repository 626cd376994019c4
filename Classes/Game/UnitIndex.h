#pragma once
// The battle's spatial index: a uniform grid over the map holding every member of the
// all-units list, kept in step with every move (GameObj::setPosition). Searches that
// would visit every unit for every unit ask it for the units near a point instead.
//
// Exactness: a query hands back a superset of the units that can pass the caller's own
// distance test, in list order, and the caller applies that test itself. So the result
// is the same as the plain scan of the list, ties and float sums included. With the index
// switched off every query is that plain scan; tests run both and compare.
//
// Rules for callers: the `visit` and `accept` callables read units and may act on them
// (damage, repair), but must not add units to or remove units from the world's lists;
// queries may nest. Distances are compared squared with distSq(), the one formula every
// search uses.

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "Game/UnitList.h"
#include "GameObject/GameObj.h"
#include "engine/base/Geometry.h"

// The squared distance every battle search compares.
inline float distSq(eng::Vec2 a, eng::Vec2 b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

class UnitIndex {
public:
    static constexpr float kDefaultCellSize = 64;
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    explicit UnitIndex(float cellSize = kDefaultCellSize);
    UnitIndex(const UnitIndex&) = delete;
    UnitIndex& operator=(const UnitIndex&) = delete;
    ~UnitIndex();

    // The area the grid covers, (0, 0) to size; units outside it fall into the border
    // cells. Re-files every member.
    void setBounds(eng::Size size);
    eng::Size bounds() const { return bounds_; }
    float cellSize() const { return cellSize_; }

    // The switch: off, every query is the plain scan of its list.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // Lists shorter than this are scanned plainly even with the index on: below a few
    // dozen units the grid costs more than it saves. The answers are the same either way.
    static constexpr size_t kDefaultPlainBelow = 64;
    void setPlainScanBelow(size_t size) { plainBelow_ = size; }

    // Membership; the all-units list calls these. The side lists, when attached too,
    // call refile as a member joins or leaves them: members are filed by side, so that a
    // search among one side's units never walks the other's.
    // A unit is in at most one side list; each list calls refile for a member whose place
    // in it changed.
    void insert(GameObj* obj);
    void erase(GameObj* obj);
    void refile(GameObj* obj);
    void clear();
    void onMoved(GameObj* obj);
    size_t size() const { return members_; }

    // Calls visit(GameObj*) for members of `list` that may lie within `radius` of p (at
    // least every one that does), in list order, until visit returns true; returns the
    // unit that stopped the walk, or null.
    template <class Visit>
    GameObj* forEachNear(const UnitList& list, eng::Vec2 p, float radius, Visit&& visit) const;

    // The member of `list` with the smallest distSq to p that is below `limitSq` and
    // passes accept(GameObj*); on equal distances the first in list order. Null when none.
    // accept must not change anything.
    template <class Accept>
    GameObj* nearest(const UnitList& list, eng::Vec2 p, float limitSq, Accept&& accept) const;

    // The cells a query at p with that radius looks at (tests and the benchmark).
    int cellCountNear(eng::Vec2 p, float radius) const;

private:
    // A member, where it stands and its places in the all-units list and in its side's
    // list, kept in step with each move and each change of the lists, so that a query
    // reads them without visiting the units.
    // 24 bytes: the near-queries scan whole cells of them.
    struct Entry {
        GameObj* obj;
        eng::Vec2 at;
        int32_t allSlot;
        int32_t sideSlot;   // -1 in the layer of neither side
    };
    struct Scratch {
        std::vector<long> slots;
        std::vector<GameObj*> units;
    };
    class ScratchLease {
    public:
        explicit ScratchLease(const UnitIndex& index);
        ~ScratchLease();
        std::vector<long>& slots() { return scratch_->slots; }
        std::vector<GameObj*>& units() { return scratch_->units; }

    private:
        const UnitIndex& index_;
        Scratch* scratch_;
    };

    // Layers of cells: members of the own list, of the enemy list, of neither.
    static constexpr int kLayers = 3;
    static int layerOf(const GameObj* obj);
    int layerCells() const { return columns_ * rows_; }
    // The layers a query on the list looks in, [first, last].
    static void layersFor(const UnitList& list, int& first, int& last);
    // The entry's place in the list queried, or -1 when it is not the list's member.
    static long slotIn(const UnitList& list, const Entry& e) {
        long slot = list.id() == UnitList::kAll ? e.allSlot : e.sideSlot;
        return slot >= 0 && static_cast<size_t>(slot) < list.size() && list.at(static_cast<size_t>(slot)) == e.obj ? slot
                                                                                                                : -1;
    }
    Entry entryOf(GameObj* obj) const;
    int columnOf(float x) const;
    int rowOf(float y) const;
    int cellOf(eng::Vec2 p) const { return rowOf(p.y) * columns_ + columnOf(p.x); }
    void place(GameObj* obj, int cell);
    void unplace(GameObj* obj);
    bool inside(eng::Vec2 p) const;
    // The index holds the all-units list's members; lists it cannot answer for (the
    // minerals) are always scanned.
    bool covers(const UnitList& list) const { return list.id() != UnitList::kMinerals && list.size() >= plainBelow_; }
    // Calls f(const Entry&) for the entries of the list's layers in cells [c0, c1] x
    // [r0, r1] (all inside the grid), and for those of the square ring of cells at the
    // given distance from (cx, cy), in no particular order; f checks membership.
    template <class F>
    void forEachEntry(const UnitList& list, int c0, int c1, int r0, int r1, F&& f) const;
    template <class F>
    void forEachEntryInRing(const UnitList& list, int cx, int cy, int ring, F&& f) const;
    // The slots of the members within the radius (and the margin) of p, sorted, for
    // forEachNear.
    void gatherNear(const UnitList& list, eng::Vec2 p, float radius, std::vector<long>& out) const;

    float cellSize_;
    eng::Size bounds_;
    int columns_ = 1;
    int rows_ = 1;
    bool enabled_ = true;
    size_t plainBelow_ = kDefaultPlainBelow;
    size_t members_ = 0;
    std::vector<std::vector<Entry>> cells_;
    mutable std::vector<std::unique_ptr<Scratch>> scratch_;   // one per nesting depth
    mutable size_t depth_ = 0;
};

template <class Visit>
GameObj* UnitIndex::forEachNear(const UnitList& list, eng::Vec2 p, float radius, Visit&& visit) const {
    ScratchLease lease(*this);
    std::vector<long>& slots = lease.slots();
    if (!enabled_ || !covers(list) || !inside(p) || std::isnan(radius)) {
        // The plain scan: every member, in list order.
        slots.resize(list.size());
        for (size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<long>(i);
    } else {
        gatherNear(list, p, radius, slots);
    }
    // A snapshot of the members, so that both forms visit the same units whatever the
    // visit does to positions.
    std::vector<GameObj*>& units = lease.units();
    units.clear();
    for (long s : slots) units.push_back(list.at(static_cast<size_t>(s)));
    for (GameObj* u : units)
        if (visit(u)) return u;
    return nullptr;
}

template <class Accept>
GameObj* UnitIndex::nearest(const UnitList& list, eng::Vec2 p, float limitSq, Accept&& accept) const {
    GameObj* best = nullptr;
    float bestSq = limitSq;
    long bestSlot = -1;
    if (!enabled_ || !covers(list) || !inside(p) || std::isnan(limitSq)) {
        for (size_t i = 0; i < list.size(); ++i) {
            GameObj* u = list.at(i);
            float d = distSq(u->position(), p);
            if (d < bestSq && accept(u)) {
                best = u;
                bestSq = d;
            }
        }
        return best;
    }
    // The plain scan keeps the first of equals; here candidates come in any order, so an
    // equal distance wins only with an earlier place in the list. The distance comes
    // from the entry: a unit farther than the best so far is not visited at all.
    auto consider = [&](const Entry& e) {
        float d = distSq(e.at, p);
        if (d > bestSq) return;
        long slot = slotIn(list, e);
        if (slot < 0) return;
        if ((d < bestSq || (best && d == bestSq && slot < bestSlot)) && accept(e.obj)) {
            best = e.obj;
            bestSq = d;
            bestSlot = slot;
        }
    };
    int cx = columnOf(p.x), cy = rowOf(p.y);
    int maxRing = std::max(std::max(cx, columns_ - 1 - cx), std::max(cy, rows_ - 1 - cy));
    for (int ring = 0; ring <= maxRing; ++ring) {
        forEachEntryInRing(list, cx, cy, ring, consider);
        // Every unit in a farther ring lies at least this far from p (units outside the
        // grid sit in border cells, farther still). Stop once nothing there can win; the
        // margin covers float rounding at the cell edges.
        float x0 = (cx - ring) * cellSize_, x1 = (cx + ring + 1) * cellSize_;
        float y0 = (cy - ring) * cellSize_, y1 = (cy + ring + 1) * cellSize_;
        float reach = std::min(std::min(p.x - x0, x1 - p.x), std::min(p.y - y0, y1 - p.y)) - 0.01f;
        if (reach > 0 && reach * reach > bestSq) break;
    }
    return best;
}

template <class F>
void UnitIndex::forEachEntry(const UnitList& list, int c0, int c1, int r0, int r1, F&& f) const {
    int first = 0, last = 0;
    layersFor(list, first, last);
    for (int layer = first; layer <= last; ++layer)
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                for (const Entry& e : cells_[static_cast<size_t>(layer * layerCells() + r * columns_ + c)]) f(e);
}

template <class F>
void UnitIndex::forEachEntryInRing(const UnitList& list, int cx, int cy, int ring, F&& f) const {
    if (ring == 0) {
        forEachEntry(list, cx, cx, cy, cy, f);
        return;
    }
    int c0 = cx - ring, c1 = cx + ring, r0 = cy - ring, r1 = cy + ring;
    // The ring's top and bottom rows, then its left and right columns without the corners.
    int lc = std::max(c0, 0), hc = std::min(c1, columns_ - 1);
    if (r0 >= 0) forEachEntry(list, lc, hc, r0, r0, f);
    if (r1 < rows_) forEachEntry(list, lc, hc, r1, r1, f);
    int lr = std::max(r0 + 1, 0), hr = std::min(r1 - 1, rows_ - 1);
    if (lr <= hr) {
        if (c0 >= 0) forEachEntry(list, c0, c0, lr, hr, f);
        if (c1 < columns_) forEachEntry(list, c1, c1, lr, hr, f);
    }
}
