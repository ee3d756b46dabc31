/*
 * Places a bomb at the digger's position on a click and keeps the count text in step with the
 * digger's bombs. One copy of the template is made at the start and used again for later clicks.
 */
#include "ui/BombButton.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "objects/Bomb.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"

namespace game {

void BombButton::OnStarted() {
    GuiButton::OnStarted();
    MakeBomb();
    Click = [this] { OnClick(); };
}

void BombButton::MakeBomb() {
    if (bomb || !BombTemplate) return;
    if (engine::Object* copy = engine::Instantiate(BombTemplate)) bomb = copy->GetComponent<Bomb>();
}

void BombButton::OnTick() {
    GuiButton::OnTick();
    const Digger* player = DiggerHost::Player();
    // The text is rebuilt only when the count differs from the last one shown.
    if (!player || player->Bombs == lastBombs) return;
    lastBombs = player->Bombs;
    if (LocalizedText* text = CountText.Get()) text->SetText(std::to_string(lastBombs));
}

void BombButton::OnClick() {
    Digger* player = DiggerHost::Player();
    if (!player || player->Bombs <= 0) return;
    // The copy lives in the game's scene; a reload of the game takes it with it.
    MakeBomb();
    Bomb* b = bomb.Get();
    // Checked before the count goes down, so a click that finds no bomb object costs the player
    // nothing.
    if (!b) return;
    b->Coord = player->Coord;
    player->Bombs -= 1;
    if (engine::AudioSource* audio = player->BombAudio.Get()) audio->Play();
    b->Activate(player);
}

}  // namespace game
