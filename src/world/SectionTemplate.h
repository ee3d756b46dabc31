#pragma once
// A section template as read from its file: the catalogue entry, the flags, the row fill, and every
// object with its cell, its settings and its randomizers. The loader makes a Prefab of it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Prefab.h"
#include "world/Coord.h"

namespace game {

enum class SectionListKind { Sections, Connections, Loading };

// The settings of one per-object randomizer; only the fields of its Type are used.
struct RandomizerSettings {
    enum class Kind {
        CubeRandomizeActive,
        CubeRandomizeAlt,
        ActiveOnlyOnUnbreakable,
        RandomizeArrowPattern,
        RandomizeArrowStart,
        RandomizeEnemies,
        RandomizeStartPosition,
        ThwompRandomizer,
    };
    Kind Type = Kind::CubeRandomizeActive;
    float Likelihood = 0.5f;
    int Alternative = -1;  // index into SectionTemplate::Objects
    bool InactiveAlternative = false;
    float SecondsPerBeat = 0.4f;
    std::vector<std::string> Patterns;
    std::vector<int> DisableOnDoublePattern;  // indices into SectionTemplate::Objects
    std::vector<engine::PrefabRef> Enemies;
    std::vector<Coord> Positions;
    int Count = 0;
    std::vector<Coord> PossibleCoords;
    int Beats = 4;
    int Line = 0;
    // References by name as the file gives them, resolved into the indices above when the file is read.
    std::string AlternativeName;
    std::vector<std::string> DisableNames;
};

struct SectionObjectEntry {
    std::string Id;  // the designer's name, for references; empty when none is needed
    std::string Kind;
    engine::PrefabRef Prefab;
    int X = 0;
    int Y = 0;
    bool Active = true;
    std::optional<int> Coins;
    bool Outleft = false;
    bool Outright = false;
    std::vector<RandomizerSettings> Randomizers;
    // Numbers set on the object by its kind's settings (ObjectKinds), in the file's order.
    std::vector<std::pair<std::string, float>> Settings;
    int Line = 0;
};

// A trigger area over a rectangle of cells, corners included.
struct SectionTriggerArea {
    std::string Name;
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    int Line = 0;
};

struct SectionTemplate {
    std::string Name;
    std::string File;
    SectionListKind List = SectionListKind::Sections;
    int Width = 0;
    float Weight = 1;
    std::vector<std::string> Tags;

    bool Flippable = true;
    bool IsTutorial = false;
    bool IsLoadingSection = false;
    bool IsTransition = false;
    bool DisableCoins = false;
    bool IsEnd = false;

    // The row fill; without it the section keeps its empty cells.
    bool HasFill = false;
    bool RandomizeFirst = false;
    bool RandomizeMid = false;
    bool RandomizeLast = true;

    int Columns = 0;
    int Rows = 0;
    // Grid objects row by row, then the object list in order (a later object in a cell wins it).
    std::vector<SectionObjectEntry> Objects;
    // Randomizers on the section's root.
    std::vector<RandomizerSettings> Randomizers;
    std::optional<Coord> Start;
    std::optional<Coord> Dragon;
    std::vector<SectionTriggerArea> Triggers;

    int NameLine = 0;
    int ListLine = 0;
    int WidthLine = 0;

    // An object of the template stands in the cell (switched off or not).
    bool HasObjectAt(int x, int y) const;
    bool FillCovers(int row) const;
    // Some randomizer may put or move an object into the cell.
    bool RandomizersReach(int x, int y) const;
};

}  // namespace game
