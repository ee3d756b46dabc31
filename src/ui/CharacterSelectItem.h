#pragma once
// One plate of the character board: a button with the plate's picture, the character's name, its
// carousel of figures and the parts the character pop-ups switch and lift. The plate's object is
// named after its character's Scene with "Select" (letter case aside), e.g. "MinerSelect".

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace game {

class CharacterTorsSelect;
class GuiButton;
class LocalizedText;

class CharacterSelectItem : public engine::Component {
public:
    // How far a lifted plate comes towards the camera, and its picture further still.
    static constexpr float LiftDepth = 3;
    static constexpr float PictureLiftDepth = 6;

    engine::Ref<GuiButton> SelectButton;
    engine::Ref<engine::Object> PlateContent;
    engine::Ref<LocalizedText> NamePlate;
    // Holds the plate's state looks and an "Effect" child.
    engine::Ref<engine::Object> StatesParent;
    engine::Ref<engine::Object> Effect;
    engine::Ref<engine::Object> Flash;
    engine::Ref<engine::Object> Frame;
    engine::Ref<engine::Object> MaskComplement;
    engine::Ref<engine::Object> Mask;
    int SumToUnlock = 0;
    engine::Ref<CharacterTorsSelect> characterTors;

    // The object name without "Select", in lower case.
    std::string CharacterName() const;

    void OnStarted() override;
    // Once: the price, and where the liftable parts rest.
    void Init();
    bool Initialized() const { return initialized; }
    // Masked for the purchase pop-up.
    void SetupBuy();
    // Lifted out of the board for the pop-ups that hand a character over.
    void SetupGet();
    // Back into the board.
    void Reset();
    void SetupFrame() { Init(); }
    // Switches on the state look of that name under StatesParent, every other off ("Effect" aside).
    void SetupFrame(const std::string& name);
    void ChangePose() {}

private:
    std::array<engine::Ref<engine::Object>, 4> adjustables;
    std::array<engine::Vector3, 4> adjustableLocalPositions{};
    bool initialized = false;
};

}  // namespace game
