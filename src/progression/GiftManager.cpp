/*
 * Decides when a daily gift is due, which item it is, and puts its block into the world before a
 * run. Refresh is the entry point: it compares the saved time with now, schedules the next gift
 * and calls Place, which asks Choose for today's item when a block already stands in the cell.
 * Choose borrows the global random generator with a seed of its own and puts the old state back
 * before it returns. The due time and the waiting mark live in the saved game, so both outlast the
 * run.
 */
#include "progression/GiftManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "engine/text/TextLayout.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "objects/GiftCube.h"
#include "player/Characters.h"
#include "player/DiggerHost.h"
#include "player/ItemDef.h"
#include "progression/TutorialHost.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

namespace {

constexpr const char* ChickenName = "Chicken";

void RescheduleNotifications() {
    if (TutorialHost* host = TutorialHost::Find(); host && host->RescheduleNotifications)
        host->RescheduleNotifications();
}

// One gift for each item definition whose name passes the test, in the game's order.
template <typename Test>
std::vector<Gift> GiftsOf(Test test) {
    std::vector<Gift> gifts;
    DiggerHost* host = DiggerHost::Find();
    // Without a host or its item list the result is empty, which Choose has to cope with.
    if (!host || !host->Items) return gifts;
    for (const ItemDef* item : host->Items()) {
        if (!item) continue;
        const std::string& name = item->Owner().Name();
        if (test(name)) gifts.push_back({GiftType::Item, name});
    }
    return gifts;
}

// The text as UTF-16 units.
std::u16string Utf16(std::string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        char32_t c = engine::DecodeUtf8(text, i);
        // Code points beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
        // which gives 0xD83D and 0xDE00. Hash works on these units, so another encoding would
        // change the gifts of users whose ids are not plain ASCII.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

}  // namespace

bool GiftManager::NeverScheduled() {
    // The largest date stands for no schedule. It is not earlier than now, so Refresh does not
    // take it for a due gift.
    return SaveGame::Instance().NextGiftTime() == engine::DateTime::MaxValue();
}

void GiftManager::Schedule(engine::TimeSpan timeSpan) {
    SaveGame& save = SaveGame::Instance();
    // The time is counted from now and not from the missed due time, so several days of absence
    // bring one gift and not a backlog.
    save.SetNextGiftTime(engine::DateTime::Now() + timeSpan);
    save.Save();
    RescheduleNotifications();
}

void GiftManager::Refresh() {
    if (SaveGame::Instance().NextGiftTime() < engine::DateTime::Now()) {
        Schedule(GameVars::TimeBetweenGifts);
        Place();
    } else if (SaveGame::Instance().PlaceGift()) {
        Place();
    }
}

void GiftManager::Place() {
    const WorldHost* host = WorldHost::Find();
    // A missing host or callback counts as a run not yet started.
    const bool runStarted = host && host->RunStarted && host->RunStarted();
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    if (!runStarted && world && world->Ready) {
        const game::Coord cell = world->NormalizeCoord(GiftCoord);
        WorldObject* occupant = world->GetTile(cell);
        if (auto* block = dynamic_cast<GiftCube*>(occupant)) {
            const Gift today = Choose(engine::DateTime::Now());
            if (block->Gift.empty() || block->Gift != today.Name) {
                // Out of the grid first: the cell must not keep pointing at a block on its way out.
                block->RemoveCoord();
                engine::Destroy(&block->Owner());
                occupant = nullptr;
            }
        }
        TileMap* section = world->GetSection(cell.Section);
        // The start section must exist as well as the cell's own. A cell still held by something
        // other than a gift block is left as it is.
        if (!occupant && world->GetSection(0) && section) {
            if (WorldObject* made = section->InstantiateFromTemplate(GiftTemplate, cell)) made->Initialize();
        }
    }
    SaveGame& save = SaveGame::Instance();
    // The mark is set even when no block could be made, for instance because the world was not
    // ready; a later Refresh then tries again.
    save.SetPlaceGift(true);
    save.Save();
    RescheduleNotifications();
}

std::int32_t GiftManager::Hash(std::u16string_view text) {
    // Unsigned arithmetic lets the products wrap without undefined behaviour. Units go to a and b
    // in turn: for "A" a becomes (5381 * 33) ^ 65 = 177636 while b stays 5381. The result is part
    // of the daily seed, so a change here changes users' gifts.
    std::uint32_t a = 5381, b = 5381;
    bool first = true;
    for (char16_t unit : text) {
        if (unit == 0) break;
        std::uint32_t& acc = first ? a : b;
        acc = (acc * 33u) ^ static_cast<std::uint32_t>(unit);
        first = !first;
    }
    return static_cast<std::int32_t>(a + b * 1566083941u);
}

Gift GiftManager::Choose(const engine::DateTime& currentDateTime) const {
    const engine::RandomState saved = engine::Random::GetState();
    const std::uint32_t h = static_cast<std::uint32_t>(Hash(Utf16(SaveGame::Instance().UserId())));
    engine::Random::InitState(
        static_cast<std::int32_t>(h + static_cast<std::uint32_t>(currentDateTime.DayOfYear())));
    // This draw comes before the Range draw below; swapping them would give other gifts for the
    // same seed.
    const float r = engine::Random::Value();

    const std::vector<Gift> chickens = ChickenArray();
    const std::vector<Gift> items = ItemArray();
    const TutorialHost* host = TutorialHost::Find();
    const bool purchases = host && host->UseIAPs && host->UseIAPs();
    const std::vector<Gift>* pool = GivesChicken(r, purchases, Characters::OwnedCount()) ? &chickens : &items;

    Gift gift;
    if (!pool->empty()) {
        // The index relies on Range leaving out its upper bound. The order of the pool matters
        // too, since the same draw picks a different item once the definitions are reordered.
        gift = (*pool)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool->size())))];
    } else {
        engine::Log::Error(std::string("No gift available to give, this should not happen, using ") +
                           ChickenName + " as default");
        gift = {GiftType::Item, ChickenName};
    }
    // No return may be added above this line without restoring the state, or the rest of the game
    // would go on from the gift's seed.
    engine::Random::SetState(saved);
    return gift;
}

bool GiftManager::GivesChicken(float r, bool useIAPs, int ownedCharacters) const {
    if (ForceCharacter()) {
        engine::Log::Warning(
            "ForceCharacter is enabled, but character gifts are not available. Defaulting to items.");
        return false;
    }
    if (!useIAPs || ownedCharacters < 3) return r <= GameVars::ChickenGiftChance;
    if (r <= GameVars::CharacterGiftChance) {
        engine::Log::Warning("Character gifts are disabled, but character gift chance is considered.");
        return false;
    }
    // With chances of, say, 0.1 for characters and 0.2 for the chicken, a draw of 0.05 gives an
    // item, 0.25 the chicken and 0.5 an item again.
    return r <= GameVars::CharacterGiftChance + GameVars::ChickenGiftChance;
}

std::vector<Gift> GiftManager::ChickenArray() {
    return GiftsOf([](const std::string& name) { return name == ChickenName; });
}

std::vector<Gift> GiftManager::ItemArray() {
    // The chicken has its own pool, and the two other names are kept out of the daily gifts.
    return GiftsOf(
        [](const std::string& name) { return name != ChickenName && name != "BombX1" && name != "Fortune"; });
}

void GiftManager::OnAppFocus(bool hasFocus) {
    if (hasFocus) Refresh();
}

}  // namespace game
