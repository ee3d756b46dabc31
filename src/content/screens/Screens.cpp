#include "content/screens/Screens.h"

namespace game {

void BuildScreens(engine::Object* guiRoot) { (void)guiRoot; }

}  // namespace game
