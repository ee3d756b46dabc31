#pragma once
// The in-run bomb button. Its counter follows the character's bombs; a press (or submit when no view
// has the focus, which the GUI passes on) spends one and sets off the bomb at the character's cell.
// The bomb object is copied from its template once and reused for every blast.

#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "ui/GuiButton.h"
#include "ui/LocalizedText.h"

namespace game {

class Bomb;

class BombButton : public GuiButton {
public:
    engine::Ref<LocalizedText> CountText;
    engine::PrefabRef BombTemplate;

    void OnStarted() override;
    void OnTick() override;
    // Nothing without bombs.
    virtual void OnClick();

    Bomb* BombObject() const { return bomb.Get(); }

private:
    void MakeBomb();

    int lastBombs = -1;
    engine::Ref<Bomb> bomb;
};

}  // namespace game
