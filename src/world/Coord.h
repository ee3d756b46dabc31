#pragma once
// A grid cell: the running number of the section that holds it, its column and its row (rows grow
// downward). With Section -1 the value is a plain offset or direction.

#include <cstddef>
#include <string>

#include "engine/core/Math.h"

namespace game {

struct Coord {
    int Section = 0;
    int x = 0;
    int y = 0;

    constexpr Coord() = default;
    constexpr Coord(int section, int x_, int y_) : Section(section), x(x_), y(y_) {}
    // An offset.
    constexpr Coord(int x_, int y_) : Section(-1), x(x_), y(y_) {}
    // A world direction or position as an offset: x and y truncated, y flipped (world y points up).
    explicit Coord(const engine::Vector3& v);
    explicit Coord(const engine::Vector2& v) : Coord(engine::Vector3(v)) {}

    static const Coord None;
    static const Coord Right;
    static const Coord Left;
    static const Coord Up;
    static const Coord Down;

    // Keeps the larger section number; rows are not corrected (normalize afterwards).
    friend constexpr Coord operator+(const Coord& a, const Coord& b) {
        return {a.Section > b.Section ? a.Section : b.Section, a.x + b.x, a.y + b.y};
    }
    // The offset from b to a, counting the rows of every live section between them; None when one of
    // those sections is gone.
    friend Coord operator-(const Coord& a, const Coord& b);
    constexpr bool operator==(const Coord&) const = default;

    // Section * 1000000 + x * 1000 + y, wrapping in 32 bits.
    int Hash() const;
    // "(Section, x, y)".
    std::string ToString() const;
    // The same cell expressed in the section that holds its row (needs the world).
    Coord Normalize() const;
};

inline constexpr Coord Coord::None{-1, 0, 0};
inline constexpr Coord Coord::Right{-1, 1, 0};
inline constexpr Coord Coord::Left{-1, -1, 0};
inline constexpr Coord Coord::Up{-1, 0, -1};
inline constexpr Coord Coord::Down{-1, 0, 1};

struct CoordHash {
    size_t operator()(const Coord& c) const noexcept {
        return static_cast<size_t>(static_cast<unsigned>(c.Hash()));
    }
};

}  // namespace game
