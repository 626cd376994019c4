#pragma once
// The unused battle layout's build bar: a horizontal table of five placeholder build
// buttons (PlainTableViewCell). Nothing in the game shows it but BattleUI.

#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"

class PlainList : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static constexpr size_t kCells = 5;

    static PlainList* initLayer(bool flag);   // autoreleased; null when it cannot be built
    virtual bool init(bool flag);
    virtual eng::Size tableCellSizeForIndex(eng::TableView* table, size_t index);
    virtual eng::TableViewCell* tableCellAtIndex(eng::TableView* table, size_t index);
    virtual size_t numberOfCellsInTableView(eng::TableView* table);
    virtual void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell);
    void scrollViewDidScroll(eng::ScrollView*) override {}
    virtual void scrollViewDidZoom(eng::ScrollView* view);

    // The data source and delegate the table asks.
    size_t cellCount(eng::TableView* table) override { return numberOfCellsInTableView(table); }
    eng::Size cellSize(eng::TableView* table, size_t index) override { return tableCellSizeForIndex(table, index); }
    eng::TableViewCell* cellAt(eng::TableView* table, size_t index) override { return tableCellAtIndex(table, index); }
    void cellTouched(eng::TableView* table, eng::TableViewCell* cell) override { tableCellTouched(table, cell); }

    eng::TableView* getTable() const { return table_; }

private:
    size_t count_ = 0;
    bool flag_ = false;
    eng::TableView* table_ = nullptr;
};
