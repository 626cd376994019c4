/*
 * Checks that a table keeps cells only for the rows in view, reuses those that scroll out, and
 * maps taps to rows. The data source asks the table for a spare cell first and counts the ones it
 * has to make, so a leak in recycling shows up as a growing count. Tests scroll by offset or by
 * drag and compare the cells in use with rows worked out separately. In a top-down table row 0 has
 * the highest y, so the offset starts at its most negative value.
 */
#include <algorithm>
#include <set>

#include "UiFixture.h"
#include "engine/ui/TableView.h"

using namespace eng;
using namespace uitest;

namespace {

// Cells of 50 points; counts how many cells it ever had to make.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    size_t cellCount(TableView*) override { return count; }
    Size cellSize(TableView*, size_t) override { return Size(200, 50); }
    TableViewCell* cellAt(TableView* table, size_t) override {
        // A spare cell is taken when there is one and keeps the size set when it was made. The
        // cell's index is not set here; that is left to the table.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->setContentSize(Size(200, 50));
            ++made;
        }
        return cell;
    }
    void cellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->index()); }
    void cellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }

    size_t count = 100;
    int made = 0;
    int recycled = 0;
    std::vector<size_t> touched;
};

// A 200 x 200 table at (100, 100).
class TableViewTest : public UiTest {
protected:
    TableView* addTable(ScrollDirection dir = ScrollDirection::Vertical,
                        VerticalFillOrder order = VerticalFillOrder::TopDown) {
        TableView* t = TableView::create(&rows, Size(200, 200));
        t->setDirection(dir);
        t->setVerticalFillOrder(order);
        t->setTableDelegate(&rows);
        t->setPosition(100, 100);
        scene->addChild(t);
        // Loads only after direction and fill order are set, since the layout of the cells depends
        // on both.
        t->reloadData();
        return t;
    }
    static std::set<size_t> shown(const TableView* t) {
        std::set<size_t> s;
        for (TableViewCell* c : t->cellsInUse()) s.insert(c->index());
        return s;
    }
    // The rows a top-down table of 100 rows of 50 shows at a vertical offset: the view
    // covers container y [-offsetY, -offsetY + 200] and row i spans [5000 - 50 (i + 1), 5000 - 50 i].
    static std::set<size_t> expectedAt(float offsetY) {
        float y0 = -offsetY, y1 = y0 + 200;
        std::set<size_t> s;
        for (size_t i = 0; i < 100; ++i) {
            float lo = 5000 - 50.0f * (i + 1), hi = 5000 - 50.0f * i;
            if (hi > y0 && lo < y1) s.insert(i);
        }
        return s;
    }
    Rows rows;
};

TEST_F(TableViewTest, FirstLoadShowsTheTopRowsOnly) {
    TableView* t = addTable();
    EXPECT_EQ(t->containerSize(), Size(200, 5000));
    // The list is 100 x 50 = 5000 high, so its top shows at 200 - 5000 = -4800, and row 0 has its
    // lower edge at 5000 - 50 = 4950.
    EXPECT_EQ(t->contentOffset(), Vec2(0, -4800));
    EXPECT_EQ(shown(t), (std::set<size_t>{0, 1, 2, 3}));
    TableViewCell* c0 = t->cellAtIndex(0);
    ASSERT_NE(c0, nullptr);
    EXPECT_EQ(c0->index(), 0u);
    EXPECT_EQ(c0->position(), Vec2(0, 4950));
    EXPECT_EQ(c0->parent(), t->container());
    EXPECT_EQ(t->cellAtIndex(4), nullptr);
    EXPECT_EQ(rows.made, 4);
}

TEST_F(TableViewTest, ScrollingTheWholeListKeepsOnlyTheVisibleCellsAndReusesThem) {
    TableView* t = addTable();
    // Steps of 7 do not divide the row height, so the table is checked with rows cut at many
    // different points.
    for (float y = -4800; y <= 0; y += 7) {
        t->setContentOffset(Vec2(0, y));
        SCOPED_TRACE(testing::Message() << "offset " << y);
        std::set<size_t> want = expectedAt(y);
        ASSERT_EQ(shown(t), want);
        // A view of 200 shows four whole rows, or five when the outer ones are cut. With one spare
        // in the queue that makes six at most.
        ASSERT_LE(t->cellsInUse().size() + t->queuedCellCount(), 6u);
        for (size_t i : want) {
            TableViewCell* c = t->cellAtIndex(i);
            ASSERT_NE(c, nullptr);
            ASSERT_EQ(c->index(), i);
            ASSERT_EQ(c->position(), t->offsetFromIndex(i));
        }
    }
    // The loop's last step is at -5, so the very end is set here.
    t->setContentOffset(Vec2(0, 0));
    EXPECT_EQ(shown(t), (std::set<size_t>{96, 97, 98, 99}));
    EXPECT_LE(rows.made, 6);
    EXPECT_GT(rows.recycled, 90);
}

TEST_F(TableViewTest, DraggingThroughTheListAlsoRecyclesCells) {
    TableView* t = addTable();
    for (int pass = 0; pass < 30; ++pass) {
        began(Vec2(200, 120));
        moved(Vec2(200, 150));
        moved(Vec2(200, 270));
        // The repeated move lets the finger come to rest, so no glide adds to the 150 points of
        // each pass.
        moved(Vec2(200, 270));
        ended(Vec2(200, 270));
        ASSERT_LE(t->cellsInUse().size(), 5u);
    }
    // Thirty passes of 150 make 4500 points, which leaves the offset at -300, still short of the
    // end.
    EXPECT_FLOAT_EQ(t->contentOffset().y, -4800 + 30 * 150);
    EXPECT_LE(rows.made, 6);
}

TEST_F(TableViewTest, ATapTellsTheDelegateItsCellAndADragDoesNot) {
    TableView* t = addTable();
    tap(Vec2(150, 290));   // 10 below the view's top: row 0
    tap(Vec2(150, 160));   // 140 below the top: row 2
    t->setContentOffset(Vec2(0, -4800 + 1025));   // scrolled down by 20.5 rows
    tap(Vec2(150, 290));   // 1035 below the list's top: row 20
    EXPECT_EQ(rows.touched, (std::vector<size_t>{0, 2, 20}));

    rows.touched.clear();
    began(Vec2(150, 200));
    moved(Vec2(150, 230));
    ended(Vec2(150, 230));
    began(Vec2(150, 200));   // out and back again is still a drag
    moved(Vec2(150, 240));
    moved(Vec2(150, 200));
    ended(Vec2(150, 200));
    EXPECT_TRUE(rows.touched.empty());
    tap(Vec2(50, 200));      // outside the table
    EXPECT_TRUE(rows.touched.empty());
}

TEST_F(TableViewTest, BottomUpFillPutsCellZeroAtTheBottom) {
    TableView* t = addTable(ScrollDirection::Vertical, VerticalFillOrder::BottomUp);
    EXPECT_EQ(t->contentOffset(), Vec2(0, 0));
    EXPECT_EQ(shown(t), (std::set<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(t->cellAtIndex(0)->position(), Vec2(0, 0));
    EXPECT_EQ(t->cellAtIndex(3)->position(), Vec2(0, 150));
    // The table's lower edge is at y 100, so this is 10 points up, inside cell 0.
    tap(Vec2(150, 110));
    EXPECT_EQ(rows.touched, (std::vector<size_t>{0}));
}

class Columns : public Rows {
public:
    // Even columns are 70 wide and odd ones 30, so a pair takes 100 and ten columns take 500.
    // Unequal widths show that positions come from summed sizes and not from index times width.
    Size cellSize(TableView*, size_t i) override { return Size(i % 2 ? 30.0f : 70.0f, 200); }
};

TEST_F(TableViewTest, HorizontalTableLaysCellsOutByWidth) {
    Columns cols;
    cols.count = 10;
    TableView* t = TableView::create(&cols, Size(200, 200));
    t->setDirection(ScrollDirection::Horizontal);
    t->setTableDelegate(&cols);
    t->setPosition(100, 100);
    scene->addChild(t);
    t->reloadData();
    EXPECT_EQ(t->containerSize(), Size(500, 200));
    EXPECT_EQ(shown(t), (std::set<size_t>{0, 1, 2, 3}));   // 0..70, 70..100, 100..170, 170..200
    EXPECT_EQ(t->cellAtIndex(2)->position(), Vec2(100, 0));
    // x 99 is still in column 1, which covers 70 to 100, while 600 is past the end of the cells at
    // 500 and has no index.
    EXPECT_EQ(t->indexFromOffset(Vec2(99, 10)), 1u);
    EXPECT_EQ(t->indexFromOffset(Vec2(600, 10)), TableViewCell::kNoIndex);
    tap(Vec2(100 + 180, 150));
    EXPECT_EQ(cols.touched, (std::vector<size_t>{3}));
}

TEST_F(TableViewTest, ReloadKeepsTheOffsetWhereItStillFits) {
    TableView* t = addTable();
    t->setContentOffset(Vec2(0, -2000));
    t->reloadData();
    EXPECT_EQ(t->contentOffset(), Vec2(0, -2000));
    // The view covers y 2000 to 2200. Row 56 spans 2150 to 2200 and row 59 spans 2000 to 2050.
    EXPECT_EQ(shown(t), (std::set<size_t>{56, 57, 58, 59}));
    rows.count = 10;
    t->reloadData();
    // The old offset of -2000 no longer fits and is moved to the nearest one allowed, 200 - 500 =
    // -300.
    EXPECT_EQ(t->contentOffset(), Vec2(0, -300));   // the lowest offset of 500 points of rows
    EXPECT_EQ(shown(t), (std::set<size_t>{0, 1, 2, 3}));
    rows.count = 2;
    t->reloadData();
    EXPECT_EQ(t->contentOffset(), Vec2(0, 100));    // short content sits at the top
    EXPECT_EQ(shown(t), (std::set<size_t>{0, 1}));
    rows.count = 0;
    t->reloadData();
    EXPECT_TRUE(t->cellsInUse().empty());
    // With no rows, a tap inside the table must find no cell to report.
    tap(Vec2(150, 150));
    EXPECT_TRUE(rows.touched.empty());
}

class RemovingDelegate : public Rows {
public:
    void cellTouched(TableView* t, TableViewCell* cell) override {
        // The index is recorded before the table goes, while the cell is certainly still there to
        // be read.
        Rows::cellTouched(t, cell);
        t->removeFromParent();
    }
};

TEST_F(TableViewTest, ADelegateMayRemoveTheTableWhenACellIsTouched) {
    RemovingDelegate r;
    TableView* t = TableView::create(&r, Size(200, 200));
    t->setTableDelegate(&r);
    t->setPosition(100, 100);
    scene->addChild(t);
    t->reloadData();
    // After this frame only the scene holds the table, so the removal in the delegate drops its
    // last lasting reference while the touch is still being handled.
    frames(1);
    tap(Vec2(150, 290));
    EXPECT_EQ(r.touched, (std::vector<size_t>{0}));
    EXPECT_EQ(scene->childCount(), 0u);
}

} // namespace
