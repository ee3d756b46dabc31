#pragma once
// The fortune wheel: eight reward slots on a wheel. The spin button turns it for SpinTime seconds of
// game time, easing out over whole turns to the chosen slot; the slot's reward is given at once, the
// run starts, an interstitial may follow, and the close button hides the wheel. The back request
// does nothing while the wheel turns. A wheel without any slot (no template found) skips the spin
// and offers the close button at once.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "ui/GuiButton.h"
#include "ui/GuiView.h"
#include "ui/WheelViewItem.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class LocalizedText;

class WheelView : public GuiView {
public:
    // The item of each slot, in slot order; slot i is turned i x 45 degrees.
    static const std::vector<std::string>& SlotItems();
    // The wheel faces the player: turning about this axis by a positive angle is clockwise on screen.
    static constexpr engine::Vector3 Forward{0, 0, -1};

    engine::Ref<engine::Object> Wheel;
    engine::Ref<engine::Object> ItemsParent;
    engine::Ref<LocalizedText> TitleText;
    engine::Ref<LocalizedText> DescriptionText;
    int WheelCount = 8;
    float Acceleration = 4;
    float StartSpeed = 200;
    float SpinTime = 8;
    engine::Vector3 ItemIconScale = engine::Vector3::One();
    std::vector<engine::Ref<WheelViewItem>> templateItems;
    std::vector<engine::Ref<WheelViewItem>> currentItems;
    engine::Ref<GuiButton> SpinButton;
    engine::Ref<GuiButton> RestartButton;
    engine::Ref<engine::Object> Buttons;
    engine::Ref<engine::Animator> WheelAnimator;
    engine::Ref<engine::AudioSource> Loop;
    engine::Ref<engine::AudioSource> Spin;
    engine::RoutineHandle idleRoutine;
    engine::Ref<GuiButton> defaultButton;

    void OnStarted() override;
    void ShowAnimated() override;
    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }

    void PrepareWheel();
    engine::Routine IdleRoutine();
    engine::Routine SpinWheel();
    // The turn that brings the slot's marker to the top: its angle plus whole turns.
    float EndAngle(const WheelViewItem& slot) const;
    // The slot of the last spin, once chosen.
    WheelViewItem* ChosenItem() const { return chosen.Get(); }

private:
    void StartSpin();
    void OfferClose();
    engine::Ref<WheelViewItem> chosen;
};

}  // namespace game
