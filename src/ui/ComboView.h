#pragma once
// The combo pop-up over the place of an enemy kill combo. It follows that world point while its
// "Combo" timeline plays; the timeline also takes the pop-up away, so code never hides it.

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "ui/GuiTrack.h"
#include "ui/GuiView.h"
#include "ui/LocalizedText.h"

namespace game {

class ComboView : public GuiView {
public:
    static constexpr const char* ComboSequence = "Combo";

    engine::Ref<GuiTrack> ComboTextParent;
    // Its scene text holds "{n}", replaced by the count.
    engine::Ref<LocalizedText> ComboText;

    void NotifyCombo(int count, const engine::Vector3& position);

private:
    engine::Routine PlayRoutine();

    engine::RoutineHandle playRoutine;
};

}  // namespace game
