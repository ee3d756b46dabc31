/*
 * Maps a section's objects to grid cells, finds tiles across linked sections and keeps tile edges
 * in step with their neighbours. Index must be set first, because InitTileCoords stamps it into
 * the coordinates that CreateMatrix then uses to fill TileMatrix. Lookups start from this map and
 * follow PreviousMap or NextMap when a row falls outside it, so edges also join across section
 * borders. Creating or removing a tile changes TileMatrix first and refreshes the edges around
 * that cell afterwards.
 */
#include "world/TileMap.h"

#include <algorithm>

#include <cmath>

#include "engine/core/Log.h"
#include "game/Pool.h"
#include "world/BuiltState.h"
#include "world/Coin.h"
#include "world/TileParts.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game {

namespace {

// Long enough for any real stack; stops a walk over links that were wired into a loop.
constexpr int maxHops = 100000;

// Rounds to 5 decimal places, halves to even, whatever the rounding mode.
double Round5(double v) {
    double s = v * 100000.0;
    double f = std::floor(s);
    double diff = s - f;
    // An exact half moves up only when f is odd: a scaled value of 2.5 gives 2, while 3.5 gives 4.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    return f / 100000.0;
}

int TruncateToInt(double v) {
    // Casting an out-of-range double to int is undefined behaviour, so such values give 0. The
    // negated test also catches NaN, which fails both comparisons.
    if (!(v > -2147483520.0 && v < 2147483520.0)) return 0;
    return static_cast<int>(v);
}

int CellOf(float position, int size) {
    float q = position / static_cast<float>(size == 0 ? 1 : size);
    // Rounding comes before truncation so that float error cannot drop an object into the previous
    // cell: a quotient of 2.9999998 becomes 3, not 2. A size of 0 counts as 1 to avoid dividing by
    // zero.
    return TruncateToInt(Round5(static_cast<double>(q)));
}

// Calls f for every grid object under root, depth-first. Objects switched off (their own state) and
// everything below them are skipped unless includeInactive.
template <typename F>
void ForEachWorldObject(const engine::Object& root, bool includeInactive, F&& f) {
    // The root's own components are visited without checking its active state; the filter below
    // applies to children only.
    for (const auto& c : root.Components()) {
        if (auto* wo = dynamic_cast<WorldObject*>(c.get()); wo && wo->IsAlive()) f(*wo);
    }
    for (engine::Object* child : root.Children()) {
        if (child->IsDestroyed()) continue;
        if (!includeInactive && !child->ActiveSelf()) continue;
        ForEachWorldObject(*child, includeInactive, f);
    }
}

}  // namespace

void TileMap::OnCreated() {
    if (!TilesParent) {
        for (engine::Object* child : Owner().Children()) {
            if (child->Name() == "Tiles") {
                TilesParent = child;
                break;
            }
        }
    }
}

void TileMap::OnStarted() {
    // A negative Index means the section has not been placed, so it switches itself off.
    if (Index < 0) Owner().SetActive(false);
}

// Returns the map to its unplaced state, with Index -1 and no neighbours, so that links and cells
// from its last use cannot leak into the next. TilesParent is kept.
void TileMap::OnRecycled() {
    Initialized = false;
    Level = 0;
    Flipped = false;
    Index = -1;
    MarkerPosition = {};
    TileMatrix.Clear();
    BackgroundMatrix.Clear();
    PreviousMap.Reset();
    NextMap.Reset();
    LastFeature = {};
    HasBackground = false;
    DontDestroy = false;
    OpensLevel = false;
    EnemiesCounted = false;
}

void TileMap::InitTileCoords() {
    if (Index < 0) engine::Log::Error("Initializing tile coords without index", &Owner());
    const engine::Object& self = Owner();
    // Switched-off objects get a cell too, although CreateMatrix leaves them out of the grid.
    // Objects that do not take their cell from their place keep the Coord they already have.
    ForEachWorldObject(self, true, [&](WorldObject& wo) {
        if (!wo.TakesCellFromPlace()) return;
        wo.Coord = GetCoordFromLocalPosition(self.InverseTransformPoint(wo.Owner().Position()));
    });
}

// Returns the first and last column, both inclusive, left after skipping empty cells and then
// border tiles from each end. With 7 columns and border tiles in 0, 1, 5 and 6, the result is {2,
// 4} if columns 2 and 4 hold other tiles or nothing. An empty row gives {Columns, -1}, so callers
// must expect left to exceed right.
std::pair<int, int> TileMap::InnerColumns(int row, const std::vector<std::string>& borderIds) const {
    auto border = [&borderIds](const WorldObject* wo) {
        return wo && std::find(borderIds.begin(), borderIds.end(), wo->TemplateId) != borderIds.end();
    };
    int left = 0;
    while (left < Columns && !TileMatrix.Get(left, row))
        ++left;
    while (left < Columns && border(TileMatrix.Get(left, row)))
        ++left;
    int right = Columns - 1;
    while (right >= 0 && !TileMatrix.Get(right, row))
        --right;
    while (right >= 0 && border(TileMatrix.Get(right, row)))
        --right;
    return {left, right};
}

void TileMap::CreateMatrix() {
    TileMatrix.Reset(Columns, Rows);
    const engine::Object& self = Owner();
    // The section itself may be switched off while it is placed; only the objects' own state counts.
    ForEachWorldObject(self, false, [&](WorldObject& wo) {
        if (wo.IsTrigger) return;
        if (!TileMatrix.Set(wo.Coord.x, wo.Coord.y, &wo)) {
            engine::Log::Warning(
                "Grid object outside the grid: " + wo.ToString() + " at " + wo.Coord.ToString(), &wo.Owner());
        }
    });
    BackgroundMatrix.Reset(Columns, Rows);
}

int TileMap::ColumnShift(const TileMap& from, const TileMap& to) {
    // Lines up the middles of sections of different width: going from 7 to 11 columns adds 2, so
    // middle column 3 becomes 5.
    return (to.Columns - from.Columns) / 2;
}

// Reads q relative to this map, whatever its Section, and walks the links until the row fits. Row
// -1 above a previous map of 8 rows becomes its row 7; row 12 in a map of 10 rows becomes row 2 of
// the next. Returns null when a link is missing. Columns are shifted but not range-checked, so
// callers must do that.
const TileMap* TileMap::Locate(const game::Coord& q, game::Coord& cell) const {
    const TileMap* map = this;
    cell = q;
    for (int hop = 0; map && hop < maxHops; ++hop) {
        if (cell.y < 0) {
            const TileMap* previous = map->PreviousMap.Get();
            if (!previous) return nullptr;
            cell = {previous->Index, cell.x + ColumnShift(*map, *previous), cell.y + previous->Rows};
            map = previous;
        } else if (cell.y >= map->Rows) {
            const TileMap* next = map->NextMap.Get();
            if (!next) return nullptr;
            cell = {next->Index, cell.x + ColumnShift(*map, *next), cell.y - map->Rows};
            map = next;
        } else {
            return map;
        }
    }
    return nullptr;
}

WorldObject* TileMap::GetTile(const game::Coord& q) const {
    game::Coord cell;
    const TileMap* map = Locate(q, cell);
    return map ? map->TileMatrix.Get(cell.x, cell.y) : nullptr;
}

game::Coord TileMap::NormalizeCoord(const game::Coord& q) const {
    game::Coord cell;
    const TileMap* map = Locate(q, cell);
    return map && cell.x >= 0 && cell.x < map->Columns ? cell : Coord::None;
}

engine::Vector3 TileMap::LocalPosition(const game::Coord& c) const {
    // Gives the cell's centre, with rows running downwards. For TileWidth 2, column 3 lies at x 7,
    // and GetCoordFromLocalPosition turns 7 / 2 = 3.5 back into 3.
    return {(static_cast<float>(c.x) + 0.5f) * static_cast<float>(TileWidth),
            -(static_cast<float>(c.y) + 0.5f) * static_cast<float>(TileHeight), 0};
}

game::Coord TileMap::GetCoordFromLocalPosition(const engine::Vector3& p) const {
    return {Index, CellOf(p.x, TileWidth), CellOf(-p.y, TileHeight)};
}

void TileMap::Remove(const game::Coord& c) {
    // The cell must be emptied before the neighbours are refreshed, or they would still see the
    // old tile. The object itself is not destroyed here.
    TileMatrix.Set(c.x, c.y, nullptr);
    UpdateSidesAround(c);
}

void TileMap::UpdateSidesAround(const game::Coord& c) {
    WorldObject *left, *right, *down, *top;
    GetTilesAround(c, left, right, down, top);
    if (left) UpdateSides(left);
    if (right) UpdateSides(right);
    if (down) UpdateSides(down);
    if (top) UpdateSides(top);
}

void TileMap::GetTilesAround(const game::Coord& c, WorldObject*& left, WorldObject*& right,
                             WorldObject*& down, WorldObject*& top) const {
    left = GetTile(c + Coord::Left);
    right = GetTile(c + Coord::Right);
    down = GetTile(c + Coord::Down);
    top = GetTile(c + Coord::Up);
}

void TileMap::UpdateSides(WorldObject* tile) {
    if (!tile || tile->TileParts.empty()) return;
    TileMap* home = this;
    // A neighbour may belong to another section, and its Coord is relative to that one, so the
    // work is handed to its own map. A negative Section is treated as this map; if the section
    // cannot be found, the edges stay as they are.
    if (tile->Coord.Section >= 0) {
        home = World::HasInstance() ? World::Instance().GetSection(tile->Coord.Section) : nullptr;
        if (!home) return;
    }
    if (home != this) {
        home->UpdateSides(tile);
        return;
    }
    WorldObject* around[4];
    GetTilesAround(tile->Coord, around[0], around[1], around[2], around[3]);
    // The order must match the one in which GetTilesAround fills the array.
    constexpr TileSide flags[4] = {TileSide::Left, TileSide::Right, TileSide::Down, TileSide::Top};
    TileSide sides = TileSide::All;
    TileSide emptySides = TileSide::All;
    for (int i = 0; i < 4; ++i) {
        // An empty cell clears its bit in emptySides, and a matching neighbour clears its bit in
        // sides. A neighbour of another kind leaves both set.
        if (!around[i]) {
            emptySides &= ~flags[i];
        } else if (Matches(around[i]->TemplateId, tile->TemplateId)) {
            sides &= ~flags[i];
        }
    }
    for (const auto& ref : tile->TileParts) {
        TileParts* parts = ref.Get();
        if (!parts) {
            engine::Log::Error("null TilePart in " + tile->ToString(), &tile->Owner());
            continue;
        }
        parts->UpdateSides(sides, emptySides);
    }
}

bool TileMap::Matches(std::string_view id1, std::string_view id2) {
    if (id1 == id2) return true;
    // The side walls and the unbreakable blocks are the same stone, so they join without an edge.
    return (id1 == SideWallId && id2 == UnbreakableId) || (id1 == UnbreakableId && id2 == SideWallId);
}

WorldObject* TileMap::InstantiateFromTemplate(const engine::PrefabRef& prefab, const game::Coord& p) {
    if (!prefab) {
        engine::Log::Error("InstantiateFromTemplate without a template at " + p.ToString(), &Owner());
        return nullptr;
    }
    // Checked before a copy is taken or built, so a refusal leaves no stray object behind.
    if (!TileMatrix.Contains(p.x, p.y)) {
        engine::Log::Error("Refusing to create " + prefab->Name() + " outside the grid at " + p.ToString(),
                           &Owner());
        return nullptr;
    }
    engine::Object* parent = TilesParent ? TilesParent.Get() : &Owner();
    engine::Object* copy = TakePooled(prefab->Name());
    if (copy) {
        copy->SetParent(parent, false);
        copy->SetActive(true);
    } else {
        copy = prefab->Build(parent);
    }
    if (!copy) return nullptr;
    auto* wo = copy->GetComponent<WorldObject>();
    if (!wo) wo = copy->AddComponent<WorldObject>();
    if (Index < 0) engine::Log::Error("Creating a grid object in a section without an index", copy);
    // The section comes from this map's Index; p.Section is ignored.
    wo->Coord = {Index, p.x, p.y};
    if (TileMatrix.Get(p.x, p.y)) engine::Log::Warning("Instantiating over existing tile", copy);
    // The new tile replaces any earlier one in the matrix, but the earlier object is not
    // destroyed. This must precede the edge updates, which read the matrix.
    TileMatrix.Set(p.x, p.y, wo);
    copy->SetPosition(Owner().Position() + LocalPosition(p));
    copy->SetLocalScale({static_cast<float>(TileWidth), static_cast<float>(TileHeight), 1});
    UpdateSides(wo);
    UpdateSidesAround(p);
    return wo;
}

WorldObject* TileMap::InstantiateFromTemplate(std::string_view templateName, const game::Coord& p) {
    engine::PrefabRef prefab = World::HasInstance() ? World::Instance().FindTemplate(templateName) : nullptr;
    if (!prefab) {
        engine::Log::Error("No template named " + std::string(templateName), &Owner());
        return nullptr;
    }
    return InstantiateFromTemplate(prefab, p);
}

void TileMap::FreeCoins() {
    for (Coin* coin : Owner().GetComponentsInChildren<Coin>(true))
        Coin::ReturnToPool(*coin);
}

// Returns null whenever the pool cannot supply a usable copy, which makes InstantiateFromTemplate
// build one from the prefab.
engine::Object* TileMap::TakePooled(const std::string& kind) {
    if (!Pool::HasInstance()) return nullptr;
    Pool& pool = Pool::Instance();
    if (!pool.ContainsKey(kind)) return nullptr;
    engine::Object* copy = pool.Alloc(kind);
    if (!copy) return nullptr;
    if (auto* built = copy->GetComponent<BuiltState>()) {
        // A reused copy may carry changes from its last use; if its built state cannot be
        // restored, it is destroyed rather than handed out.
        if (!built->Restore()) {
            engine::DestroyImmediate(copy);
            return nullptr;
        }
    } else {
        // Straight from the pool's recipe: this is how it was built.
        copy->AddComponent<BuiltState>()->Capture();
    }
    return copy;
}

}  // namespace game
