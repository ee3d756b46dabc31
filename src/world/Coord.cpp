#include "world/Coord.h"

#include <cstdint>

#include "world/TileMap.h"
#include "world/World.h"

namespace game {

namespace {
int Truncate(float v) {
    // Out-of-range floats would make the cast undefined; such positions are far off any grid anyway.
    if (!(v > -2147483520.0f && v < 2147483520.0f)) return 0;
    return static_cast<int>(v);
}
}  // namespace

Coord::Coord(const engine::Vector3& v) : Section(-1), x(Truncate(v.x)), y(-Truncate(v.y)) {}

Coord operator-(const Coord& a, const Coord& b) {
    if (a.Section < 0) return {b.Section, a.x - b.x, a.y - b.y};
    if (b.Section < 0) return {a.Section, a.x - b.x, a.y - b.y};
    if (a.Section == b.Section) return {-1, a.x - b.x, a.y - b.y};

    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    if (!world) return Coord::None;
    // a is walked, section by section, into b's section: its row by the rows in between, its column
    // as normalization shifts it at each crossing, so that the offset names the cell a names.
    int row = a.y;
    int column = a.x;
    const int step = a.Section < b.Section ? 1 : -1;
    const TileMap* from = world->GetSection(a.Section);
    if (!from) return Coord::None;
    for (int k = a.Section; k != b.Section; k += step) {
        const TileMap* to = world->GetSection(k + step);
        if (!to) return Coord::None;
        row += step > 0 ? -from->Rows : to->Rows;
        column += TileMap::ColumnShift(*from, *to);
        from = to;
    }
    return {b.Section, column - b.x, row - b.y};
}

int Coord::Hash() const {
    // Unsigned arithmetic wraps by definition; the conversion back to int is modular in C++20.
    uint32_t h = static_cast<uint32_t>(Section) * 1000000u + static_cast<uint32_t>(x) * 1000u +
                 static_cast<uint32_t>(y);
    return static_cast<int>(h);
}

std::string Coord::ToString() const {
    return "(" + std::to_string(Section) + ", " + std::to_string(x) + ", " + std::to_string(y) + ")";
}

Coord Coord::Normalize() const {
    if (!World::HasInstance()) return *this;
    return World::Instance().NormalizeCoord(*this);
}

}  // namespace game
