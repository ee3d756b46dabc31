/*
 * Answers questions about single cells of a template by searching its objects and randomizers,
 * without building anything.
 */
#include "world/SectionTemplate.h"

#include <algorithm>

namespace game {

bool SectionTemplate::HasObjectAt(int x, int y) const {
    return std::any_of(Objects.begin(), Objects.end(),
                       [&](const SectionObjectEntry& o) { return o.X == x && o.Y == y; });
}

bool SectionTemplate::FillCovers(int row) const {
    if (!HasFill) return false;
    // In a section of 5 rows the middle is rows 1 to 3; with 2 rows it is empty.
    return (RandomizeFirst && row == 0) || (RandomizeMid && row >= 1 && row <= Rows - 2) ||
           (RandomizeLast && row == Rows - 1);
}

bool SectionTemplate::RandomizersReach(int x, int y) const {
    auto reaches = [&](const RandomizerSettings& r) {
        auto at = [&](const Coord& c) { return c.x == x && c.y == y; };
        return std::any_of(r.Positions.begin(), r.Positions.end(), at) ||
               std::any_of(r.PossibleCoords.begin(), r.PossibleCoords.end(), at);
    };
    // Randomizers on the section's root count as much as those on its objects.
    if (std::any_of(Randomizers.begin(), Randomizers.end(), reaches)) return true;
    return std::any_of(Objects.begin(), Objects.end(), [&](const SectionObjectEntry& o) {
        return std::any_of(o.Randomizers.begin(), o.Randomizers.end(), reaches);
    });
}

}  // namespace game
