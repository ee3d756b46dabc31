#pragma once
// The broad phase: a uniform grid over the x-y plane (3D colliders are filed by their x-y extent too,
// the game's world being a wall seen from the front). Each collider is filed in every cell its box
// touches; a collider covering too many cells goes to a short list that every query scans instead.
// The grid stores slot numbers of the physics system's collider table and knows nothing else.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ColliderGrid {
public:
    // Inclusive cell range; `large` entries live in the large list instead of cells.
    struct Range {
        int X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
        bool Large = false;
        bool Empty() const { return !Large && X1 < X0; }
        long long CellCount() const { return Empty() ? 0 : (long long)(X1 - X0 + 1) * (Y1 - Y0 + 1); }
        bool operator==(const Range&) const = default;
    };

    static constexpr int MaxCellsPerEntry = 64;

    explicit ColliderGrid(float cellSize = 2.0f);

    float CellSize() const { return cellSize; }
    int CellOf(float v) const;
    // The cells of a box for filing (large when it is huge or not finite).
    Range FilingRange(float minX, float minY, float maxX, float maxY) const;
    // The cells of a box for a query (never large; clamped to the grid's reach).
    Range QueryRange(float minX, float minY, float maxX, float maxY) const;

    void Insert(int slot, const Range& r);
    void Remove(int slot, const Range& r);

    const std::vector<int>* Cell(int x, int y) const;
    const std::vector<int>& Large() const { return large; }
    size_t CellCount() const { return used; }

    // Calls f(slot) for every slot filed in the range's cells (a slot may come more than once).
    template <typename F>
    void ForEachInRange(const Range& r, F&& f) const;

    // Walks the cells along origin + direction * t for t in [tStart, tEnd], in order. For each filed cell
    // calls visit(slots, tExit) where tExit is where the ray leaves the cell; visit returns false to stop.
    template <typename F>
    void WalkRay(Vector2 origin, Vector2 direction, float tStart, float tEnd, F&& visit) const;

private:
    // Cells live in an open-addressing table (linear probing, power-of-two size): a lookup is a hash,
    // a mask and usually one probe, which matters as every query and contact search makes several.
    struct Bucket {
        uint64_t key = 0;
        int list = -1;  // index into lists; -1 for an empty bucket
    };
    static uint64_t Key(int x, int y) { return (uint64_t)(uint32_t)x << 32 | (uint32_t)y; }
    static size_t Hash(uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return (size_t)k;
    }
    const std::vector<int>* Find(uint64_t key) const;
    std::vector<int>* Find(uint64_t key) {
        return const_cast<std::vector<int>*>(static_cast<const ColliderGrid*>(this)->Find(key));
    }
    std::vector<int>& FindOrAdd(uint64_t key);
    void Erase(uint64_t key);
    void Grow();

    float cellSize;
    float inverse;
    std::vector<Bucket> table = std::vector<Bucket>(256);
    size_t mask = 255;
    size_t used = 0;
    std::vector<std::vector<int>> lists;  // the cells' slots
    std::vector<int> freeLists;
    std::vector<int> large;
};

inline const std::vector<int>* ColliderGrid::Find(uint64_t key) const {
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        const Bucket& b = table[i];
        if (b.list < 0) return nullptr;
        if (b.key == key) return &lists[b.list];
    }
}

template <typename F>
void ColliderGrid::ForEachInRange(const Range& r, F&& f) const {
    if (r.Empty()) return;
    if (r.CellCount() > (long long)used) {
        // A query wider than the filed world: scanning the filed cells is cheaper than probing.
        for (const Bucket& b : table) {
            if (b.list < 0) continue;
            int x = (int)(uint32_t)(b.key >> 32), y = (int)(uint32_t)b.key;
            if (x < r.X0 || x > r.X1 || y < r.Y0 || y > r.Y1) continue;
            for (int s : lists[b.list])
                f(s);
        }
        return;
    }
    for (int x = r.X0; x <= r.X1; ++x) {
        for (int y = r.Y0; y <= r.Y1; ++y) {
            if (const std::vector<int>* slots = Find(Key(x, y))) {
                for (int s : *slots)
                    f(s);
            }
        }
    }
}

template <typename F>
void ColliderGrid::WalkRay(Vector2 o, Vector2 d, float tStart, float tEnd, F&& visit) const {
    if (!(tStart <= tEnd)) return;
    Vector2 p = o + d * tStart;
    int cx = CellOf(p.x), cy = CellOf(p.y);
    const int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
    const int stepY = d.y > 0 ? 1 : (d.y < 0 ? -1 : 0);
    const float inf = Mathf::Infinity;
    // Ray parameter at which the next vertical / horizontal cell border is crossed.
    float nextX = stepX ? ((float)(cx + (stepX > 0 ? 1 : 0)) * cellSize - o.x) / d.x : inf;
    float nextY = stepY ? ((float)(cy + (stepY > 0 ? 1 : 0)) * cellSize - o.y) / d.y : inf;
    const float deltaX = stepX ? cellSize / std::fabs(d.x) : inf;
    const float deltaY = stepY ? cellSize / std::fabs(d.y) : inf;
    // The clipped segment crosses at most this many borders; the slack covers rounding at the ends.
    long long budget = 4;
    if (stepX) budget += (long long)std::ceil(std::fabs(d.x) * (tEnd - tStart) * inverse);
    if (stepY) budget += (long long)std::ceil(std::fabs(d.y) * (tEnd - tStart) * inverse);
    for (long long i = 0; i < budget; ++i) {
        float exit = std::min(nextX, nextY);
        const std::vector<int>* slots = Find(Key(cx, cy));
        if (slots && !visit(*slots, std::min(exit, tEnd))) return;
        if (exit > tEnd) return;
        if (nextX < nextY) {
            cx += stepX;
            nextX += deltaX;
        } else {
            cy += stepY;
            nextY += deltaY;
        }
    }
}

}  // namespace engine
