#pragma once
// Reads section files and makes section prefabs of them.
//
// A section file is one JSON object (comments allowed). Lowercase keys are the file's own structure;
// PascalCase keys set the game field of that name. For example:
//
//   {
//     "name": "Ledge7", "list": "Sections", "width": 7, "weight": 1, "tags": ["Ledge"],
//     "flags": {"Flippable": true},                       // TileMap flags
//     "fill": {"RandomizeMid": true, "RandomizeLast": true},  // the row fill; omit for none
//     "legend": {"L": {"kind": "UnbreakableCube", "Outleft": true},
//                "?": {"kind": "Cube", "randomize": [{"type": "CubeRandomizeActive", "Likelihood": 0.5}]}},
//     "grid": ["#.....#",
//              "#L.?..#"],                               // one string per row, top row first
//     "objects": [{"kind": "CoinCube", "cell": [3, 1], "Coins": 2},    // stacked, or what the grid can't say
//                 {"at": [1, 1], "name": "ledge"}],                   // settings of the grid's object there
//     "markers": {"start": [3, 0], "dragon": [6, 0]},
//     "triggers": [{"name": "Tutorial", "from": [1, 0], "to": [5, 1]}],
//     "randomize": [{"type": "RandomizeEnemies", ...}]     // randomizers on the section itself
//   }
//
// Objects may carry "name" (for references from randomizers), "active", "Coins", "Outleft", "Outright"
// and "randomize" (a list of {"type": ..., fields}). The legend every section shares is the registered
// kinds' letters with '.' for an empty cell (ObjectKinds::Legend).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Prefab.h"
#include "world/SectionLegend.h"
#include "world/SectionProblem.h"
#include "world/SectionTemplate.h"

namespace engine {
class Object;
}

namespace game {

class SectionTemplateLoader {
public:
    // A section file or world.json is a few kilobytes; a file over this is not one.
    static constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;
    // The text of a section file or of world.json; none, with a problem saying why, when the file is
    // missing, not a regular file, over MaxFileBytes or cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                               std::vector<SectionProblem>& problems);
    // Reads one section file; nullopt when it has any problem (each one is appended to problems).
    static std::optional<SectionTemplate> Load(const std::filesystem::path& file, const SectionLegend& shared,
                                               std::vector<SectionProblem>& problems);
    static std::optional<SectionTemplate> Parse(std::string_view text, const std::string& fileName,
                                                const SectionLegend& shared,
                                                std::vector<SectionProblem>& problems);

    // A prefab that builds the section: a TileMap root, its "Tiles", markers and trigger areas.
    static engine::PrefabRef MakePrefab(std::shared_ptr<const SectionTemplate> section);

    // Later systems give trigger areas of a name their behaviour ("Tutorial", ...).
    using TriggerSetup = std::function<void(engine::Object& trigger)>;
    static void RegisterTrigger(const std::string& name, TriggerSetup setup);
};

}  // namespace game
