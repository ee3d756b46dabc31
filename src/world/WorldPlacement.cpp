/*
 * Places sections one below the other and prepares their contents. GenerateSection settles which
 * copy to use and leaves it switched off under the world; InitializeSection then numbers it, links
 * it to its predecessor, randomizes and perhaps mirrors it, and rebuilds its matrix. Only after
 * that are the bottom row and the sides of the section above finished, since they depend on what
 * now lies below. InitializeTiles is a separate step that starts the objects, once per placement
 * state held in Initialized.
 */
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "game/Pool.h"
#include "world/Coin.h"
#include "world/CubeRandomizer.h"
#include "world/SectionRandomize.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"
#include "world/WorldRandom.h"

namespace game {

namespace {

// A copy that has never been placed: straight from a warm-up, not back from culling.
bool IsPristine(const engine::Object* copy) {
    // InitializeSection overwrites Index and InitializeTiles sets Initialized, so a copy that went
    // through either one shows it here.
    const TileMap* section = copy ? copy->GetComponent<TileMap>() : nullptr;
    return section && section->Index < 0 && !section->Initialized;
}

}  // namespace

TileMap* World::GenerateSection(engine::Object* copy) {
    if (!copy) return nullptr;
    engine::Object* section = copy;
    // The pool is asked by name and may hand back this very copy, in which case there is nothing
    // to choose between.
    if (Pool::HasInstance() && Pool::Instance().ContainsKey(copy->Name())) {
        engine::Object* pooled = Pool::Instance().Alloc(copy->Name());
        if (pooled && pooled != copy) {
            // One copy survives, never both: a culled copy would come back with its broken blocks,
            // moved objects and old fill, so it gives way to the fresh one.
            if (IsPristine(pooled)) {
                engine::DestroyImmediate(copy);
                section = pooled;
            } else {
                engine::DestroyImmediate(pooled);
            }
        }
    }
    // Goes off before it is moved under the world, and nothing in this function turns it on again.
    // A copy without a TileMap yields null, which InitializeSection accepts and ignores.
    section->SetActive(false);
    section->SetParent(&Owner(), true);
    auto* tilemap = section->GetComponent<TileMap>();
    if (!tilemap) engine::Log::Error("Section with no tilemap " + section->Name() + " (Object)", section);
    return tilemap;
}

void World::InitializeSection(TileMap* tilemap, TileMap* previous, float emptyWeight) {
    if (!tilemap) return;
    tilemap->Index = IndexSection++;
    if (previous) previous->NextMap = tilemap;
    tilemap->Level = levelIndex;
    tilemap->PreviousMap = previous;
    tilemap->NextMap = nullptr;
    engine::Object& root = tilemap->Owner();
    // Centres the section on x = 0 and puts its origin at the current floor height, which then
    // drops by the section's rows. With 7 columns of width 1 and FloorZero at -20, the origin is
    // (-3.5, -20); 10 rows move FloorZero to -30 for the next section.
    root.SetPosition({-static_cast<float>(tilemap->Columns * tilemap->TileWidth) * 0.5f, FloorZero, 0});
    FloorZero -= static_cast<float>(tilemap->Rows);

    tilemap->InitTileCoords();
    tilemap->CreateMatrix();
    for (CubeRandomizer* randomizer : root.GetComponentsInChildren<CubeRandomizer>(true)) {
        // The list was gathered before the loop, so an earlier randomizer may have destroyed a
        // later one.
        if (randomizer->IsAlive()) randomizer->Randomize(tilemap);
    }
    if (auto* fill = root.GetComponent<SectionRandomize>()) fill->Randomize(emptyWeight);
    // The draw is 0 or 1 and comes before the Flippable test, so every section uses up one draw
    // here, even one that cannot be mirrored. A scripted sequence has to allow for it.
    if (WorldRandom::Range(0, 2) == 1 && tilemap->Flippable) FlipSection(tilemap);

    if (WorldHost* host = Host(); host && host->SectionPlaced) host->SectionPlaced(root);

    // Built a second time because mirroring changes cells, and the randomizers, the fill and the
    // host's callback may have changed objects since the first build.
    tilemap->CreateMatrix();
    if (TileMap* above = tilemap->PreviousMap.Get()) {
        CloseHangingCells(above);
        InitializeTileSides(above);
    }
}

void World::CloseHangingCells(TileMap* upper) {
    if (!upper || !upper->NextMap || BorderTemplates.empty() || !BorderTemplates.front()) return;
    const int row = upper->Rows - 1;
    for (int x = 0; x < upper->Columns; ++x) {
        // Rows is one past the last row: with 8 rows this asks about row 8, the cell just under
        // row 7, which falls to the next section. Any answer but None means the column needs no
        // closing.
        if (upper->NormalizeCoord({upper->Index, x, upper->Rows}) != Coord::None) continue;
        if (WorldObject* occupant = upper->TileMatrix.Get(x, row)) {
            // Something that neither breaks nor moves already closes the cell. The character is never
            // put out of play (streaming places sections well below it, so it is never there).
            if (!occupant->Breakable && !occupant->Walker && !occupant->Projectile) continue;
            if (const WorldHost* host = Host(); host && host->IsPlayerCharacter(occupant)) continue;
            // Emptied before the occupant goes, so that the matrix does not keep pointing at a
            // released coin or a switched-off object.
            upper->TileMatrix.Set(x, row, nullptr);
            if (auto* coin = dynamic_cast<Coin*>(occupant)) {
                Coin::Release(*coin);
            } else {
                occupant->Owner().SetActive(false);
            }
        }
        upper->InstantiateFromTemplate(BorderTemplates.front(), {upper->Index, x, row});
    }
}

// Mirrors the direct children of the tiles' parent, left to right. The matrix is not touched, so
// it must be rebuilt afterwards, as InitializeSection does.
void World::FlipSection(TileMap* tilemap) {
    if (!tilemap) return;
    tilemap->Flipped = true;
    engine::Object* tiles = tilemap->TilesParent ? tilemap->TilesParent.Get() : &tilemap->Owner();
    const engine::Vector3 origin = tilemap->Owner().Position();
    const engine::Quaternion halfTurn = engine::Quaternion::AngleAxis(180, engine::Vector3::Up());
    const std::vector<engine::Object*> children = tiles->Children();
    for (engine::Object* child : children) {
        if (child->IsDestroyed()) continue;
        auto* wo = child->GetComponent<WorldObject>();
        if (!wo) continue;
        // With 7 columns, column 1 becomes 5 and the middle column 3 stays put. The section is
        // written too, so the cell carries the current Index.
        wo->Coord = {tilemap->Index, tilemap->Columns - 1 - wo->Coord.x, wo->Coord.y};
        std::swap(wo->Outleft, wo->Outright);
        child->SetPosition(origin + tilemap->LocalPosition(wo->Coord));
        if (engine::Object* content = wo->FlipContent.Get())
            content->SetLocalRotation(halfTurn * content->LocalRotation());
        wo->Flip();
    }
}

// Repeated calls do nothing once Initialized is set. Objects switched off by then, such as
// occupants that CloseHangingCells removed, are passed over and get no later turn here.
void World::InitializeTiles(TileMap* tilemap) {
    if (!tilemap || tilemap->Initialized) return;
    for (WorldObject* wo : tilemap->Owner().GetComponentsInChildren<WorldObject>(true)) {
        if (wo->IsAlive() && wo->Owner().ActiveSelf()) wo->Initialize();
    }
    tilemap->Initialized = true;
}

// Called for the section above once its successor is in place, so the newest section waits for the
// next placement.
void World::InitializeTileSides(TileMap* tilemap) {
    if (!tilemap) return;
    for (WorldObject* wo : tilemap->Owner().GetComponentsInChildren<WorldObject>(true)) {
        if (wo->IsAlive() && wo->Owner().ActiveSelf()) tilemap->UpdateSides(wo);
    }
}

}  // namespace game
