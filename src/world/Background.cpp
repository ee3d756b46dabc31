/*
 * Fills the cells behind the tiles with pooled pieces: a larger feature where the spacing, the
 * chance and the room allow it, otherwise a single wall piece. Init has to run first, as it sizes
 * the column table and sets the placeholder. Setup treats its cell as a feature's top left corner
 * and returns the last feature's position, which the caller passes to the next call. A feature's
 * first cell holds the piece and its other cells the placeholder, so later calls see them as
 * taken.
 */
#include "world/Background.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "game/Pool.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game {

namespace {

bool IsSideWall(const WorldObject* wo) {
    if (!wo || !World::HasInstance()) return false;
    const std::vector<std::string>& ids = World::Instance().BorderIds();
    return std::find(ids.begin(), ids.end(), wo->TemplateId) != ids.end();
}

WorldObject* TileAt(const Coord& c) {
    return World::HasInstance() ? World::Instance().GetTile(c) : nullptr;
}

Coord Normalized(const Coord& c) {
    return World::HasInstance() ? World::Instance().NormalizeCoord(c) : c;
}

}  // namespace

TileMap* Background::LiveSection(int index) {
    return World::HasInstance() ? World::Instance().GetSection(index) : nullptr;
}

void Background::Init() {
    maxRows = 0;
    maxColumns = 0;
    for (const Feature& f : Features) {
        maxRows = std::max(maxRows, f.Rows);
        maxColumns = std::max(maxColumns, f.Columns);
    }
    emptyRowsPerColumn.assign(static_cast<size_t>(maxColumns), 0);
    fitFeatures.clear();
    placeHolder = &Owner();
}

Coord Background::Setup(Coord cell, Coord lastFeature) {
    // lastFeature is this call's own copy; SetupFeature changes it only when it places something,
    // so after a wall the caller gets its old value back.
    if (!SetupFeature(cell, lastFeature)) SetupWall(cell);
    return lastFeature;
}

bool Background::SetupFeature(Coord cell, Coord& lastFeature) {
    const TileMap* section = LiveSection(cell.Section);
    // The section with index 0 gets walls only.
    if (!section || section->Index == 0) return false;

    bool rollChance = true;
    if (LiveSection(lastFeature.Section)) {
        const Coord d = cell - lastFeature;
        // A feature in or above the last one's bottom row starts 2 columns past its right column.
        if (d.y <= 0 && d.x < 2) return false;
        // From five rows below the last feature on, the chance is skipped and a feature comes as
        // soon as one fits. One to four rows below, the roll decides, whatever the column.
        if (d.y >= 5) rollChance = false;
    }
    if (rollChance && !(engine::Random::Range(0.0f, 1.0f) < FeatureChance)) return false;

    std::fill(emptyRowsPerColumn.begin(), emptyRowsPerColumn.end(), 0);
    // Entry c becomes the number of rows, counted from the top without a gap, in which columns 0
    // to c are all empty; the break ends a row at its first obstacle. If row 0 has three empty
    // columns and row 1 only two, the table reads 2, 2, 1: a 2 x 2 feature fits, one 3 wide and 2
    // high does not.
    for (int r = 0; r < maxRows; ++r) {
        for (int c = 0; c < maxColumns; ++c) {
            if (!IsEmpty(Normalized(cell + Coord(c, r)))) break;
            if (emptyRowsPerColumn[static_cast<size_t>(c)] == r)
                emptyRowsPerColumn[static_cast<size_t>(c)] = r + 1;
        }
    }

    const Pool* pool = Pool::HasInstance() ? Pool::GetInstance() : nullptr;
    fitFeatures.clear();
    float total = 0;
    for (const Feature& f : Features) {
        if (!Fit(cell, f, emptyRowsPerColumn) || !pool || !pool->ContainsObjects(f.Name())) continue;
        fitFeatures.push_back(&f);
        // The weight counts per covered cell, so at equal weights a 3 x 2 feature is six times as
        // likely as a 1 x 1.
        total += f.Weight * static_cast<float>(f.Columns * f.Rows);
    }
    if (fitFeatures.empty()) return false;

    float r = engine::Random::Range(0.0f, total);
    // The draw walks through the shares until r is used up: with shares 6 and 1, r = 6.5 leaves
    // 0.5 after the first and picks the second. The last feature is preset in case float rounding
    // leaves r just above zero.
    const Feature* chosen = fitFeatures.back();
    for (const Feature* f : fitFeatures) {
        r -= f->Weight * static_cast<float>(f->Columns * f->Rows);
        if (r <= 0) {
            chosen = f;
            break;
        }
    }

    engine::Object* piece = Setup(cell, chosen->Object, chosen->Name());
    for (int c = 0; c < chosen->Columns; ++c) {
        for (int rr = 0; rr < chosen->Rows; ++rr) {
            // A feature may reach into another section, so each covered cell is normalized and
            // recorded in the section that owns it.
            const Coord covered = Normalized(cell + Coord(c, rr));
            TileMap* holder = LiveSection(covered.Section);
            if (!holder) continue;
            holder->BackgroundMatrix.Set(covered.x, covered.y, c == 0 && rr == 0 ? piece : placeHolder.Get());
        }
    }
    // The bottom right cell is kept because the spacing is measured from it: a feature 3 wide and
    // 2 high at (4, 7) gives (6, 8).
    lastFeature = cell + Coord(chosen->Columns - 1, chosen->Rows - 1);
    return true;
}

bool Background::Fit(Coord cell, const Feature& feature, const std::vector<int>& emptyRows) const {
    const TileMap* section = LiveSection(cell.Section);
    if (section && section->IsLoadingSection && !feature.UseWhenLoading) return false;
    const int last = feature.Columns - 1;
    // Checking the last column is enough, since its entry already requires the columns before it
    // to be empty.
    if (last < 0 || last >= static_cast<int>(emptyRows.size()) ||
        emptyRows[static_cast<size_t>(last)] < feature.Rows)
        return false;
    if (feature.AlignmentType == AlignmentType::None) return true;
    // Each required side needs side wall tiles along its whole length, in the cells just outside
    // the feature; a single other tile rules the feature out.
    for (int r = 0; r < feature.Rows; ++r) {
        if (feature.Has(AlignmentType::Left) && !IsBorder(cell, Coord(-1, r))) return false;
        if (feature.Has(AlignmentType::Right) && !IsBorder(cell, Coord(feature.Columns, r))) return false;
    }
    for (int c = 0; c < feature.Columns; ++c) {
        if (feature.Has(AlignmentType::Bottom) && !IsBorder(cell, Coord(c, feature.Rows))) return false;
        if (feature.Has(AlignmentType::Top) && !IsBorder(cell, Coord(c, -1))) return false;
    }
    return true;
}

void Background::SetupWall(Coord cell) {
    TileMap* section = LiveSection(cell.Section);
    // A cell already covered by a feature placed from an earlier cell keeps it.
    if (!section || section->BackgroundMatrix.Get(cell.x, cell.y)) return;
    section->BackgroundMatrix.Set(cell.x, cell.y, Setup(cell, Wall, WallKey));
}

engine::Object* Background::Setup(Coord cell, const engine::PrefabRef& templ, const std::string& name) {
    // The template is only checked for being set; the copy itself comes from the pool by name.
    if (!templ) {
        engine::Log::Error("Background.Setup called with null go", &Owner());
        return nullptr;
    }
    TileMap* section = LiveSection(cell.Section);
    if (!section) {
        engine::Log::Error("Background.Setup called with invalid section", &Owner());
        return nullptr;
    }
    Pool* pool = Pool::HasInstance() ? Pool::GetInstance() : nullptr;
    engine::Object* copy = pool ? pool->Alloc(name) : nullptr;
    if (!copy) return nullptr;
    copy->SetActive(true);
    copy->SetParent(&section->Owner(), false);
    const engine::Vector3 p = section->LocalPosition(cell);
    // The section decides x and y, while z stays the piece's own and keeps its depth.
    copy->SetLocalPosition({p.x, p.y, copy->LocalPosition().z});
    return copy;
}

bool Background::IsEmpty(Coord cell) const {
    const TileMap* section = LiveSection(cell.Section);
    if (!section) return false;
    const WorldObject* wo = section->TileMatrix.Get(cell.x, cell.y);
    // A tile that is not hermetic still leaves its cell open for background, unless it is a side
    // wall.
    if (wo && wo->Hermetic) return false;
    const GridMatrix<engine::Object>& m = section->BackgroundMatrix;
    // A position outside the matrix is judged by the nearest edge cell: with 8 columns, x = 9
    // reads column 7.
    const int x = std::clamp(cell.x, 0, std::max(0, m.Columns() - 1));
    const int y = std::clamp(cell.y, 0, std::max(0, m.Rows() - 1));
    if (m.Get(x, y)) return false;
    return !IsSideWall(wo);
}

bool Background::IsBorder(Coord cell, Coord offset) const {
    return IsSideWall(TileAt(Normalized(cell + offset)));
}

void Background::Free(Coord cell) {
    TileMap* section = LiveSection(cell.Section);
    if (!section) {
        engine::Log::Error("Trying to free background tile from deleted section", &Owner());
        return;
    }
    Free(*section, cell.x, cell.y);
}

void Background::Free(TileMap& section, int x, int y) {
    engine::Object* piece = section.BackgroundMatrix.Get(x, y);
    // The placeholder is this component's own object and must not enter the pool. Freeing a
    // feature's first cell gives back the piece, while its other cells keep their marks until they
    // are freed themselves.
    if (piece && piece != placeHolder.Get() && Pool::HasInstance()) Pool::Instance().Free(piece);
    section.BackgroundMatrix.Set(x, y, nullptr);
}

}  // namespace game
