/*
 * Files units into grid cells, in three layers by side, and keeps each unit's cell and position in
 * that cell on the unit itself, so that moves and removals need no search. place() and unplace()
 * are the only steps that put one unit in or take one out; insert(), erase(), refile(), onMoved()
 * and setBounds() build on them. Order inside a cell is arbitrary, so gatherNear() sorts the list
 * slots it finds.
 */
#include "Game/UnitIndex.h"

#include <algorithm>

namespace {
// Added around every near-query, so that float rounding at a cell edge never leaves out
// a unit the caller's own distance test would take.
constexpr float kEdgeMargin = 1.0f;
constexpr int kMaxCellsPerSide = 4096;
} // namespace

// Starts as one cell per layer, so units can be inserted before setBounds() is called.
UnitIndex::UnitIndex(float cellSize) : cellSize_(cellSize > 0 ? cellSize : kDefaultCellSize) { cells_.resize(kLayers); }

UnitIndex::~UnitIndex() { clear(); }

UnitIndex::ScratchLease::ScratchLease(const UnitIndex& index) : index_(index) {
    // Each nested query takes the next buffer, and buffers are kept for reuse. They are held by
    // pointer, so an outer query's references stay valid when the vector grows.
    if (index_.depth_ == index_.scratch_.size()) index_.scratch_.push_back(std::make_unique<Scratch>());
    scratch_ = index_.scratch_[index_.depth_].get();
    ++index_.depth_;
    scratch_->slots.clear();
}

UnitIndex::ScratchLease::~ScratchLease() { --index_.depth_; }

void UnitIndex::setBounds(eng::Size size) {
    // Members are collected first because unplace() reorders the cells being walked. All must be
    // out before columns_ and rows_ change, since stored cell numbers depend on them.
    std::vector<GameObj*> members;
    for (auto& cell : cells_)
        for (const Entry& e : cell) members.push_back(e.obj);
    for (GameObj* obj : members) unplace(obj);

    bounds_ = size;
    auto count = [this](float extent) {
        // Written so that a NaN extent also gives one cell. With cells of 64, an extent of 1000
        // gives 16.
        if (!(extent > 0)) return 1;
        float n = std::ceil(extent / cellSize_);
        return static_cast<int>(std::clamp(n, 1.0f, static_cast<float>(kMaxCellsPerSide)));
    };
    columns_ = count(size.width);
    rows_ = count(size.height);
    cells_.assign(static_cast<size_t>(kLayers) * static_cast<size_t>(columns_) * static_cast<size_t>(rows_), {});
    for (GameObj* obj : members) place(obj, layerOf(obj) * layerCells() + cellOf(obj->position()));
}

int UnitIndex::layerOf(const GameObj* obj) {
    if (obj->listSlot(UnitList::kOwn) >= 0) return 0;
    if (obj->listSlot(UnitList::kEnemy) >= 0) return 1;
    return 2;
}

void UnitIndex::layersFor(const UnitList& list, int& first, int& last) {
    switch (list.id()) {
    case UnitList::kOwn: first = last = 0; break;
    case UnitList::kEnemy: first = last = 1; break;
    default: first = 0, last = kLayers - 1; break;
    }
}

bool UnitIndex::inside(eng::Vec2 p) const {
    // With an empty area no point is inside, and the queries fall back to the plain scan.
    return bounds_.width > 0 && bounds_.height > 0 && p.x >= 0 && p.y >= 0 && p.x <= bounds_.width &&
           p.y <= bounds_.height;
}

int UnitIndex::columnOf(float x) const {
    if (!(x > 0)) return 0;   // NaN goes to the border too
    float c = std::floor(x / cellSize_);
    // Compared as floats before the cast, so a huge or infinite coordinate lands in the border
    // column instead of overflowing the int.
    return c >= static_cast<float>(columns_ - 1) ? columns_ - 1 : static_cast<int>(c);
}

int UnitIndex::rowOf(float y) const {
    if (!(y > 0)) return 0;
    float r = std::floor(y / cellSize_);
    return r >= static_cast<float>(rows_ - 1) ? rows_ - 1 : static_cast<int>(r);
}

UnitIndex::Entry UnitIndex::entryOf(GameObj* obj) const {
    int layer = layerOf(obj);
    long side = layer == 0 ? obj->listSlot(UnitList::kOwn) : layer == 1 ? obj->listSlot(UnitList::kEnemy) : -1;
    return Entry{obj, obj->position(), static_cast<int32_t>(obj->listSlot(UnitList::kAll)), static_cast<int32_t>(side)};
}

void UnitIndex::place(GameObj* obj, int cell) {
    auto& list = cells_[static_cast<size_t>(cell)];
    // The size before the push is the position the new entry will have.
    obj->setIndexEntry(this, cell, static_cast<int>(list.size()));
    list.push_back(entryOf(obj));
}

void UnitIndex::unplace(GameObj* obj) {
    auto& list = cells_[static_cast<size_t>(obj->indexCell())];
    int pos = obj->indexPosition();
    // The last entry fills the gap, and its unit is told its new position. When obj is itself the
    // last, the same steps hold because its own fields are cleared at the end.
    const Entry last = list.back();
    list[static_cast<size_t>(pos)] = last;
    last.obj->setIndexPosition(pos);
    list.pop_back();
    obj->setIndexEntry(nullptr, -1, -1);
}

void UnitIndex::insert(GameObj* obj) {
    if (!obj || obj->indexOwner() == this) return;
    // A unit stores only one index entry, so it must leave another index before it is placed here.
    if (UnitIndex* other = obj->indexOwner()) other->erase(obj);
    place(obj, layerOf(obj) * layerCells() + cellOf(obj->position()));
    ++members_;
}

void UnitIndex::refile(GameObj* obj) {
    if (!obj || obj->indexOwner() != this) return;
    int layer = layerOf(obj);
    // Cell numbers run layer by layer: with 160 cells in a layer, cell 200 is cell 40 of layer 1.
    // In an unchanged layer only the stored list slots need renewing.
    if (obj->indexCell() / layerCells() == layer) {
        cells_[static_cast<size_t>(obj->indexCell())][static_cast<size_t>(obj->indexPosition())] = entryOf(obj);
        return;
    }
    unplace(obj);
    place(obj, layer * layerCells() + cellOf(obj->position()));
}

void UnitIndex::erase(GameObj* obj) {
    if (!obj || obj->indexOwner() != this) return;
    unplace(obj);
    --members_;
}

void UnitIndex::clear() {
    for (auto& cell : cells_) {
        for (const Entry& e : cell) e.obj->setIndexEntry(nullptr, -1, -1);
        cell.clear();
    }
    members_ = 0;
}

void UnitIndex::onMoved(GameObj* obj) {
    // Takes the layer from the stored cell, not from the lists. The unit must already be a member
    // of this index; unlike erase(), nothing here tests that.
    int cell = obj->indexCell() / layerCells() * layerCells() + cellOf(obj->position());
    if (cell == obj->indexCell()) {
        cells_[static_cast<size_t>(cell)][static_cast<size_t>(obj->indexPosition())].at = obj->position();
        return;
    }
    unplace(obj);
    place(obj, cell);
}

void UnitIndex::gatherNear(const UnitList& list, eng::Vec2 p, float radius, std::vector<long>& out) const {
    // A negative radius acts like a positive one, as it does in a test against the squared radius.
    // An infinite one reaches every cell through the clamping in columnOf() and rowOf().
    float r = std::fabs(radius) + kEdgeMargin;
    int c0 = columnOf(p.x - r), c1 = columnOf(p.x + r);
    int r0 = rowOf(p.y - r), r1 = rowOf(p.y + r);
    // Only those within the circle of the query and its margin: a caller's own test
    // against the radius can take no other, and the cells' corners hold most of the rest.
    const float limitSq = r * r;
    forEachEntry(list, c0, c1, r0, r1, [&](const Entry& e) {
        if (!(distSq(e.at, p) <= limitSq)) return;
        long slot = slotIn(list, e);
        if (slot >= 0) out.push_back(slot);
    });
    // Restores list order, which forEachNear() promises its visitors.
    std::sort(out.begin(), out.end());
}

int UnitIndex::cellCountNear(eng::Vec2 p, float radius) const {
    // Counts cells of one layer, and all of them when the query would be a plain scan. With cells
    // of 64, a radius of 63 at (96, 96) spans 32 to 160 each way: 9 cells in a grid of at least 3
    // by 3.
    if (!enabled_ || !inside(p)) return layerCells();
    float r = std::fabs(radius) + kEdgeMargin;
    return (columnOf(p.x + r) - columnOf(p.x - r) + 1) * (rowOf(p.y + r) - rowOf(p.y - r) + 1);
}
