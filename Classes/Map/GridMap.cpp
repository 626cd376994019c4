#include "Map/GridMap.h"

#include <new>

#include "Map/MapAssert.h"

namespace {
const char* const kSource = "jni/../../Classes/Map/GridMap";
}

void GridMap::setMapSize(int rows, int columns) {
    cells_.clear();
    cells_.shrink_to_fit();
    rows_ = 0;
    columns_ = 0;
    if (rows < 1 || columns < 1) {
        MAP_ASSERT(kSource, false, "Grid map needs at least one row and one column");
        return;
    }
    try {
        cells_.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0);
    } catch (const std::bad_alloc&) {
        eng::log("No enough memory!");
        cells_.clear();
        return;
    }
    rows_ = rows;
    columns_ = columns;
}

eng::Size GridMap::getContentSize() const {
    float width = static_cast<float>(cellSize_ * columns_ + gap_ * (columns_ - 1));
    float height = static_cast<float>(cellSize_ * rows_ + gap_ * (rows_ - 1));
    return {width, height};
}

eng::Vec2 GridMap::getGridCenter(int column, int row) const {
    float step = static_cast<float>(cellSize_ + gap_);
    float half = cellSize_ / 2.0f;
    return {half + (column - 1) * step, half + (row - 1) * step};
}

eng::Vec2 GridMap::getGlobalGridCenter(int column, int row) const { return origin_ + getGridCenter(column, row); }

bool GridMap::isOnGrid(float column, float row) const {
    // Written so that a NaN is off the grid too.
    return column >= 1 && column <= columns_ && row >= 1 && row <= rows_;
}

void GridMap::setGrid(eng::Vec2 cell, char code) {
    if (code == 0) MAP_ASSERT(kSource, false, "Use clearGrid() instead.");
    int column = static_cast<int>(cell.x);
    int row = static_cast<int>(cell.y);
    if (isOnGrid(cell.x, cell.y) && !cells_.empty()) cells_[(row - 1) * columns_ + (column - 1)] = code;
    eng::log("Set Grid: <%d,%d> (%c)", column, row, code);
}

void GridMap::clearGrid(eng::Vec2 cell) {
    if (isOnGrid(cell.x, cell.y) && !cells_.empty()) {
        int column = static_cast<int>(cell.x);
        int row = static_cast<int>(cell.y);
        cells_[(row - 1) * columns_ + (column - 1)] = 0;
    }
    eng::log("Clear Grid: %f %f", cell.x, cell.y);
}

eng::Vec2 GridMap::getTouchCoord(eng::Vec2 point) const {
    eng::Size size = getContentSize();
    int step = cellSize_ + gap_;
    bool inside = point.x > origin_.x && point.x < origin_.x + size.width && point.y > origin_.y &&
                  point.y < origin_.y + size.height;
    if (!inside || step <= 0) return {-1, -1};
    int column = static_cast<int>(point.x - origin_.x) / step + 1;
    int row = static_cast<int>(point.y - origin_.y) / step + 1;
    return {static_cast<float>(column), static_cast<float>(row)};
}

int GridMap::getCode(int column, int row) const {
    if (!isOnGrid(static_cast<float>(column), static_cast<float>(row)) || cells_.empty()) return -1;
    return static_cast<unsigned char>(cells_[(row - 1) * columns_ + (column - 1)]);
}
