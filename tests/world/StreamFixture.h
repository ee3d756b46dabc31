#pragma once
// A headless world that loads and streams: the pool, the section catalogues, a host with a game camera
// and a character that the test moves, and sections written as section files in the test.

#include <memory>
#include <string>
#include <vector>

#include "content/BlockKinds.h"
#include "content/EnemyKinds.h"
#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "game/GameTime.h"
#include "game/Pool.h"
#include "game/SaveGame.h"
#include "support/EngineFixture.h"
#include "world/ObjectKinds.h"
#include "world/SectionContainer.h"
#include "world/SectionInfo.h"
#include "world/SectionLibrary.h"
#include "world/SectionTemplateLoader.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldData.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"

namespace streamtest {

class StreamTest : public testsupport::EngineTest {
protected:
    // Half the view's height: the view reaches 8 units above and below the camera.
    static constexpr float ViewHalfHeight = 8;

    StreamTest() {
        engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
        game::SaveGame::ResetInstance();
        game::GameTime::Reset();
        game::World::IndexSection = 0;
        game::RegisterBlockKinds();
        game::RegisterEnemyKinds();

        pool = Make("Pool")->AddComponent<game::Pool>();
        engine::Object* cameraObject = Make("GameCamera");
        cameraObject->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(ViewHalfHeight);
        camera->SetAspect(0.6f);
        engine::Object* hostObject = Make("Game");
        host = hostObject->AddComponent<game::WorldHost>();
        host->GameCamera = testsupport::Answer(camera);
        player = Make("Player")->AddComponent<game::WorldObject>();
        host->Player = testsupport::Answer(player);
        worldObject = Make("World");
        container = worldObject->AddComponent<game::SectionContainer>();
        world = worldObject->AddComponent<game::World>();
        game::SaveGame::Instance().SetTutorialComplete(true);
        world->SetShuffleSeed(7);
    }
    ~StreamTest() override {
        engine.Scenes().DestroyAll();
        game::SaveGame::ResetInstance();
        game::GameTime::Reset();
    }

    // The game's own world.json and section files.
    void UseGameData() {
        ASSERT_TRUE(game::SectionLibrary::LoadGameData(engine::Resources::DataDir(), container, *world));
    }

    // A section prefab from the text of a section file (the shared legend of world.json applies).
    engine::PrefabRef Section(const std::string& text) {
        std::vector<game::SectionProblem> problems;
        auto parsed = game::SectionTemplateLoader::Parse(text, "test.json", Legend(), problems);
        EXPECT_TRUE(parsed && problems.empty()) << (problems.empty() ? "" : problems.front().ToString());
        if (!parsed) return nullptr;
        return game::SectionTemplateLoader::MakePrefab(
            std::make_shared<const game::SectionTemplate>(*parsed));
    }
    // A plain section of walls around rows of blocks with a free row in between.
    engine::PrefabRef PlainSection(const std::string& name, int rows = 6, const std::string& flags = "{}",
                                   const std::string& list = "Sections") {
        std::string grid;
        for (int r = 0; r < rows; ++r)
            grid += std::string(r ? ", " : "") + (r % 3 == 1 ? "\"#...#\"" : "\"#ooo#\"");
        return Section("{\"name\": \"" + name + "\", \"list\": \"" + list +
                       "\", \"width\": 5, \"tags\": [], \"flags\": " + flags + ", \"grid\": [" + grid + "]}");
    }
    static game::SectionInfoRef Entry(const engine::PrefabRef& prefab, int width = 5) {
        auto info = std::make_shared<game::SectionInfo>();
        info->Template = prefab;
        info->Width = width;
        return info;
    }
    // A world whose single level of width 5 opens with the connection and then repeats the section.
    void OneKindOfLevel(const engine::PrefabRef& section, int sectionCount = 12, int levels = 1) {
        auto connection = PlainSection("Connection5", 6, "{}", "Connections");
        container->SectionList = {Entry(section)};
        container->ConnectionList = {Entry(connection)};
        world->SetCatalogues(container->SectionList, container->ConnectionList);
        world->LevelDefs.assign(levels, {"Connection5", sectionCount, 5, 0});
        world->LoadingSections = {PlainSection("Loading5", 6, "{\"IsLoadingSection\": true}", "Loading")};
        WorldTemplates();
    }
    // The block kinds of world.json by name, as the game data gives them.
    void WorldTemplates() {
        world->Templates.clear();
        for (const char* name : {"Cube", "UnbreakableCube", "CrackedCube", "PushCube", "CoinCube", "GiftCube",
                                 "Spike", "SideWall"})
            world->Templates.push_back(game::ObjectKinds::Find(name));
        world->BorderTemplates = {game::ObjectKinds::Find("SideWall")};
        world->FloorTemplates = {game::ObjectKinds::Find("Cube"), game::ObjectKinds::Find("UnbreakableCube")};
    }

    // Frames until the world is ready; false when it never became so.
    bool UntilReady(int maxFrames = 200, double realDelta = 1.0 / 60.0) {
        for (int i = 0; i < maxFrames && !world->Ready; ++i)
            Frames(1, realDelta);
        return world->Ready;
    }
    // The camera and the character at world height y.
    void MoveTo(float y) {
        camera->Owner().SetPosition({0, y, -10});
        player->Owner().SetPosition({0, y, 0});
    }
    int LiveSections() const {
        int n = 0;
        for (const auto& s : world->Sections)
            n += static_cast<bool>(s);
        return n;
    }

    static game::SectionLegend& Legend() {
        static game::SectionLegend legend = [] {
            game::RegisterBlockKinds();
            game::RegisterEnemyKinds();
            return game::ObjectKinds::Legend();
        }();
        return legend;
    }

    testsupport::TempDir prefsDir;
    game::Pool* pool = nullptr;
    engine::Camera* camera = nullptr;
    game::WorldHost* host = nullptr;
    game::WorldObject* player = nullptr;
    engine::Object* worldObject = nullptr;
    game::SectionContainer* container = nullptr;
    game::World* world = nullptr;
};

}  // namespace streamtest
