/*
 * Shows a banner with the current character's name and lets a coroutine take it away. Each showing
 * restarts that coroutine, which first waits out the shortest time and then asks the world host
 * once a frame.
 */
#include "ui/CharacterDealMessageView.h"

#include "engine/core/Strings.h"
#include "engine/text/Localization.h"
#include "game/SaveGame.h"
#include "ui/CharacterPopups.h"
#include "ui/LocalizedText.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"

namespace game {

namespace {

// A run is under way and the character has left the first section.
bool LeftFirstSection() {
    // A missing host, callback or player counts as not having left, so the banner stays up.
    WorldHost* host = WorldHost::Find();
    if (!host || !host->RunStarted || !host->RunStarted()) return false;
    const WorldObject* player = host->Player ? host->Player() : nullptr;
    return player && player->Coord.Section != 0;
}

}  // namespace

void CharacterDealMessageView::ShowAnimated() {
    GuiView::ShowAnimated();
    if (LocalizedText* name = Name.Get()) {
        std::string text = engine::Localization::Instance().GetTranslation(TryTerm);
        // Without a translation the term itself is shown.
        if (text.empty()) text = TryTerm;
        name->SetText(engine::Strings::Replace(
            text, "{Name}", CharacterPopups::DisplayName(SaveGame::Instance().CurrentCharacter())));
    }
    // A wait left from an earlier showing could hide the new banner too soon: shown again after 3
    // s, it could vanish 1 s later.
    if (hideRoutine.IsRunning()) StopRoutine(hideRoutine);
    hideRoutine = StartRoutine(HideOnStarted());
}

engine::Routine CharacterDealMessageView::HideOnStarted() {
    co_await engine::WaitForSeconds(ShortestSeconds);
    while (!LeftFirstSection())
        co_await engine::NextFrame{};
    HideAnimated();
}

}  // namespace game
