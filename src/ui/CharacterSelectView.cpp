/*
 * Runs the character board and its loans to pop-ups. Opening it wires each plate's button to
 * Select, which buys the shown character if needed, closes the board and asks the host to load it.
 * For a loan, Lend moves and scales CharactersParent, at once or frame by frame; Return gives back
 * the controls and ResetMove the place and scale. The rest values taken in OnStarted are what
 * those resets go back to, so they must be read before the first move.
 */
#include "ui/CharacterSelectView.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "player/Characters.h"
#include "player/GameInput.h"
#include "ui/CharacterSelectItem.h"
#include "ui/CharacterTorsSelect.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"
#include "ui/GuiHost.h"
#include "ui/GuiScroll.h"
#include "ui/GuiViews.h"
#include "ui/LocalizedText.h"
#include "ui/StartView.h"
#include "ui/WarningDialog.h"

namespace game {

namespace {

// One tolerance serves both distances in MoveRoutine, that of position and that of scale.
constexpr float CloseEnough = 0.01f;

// Off from ShowAnimated, on again in Hide; without a GameInput instance there is nothing to
// switch.
void SetGameInput(bool enabled) {
    if (GameInput::HasInstance()) GameInput::Instance().SetEnabled(enabled);
}

// The world width and height of an object's 2D box.
engine::Vector2 BoxSize(const engine::Object& o) {
    const auto* box = o.GetComponent<engine::BoxCollider2D>();
    // Without a box the size counts as 1 by 1, which leaves the object's world scale as its size.
    const engine::Vector2 size = box ? box->Size : engine::Vector2::One();
    const engine::Vector3 scale = o.LossyScale();
    return {scale.x * size.x, scale.y * size.y};
}

}  // namespace

void CharacterSelectView::OnStarted() {
    GuiView::OnStarted();
    // Emptied first, so that starting again does not list a plate twice.
    Items.clear();
    if (game::GuiScroll* scroll = GuiScroll.Get()) {
        for (CharacterSelectItem* item : scroll->Owner().GetComponentsInChildren<CharacterSelectItem>(true))
            Items.push_back(item);
    }
    if (GuiButton* back = BackButton.Get()) back->Click = [this] { HideAnimated(); };
    if (engine::Object* moving = CharactersParent.Get()) {
        // ResetMove goes back to these local values, while ResetMoveAnimated heads for the world
        // position in previousPosition, which CalculateMove renews.
        originalLocalPosition = moving->LocalPosition();
        originalLocalScale = moving->LocalScale();
        previousPosition = moving->Position();
    }
    for (const auto& ref : Items) {
        CharacterSelectItem* item = ref.Get();
        if (!item) continue;
        if (const Character* c = Characters::ByName(item->CharacterName())) {
            if (LocalizedText* name = item->NamePlate.Get()) name->SetText(c->DisplayName());
        } else {
            item->Init();
        }
    }
}

void CharacterSelectView::ShowAnimated() {
    if (LocalizedText* coins = CoinsText.Get())
        coins->SetText(std::to_string(SaveGame::Instance().PlayerCoins()));
    GuiView::ShowAnimated();
    if (engine::AudioSource* loop = Loop.Get()) loop->Play();
    SetGameInput(false);
    for (const auto& ref : Items) {
        CharacterSelectItem* item = ref.Get();
        if (!item) continue;
        // Does nothing for a plate that is already set up, and makes sure the rest places are
        // known before a pop-up can lift it.
        item->Init();
        if (GuiButton* button = item->SelectButton.Get()) {
            // The click holds a Ref and looks the plate up again when pressed, instead of keeping
            // a raw pointer from now.
            engine::Ref<CharacterSelectItem> plate = item;
            button->Click = [this, plate] {
                if (CharacterSelectItem* p = plate.Get()) Select(*p);
            };
            button->Down = [] {};
        }
    }
    if (!Items.empty() && Gui::HasInstance()) {
        if (CharacterSelectItem* first = Items.front().Get())
            Gui::Instance().UpdateFocus(first->SelectButton.Get(), true);
    }
    // Opening starts from the rest place and the top of the list, whatever an earlier move left
    // behind.
    ResetMove();
}

void CharacterSelectView::Select(CharacterSelectItem& item) {
    CharacterTorsSelect* tors = item.characterTors.Get();
    if (!tors) return;
    const auto [found, unlocked] = tors->GetSelectedCharacter();
    if (!found) return;
    // A copy: the shared lists may be read again below.
    const Character character = *found;
    SaveGame& save = SaveGame::Instance();
    // Ownership, the charge and the save all go by the character's Scene, in one step, so a price is
    // paid once and never lost to a flag written under another key.
    if (!save.CharacterOwned(character.Scene)) {
        // Too few coins leave everything as it was, with the board still open. An exact sum is
        // enough: 250 coins buy a character priced 250 and leave 0.
        if (save.PlayerCoins() < character.SumToUnlock) return;
        save.SetPlayerCoins(save.PlayerCoins() - character.SumToUnlock);
        save.SetCharacterOwned(character.Scene, true);
        save.Save();
        // The shared list has to be read again before the repaint, because the carousel judges
        // ownership by that list and not by the save.
        CharacterTorsSelect::RefrashUnlockedCharacters();
        tors->RefrashCharacterState();
        if (LocalizedText* coins = CoinsText.Get()) coins->SetText(std::to_string(save.PlayerCoins()));
    }
    // Reached for a fresh purchase and for an owned character alike; the board closes even when
    // there is no host to load the character.
    HideAnimated();
    if (GuiHost* host = GuiHost::Find(); host && host->LoadCharacter) host->LoadCharacter(character.Scene);
}

// Hands the focus to the start view's characters button, when the GUI is ready, so that it does
// not stay on a plate of the closing board.
void CharacterSelectView::HideAnimated() {
    GuiView::HideAnimated();
    if (Gui::HasInstance() && Gui::Instance().Ready() && Gui::Views) {
        if (StartView* start = Gui::Views->StartView.Get())
            Gui::Instance().UpdateFocus(start->CharactersButton.Get(), true);
    }
    if (engine::AudioSource* loop = Loop.Get()) loop->Stop();
}

void CharacterSelectView::Hide() {
    GuiView::Hide();
    SetGameInput(true);
}

void CharacterSelectView::OnTick() {
    GuiView::OnTick();
    WarningDialog::GiveWay(*this, WasVisible);
}

bool CharacterSelectView::OnMenuButton() {
    if (GuiButton* back = BackButton.Get(); back && back->Click) {
        // Runs a copy, so the action stays alive even if it replaces the button's Click while
        // running.
        std::function<void()> action = back->Click;
        action();
    }
    return true;
}

CharacterSelectItem* CharacterSelectView::GetCharacterSelectItem(std::string_view characterName) const {
    // CharacterName is in lower case, so the wanted name must be too: "Miner" becomes "miner" and
    // finds the plate "MinerSelect".
    const std::string wanted = engine::Strings::ToLower(characterName);
    for (const auto& ref : Items) {
        if (CharacterSelectItem* item = ref.Get(); item && item->CharacterName() == wanted) return item;
    }
    engine::Log::Error("The character board has no plate for " + std::string(characterName));
    return nullptr;
}

CharacterSelectItem* CharacterSelectView::Lend(std::string_view characterName, CharacterSelectItem& reference,
                                               bool animated,
                                               const std::function<void(CharacterSelectItem&)>& prepare) {
    CharacterSelectItem* item = GetCharacterSelectItem(characterName);
    if (!item) return nullptr;
    // Runs before the move is worked out, so the measurements see the plate as the pop-up wants
    // it. An empty function is allowed.
    if (prepare) prepare(*item);
    GuiButton* from = item->SelectButton.Get();
    GuiButton* to = reference.SelectButton.Get();
    // The two buttons' objects are what is measured and matched. If either is missing the board
    // stays where it is, but the rest of the loan still takes effect and needs its Return.
    if (from && to) {
        animated ? MoveAnimated(from->Owner(), to->Owner()) : Move(from->Owner(), to->Owner());
    }
    if (GuiButton* back = BackButton.Get()) back->Owner().SetActive(false);
    if (game::GuiScroll* scroll = GuiScroll.Get()) {
        scroll->Stop();
        scroll->SetTouchEnabled(false);
    }
    return item;
}

// Accepts null, so a failed lookup in ReturnAndHide still gives back the back button and the
// list's touch.
void CharacterSelectView::Return(CharacterSelectItem* item) {
    if (item) item->Reset();
    if (GuiButton* back = BackButton.Get()) back->Owner().SetActive(true);
    if (game::GuiScroll* scroll = GuiScroll.Get()) scroll->SetTouchEnabled(true);
}

void CharacterSelectView::ReturnAndHide(std::string_view characterName) {
    Return(GetCharacterSelectItem(characterName));
    // Hidden before ResetMove, so the jump back to rest does not happen on a visible board.
    Hide();
    ResetMove();
}

// Expects the content at its rest scale, because the ratio is measured as it stands but multiplies
// originalLocalScale. Without CharactersParent the outputs stay untouched; Move and MoveRoutine
// check for it again before using them.
void CharacterSelectView::CalculateMove(engine::Object& source, engine::Object& target,
                                        engine::Vector3& targetPosition, engine::Vector3& targetLocalScale) {
    engine::Object* moving = CharactersParent.Get();
    if (!moving) return;
    previousPosition = moving->Position();
    const engine::Vector2 from = BoxSize(source);
    const engine::Vector2 to = BoxSize(target);
    // A source without width or height gives the factor 1 instead of a division by zero.
    const float kx = from.x != 0 ? to.x / from.x : 1;
    const float ky = from.y != 0 ? to.y / from.y : 1;
    // The smaller factor keeps the plate inside the target both ways: a 2 by 3 source and a 3 by 6
    // target give 1.5 and 2, so 1.5 is used.
    const float k = std::min(kx, ky);
    targetLocalScale = originalLocalScale * k;
    // Measured at the new scale: the source's place depends on it.
    moving->SetLocalScale(targetLocalScale);
    // With the content at x 0 and scale 1, a plate at x 4 stands at 6 once scaled by 1.5. For a
    // target at x 1 the content goes to -5; measured before scaling it would go to -3 and leave
    // the plate at 3.
    targetPosition = previousPosition + (target.Position() - source.Position());
    // Put back at once, so an animated move starts from the rest scale.
    moving->SetLocalScale(originalLocalScale);
    // Only x and y follow the target; the content keeps its depth and its scale in z.
    targetPosition.z = previousPosition.z;
    targetLocalScale.z = originalLocalScale.z;
}

void CharacterSelectView::StopMove() {
    // Two routines at once would both write the content's place and scale in each frame.
    if (moveRoutine.IsRunning()) StopRoutine(moveRoutine);
    moveRoutine = {};
}

void CharacterSelectView::Move(engine::Object& source, engine::Object& target) {
    StopMove();
    engine::Vector3 position, scale;
    CalculateMove(source, target, position, scale);
    if (engine::Object* moving = CharactersParent.Get()) {
        moving->SetLocalScale(scale);
        moving->SetPosition(position);
    }
}

void CharacterSelectView::MoveAnimated(engine::Object& source, engine::Object& target) {
    StopMove();
    engine::Vector3 position, scale;
    CalculateMove(source, target, position, scale);
    moveRoutine = StartRoutine(MoveRoutine(position, scale));
}

// Glides back to where the content stood before the last CalculateMove. Unlike ResetMove, it
// leaves the list's scroll offset alone.
void CharacterSelectView::ResetMoveAnimated() {
    StopMove();
    moveRoutine = StartRoutine(MoveRoutine(previousPosition, originalLocalScale));
}

void CharacterSelectView::ResetMove() {
    StopMove();
    if (engine::Object* moving = CharactersParent.Get()) {
        moving->SetLocalPosition(originalLocalPosition);
        moving->SetLocalScale(originalLocalScale);
    }
    // Back to the top of the list; the list keeps its rest place, so it can always scroll its whole
    // length again.
    if (game::GuiScroll* scroll = GuiScroll.Get()) {
        scroll->Stop();
        scroll->SetOffset(engine::Vector3::Zero());
        scroll->UpdateContentPosition();
    }
}

// Takes its targets by value: the routine outlives the call that starts it, and references to the
// caller's locals would dangle after the first wait.
engine::Routine CharacterSelectView::MoveRoutine(engine::Vector3 targetPosition,
                                                 engine::Vector3 targetLocalScale) {
    // SmoothDamp carries its speed from frame to frame in these members, so the speed of a stopped
    // move must not leak into the new one.
    velocity = engine::Vector3::Zero();
    scaleVelocity = engine::Vector3::Zero();
    while (true) {
        // Looked up anew after each wait, since the content may have gone in the meantime.
        engine::Object* moving = CharactersParent.Get();
        if (!moving) break;
        const engine::Vector3 position = moving->Position();
        const engine::Vector3 scale = moving->LocalScale();
        // SmoothDamp closes in ever more slowly, so once both distances are within 0.01 the exact
        // values are set and the routine ends.
        if (engine::Vector3::Distance(position, targetPosition) <= CloseEnough &&
            engine::Vector3::Distance(scale, targetLocalScale) <= CloseEnough) {
            moving->SetPosition(targetPosition);
            moving->SetLocalScale(targetLocalScale);
            break;
        }
        const float dt = engine::Time::DeltaTime();
        // A limit far beyond real speeds, so that smoothTime alone sets the pace.
        constexpr float NoLimit = 1e30f;
        moving->SetPosition(
            engine::Vector3::SmoothDamp(position, targetPosition, velocity, smoothTime, NoLimit, dt));
        moving->SetLocalScale(
            engine::Vector3::SmoothDamp(scale, targetLocalScale, scaleVelocity, smoothTime, NoLimit, dt));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
