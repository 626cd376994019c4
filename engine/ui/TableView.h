#pragma once
// A scroll view showing a list of cells that a data source provides on demand. Only the
// cells in view (and the one being scrolled in) exist; cells scrolled out wait in a
// queue for the data source to take back with dequeueCell(). A tap on a cell, one that
// did not scroll the view, goes to the delegate.

#include <cstddef>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace eng {

class TableView;

class TableViewCell : public Node {
public:
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);
    TableViewCell();
    static TableViewCell* create();
    size_t index() const { return index_; }
    void setIndex(size_t i) { index_ = i; }
    // Called when the cell goes back to the queue.
    virtual void reset() { index_ = kNoIndex; }

private:
    size_t index_ = kNoIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual size_t cellCount(TableView* table) = 0;
    virtual Size cellSize(TableView* table, size_t index) = 0;
    // A cell for the index: dequeued from the table, or a new (autoreleased) one.
    virtual TableViewCell* cellAt(TableView* table, size_t index) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override {}
    virtual void cellTouched(TableView* table, TableViewCell* cell) = 0;
    // A finger went down on the cell / left it without a tap.
    virtual void cellHighlighted(TableView*, TableViewCell*) {}
    virtual void cellUnhighlighted(TableView*, TableViewCell*) {}
    // The cell leaves the view for the queue.
    virtual void cellWillRecycle(TableView*, TableViewCell*) {}
};

// TopDown: cell 0 at the top of a vertical table; BottomUp: cell 0 at the bottom.
enum class VerticalFillOrder { TopDown, BottomUp };

class TableView : public ScrollView {
public:
    // Vertical unless told otherwise. Call reloadData() once the data source is ready.
    static TableView* create(TableViewDataSource* source, Size viewSize);
    TableView();
    ~TableView() override;

    void setDataSource(TableViewDataSource* source) { source_ = source; }   // not owned
    TableViewDataSource* dataSource() const { return source_; }
    // Also the scroll delegate.
    void setTableDelegate(TableViewDelegate* delegate);
    TableViewDelegate* tableDelegate() const { return tableDelegate_; }
    // Horizontal or Vertical (Both is taken as Vertical); reload after changing it.
    void setDirection(ScrollDirection d);
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder verticalFillOrder() const { return fillOrder_; }

    // Asks the data source again for everything: sizes, count and the cells in view.
    // The offset is kept where it still fits.
    void reloadData();
    // The cell showing the index, null when it is not in view.
    TableViewCell* cellAtIndex(size_t index) const;
    // A cell from the queue for reuse, null when the queue is empty.
    TableViewCell* dequeueCell();
    // Asks the data source for the cell of an index in view again.
    void updateCellAtIndex(size_t index);

    size_t cellCount() const { return count_; }
    const RefArray<TableViewCell>& cellsInUse() const { return used_; }
    size_t queuedCellCount() const { return free_.size(); }
    // Where a cell's box starts in the container, and the index under a container point.
    Vec2 offsetFromIndex(size_t index) const;
    size_t indexFromOffset(Vec2 containerPoint) const;   // kNoIndex past the ends

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    void didScroll() override;

private:
    bool vertical() const { return direction() != ScrollDirection::Horizontal; }
    void computePositions();
    void refreshCells();
    void recycle(TableViewCell* cell);
    void placeCell(TableViewCell* cell, size_t index);
    void clearTouchedCell(bool notify);

    TableViewDataSource* source_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    size_t count_ = 0;
    std::vector<float> positions_;     // start of each cell along the axis; one more for the end
    RefArray<TableViewCell> used_;     // in the container, by index
    RefArray<TableViewCell> free_;     // the reuse queue, oldest first
    Retained<TableViewCell> touched_;
    bool reloading_ = false;
};

} // namespace eng
