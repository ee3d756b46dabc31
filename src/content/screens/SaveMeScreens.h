#pragma once
// The save-me offer and its heart-pack dialog, built under the GUI root and entered in the registry.
// Both start hidden.

namespace engine {
class Object;
}

namespace game {

class GuiViews;

void BuildSaveMeScreens(engine::Object* guiRoot, GuiViews& views);

}  // namespace game
