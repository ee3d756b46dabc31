#pragma once
// The screens around the end of a run and the services: the end-of-run screen with the prize jar,
// the store overlay, the thank-you note and the service dialog (no internet, ad warning and ban).

namespace engine {
class Object;
}

namespace game {

class GuiViews;

// Builds the screens under guiRoot and enters them in the registry. Runs inside the scene's creation
// batch; the screens start hidden.
void BuildDeathScreens(engine::Object* guiRoot, GuiViews& views);

}  // namespace game
