#include "Game/UnitIndex.h"

#include <algorithm>

namespace {
// Added around every near-query, so that float rounding at a cell edge never leaves out
// a unit the caller's own distance test would take.
constexpr float kEdgeMargin = 1.0f;
constexpr int kMaxCellsPerSide = 4096;
} // namespace

UnitIndex::UnitIndex(float cellSize) : cellSize_(cellSize > 0 ? cellSize : kDefaultCellSize) { cells_.resize(1); }

UnitIndex::~UnitIndex() { clear(); }

UnitIndex::ScratchLease::ScratchLease(const UnitIndex& index) : index_(index) {
    if (index_.depth_ == index_.scratch_.size()) index_.scratch_.push_back(std::make_unique<Scratch>());
    scratch_ = index_.scratch_[index_.depth_].get();
    ++index_.depth_;
    scratch_->slots.clear();
}

UnitIndex::ScratchLease::~ScratchLease() { --index_.depth_; }

void UnitIndex::setBounds(eng::Size size) {
    std::vector<GameObj*> members;
    for (auto& cell : cells_)
        for (GameObj* obj : cell) members.push_back(obj);
    for (GameObj* obj : members) unplace(obj);

    bounds_ = size;
    auto count = [this](float extent) {
        if (!(extent > 0)) return 1;
        float n = std::ceil(extent / cellSize_);
        return static_cast<int>(std::clamp(n, 1.0f, static_cast<float>(kMaxCellsPerSide)));
    };
    columns_ = count(size.width);
    rows_ = count(size.height);
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), {});
    for (GameObj* obj : members) place(obj, cellOf(obj->position()));
}

bool UnitIndex::inside(eng::Vec2 p) const {
    return bounds_.width > 0 && bounds_.height > 0 && p.x >= 0 && p.y >= 0 && p.x <= bounds_.width &&
           p.y <= bounds_.height;
}

int UnitIndex::columnOf(float x) const {
    if (!(x > 0)) return 0;   // NaN goes to the border too
    float c = std::floor(x / cellSize_);
    return c >= static_cast<float>(columns_ - 1) ? columns_ - 1 : static_cast<int>(c);
}

int UnitIndex::rowOf(float y) const {
    if (!(y > 0)) return 0;
    float r = std::floor(y / cellSize_);
    return r >= static_cast<float>(rows_ - 1) ? rows_ - 1 : static_cast<int>(r);
}

void UnitIndex::place(GameObj* obj, int cell) {
    auto& list = cells_[static_cast<size_t>(cell)];
    obj->setIndexEntry(this, cell, static_cast<int>(list.size()));
    list.push_back(obj);
}

void UnitIndex::unplace(GameObj* obj) {
    auto& list = cells_[static_cast<size_t>(obj->indexCell())];
    int pos = obj->indexPosition();
    GameObj* last = list.back();
    list[static_cast<size_t>(pos)] = last;
    last->setIndexPosition(pos);
    list.pop_back();
    obj->setIndexEntry(nullptr, -1, -1);
}

void UnitIndex::insert(GameObj* obj) {
    if (!obj || obj->indexOwner() == this) return;
    if (UnitIndex* other = obj->indexOwner()) other->erase(obj);
    place(obj, cellOf(obj->position()));
    ++members_;
}

void UnitIndex::erase(GameObj* obj) {
    if (!obj || obj->indexOwner() != this) return;
    unplace(obj);
    --members_;
}

void UnitIndex::clear() {
    for (auto& cell : cells_) {
        for (GameObj* obj : cell) obj->setIndexEntry(nullptr, -1, -1);
        cell.clear();
    }
    members_ = 0;
}

void UnitIndex::onMoved(GameObj* obj) {
    int cell = cellOf(obj->position());
    if (cell == obj->indexCell()) return;
    unplace(obj);
    place(obj, cell);
}

void UnitIndex::collect(const UnitList& list, int c0, int c1, int r0, int r1, std::vector<long>& out) const {
    int id = list.id();
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (GameObj* obj : cells_[static_cast<size_t>(r * columns_ + c)]) {
                long slot = obj->listSlot(id);
                if (slot >= 0 && list.indexOf(obj) == slot) out.push_back(slot);
            }
}

void UnitIndex::collectRing(const UnitList& list, int cx, int cy, int ring, std::vector<long>& out) const {
    int c0 = cx - ring, c1 = cx + ring, r0 = cy - ring, r1 = cy + ring;
    if (ring == 0) {
        collect(list, cx, cx, cy, cy, out);
        return;
    }
    // The ring's top and bottom rows, then its left and right columns without the corners.
    int lc = std::max(c0, 0), hc = std::min(c1, columns_ - 1);
    if (r0 >= 0) collect(list, lc, hc, r0, r0, out);
    if (r1 < rows_) collect(list, lc, hc, r1, r1, out);
    int lr = std::max(r0 + 1, 0), hr = std::min(r1 - 1, rows_ - 1);
    if (lr <= hr) {
        if (c0 >= 0) collect(list, c0, c0, lr, hr, out);
        if (c1 < columns_) collect(list, c1, c1, lr, hr, out);
    }
}

void UnitIndex::gatherNear(const UnitList& list, eng::Vec2 p, float radius, std::vector<long>& out) const {
    float r = std::fabs(radius) + kEdgeMargin;
    int c0 = columnOf(p.x - r), c1 = columnOf(p.x + r);
    int r0 = rowOf(p.y - r), r1 = rowOf(p.y + r);
    // Only those within the circle of the query and its margin: a caller's own test
    // against the radius can take no other, and the cells' corners hold most of the rest.
    const float limitSq = r * r;
    const int id = list.id();
    for (int row = r0; row <= r1; ++row)
        for (int c = c0; c <= c1; ++c)
            for (GameObj* obj : cells_[static_cast<size_t>(row * columns_ + c)]) {
                long slot = obj->listSlot(id);
                if (slot >= 0 && list.indexOf(obj) == slot && distSq(obj->position(), p) <= limitSq)
                    out.push_back(slot);
            }
    std::sort(out.begin(), out.end());
}

int UnitIndex::cellCountNear(eng::Vec2 p, float radius) const {
    if (!enabled_ || !inside(p)) return static_cast<int>(cells_.size());
    float r = std::fabs(radius) + kEdgeMargin;
    return (columnOf(p.x + r) - columnOf(p.x - r) + 1) * (rowOf(p.y + r) - rowOf(p.y - r) + 1);
}
