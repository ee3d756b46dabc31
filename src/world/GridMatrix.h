#pragma once
// A Columns x Rows matrix of weak references indexed [x, y]. Reads outside the matrix give none and
// writes outside it are refused, whatever a caller passes; a destroyed entry reads as none.

#include <vector>

#include "engine/scene/Ref.h"

namespace game {

template <typename T>
class GridMatrix {
public:
    void Reset(int columns_, int rows_) {
        columns = columns_ > 0 ? columns_ : 0;
        rows = rows_ > 0 ? rows_ : 0;
        cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), engine::Ref<T>());
        built = true;
    }
    void Clear() {
        cells.clear();
        columns = rows = 0;
        built = false;
    }
    // False until the first Reset (a section whose matrix was never made).
    bool Built() const { return built; }
    int Columns() const { return columns; }
    int Rows() const { return rows; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }

    T* Get(int x, int y) const { return Contains(x, y) ? cells[Slot(x, y)].Get() : nullptr; }
    // False (and nothing written) outside the matrix.
    bool Set(int x, int y, T* value) {
        if (!Contains(x, y)) return false;
        cells[Slot(x, y)] = value;
        return true;
    }

private:
    size_t Slot(int x, int y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(rows) + static_cast<size_t>(y);
    }

    std::vector<engine::Ref<T>> cells;
    int columns = 0;
    int rows = 0;
    bool built = false;
};

}  // namespace game
