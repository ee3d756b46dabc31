#pragma once
// What each character of a section grid stands for: nothing, or an object of a kind with its settings.
// World.json holds the legend every section shares; a section's own legend adds to it or overrides it.

#include <map>

#include "world/SectionTemplate.h"

namespace game {

struct SectionLegendEntry {
    bool Empty = false;
    // Kind, settings and randomizers of the objects the character makes (no cell yet).
    SectionObjectEntry Prototype;
};

using SectionLegend = std::map<char, SectionLegendEntry>;

}  // namespace game
