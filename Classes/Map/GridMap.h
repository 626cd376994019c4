#pragma once
// The guardian grid of a battle map: square cells in map space, addressed by 1-based
// column and row, each holding one occupancy byte (0 free, otherwise the occupant's
// character code: 'u' enemy guard, 'r' requested guardian landing, 'm' mineral deposit).

#include <vector>

#include "engine/base/Geometry.h"

class GridMap {
public:
    static constexpr char kCellEnemyGuard = 'u';
    static constexpr char kCellLandingRequest = 'r';
    static constexpr char kCellMineral = 'm';

    // Frees the old cells and allocates rows x columns free cells. Fewer than one row or
    // column is logged and leaves the grid without cells (and with 0 rows and columns).
    void setMapSize(int rows, int columns);

    void setOrigin(eng::Vec2 origin) { origin_ = origin; }
    void setCellSize(int size) { cellSize_ = size; }
    void setGap(int gap) { gap_ = gap; }

    eng::Vec2 getOrigin() const { return origin_; }
    int getCellSize() const { return cellSize_; }
    int getGap() const { return gap_; }
    int getRows() const { return rows_; }
    int getColumns() const { return columns_; }

    // cell x columns + gap x (columns - 1) by the same for rows.
    eng::Size getContentSize() const;
    // The cell's centre relative to the origin; no range check.
    eng::Vec2 getGridCenter(int column, int row) const;
    eng::Vec2 getGlobalGridCenter(int column, int row) const;

    // Writes `code` into the cell (x the column, y the row, truncated to whole numbers)
    // when it lies on the grid; outside, nothing changes. Code 0 is logged (clearGrid is
    // the way to free a cell) and written all the same.
    void setGrid(eng::Vec2 cell, char code);
    void clearGrid(eng::Vec2 cell);

    // The cell under a map-space point strictly inside the grid, or (-1, -1). A point in
    // a gap belongs to the cell left of it or below it.
    eng::Vec2 getTouchCoord(eng::Vec2 point) const;

    // The occupancy bytes, row after row: cell (c, r) is byte (r - 1) x columns + (c - 1).
    const std::vector<char>& getCells() const { return cells_; }
    // The cell's byte, or -1 when the cell is not on the grid.
    int getCode(int column, int row) const;
    bool isOnGrid(float column, float row) const;

private:
    eng::Vec2 origin_;
    int cellSize_ = 0;
    int gap_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<char> cells_;
};
