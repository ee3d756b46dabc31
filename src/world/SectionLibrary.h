#pragma once
// The section files of a folder, read and made into prefabs. A file with a problem is left out (its
// problems say why); the rest make the catalogues. A level designer adds a section by adding a file.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Prefab.h"
#include "world/SectionInfo.h"
#include "world/SectionLegend.h"
#include "world/SectionProblem.h"
#include "world/SectionTemplate.h"

namespace game {

class SectionContainer;
class World;
struct WorldData;

class SectionLibrary {
public:
    struct Entry {
        std::shared_ptr<const SectionTemplate> Template;
        engine::PrefabRef Prefab;
    };

    // Every *.json of the folder, in file-name order.
    static SectionLibrary Load(const std::filesystem::path& dir, const SectionLegend& legend);

    const std::vector<Entry>& Sections() const { return sections; }
    const std::vector<SectionProblem>& Problems() const { return problems; }
    int FilesRead() const { return filesRead; }
    const Entry* Find(std::string_view name) const;
    // Catalogue entries of one list, in file order.
    std::vector<SectionInfoRef> Catalogue(SectionListKind list) const;

    // The catalogues into the container and the world; the world's definitions and loading sections
    // from data, its templates from the registered kinds.
    void Install(const WorldData& data, SectionContainer* container, World& world) const;

    // The game's way in: reads world.json and sections/ of a data folder, logs every problem as an
    // error (bad files are skipped) and installs what is usable. False when world.json is unusable.
    static bool LoadGameData(const std::filesystem::path& dataDir, SectionContainer* container, World& world);

private:
    std::vector<Entry> sections;
    std::vector<SectionProblem> problems;
    int filesRead = 0;
};

}  // namespace game
