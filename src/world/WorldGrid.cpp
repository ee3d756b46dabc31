/*
 * Finds sections and tiles by coordinate, converts between coordinates and positions, and moves
 * objects between cells. The coordinate lookups go through GetSection, so a section that is no
 * longer there yields null, false or a fallback value. Move changes the section matrices but does
 * not write the object's own Coord. The id lists are read from built copies of the templates and
 * kept after the first request.
 */
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game {

// Compares each section's own Index, not its place in Sections; refs whose section is gone are
// skipped.
TileMap* World::GetSection(int index) const {
    if (index < 0) return nullptr;
    for (const auto& ref : Sections) {
        TileMap* section = ref.Get();
        if (section && section->Index == index) return section;
    }
    return nullptr;
}

WorldObject* World::GetTile(const game::Coord& c) const {
    if (c == Coord::None) return nullptr;
    const TileMap* section = GetSection(c.Section);
    return section ? section->GetTile(c) : nullptr;
}

// Rows have no upper limit here, so code that writes to the matrix has to check the row as well.
bool World::IsCoordValid(const game::Coord& c) const {
    const TileMap* section = GetSection(c.Section);
    return section && c.x >= 0 && c.x < section->Columns && c.y >= 0;
}

game::Coord World::NormalizeCoord(const game::Coord& c) const {
    const TileMap* section = GetSection(c.Section);
    return section ? section->NormalizeCoord(c) : c;
}

engine::Vector3 World::GetPositionFromCoord(const game::Coord& c) const {
    const TileMap* section = GetSection(c.Section);
    if (!section) {
        engine::Log::Warning("GetPositionFromCoord called with invalid coord " + c.ToString());
        return engine::Vector3::Zero();
    }
    return section->Owner().Position() + section->LocalPosition(c);
}

// Binary search over the active sections, whose heights fall as the index rises. With 2 to 5
// active, mid is 3; a point above section 3's origin narrows the pair to 2 and 3 and ends in 2. A
// point level with an origin belongs to that section, and one above the topmost still gets the
// topmost.
game::Coord World::GetCoordFromPosition(const engine::Vector3& p) const {
    int lo = minActiveSection;
    int hi = maxActiveSection;
    const TileMap* low = GetSection(lo);
    const TileMap* high = GetSection(hi);
    if (!low || !high) return Coord::None;
    const TileMap* chosen = low;
    while (lo < hi) {
        if (hi == lo + 1) {
            chosen = p.y > high->Owner().Position().y ? low : high;
            break;
        }
        int mid = lo + (hi - lo) / 2;
        const TileMap* middle = GetSection(mid);
        if (!middle) return Coord::None;
        if (p.y > middle->Owner().Position().y) {
            hi = mid;
            high = middle;
        } else {
            lo = mid;
            low = middle;
        }
        chosen = low;
    }
    return chosen->GetCoordFromLocalPosition(chosen->Owner().InverseTransformPoint(p));
}

void World::Move(WorldObject* wo, const game::Coord& c) {
    if (!wo) return;
    game::Coord current = NormalizeCoord(wo->Coord);
    if (IsCoordValid(current)) {
        TileMap* from = GetSection(current.Section);
        // The old cell is cleared only while it still holds wo, since another object may have
        // taken it over.
        if (from && from->TileMatrix.Get(current.x, current.y) == wo)
            from->TileMatrix.Set(current.x, current.y, nullptr);
    }
    TileMap* section = IsCoordValid(c) ? GetSection(c.Section) : nullptr;
    // The row must lie inside the section too, or the matrix would be written out of range.
    if (!section || !section->TileMatrix.Contains(c.x, c.y)) {
        engine::Log::Warning("Trying to move to invalid coord " + c.ToString(), &wo->Owner());
        return;
    }
    WorldObject* occupant = section->TileMatrix.Get(c.x, c.y);
    if (occupant && occupant != wo) {
        // An occupant with this text in its name keeps its cell, without a warning. Others are
        // switched off, not destroyed, and lose their cell to wo.
        if (occupant->Owner().Name().find("UnbreakableCube") != std::string::npos) return;
        engine::Log::Warning("Replacing " + occupant->ToString() + " with " + wo->ToString(), &wo->Owner());
        occupant->Owner().SetActive(false);
    }
    section->TileMatrix.Set(c.x, c.y, wo);
}

std::vector<std::string> World::TemplateIdsOf(const std::vector<engine::PrefabRef>& templates) const {
    std::vector<std::string> ids;
    // Built under a switched-off holder, so the copies never come to life.
    engine::Object* holder = engine::Object::Create("TemplateIds");
    holder->SetActive(false);
    // Null prefabs and copies without a WorldObject are left out, so positions in ids need not
    // match those in templates.
    for (const auto& prefab : templates) {
        if (!prefab) continue;
        engine::Object* copy = prefab->Build(holder);
        const WorldObject* wo = copy ? copy->GetComponent<WorldObject>() : nullptr;
        if (wo) ids.push_back(wo->TemplateId);
    }
    engine::DestroyImmediate(holder);
    return ids;
}

// Built on the first call and reused while borderIds is set, so BorderTemplates must be filled
// beforehand. The reference points to the stored list.
const std::vector<std::string>& World::BorderIds() {
    if (!borderIds) borderIds = TemplateIdsOf(BorderTemplates);
    return *borderIds;
}

const std::vector<std::string>& World::FloorIds() {
    if (!floorIds) floorIds = TemplateIdsOf(FloorTemplates);
    return *floorIds;
}

// The first prefab of that name wins; callers must expect null when there is none.
engine::PrefabRef World::FindTemplate(std::string_view name) const {
    for (const auto& prefab : Templates) {
        if (prefab && prefab->Name() == name) return prefab;
    }
    return nullptr;
}

}  // namespace game
