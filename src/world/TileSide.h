#pragma once
// Flags of a block's four sides, used for drawing a block against its neighbours.

namespace game {

enum class TileSide : int { None = 0, Left = 1, Right = 2, Top = 4, Down = 8, All = 15 };

constexpr TileSide operator|(TileSide a, TileSide b) {
    return TileSide(int(a) | int(b));
}
constexpr TileSide operator&(TileSide a, TileSide b) {
    return TileSide(int(a) & int(b));
}
constexpr TileSide operator~(TileSide a) {
    return TileSide(~int(a) & int(TileSide::All));
}
constexpr TileSide& operator|=(TileSide& a, TileSide b) {
    return a = a | b;
}
constexpr TileSide& operator&=(TileSide& a, TileSide b) {
    return a = a & b;
}
constexpr bool HasAny(TileSide mask, TileSide flags) {
    return (int(mask) & int(flags)) != 0;
}

}  // namespace game
