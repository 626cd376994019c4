/*
 * Builds a horizontal table and serves it as both data source and delegate. The table asks this
 * layer for the cell count, the cell size and the cells; touches and zooms come back here and are
 * just logged.
 */
#include "Layers/PlainList.h"

#include "Layers/PlainTableViewCell.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

namespace {
const eng::Size kCell(95, 60);
constexpr float kTableHeight = 160, kTableNarrower = 140;
} // namespace

PlainList* PlainList::initLayer(bool flag) {
    auto* list = new PlainList();
    if (!list->init(flag)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool PlainList::init(bool flag) {
    // The count and the flag are stored before reloadData, since the table's questions are
    // answered from them.
    count_ = kCells;
    flag_ = flag;
    const eng::Size win = eng::Director::instance().winSize();
    table_ = eng::TableView::create(this, eng::Size(win.width - kTableNarrower, kTableHeight));
    if (!table_) return false;
    table_->setDirection(eng::ScrollDirection::Horizontal);
    table_->setPosition(0, 0);
    table_->setTableDelegate(this);
    addChild(table_);
    table_->setContentOffset(eng::Vec2(0, 0));
    table_->reloadData();
    return true;
}

eng::Size PlainList::tableCellSizeForIndex(eng::TableView*, size_t) { return kCell; }

eng::TableViewCell* PlainList::tableCellAtIndex(eng::TableView* table, size_t) {
    // A reused cell needs no refilling: cells differ by flag_ alone, which is fixed at init.
    eng::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    return cell ? cell : PlainTableViewCell::initPlain(flag_);
}

size_t PlainList::numberOfCellsInTableView(eng::TableView*) { return count_; }

void PlainList::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    eng::log("cell touched at index: %i", cell ? static_cast<int>(cell->index()) : -1);
}

void PlainList::scrollViewDidZoom(eng::ScrollView*) { eng::log("ZOOM"); }
