/*
 * Activate goes through the tile matrix of the digger's section, switches off the active StoreCube
 * objects that have a Breakable, and then asks the host to show the wheel.
 */
#include "objects/FortuneDef.h"

#include "engine/scene/Object.h"
#include "objects/StoreCube.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "world/TileMap.h"
#include "world/World.h"

namespace game {

void FortuneDef::Activate(Digger* digger) {
    if (digger && World::HasInstance()) {
        if (TileMap* section = World::Instance().GetSection(digger->Coord.Section)) {
            // Switched off, not removed: they keep their cells.
            const auto& matrix = section->TileMatrix;
            for (int x = 0; x < matrix.Columns(); ++x) {
                for (int y = 0; y < matrix.Rows(); ++y) {
                    auto* store = dynamic_cast<StoreCube*>(matrix.Get(x, y));
                    if (store && store->Breakable && store->Owner().ActiveSelf())
                        store->Owner().SetActive(false);
                }
            }
        }
    }
    // Reached even without a digger, a World or a section, so the wheel does not depend on any
    // stores being found.
    if (DiggerHost* host = DiggerHost::Find(); host && host->ShowFortuneWheel) host->ShowFortuneWheel();
}

}  // namespace game
