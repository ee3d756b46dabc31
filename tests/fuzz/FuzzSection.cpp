// Section files (data/sections/*.json): any text is read or refused with a line and a reason; the
// value read, written and read again is the same; a section that reads is built, placed and
// randomized in a headless world without fault.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "content/BlockKinds.h"
#include "content/EnemyKinds.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "game/SaveGame.h"
#include "world/LineJson.h"
#include "world/ObjectKinds.h"
#include "world/SectionTemplateLoader.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldData.h"

namespace {

// Held by a static local in the entry point, so one engine and one world serve every input. The
// engine is declared first, so it exists before the constructor creates objects and is destroyed
// after the other members. Since the world outlives an input, each run has to take out the section
// it placed.
struct Setting {
    engine::Engine engine{std::make_unique<engine::HeadlessBackend>()};
    game::WorldData data;
    game::SectionLegend legend;
    engine::Object* worldObject = nullptr;
    game::World* world = nullptr;

    Setting() {
        // Both sets of kinds are registered before the world data is loaded and before the legend
        // is taken from ObjectKinds further down.
        game::RegisterBlockKinds();
        game::RegisterEnemyKinds();
        std::vector<game::SectionProblem> problems;
        auto loaded = game::WorldData::Load(engine::Resources::DataDir() / "world.json", problems);
        if (!loaded) fuzz::Fail("the game's world.json does not read");
        data = *loaded;
        legend = game::ObjectKinds::Legend();
        worldObject = engine::Object::Create("World");
        world = worldObject->AddComponent<game::World>();
        world->SetEnabled(false);  // no loading or streaming: the input's section is placed by hand
        game::SaveGame::Instance().SetTutorialComplete(false);
        data.ApplyTo(*world);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static Setting setting;
    const std::string_view text = fuzz::Text(data, size);

    // The JSON layer is checked by itself first. Text can pass here and still be refused as a
    // section, because the section parser below gets the original text whatever the outcome.
    std::string error;
    int line = 0;
    if (auto doc = game::LineJson::Parse(text, error, line)) {
        const std::string written = doc->Value().dump();
        auto again = game::LineJson::Parse(written, error, line);
        fuzz::Check(again.has_value(), "a written section file reads back");
        fuzz::Check(again->Value() == doc->Value(), "a written section file reads back the same");
    } else {
        // The line starts at 0, so this fails unless the parser set it while refusing; lines count
        // from 1.
        fuzz::Check(line >= 1, "a refused file names its line");
    }

    std::vector<game::SectionProblem> problems;
    auto section = game::SectionTemplateLoader::Parse(text, "fuzz.json", setting.legend, problems);
    if (!section) {
        fuzz::Check(!problems.empty(), "a refused section says why");
        return 0;
    }
    // With the check above, this ties the two results together: a section comes back exactly when
    // the problem list is empty.
    fuzz::Check(problems.empty(), "a section that reads has no problems");
    auto prefab = game::SectionTemplateLoader::MakePrefab(std::make_shared<game::SectionTemplate>(*section));
    engine::Object* copy = engine::Instantiate(prefab, setting.worldObject);
    game::TileMap* map = setting.world->GenerateSection(copy);
    if (map) {
        // The map is listed by hand before it is initialized, as the disabled world does not add
        // it. A null map skips these steps, but the copy is still destroyed below.
        setting.world->Sections.push_back(map);
        setting.world->InitializeSection(map, nullptr, 1);
        setting.world->InitializeTiles(map);
        // Emptied before the copy is destroyed, so the next input does not begin with this section
        // still listed.
        setting.world->Sections.clear();
    }
    engine::DestroyImmediate(copy);
    // Runs a frame with the copy already gone, so a fault in what it left behind in the engine
    // shows up under the input that caused it.
    setting.engine.RunFrames(1);
    return 0;
}
