#pragma once
// The banner that invites the player to try one escape with the current character. It hides itself
// once the run has left the first section, and not before 4 s of game time.

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/GuiView.h"

namespace game {

class LocalizedText;

class CharacterDealMessageView : public GuiView {
public:
    static constexpr const char* TryTerm = "TryOneEscapeWith";
    static constexpr float ShortestSeconds = 4;

    engine::Ref<LocalizedText> Name;

    void ShowAnimated() override;
    engine::Routine HideOnStarted();

private:
    engine::RoutineHandle hideRoutine;
};

}  // namespace game
