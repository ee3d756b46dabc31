#include "ui/ItemsView.h"

#include <string>

#include "engine/scene/Object.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "ui/GuiViews.h"
#include "ui/InGameStoreItemView.h"

namespace game {

void ItemsView::OnTick() {
    GuiView::OnTick();
    if (!GuiHost::Ask(&GuiHost::GameReady)) return;
    const Digger* player = DiggerHost::Player();
    const int bombs = player ? player->Bombs : 0;
    const GuiView* card = Gui::Views ? Gui::Views->InGameStoreItemView.Get() : nullptr;
    const bool cardUp = card && card->Visible();

    if (engine::Object* button = BombsButton.Get()) {
        if (bombs <= 0 || cardUp) {
            if (button->ActiveSelf() && !IsPlayingSequence(std::string(OutroSequence))) {
                if (Visible()) {
                    engine::Ref<engine::Object> target = button;
                    Play(std::string(OutroSequence), [target] {
                        if (engine::Object* o = target.Get()) o->SetActive(false);
                    });
                } else {
                    button->SetActive(false);
                }
            }
        } else if (!button->ActiveSelf()) {
            button->SetActive(true);
            if (Visible()) Play(std::string(IntroSequence));
        }
    }
    if (engine::Object* counter = Counter.Get()) counter->SetActive(bombs > 1);
}

}  // namespace game
