#pragma once
// The missions' screens: the mission line that every mission screen copies, the in-run banner of a
// completed mission, the missions panel of the title and pause screens, the end-of-run review, the
// head-up display's mission counters (a template under the display, with the icon of every kind)
// and the daily tasks screen.

namespace engine {
class Object;
}

namespace game {

class GuiViews;

// Builds them under guiRoot and enters them in the registry, after the head-up display exists. Runs
// inside the scene's creation batch; the screens start hidden.
void BuildMissionScreens(engine::Object* guiRoot, GuiViews& views);

}  // namespace game
