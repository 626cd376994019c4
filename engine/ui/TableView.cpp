/*
 * Keeps cells for the visible stretch of a long list and reuses them as it scrolls. reloadData
 * must run first: it measures the cells into positions_, sizes the container and fills the view.
 * After that didScroll calls refreshCells, which recycles cells that left the stretch and asks the
 * data source for missing ones. Lookups use one axis that starts at cell 0, while offsetFromIndex
 * and indexFromOffset convert to and from container points. A touch sets touched_, and a drag, a
 * recycle or the end of the touch clears it.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

// ---- TableViewCell ----

TableViewCell::TableViewCell() = default;

TableViewCell* TableViewCell::create() { return makeAutoreleased<TableViewCell>(); }

// ---- TableView ----

TableView::TableView() { ScrollView::setDirection(ScrollDirection::Vertical); }

TableView::~TableView() = default;

TableView* TableView::create(TableViewDataSource* source, Size viewSize) {
    auto* t = makeAutoreleased<TableView>();
    t->setViewSize(viewSize);
    t->setDataSource(source);
    return t;
}

void TableView::setTableDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    setDelegate(delegate);
}

void TableView::setDirection(ScrollDirection d) {
    ScrollView::setDirection(d == ScrollDirection::Both ? ScrollDirection::Vertical : d);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    if (source_ && !positions_.empty()) reloadData();
}

// A running sum of sizes: heights 40, 60 and 50 give 0, 40, 100, 150. Negative sizes count as 0 to
// keep the list ascending, which the binary searches need. With no cells it still holds one 0, so
// positions_[count_] can be read.
void TableView::computePositions() {
    count_ = source_ ? source_->cellCount(this) : 0;
    positions_.assign(count_ + 1, 0);
    float at = 0;
    for (size_t i = 0; i < count_; ++i) {
        positions_[i] = at;
        Size s = source_->cellSize(this, i);
        at += std::max(0.0f, vertical() ? s.height : s.width);
    }
    positions_[count_] = at;
}

// With heights 40, 60 and 50, top-down puts cell 0 at y = 150 - 40 = 110 and cell 2 at 0;
// bottom-up puts them at 0 and 100.
Vec2 TableView::offsetFromIndex(size_t index) const {
    if (index >= count_) return Vec2();
    if (!vertical()) return Vec2(positions_[index], 0);
    if (fillOrder_ == VerticalFillOrder::BottomUp) return Vec2(0, positions_[index]);
    return Vec2(0, positions_[count_] - positions_[index + 1]);
}

size_t TableView::indexFromOffset(Vec2 p) const {
    if (count_ == 0) return TableViewCell::kNoIndex;
    float total = positions_[count_];
    float a = !vertical() ? p.x : fillOrder_ == VerticalFillOrder::BottomUp ? p.y : total - p.y;
    if (a < 0 || a > total) return TableViewCell::kNoIndex;
    // The search leaves out the end entry. With starts 0, 40, 100 and a total of 150, the value 40
    // belongs to cell 1 and 150 still gives cell 2.
    auto it = std::upper_bound(positions_.begin(), positions_.begin() + static_cast<long>(count_), a);
    return static_cast<size_t>(it - positions_.begin()) - 1;
}

TableViewCell* TableView::cellAtIndex(size_t index) const {
    for (TableViewCell* c : used_)
        if (c->index() == index) return c;
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (free_.empty()) return nullptr;
    TableViewCell* cell = free_[0];
    // The queue's reference goes to the frame pool, so the caller may adopt the cell.
    cell->retain();
    cell->autorelease();
    free_.removeAt(0);
    return cell;
}

// The delegate hears of it while the cell still has its index, which reset() clears by default.
// keep holds the cell while used_ and the container let go of it.
void TableView::recycle(TableViewCell* cell) {
    Retained<TableViewCell> keep(cell);
    if (touched_.get() == cell) clearTouchedCell(true);
    if (tableDelegate_) tableDelegate_->cellWillRecycle(this, cell);
    used_.remove(cell);
    if (cell->parent()) cell->removeFromParent(true);
    cell->reset();
    free_.push(cell);
}

void TableView::placeCell(TableViewCell* cell, size_t index) {
    cell->setIndex(index);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(index));
    if (cell->parent() != container()) {
        if (cell->parent()) cell->removeFromParent(false);
        container()->addChild(cell);
    }
    if (!used_.contains(cell)) used_.push(cell);
}

void TableView::refreshCells() {
    if (!source_ || count_ == 0) {
        RefArray<TableViewCell> all(used_);
        for (TableViewCell* c : all) recycle(c);
        return;
    }
    // The part of the container the view shows, along the table's axis.
    Vec2 off = contentOffset();
    Size view = viewSize();
    float total = positions_[count_];
    float start, end;
    if (!vertical()) {
        start = -off.x;
        end = start + view.width;
    } else {
        float y0 = -off.y, y1 = y0 + view.height;
        if (fillOrder_ == VerticalFillOrder::BottomUp) {
            start = y0;
            end = y1;
        } else {
            start = total - y1;
            end = total - y0;
        }
    }
    // A bounce can pull the view past an end, where there are no cells.
    start = std::max(0.0f, start);
    end = std::min(total, end);

    size_t first = 1, last = 0;   // empty unless something shows
    if (end > start) {
        auto begin = positions_.begin(), stop = positions_.begin() + static_cast<long>(count_);
        // Starts 0, 40, 100 with start 0 and end 60 give cells 0 and 1; with end 40, just cell 0.
        // As start is at least 0 and end is above 0, both searches get past the first entry and
        // the - 1 cannot wrap around.
        first = static_cast<size_t>(std::upper_bound(begin, stop, start) - begin) - 1;
        // A cell that only touches the far edge does not show.
        last = static_cast<size_t>(std::lower_bound(begin, stop, end) - begin) - 1;
        first = std::min(first, count_ - 1);
        last = std::min(last, count_ - 1);
    }

    // recycle() changes used_, so the loop walks a copy. It comes before the data source is asked,
    // so cells freed here can be dequeued for the new indexes.
    RefArray<TableViewCell> all(used_);
    for (TableViewCell* c : all)
        if (first > last || c->index() < first || c->index() > last) recycle(c);
    if (first > last) return;
    for (size_t i = first; i <= last; ++i) {
        // A cell still in view is not asked for again; changed data shows through reloadData or
        // updateCellAtIndex.
        if (cellAtIndex(i)) continue;
        TableViewCell* cell = source_->cellAt(this, i);
        if (!cell) {
            log("TableView: the data source gave no cell for index %zu", i);
            continue;
        }
        placeCell(cell, i);
    }
}

void TableView::reloadData() {
    // Resizing and moving the container below can call didScroll, which must not fetch cells
    // before the size and offset are settled. The scroll delegate is still told.
    reloading_ = true;
    clearTouchedCell(true);
    RefArray<TableViewCell> all(used_);
    for (TableViewCell* c : all) recycle(c);
    // Read before computePositions, which leaves at least one entry: an empty list means nothing
    // was loaded yet.
    bool first = positions_.empty();
    computePositions();
    float total = positions_[count_];
    Size view = viewSize();
    setContainerSize(vertical() ? Size(view.width, total) : Size(total, view.height));
    // The first load shows cell 0; later ones keep the offset where it still fits.
    if (first && vertical() && fillOrder_ == VerticalFillOrder::TopDown) moveContainer(minContainerOffset());
    else moveContainer(clampOffset(contentOffset()));
    reloading_ = false;
    refreshCells();
}

// The old cell is queued first, so the data source can take it back. Sizes are not measured again,
// so a cell that changes size needs reloadData.
void TableView::updateCellAtIndex(size_t index) {
    if (!source_ || index >= count_) return;
    if (TableViewCell* old = cellAtIndex(index)) recycle(old);
    if (TableViewCell* cell = source_->cellAt(this, index)) placeCell(cell, index);
}

// Cells are refreshed first, so the delegate finds those of the new offset.
void TableView::didScroll() {
    if (!reloading_) refreshCells();
    ScrollView::didScroll();
}

void TableView::clearTouchedCell(bool notify) {
    if (!touched_) return;
    Retained<TableViewCell> cell = touched_;
    // Cleared before the callback, so a call back into the table does not report the same cell
    // again.
    touched_.reset();
    if (notify && tableDelegate_) tableDelegate_->cellUnhighlighted(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch) {
    if (!ScrollView::onTouchBegan(touch)) return false;
    size_t index = indexFromOffset(container()->convertToNodeSpace(touch->location()));
    if (index != TableViewCell::kNoIndex) {
        if (TableViewCell* cell = cellAtIndex(index)) {
            touched_ = cell;
            if (tableDelegate_) tableDelegate_->cellHighlighted(this, cell);
        }
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    ScrollView::onTouchMoved(touch);
    if (touched_ && isTouchMoved()) clearTouchedCell(true);
}

void TableView::onTouchEnded(Touch* touch) {
    // The delegate may remove the table: keep it and the cell for the whole call.
    Retained<TableView> keep(this);
    Retained<TableViewCell> cell = touched_;
    bool tap = cell && !isTouchMoved() && cell->parent() == container();
    ScrollView::onTouchEnded(touch);
    // For a tap this clears silently, because the unhighlight is sent below, just ahead of
    // cellTouched.
    clearTouchedCell(!tap);
    if (tap && tableDelegate_) {
        tableDelegate_->cellUnhighlighted(this, cell.get());
        tableDelegate_->cellTouched(this, cell.get());
    }
}

void TableView::onTouchCancelled(Touch* touch) {
    ScrollView::onTouchCancelled(touch);
    clearTouchedCell(true);
}

} // namespace eng
