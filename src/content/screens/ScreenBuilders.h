#pragma once
// The builders of the screens, by group; BuildScreens calls them in order under the GUI root and
// enters each screen in the registry. Screens start hidden (their parts off), the splash excepted.

#include <initializer_list>

namespace engine {
class Object;
}

namespace game {
class GuiView;
class GuiViews;
}  // namespace game

namespace game::screens {

// The head-up display, the combo pop-up, the bomb panel, the item pop-up, the store card, the pause
// button and the pause menu.
void BuildInRunScreens(engine::Object* guiRoot, GuiViews& views);
// The title screen and the settings.
void BuildMenuScreens(engine::Object* guiRoot, GuiViews& views);
// The character board and the character pop-ups.
void BuildCharacterScreens(engine::Object* guiRoot, GuiViews& views);
// The confirmations, the game-services notice, the loading spinner and the splash cover.
void BuildSystemScreens(engine::Object* guiRoot, GuiViews& views);
// The fortune wheel, the consent error popup and the stand-ins of the consent form and the ads.
void BuildServiceScreens(engine::Object* guiRoot, GuiViews& views);
// The promo-code screen.
void BuildPromoScreens(engine::Object* guiRoot, GuiViews& views);
// The rate-us prompt.
void BuildRateUsScreens(engine::Object* guiRoot, GuiViews& views);

// Switches off every part of a view that is not one of its timelines, so it starts hidden.
void StartHidden(engine::Object* view);
// The same for each of the screens a builder has entered in the registry.
void StartHidden(std::initializer_list<GuiView*> views);

}  // namespace game::screens
