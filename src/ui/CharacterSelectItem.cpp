/*
 * Keeps one plate of the board ready for the pop-ups. Init records where four parts rest and takes
 * the price from the catalogue; SetupGet then shifts those parts and switches the effects on, and
 * Reset undoes both.
 */
#include "ui/CharacterSelectItem.h"

#include "engine/core/Strings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "player/Characters.h"
#include "ui/CharacterTorsSelect.h"
#include "ui/GuiButton.h"

namespace game {

namespace {

void SetOn(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* p = o.Get()) p->SetActive(on);
}

}  // namespace

std::string CharacterSelectItem::CharacterName() const {
    return engine::Strings::ToLower(engine::Strings::Replace(Owner().Name(), "Select", ""));
}

void CharacterSelectItem::OnStarted() {
    Init();
    characterTors = Owner().GetComponentInChildren<CharacterTorsSelect>(true);
}

void CharacterSelectItem::Init() {
    if (initialized) return;
    // Set once, because a second pass after a lift would record the lifted places as the rest
    // places.
    initialized = true;
    if (const Character* c = Characters::ByName(CharacterName())) SumToUnlock = c->SumToUnlock;
    adjustables = {PlateContent, Flash, Frame, Mask};
    for (size_t i = 0; i < adjustables.size(); ++i) {
        if (engine::Object* o = adjustables[i].Get()) adjustableLocalPositions[i] = o->LocalPosition();
    }
    if (GuiButton* button = SelectButton.Get(); button && Frame.Get())
        button->HighlightRenderer = Frame->GetComponent<engine::Renderer>();
}

void CharacterSelectItem::SetupBuy() {
    Init();
    SetOn(MaskComplement, true);
}

void CharacterSelectItem::SetupGet() {
    Init();
    // Each lift starts from the current position, so Reset belongs between two lifts.
    for (const auto& ref : adjustables) {
        if (engine::Object* o = ref.Get()) o->SetPosition(o->Position() - engine::Vector3{0, 0, LiftDepth});
    }
    if (engine::Object* picture = PlateContent.Get())
        picture->SetPosition(picture->Position() - engine::Vector3{0, 0, PictureLiftDepth});
    SetOn(Effect, true);
    SetOn(Flash, true);
    SetOn(Mask, true);
    SetOn(MaskComplement, true);
}

void CharacterSelectItem::Reset() {
    // Before Init the stored places are only defaults, and restoring them would misplace the
    // parts.
    if (initialized) {
        for (size_t i = 0; i < adjustables.size(); ++i) {
            if (engine::Object* o = adjustables[i].Get()) o->SetLocalPosition(adjustableLocalPositions[i]);
        }
    }
    SetOn(Effect, false);
    SetOn(Flash, false);
    SetOn(Mask, false);
    SetOn(MaskComplement, false);
}

void CharacterSelectItem::SetupFrame(const std::string& name) {
    engine::Object* states = StatesParent.Get();
    if (!states) return;
    for (engine::Object* child : states->Children()) {
        // Left to SetupGet and Reset. A name that matches no child switches all the other looks
        // off.
        if (child->Name() == "Effect") continue;
        child->SetActive(child->Name() == name);
    }
}

}  // namespace game
