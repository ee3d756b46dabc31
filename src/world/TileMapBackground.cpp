// The section's side of the background dressing: which cells of each row are dressed, and in which
// order, and the undressing when the section leaves.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "game/Pool.h"
#include "world/Background.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game {

namespace {

bool IsBorderTile(const WorldObject* wo, const std::vector<std::string>& borderIds) {
    return wo && std::find(borderIds.begin(), borderIds.end(), wo->TemplateId) != borderIds.end();
}

game::Background* HolderOf(const TileMap& map) {
    engine::Object* holder = map.Background.Get();
    return holder ? holder->GetComponent<game::Background>() : nullptr;
}

}  // namespace

// Runs once per placement: HasBackground stops a second pass until FreeBackground clears it. The
// matrix must be built first because the walls are read from it.
void TileMap::SetupBackground() {
    game::Background* background = HolderOf(*this);
    if (!TileMatrix.Built() || !background || HasBackground) return;
    background->Init();
    HasBackground = true;

    if (Pool::HasInstance()) {
        Pool& pool = Pool::Instance();
        // A kind whose name the pool already holds is not warmed up again.
        for (const game::Background::Feature& f : background->Features) {
            if (f.Object && !pool.ContainsKey(f.Object->Name()))
                pool.WarmUp(f.Object->Name(), f.Object, f.PoolSize);
        }
        if (background->Wall && !pool.ContainsKey(background->Wall->Name()))
            pool.WarmUp(background->Wall->Name(), background->Wall, background->PoolSize);
    }

    const TileMap* previous = PreviousMap.Get();
    // Spacing carries on from the section above, so that one has to be dressed first; without one
    // it starts from None.
    LastFeature = previous ? previous->LastFeature : Coord::None;

    static const std::vector<std::string> noBorders;
    const std::vector<std::string>& borderIds =
        World::HasInstance() ? World::Instance().BorderIds() : noBorders;
    for (int y = Index == 0 ? 1 : 0; y < Rows; ++y) {
        // In a row without a border block, left stays at Columns and nothing is dressed.
        int left = Columns;
        for (int x = 0; x < Columns; ++x) {
            if (IsBorderTile(TileMatrix.Get(x, y), borderIds)) {
                left = x + 1;
                break;
            }
        }
        // From the right, skip the empty cells, then the other blocks up to a border. With 8
        // columns, borders in 0 and 6 and column 7 empty, w stops at 6, so cells 1 to 5 are
        // dressed.
        int w = Columns - 1;
        while (w >= 0 && !TileMatrix.Get(w, y))
            --w;
        while (w >= 0 && TileMatrix.Get(w, y) && !IsBorderTile(TileMatrix.Get(w, y), borderIds))
            --w;
        const int right = w - 1;
        for (int x = left; x <= right; ++x)
            LastFeature = background->Setup(Coord(Index, x, y), LastFeature);
    }
}

void TileMap::FreeBackground() {
    game::Background* background = HolderOf(*this);
    if (!TileMatrix.Built() || !background) return;
    HasBackground = false;
    // Only a warning: the pieces are still given back.
    if (Owner().ActiveSelf()) engine::Log::Warning("Releasing active object", &Owner());
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x)
            background->Free(*this, x, y);
    }
}

}  // namespace game
