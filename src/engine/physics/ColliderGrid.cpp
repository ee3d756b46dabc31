/*
 * Files collider slots under the x-y cells their boxes cover, so that a search can look at nearby
 * cells only. Cells sit in an open-addressing hash table whose buckets index a pool of slot lists,
 * and the lists of emptied cells are reused. Boxes that are not finite or cover too many cells go
 * on one separate list. Remove needs the same range that Insert was given, or entries stay behind.
 */
#include "engine/physics/ColliderGrid.h"

#include <algorithm>

namespace engine {

namespace {
// Cell numbers stay well inside int; boxes beyond this reach share the border cells.
constexpr float Reach = 1 << 22;
}  // namespace

ColliderGrid::ColliderGrid(float size) : cellSize(size > 0 ? size : 2.0f), inverse(1.0f / cellSize) {}

int ColliderGrid::CellOf(float v) const {
    // Rounds down rather than towards zero: with cells of size 2, -0.5 falls in cell -1 and 0.5 in
    // cell 0, where a plain cast would put both in 0.
    float c = std::floor(v * inverse);
    if (!(c > -Reach)) return (int)-Reach;  // also NaN
    if (c > Reach) return (int)Reach;
    return (int)c;
}

ColliderGrid::Range ColliderGrid::FilingRange(float minX, float minY, float maxX, float maxY) const {
    Range r;
    // Tested first because NaN would fail the comparisons in QueryRange and never reach the large
    // list.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) {
        r.Large = true;
        return r;
    }
    r = QueryRange(minX, minY, maxX, maxY);
    if (r.CellCount() > MaxCellsPerEntry) r = Range{0, 0, -1, -1, true};
    return r;
}

ColliderGrid::Range ColliderGrid::QueryRange(float minX, float minY, float maxX, float maxY) const {
    if (!(minX <= maxX) || !(minY <= maxY)) return {};
    return {CellOf(minX), CellOf(minY), CellOf(maxX), CellOf(maxY), false};
}

void ColliderGrid::Insert(int slot, const Range& r) {
    if (r.Large) {
        large.push_back(slot);
        return;
    }
    for (int x = r.X0; x <= r.X1; ++x) {
        for (int y = r.Y0; y <= r.Y1; ++y)
            FindOrAdd(Key(x, y)).push_back(slot);
    }
}

void ColliderGrid::Remove(int slot, const Range& r) {
    // The last entry fills the hole, so nothing shifts but the order changes; a slot not in the
    // list is ignored.
    auto drop = [slot](std::vector<int>& list) {
        auto it = std::find(list.begin(), list.end(), slot);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (r.Large) {
        drop(large);
        return;
    }
    for (int x = r.X0; x <= r.X1; ++x) {
        for (int y = r.Y0; y <= r.Y1; ++y) {
            const uint64_t key = Key(x, y);
            std::vector<int>* list = Find(key);
            if (!list) continue;
            drop(*list);
            if (list->empty()) Erase(key);
        }
    }
}

const std::vector<int>* ColliderGrid::Cell(int x, int y) const {
    return Find(Key(x, y));
}

std::vector<int>& ColliderGrid::FindOrAdd(uint64_t key) {
    // Keeps the table at most half full, so every probe meets an empty bucket and ends. With 8
    // cells in 16 buckets the table doubles first, since 18 > 16. Growing must come before the
    // index is worked out, as it moves the buckets.
    if ((used + 1) * 2 > table.size()) Grow();
    size_t i = Hash(key) & mask;
    for (; table[i].list >= 0; i = (i + 1) & mask) {
        if (table[i].key == key) return lists[table[i].list];
    }
    int list;
    if (!freeLists.empty()) {
        list = freeLists.back();
        freeLists.pop_back();
    } else {
        list = static_cast<int>(lists.size());
        // This may move the lists, so a reference returned earlier holds only until another cell
        // is added.
        lists.emplace_back();
    }
    table[i] = {key, list};
    ++used;
    return lists[list];
}

// The cell's list must already be empty, as Remove makes sure, because FindOrAdd reuses it without
// clearing it.
void ColliderGrid::Erase(uint64_t key) {
    size_t i = Hash(key) & mask;
    while (table[i].list >= 0 && table[i].key != key)
        i = (i + 1) & mask;
    if (table[i].list < 0) return;
    freeLists.push_back(table[i].list);  // keeps its memory for the next cell
    table[i] = {};
    --used;
    // Close the gap so that later keys of the same run stay reachable.
    for (size_t j = (i + 1) & mask; table[j].list >= 0; j = (j + 1) & mask) {
        size_t home = Hash(table[j].key) & mask;
        // An entry stays if its probe path from home to j does not cross the gap. With the gap at
        // 3 and an entry at 5, home 4 stays but home 2 moves into 3. The second form covers runs
        // that wrap past the table's end.
        bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        table[i] = table[j];
        table[j] = {};
        i = j;
    }
}

void ColliderGrid::Grow() {
    std::vector<Bucket> old;
    old.swap(table);
    table.assign(old.size() * 2, Bucket{});
    // Masking works only for a power-of-two size, which doubling preserves.
    mask = table.size() - 1;
    for (const Bucket& b : old) {
        if (b.list < 0) continue;
        size_t i = Hash(b.key) & mask;
        // Keys are unique here, so the first empty bucket will do; the list indices move along
        // unchanged.
        while (table[i].list >= 0)
            i = (i + 1) & mask;
        table[i] = b;
    }
}

}  // namespace engine
