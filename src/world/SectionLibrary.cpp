/*
 * Turns a folder of section files into templates with their prefabs, and those into the catalogue
 * lists the world picks from. LoadGameData runs the whole chain: world data first, since nothing
 * is installed without it, then Load, the check of the set and Install. Bad files end up in the
 * problem list while the rest go on, and what the set check finds is logged without stopping the
 * install.
 */
#include "world/SectionLibrary.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "world/ObjectKinds.h"
#include "world/SectionChecker.h"
#include "world/SectionContainer.h"
#include "world/SectionTemplateLoader.h"
#include "world/World.h"
#include "world/WorldData.h"

namespace game {

SectionLibrary SectionLibrary::Load(const std::filesystem::path& dir, const SectionLegend& legend) {
    SectionLibrary library;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) {
        library.problems.push_back({dir.filename().string(), 0, "the section folder cannot be read"});
        return library;
    }
    // A directory is listed in no particular order; sorting fixes the order of the catalogues and
    // which of two files with the same name wins.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string, std::less<>> seen;  // section name -> file
    for (const auto& file : files) {
        ++library.filesRead;
        auto section = SectionTemplateLoader::Load(file, legend, library.problems);
        if (!section) continue;
        // emplace keeps the entry that is already there, so the first file keeps the name: if
        // a.json and b.json both name themselves Cave, b.json is reported and left out.
        auto [it, fresh] = seen.emplace(section->Name, section->File);
        if (!fresh) {
            library.problems.push_back(
                {section->File, section->NameLine,
                 "duplicate name '" + section->Name + "' (also in " + it->second + ")"});
            continue;
        }
        auto shared = std::make_shared<const SectionTemplate>(std::move(*section));
        library.sections.push_back({shared, SectionTemplateLoader::MakePrefab(shared)});
    }
    return library;
}

// The result points into the library's own vector, so it must not be used after the library is
// gone.
const SectionLibrary::Entry* SectionLibrary::Find(std::string_view name) const {
    for (const auto& e : sections) {
        if (e.Template->Name == name) return &e;
    }
    return nullptr;
}

std::vector<SectionInfoRef> SectionLibrary::Catalogue(SectionListKind list) const {
    std::vector<SectionInfoRef> out;
    for (const auto& e : sections) {
        if (e.Template->List != list) continue;
        auto info = std::make_shared<SectionInfo>();
        info->Template = e.Prefab;
        info->Width = e.Template->Width;
        info->Weight = e.Template->Weight;
        info->Tags = e.Template->Tags;
        out.push_back(std::move(info));
    }
    return out;
}

void SectionLibrary::Install(const WorldData& data, SectionContainer* container, World& world) const {
    data.ApplyTo(world);
    world.LoadingSections.clear();
    for (const auto& name : data.LoadingSections) {
        const Entry* e = Find(name);
        if (!e) engine::Log::Error("There is no loading section named " + name);
        // An unknown name still gets a null slot, which keeps the positions in step with the names
        // in the data.
        world.LoadingSections.push_back(e ? e->Prefab : nullptr);
    }
    // Container and world get separate lists of the same SectionInfo objects, so a weight changed
    // through one is seen through the other.
    auto sectionList = Catalogue(SectionListKind::Sections);
    auto connectionList = Catalogue(SectionListKind::Connections);
    if (container) {
        container->SectionList = sectionList;
        container->ConnectionList = connectionList;
    }
    world.SetCatalogues(std::move(sectionList), std::move(connectionList));
}

bool SectionLibrary::LoadGameData(const std::filesystem::path& dataDir, SectionContainer* container,
                                  World& world) {
    std::vector<SectionProblem> problems;
    auto data = WorldData::Load(dataDir / "world.json", problems);
    for (const auto& p : problems)
        engine::Log::Error("Bad world data: " + p.ToString());
    if (!data) return false;
    SectionLibrary library = Load(dataDir / "sections", ObjectKinds::Legend());
    for (const auto& p : library.Problems())
        engine::Log::Error("Skipped a bad section file: " + p.ToString());
    for (const auto& p : SectionChecker::CheckSet(library, *data))
        engine::Log::Error("Section set: " + p.ToString());
    library.Install(*data, container, world);
    return true;
}

}  // namespace game
