#pragma once
// The character board: plates of the characters in a scroll view, each with its carousel. Pressing a
// plate picks the figure its carousel shows: an owned character is loaded at once (the game restarts
// when it changed); one that is not owned is bought with coins when the player has enough, else the
// press does nothing. The board steps aside for the warning dialog and comes back after it. The
// character pop-ups borrow it: they move and zoom its content so that one plate covers a reference
// plate of theirs, and put it back.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/GuiView.h"

namespace engine {
class AudioSource;
class Object;
class TextRenderer;
}  // namespace engine

namespace game {

class CharacterSelectItem;
class GuiButton;
class GuiScroll;
class LocalizedText;

class CharacterSelectView : public GuiView {
public:
    engine::Ref<GuiButton> BackButton;
    engine::Ref<game::GuiScroll> GuiScroll;
    // What moves and zooms when a pop-up borrows the board.
    engine::Ref<engine::Object> CharactersParent;
    float smoothTime = 0.15f;
    // The board's music, played while it shows.
    engine::Ref<engine::AudioSource> Loop;
    std::vector<engine::Ref<CharacterSelectItem>> Items;
    engine::Ref<LocalizedText> CoinsText;
    bool WasVisible = false;

    void OnStarted() override;
    void OnTick() override;
    void Hide() override;
    void ShowAnimated() override;
    void HideAnimated() override;
    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }

    // The plate of that character (letter case aside); none, with an error logged, when missing.
    CharacterSelectItem* GetCharacterSelectItem(std::string_view characterName) const;
    // Where the content must go, and at what scale, so that source lands on target and fits in it.
    void CalculateMove(engine::Object& source, engine::Object& target, engine::Vector3& targetPosition,
                       engine::Vector3& targetLocalScale);
    void Move(engine::Object& source, engine::Object& target);
    void MoveAnimated(engine::Object& source, engine::Object& target);
    void ResetMove();
    void ResetMoveAnimated();
    bool Moving() const { return moveRoutine.IsRunning(); }

    // A pop-up borrows the board: the plate of that character, made ready by prepare, is moved onto the
    // pop-up's reference plate (smoothly when animated), the back button goes and the list stops and
    // takes no touches. None when the board has no such plate.
    CharacterSelectItem* Lend(std::string_view characterName, CharacterSelectItem& reference, bool animated,
                              const std::function<void(CharacterSelectItem&)>& prepare);
    // Undoes a loan but the move: the plate back in place, the back button and the list's touch.
    void Return(CharacterSelectItem* item);
    // The end of a loan that leaves with the pop-up: returned, hidden and back at rest.
    void ReturnAndHide(std::string_view characterName);

    // The plate's press: picks the character its carousel shows.
    void Select(CharacterSelectItem& item);

private:
    engine::Routine MoveRoutine(engine::Vector3 targetPosition, engine::Vector3 targetLocalScale);
    void StopMove();

    engine::RoutineHandle moveRoutine;
    engine::Vector3 velocity;
    engine::Vector3 scaleVelocity;
    engine::Vector3 previousPosition;
    engine::Vector3 originalLocalPosition;
    engine::Vector3 originalLocalScale = engine::Vector3::One();
};

}  // namespace game
