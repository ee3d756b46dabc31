#pragma once
// One catalogue entry: a section template with its width, base weight and tags. Entries are shared:
// the generated levels point at the catalogue's own entries.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Prefab.h"

namespace game {

struct SectionInfo {
    engine::PrefabRef Template;
    int Width = 0;
    float Weight = 1;
    std::vector<std::string> Tags;
    // Scratch of the weighted pick.
    float ComputedWeight = 0;

    // The template's object name; empty without a template.
    const std::string& TemplateName() const;
    // A new entry with the same values. Templates are recipes, so the copy builds the same section.
    std::shared_ptr<SectionInfo> DeepCopy() const;
};

using SectionInfoRef = std::shared_ptr<SectionInfo>;

}  // namespace game
