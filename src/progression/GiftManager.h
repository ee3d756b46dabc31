#pragma once
// The daily gift: the first becomes due ten minutes after the first load that finds the tutorial
// complete, then one every 24 hours. When one is due and the game loads or regains the focus, the
// next is scheduled and the gift block is placed at a fixed cell of the start area, and put back at
// every load before a run until the character takes it. Which item a user gets on a day is fixed: it
// is drawn from the global generator seeded with the user id's hash plus the day of the year, and the
// generator's state is restored afterwards, so nothing else notices the draw.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/SceneSingleton.h"
#include "progression/Gift.h"
#include "world/Coord.h"

namespace game {

class GiftManager : public SceneSingleton<GiftManager> {
public:
    // The cell of the gift block (normalized by the world before use) and its template.
    static constexpr game::Coord GiftCoord{0, 5, 3};
    static constexpr const char* GiftTemplate = "GiftCube";
    // Set in the scene; it takes effect only in the editor, which the game never is.
    bool forceCharacter = false;

    bool ForceCharacter() const { return false; }

    static bool NeverScheduled();
    // The next gift due that long from now; saved.
    static void Schedule(engine::TimeSpan timeSpan);
    // A due gift schedules the next and is placed; a gift waiting to be taken is placed again.
    void Refresh();
    // Before a run, once the world is ready: the gift block at its cell (a block of another day's
    // gift replaced, a cell held by anything else left alone). Marks the gift as waiting in any case.
    void Place();
    Gift Choose(const engine::DateTime& currentDateTime) const;
    // Whether the day's draw r (0 to 1) picks the chicken over the other items; character gifts do
    // not exist, so their share goes to the items.
    bool GivesChicken(float r, bool useIAPs, int ownedCharacters) const;
    static std::vector<Gift> ChickenArray();
    static std::vector<Gift> ItemArray();

    void OnAppFocus(bool hasFocus) override;

    // The hash Choose seeds with: two interleaved times-33 hashes of the text's UTF-16 units.
    static std::int32_t Hash(std::u16string_view text);
};

}  // namespace game
