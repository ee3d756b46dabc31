/*
 * Builds a fixed picture of the shaft from a map of letters, with a camera to look at it.
 * BuildStillScene walks the map row by row, turns letters into block kinds through GridKind,
 * builds each kind's prefab and keeps its WorldObject in a flat grid of pointers. Once the grid is
 * full, UpdateGridSides compares neighbours and tells the tile parts which sides to draw. The
 * block kinds have to be registered before the walk, since prefabs are looked up by kind name.
 */
#include "content/looks/StillScene.h"

#include <iterator>

#include "content/BlockKinds.h"
#include "content/Palette.h"
#include "content/looks/CharacterLooks.h"
#include "content/looks/ShaftBackground.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "game/ProjectLayers.h"
#include "world/ObjectKinds.h"
#include "world/TileMap.h"
#include "world/TileParts.h"
#include "world/WorldObject.h"

namespace game {

namespace {

// '#' side wall, 'o' earth, 'X' stone, 'L'/'R' stone out of the left/right wall, 'c' cracked,
// 'p' push, 'g' gift, 'b' bars, '^' spike, '$' coin, 'G' earth full of coins, 'D' the digger.
constexpr const char* Rows[] = {
    "#ooooooo#", "#oo.ooXo#", "#o$.$oXo#", "#L..D..R#", "#o^.oooo#", "#ooo..$o#",
    "#Xoo.cco#", "#Xo$.cco#", "#ooo.^.g#", "#oGo..pp#", "#ooob.pp#", "#o.....o#",
    "#o$.$.$o#", "#oo.oXXo#", "#ooo.ooo#", "#Xo...oo#", "#ooo^ooo#", "#ooooooo#",
};
// Height follows the number of rows, but Width is fixed: each string must hold at least nine
// letters, as the build reads Rows[y][x] for x from 0 to 8.
constexpr int Height = static_cast<int>(std::size(Rows));
constexpr int Width = 9;
constexpr float OrthographicSize = 8;  // the game camera's own

// Centres the grid on the origin and turns y over, since row 0 is the top: cell (0, 0) lands at
// (-4, 8.5) and cell (8, 17) at (4, -8.5).
engine::Vector3 CellCenter(int x, int y) {
    return {static_cast<float>(x) - (Width - 1) * 0.5f, (Height - 1) * 0.5f - static_cast<float>(y), 0};
}

}  // namespace

const char* GridKind(char letter) {
    switch (letter) {
        case 'G':
        case 'B':
            return "Cube";
        case 'L':
        case 'R':
            return "UnbreakableCube";
        case 'P':
            return "MovingCube";
        default:
            break;
    }
    for (const BlockKind& kind : BlockKindTable()) {
        if (kind.Letter == letter) return kind.Name;
    }
    return nullptr;
}

void UpdateGridSides(const std::vector<WorldObject*>& grid, int width) {
    // Whole division drops an unfinished last row, and a width of zero or less gives no rows at
    // all.
    const int height = width > 0 ? static_cast<int>(grid.size()) / width : 0;
    auto at = [&](int x, int y) -> WorldObject* {
        if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        return grid[static_cast<size_t>(y * width + x)];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            WorldObject* wo = at(x, y);
            if (!wo) continue;
            // In the order of the flags below. Rows count downwards, so y + 1 is the Down
            // neighbour; a place outside the grid reads as empty.
            WorldObject* around[4] = {at(x - 1, y), at(x + 1, y), at(x, y + 1), at(x, y - 1)};
            constexpr TileSide flags[4] = {TileSide::Left, TileSide::Right, TileSide::Down, TileSide::Top};
            // Both masks start full. Earth with earth on its left and nothing on its right loses
            // Left from sides and Right from empty, so its right side is still drawn.
            TileSide sides = TileSide::All, empty = TileSide::All;
            for (int i = 0; i < 4; ++i) {
                if (!around[i])
                    empty &= ~flags[i];
                else if (TileMap::Matches(around[i]->TemplateId, wo->TemplateId))
                    sides &= ~flags[i];
            }
            for (const auto& ref : wo->TileParts) {
                if (TileParts* parts = ref.Get()) parts->UpdateSides(sides, empty);
            }
        }
    }
}

engine::Camera* BuildStillScene(float cameraY) {
    DefineProjectLayers();
    RegisterBlockKinds();

    engine::Object* eye = engine::Object::Create("Main Camera");
    eye->SetTag(engine::Camera::MainCameraTag);
    eye->SetPosition({0, cameraY, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(OrthographicSize);
    camera->SetBackgroundColor(content::palette::ShaftDeep);
    AddShaftBackground(nullptr, camera)->FallbackHalfWidth = Width * 0.5f;

    std::vector<WorldObject*> grid(static_cast<size_t>(Width * Height), nullptr);
    engine::Object* tiles = engine::Object::Create("Tiles");
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const char c = Rows[y][x];
            // The digger's cell stays null in the grid, so the blocks beside it count it as empty.
            if (c == 'D') {
                engine::Object* who = engine::Object::Create("Character", tiles);
                who->SetPosition(CellCenter(x, y));
                AddCharacterLooks(engine::Object::Create("Model", who), CharacterStyles::Digger());
                continue;
            }
            const char* kind = GridKind(c);
            engine::PrefabRef prefab = kind ? ObjectKinds::Find(kind) : nullptr;
            if (!prefab) continue;
            engine::Object* block = prefab->Build(tiles);
            block->SetPosition(CellCenter(x, y));
            auto* wo = block->GetComponent<WorldObject>();
            if (!wo) continue;
            wo->Coord = {-1, x, y};
            wo->Outleft = c == 'L';
            wo->Outright = c == 'R';
            if (c == 'G') wo->Coins = 25;
            grid[static_cast<size_t>(y * Width + x)] = wo;
        }
    }
    UpdateGridSides(grid, Width);
    return camera;
}

}  // namespace game
