/*
 * Validates the world data and the section library together and collects the problems as a list
 * instead of stopping at the first. Check loads both from disk, then hands them to CheckSet, which
 * looks at the levels first, then the first load, the tutorial and the first section, and last the
 * enemy tags and the loading sections. The helpers above them replay the draw of enemy kinds to
 * find a level that could end up with no section.
 */
#include "world/SectionChecker.h"

#include <algorithm>
#include <set>
#include <string>

#include "world/EnemyTag.h"
#include "world/ObjectKinds.h"
#include "world/SectionLibrary.h"
#include "world/SectionTemplate.h"
#include "world/WorldData.h"

namespace game {

namespace {

// True when the section carries no enemy tag outside the draw. Tags that name no enemy are
// ignored, so a section without enemy tags passes for every draw, while one tagged with two kinds
// needs both drawn.
bool IsEnemyTagged(const SectionTemplate& t, const std::vector<std::string>& drawn) {
    for (const auto& tag : t.Tags) {
        if (IsEnemyTagName(tag) && std::find(drawn.begin(), drawn.end(), tag) == drawn.end()) return false;
    }
    return true;
}

std::string Join(const std::vector<std::string>& names) {
    // An empty draw is a valid case, and the message must still read as a sentence.
    if (names.empty()) return "none";
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The enemy kinds a level may draw, as generation decides them.
std::vector<std::string> AllowedKinds(const WorldData& data, int index) {
    std::vector<std::string> allowed;
    for (EnemyTag tag : AllEnemyTags) {
        // The range is half open: a minimum of 3 and a maximum of 8 allow levels 3 to 7. One
        // definition out of range is enough to exclude its kind, and a kind without a definition
        // stays allowed.
        bool excluded = std::any_of(data.EnemyDefs.begin(), data.EnemyDefs.end(), [&](const EnemyDef& d) {
            return d.EnemyTag == tag && (index < d.MinLevelIndex || index >= d.MaxLevelIndex);
        });
        if (!excluded) allowed.emplace_back(EnemyTagName(tag));
    }
    return allowed;
}

// A smallest draw of enemy kinds with which the level finds no section, or nullopt when every draw
// finds one. The shuffle can start from any subset of at least two allowed kinds (the recently used
// ones are left out), so every subset of the smallest possible size can come out; a larger draw
// only adds sections.
std::optional<std::vector<std::string>> EmptyDraw(const SectionLibrary& library, const WorldData& data,
                                                  int index) {
    const LevelDef& d = data.LevelDefs[index];
    const std::vector<std::string> allowed = AllowedKinds(data, index);
    const size_t n = allowed.size();
    // With an EnemyCount of 3 and five allowed kinds this is 2, so the ten pairs are tried. It
    // drops to 1 or 0 when the level asks for fewer kinds or fewer are allowed.
    const size_t smallest = std::min<size_t>({static_cast<size_t>(d.EnemyCount), n, 2});
    // Each bit of the mask stands for one allowed kind: mask 5 draws the kinds at 0 and 2. The
    // shift requires fewer allowed kinds than an unsigned has bits. Mask 0 is included, so a
    // smallest size of 0 tests the empty draw.
    for (unsigned mask = 0; mask < (1u << n); ++mask) {
        if (static_cast<size_t>(__builtin_popcount(mask)) != smallest) continue;
        std::vector<std::string> drawn;
        for (size_t i = 0; i < n; ++i) {
            if (mask & (1u << i)) drawn.push_back(allowed[i]);
        }
        // From level 10 on two kinds are present whatever was drawn. They go into a copy, so that
        // the draw returned for the message names only the kinds that were really drawn.
        std::vector<std::string> withForced = drawn;
        if (index >= 10) {
            withForced.emplace_back(EnemyTagName(EnemyTag::FireballThrower));
            withForced.emplace_back(EnemyTagName(EnemyTag::Thwomp));
        }
        bool any = std::any_of(
            library.Sections().begin(), library.Sections().end(), [&](const SectionLibrary::Entry& e) {
                // A section is a candidate only if it is in the Sections list and has exactly the
                // level's width.
                return e.Template->List == SectionListKind::Sections && e.Template->Width == d.Width &&
                       IsEnemyTagged(*e.Template, withForced);
            });
        if (!any) return drawn;
    }
    return std::nullopt;
}

}  // namespace

std::vector<SectionProblem> SectionChecker::Check(const std::filesystem::path& sectionsDir,
                                                  const std::filesystem::path& worldFile) {
    std::vector<SectionProblem> problems;
    auto data = WorldData::Load(worldFile, problems);
    // Without world data there are no levels to check the sections against, so the problems found
    // while loading are the whole result.
    if (!data) return problems;
    // The legend is built from the kinds registered so far, so the content has to be registered
    // before this call for its letters to be known.
    SectionLibrary library = SectionLibrary::Load(sectionsDir, ObjectKinds::Legend());
    problems.insert(problems.end(), library.Problems().begin(), library.Problems().end());
    if (library.FilesRead() == 0)
        problems.push_back({sectionsDir.filename().string(), 0, "no section files"});
    auto set = CheckSet(library, *data);
    problems.insert(problems.end(), set.begin(), set.end());
    return problems;
}

// Works on data that is already loaded and reads no files. A problem is reported against the file
// to edit: the world file for levels and loading sections, the section's own file for markers,
// width and tags.
std::vector<SectionProblem> SectionChecker::CheckSet(const SectionLibrary& library, const WorldData& data) {
    std::vector<SectionProblem> problems;
    const std::string& world = data.File;
    auto fail = [&](const std::string& file, int line, std::string reason) {
        problems.push_back({file, line, std::move(reason)});
    };

    // The checks further down take the front of this list, which must not be empty.
    if (data.LevelDefs.empty()) {
        fail(world, data.LevelDefsLine, "there are no level definitions");
        return problems;
    }

    for (size_t i = 0; i < data.LevelDefs.size(); ++i) {
        const LevelDef& d = data.LevelDefs[i];
        const int line = i < data.LevelDefLines.size() ? data.LevelDefLines[i] : 0;
        const std::string level = "level " + std::to_string(i);
        const SectionLibrary::Entry* connection = library.Find(d.Connection);
        if (!connection || connection->Template->List != SectionListKind::Connections) {
            fail(world, line,
                 level + " opens with the connection '" + d.Connection +
                     "', which is not a connection section");
        }
        // Widths 5, 7 and 9 map to slots 0, 1 and 2. An even width lands on a neighbour's slot, as
        // 6 gives 0, so the width of the section found is compared as well.
        const int slot = (d.Width - 5) / 2;
        const SectionLibrary::Entry* loading = nullptr;
        // A width with no slot in the list leaves the pointer null and is reported below like a
        // missing section.
        if (slot >= 0 && slot < static_cast<int>(data.LoadingSections.size()))
            loading = library.Find(data.LoadingSections[slot]);
        if (!loading || loading->Template->List != SectionListKind::Loading ||
            loading->Template->Width != d.Width) {
            fail(world, line,
                 level + " has width " + std::to_string(d.Width) +
                     " but no loading section of that width in 'LoadingSections' entry " +
                     std::to_string(slot));
        }
        if (auto drawn = EmptyDraw(library, data, static_cast<int>(i))) {
            fail(world, line,
                 level + " (width " + std::to_string(d.Width) + ") can draw the enemy kinds " + Join(*drawn) +
                     " and then has no section to pick");
        }
    }

    // The first load builds the first level's first sections at once.
    const LevelDef& first = data.LevelDefs.front();
    const int firstLine = data.LevelDefLines.empty() ? 0 : data.LevelDefLines.front();
    // The 1 is the opening connection section. With twelve sections needed, level 0 must have a
    // SectionCount of at least 11.
    if (1 + first.SectionCount < FirstLoadSections) {
        fail(world, firstLine,
             "level 0 yields " + std::to_string(1 + first.SectionCount) +
                 " sections once the tutorial is done; the first load needs " +
                 std::to_string(FirstLoadSections));
    }
    // The tutorial is required only if some level has width 5.
    const bool anyWidth5 = std::any_of(data.LevelDefs.begin(), data.LevelDefs.end(),
                                       [](const LevelDef& d) { return d.Width == 5; });
    if (anyWidth5) {
        const SectionLibrary::Entry* tutorial = library.Find("Tutorial");
        if (!tutorial || tutorial->Template->List != SectionListKind::Sections) {
            fail(world, firstLine,
                 "levels of width 5 carry the tutorial, but there is no section 'Tutorial' in the Sections "
                 "list");
        }
    }
    // When level 0 starts over, its second place (the tutorial's) takes the last connection section.
    const SectionLibrary::Entry* lastConnection = nullptr;
    for (const auto& e : library.Sections()) {
        // There is no break on purpose: later matches overwrite earlier ones, which leaves the
        // last connection.
        if (e.Template->List == SectionListKind::Connections) lastConnection = &e;
    }
    if (lastConnection && lastConnection->Template->Width != first.Width) {
        fail(lastConnection->Template->File, lastConnection->Template->WidthLine,
             "the last connection section (in file order) stands in for the tutorial when level 0 repeats, "
             "so its width must be " +
                 std::to_string(first.Width));
    }

    // The first section: where the character starts, the dragon waits and the daily gift appears.
    if (const SectionLibrary::Entry* start = library.Find(first.Connection)) {
        // A connection that was not found has already been reported in the level loop, so it is
        // passed over here.
        const SectionTemplate& t = *start->Template;
        if (!t.Start) fail(t.File, t.NameLine, "the first section needs a 'start' marker");
        if (!t.Dragon) fail(t.File, t.NameLine, "the first section needs a 'dragon' marker");
        const std::string gift = "(" + std::to_string(GiftX) + ", " + std::to_string(GiftY) + ")";
        // The size is tested first, so the cell is queried only when it lies inside the section;
        // cell (5, 3) needs at least 6 columns and 4 rows. An object, the row fill or the reach of
        // a randomizer can each occupy it.
        if (t.Columns <= GiftX || t.Rows <= GiftY) {
            fail(t.File, t.NameLine, "the first section must hold the gift cell " + gift);
        } else if (t.HasObjectAt(GiftX, GiftY) || t.FillCovers(GiftY) || t.RandomizersReach(GiftX, GiftY)) {
            fail(t.File, t.NameLine, "the gift cell " + gift + " of the first section must stay free");
        }
    }

    // Generation knows the enemies of a section only by its tags: an enemy the tags leave out would
    // show in levels that never drew its kind.
    for (const auto& e : library.Sections()) {
        const SectionTemplate& t = *e.Template;
        // Reports the given line when the kind is an enemy whose tag the section lacks. Kinds that
        // are no enemy, or are not registered, pass. A missing tag is reported once for every
        // place that needs it.
        auto needs = [&](const std::string& kind, int line) {
            const std::optional<EnemyTag> tag = ObjectKinds::EnemyOf(kind);
            if (!tag) return;
            const std::string name(EnemyTagName(*tag));
            if (std::find(t.Tags.begin(), t.Tags.end(), name) == t.Tags.end())
                fail(t.File, line, "holds the enemy '" + kind + "' but is not tagged '" + name + "'");
        };
        for (const SectionObjectEntry& o : t.Objects) {
            needs(o.Kind, o.Line);
            // An object's randomizers can bring in enemies of their own, so their prefabs count as
            // if they were placed in the section.
            for (const RandomizerSettings& r : o.Randomizers) {
                for (const auto& prefab : r.Enemies) {
                    if (prefab) needs(prefab->Name(), r.Line);
                }
            }
        }
        // Randomizers attached to the section itself are held apart from those of its objects and
        // need the same test.
        for (const RandomizerSettings& r : t.Randomizers) {
            for (const auto& prefab : r.Enemies) {
                if (prefab) needs(prefab->Name(), r.Line);
            }
        }
    }

    // This covers entries that no level uses, which the level loop does not look at.
    for (size_t i = 0; i < data.LoadingSections.size(); ++i) {
        const int line = i < data.LoadingSectionLines.size() ? data.LoadingSectionLines[i] : 0;
        const SectionLibrary::Entry* e = library.Find(data.LoadingSections[i]);
        // The inverse of the slot computed for a level: entry 0 stands for width 5, entry 2 for
        // width 9.
        const int width = 5 + 2 * static_cast<int>(i);
        if (!e) {
            fail(world, line, "there is no section '" + data.LoadingSections[i] + "'");
        } else if (e->Template->List != SectionListKind::Loading || e->Template->Width != width) {
            fail(world, line,
                 "'" + data.LoadingSections[i] + "' stands for width " + std::to_string(width) +
                     " and must be a loading section of that width");
        }
    }

    return problems;
}

}  // namespace game
