#pragma once
// The tutorial's screen: a caption and the four swipe hints ("SwipeUp", "SwipeDown", "SwipeRight",
// "SwipeLeft"), each a fingertip sliding the way to swipe. Built under the GUI root, entered in the
// registry as the tutorial view, hidden until the tutorial area shows it.

namespace engine {
class Object;
}

namespace game {

class GuiViews;

void BuildTutorialScreens(engine::Object* guiRoot, GuiViews& views);

}  // namespace game
