/*
 * Scatters pooled coins over free cells that are not shut in from both sides. ProcessSection
 * gathers one candidate list per row, and SpawnCoins draws from these lists until the budget or
 * the attempts run out. Coins themselves count as walls, so each placement can spoil later
 * candidates.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "game/GameVars.h"
#include "game/Pool.h"
#include "world/Breakable.h"
#include "world/Coin.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldObject.h"
#include "world/WorldRandom.h"

namespace game {

namespace {

constexpr int streamedSectionBudget = 50;
// Bounds the loop when draws are wasted on emptied rows or cells that no longer fit; it also caps
// a call at 100 coins.
constexpr int maxAttempts = 100;

}  // namespace

// An empty cell does not count as a wall; a coin does, although it can be broken.
bool World::IsUnbreakableOrCoin(const WorldObject* wo) {
    if (!wo) return false;
    if (!wo->Breakable) return true;
    return dynamic_cast<const Coin*>(wo) != nullptr;
}

// With an unbreakable block at x = 3 and a coin at x = 5, an empty cell at x = 4 gives true. A
// cell that itself holds an unbreakable block gives false.
bool World::UnbreakableSides(game::Coord q) const {
    const game::Coord c = NormalizeCoord(q);
    const WorldObject* inCell = GetTile(c);
    if (inCell && !inCell->Breakable) return false;
    return IsUnbreakableOrCoin(GetTile(c + Coord::Left)) && IsUnbreakableOrCoin(GetTile(c + Coord::Right));
}

void World::ProcessSection(TileMap* section, std::vector<std::vector<game::Coord>>& potentialCoinPositions) {
    if (!section) return;
    const std::vector<std::string>& borders = BorderIds();
    const GridMatrix<WorldObject>& matrix = section->TileMatrix;
    auto walledIn = [this](const game::Coord& q) {
        return UnbreakableSides(q) || UnbreakableSides(q + Coord::Up) || UnbreakableSides(q + Coord::Down);
    };
    for (int row = 0; row < section->Rows; ++row) {
        const auto [left, right] = section->InnerColumns(row, borders);

        std::vector<game::Coord> candidates;
        bool hazardInRow = false;
        for (int x = left; x <= right; ++x) {
            const WorldObject* occupant = matrix.Get(x, row);
            // A shooter or a crusher sweeps its whole row.
            if (occupant && occupant->SweepsRow()) {
                // Drops the whole row, including cells already found: with a shooter at x = 5,
                // candidates from columns 1 to 4 are lost too.
                hazardInRow = true;
                break;
            }
            if (occupant) continue;
            const game::Coord q{section->Index, x, row};
            if (!walledIn(q)) candidates.push_back(q);
        }
        if (!hazardInRow && !candidates.empty()) potentialCoinPositions.push_back(std::move(candidates));
    }
}

void World::SpawnCoins(TileMap* currentSection) {
    std::vector<std::vector<game::Coord>> rows;
    if (currentSection) {
        ProcessSection(currentSection, rows);
    } else {
        // Looks at the first maxSections entries; a skipped one is not made up for by a later one.
        const size_t count = std::min(nextSections.size(), static_cast<size_t>(maxSections));
        for (size_t i = 0; i < count; ++i) {
            TileMap* section = nextSections[i].Get();
            if (!section || section->Index == 0 || section->IsTransition || section->DisableCoins ||
                section->IsTutorial)
                continue;
            ProcessSection(section, rows);
        }
    }
    int budget = currentSection ? streamedSectionBudget : GameVars::CoinsPerLevel;
    if (rows.empty() || budget <= 0) return;
    Pool* pool = Pool::HasInstance() ? Pool::GetInstance() : nullptr;
    if (!pool || !pool->ContainsKey(Coin::PoolKey)) {
        engine::Log::Error("There are no coins in the pool to place", &Owner());
        return;
    }

    for (int attempt = 0; attempt < maxAttempts && budget > 0; ++attempt) {
        // The row is drawn first, so cells in short rows are likelier: with rows of 2 and 8 cells,
        // a cell's chance is 1 in 4 or 1 in 16.
        std::vector<game::Coord>& row = rows[WorldRandom::Range(0, static_cast<int>(rows.size()))];
        if (row.empty()) continue;
        const int pick = WorldRandom::Range(0, static_cast<int>(row.size()));
        const game::Coord q = row[pick];
        TileMap* section = GetSection(q.Section);
        if (!section) continue;
        // Taken out before the coin is tried, so the cell is not drawn again, whether or not the
        // coin fits.
        row.erase(row.begin() + pick);

        engine::Object* copy = pool->Alloc(Coin::PoolKey);
        Coin* coin = copy ? copy->GetComponent<Coin>() : nullptr;
        if (!coin) {
            engine::Log::Error("The pooled CoinCube is not a coin", copy);
            continue;
        }
        if (coin->Broken()) coin->Breakable->Unbreak();
        copy->SetParent(&section->Owner(), true);
        copy->SetPosition(GetPositionFromCoord(q));
        // Coins placed in this call can wall in later candidates, so the checks are made again. A coin
        // that does not fit goes back to the pool rather than being destroyed.
        if (GetTile(q) || UnbreakableSides(q) || UnbreakableSides(q + Coord::Up) ||
            UnbreakableSides(q + Coord::Down)) {
            Coin::ReturnToPool(*coin);
            continue;
        }
        coin->MoveCoord(q);
        copy->SetActive(true);
        // Counts the coin's worth, not pieces, so the budget may be overshot: with 3 left, a coin
        // worth 5 leaves -2 and ends the loop.
        budget -= coin->Coins;
    }
}

}  // namespace game
