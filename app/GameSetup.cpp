#include "GameSetup.h"

#include "PlaceholderScene.h"

namespace app {

// Until the game's scenes exist, a placeholder shows that drawing, text and input work.
void InstallGame(engine::Engine& engine, const DesktopOptions& options) {
    PlaceholderScene::Install(engine);
}

}  // namespace app
