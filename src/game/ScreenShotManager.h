#pragma once
// The developers' screenshot: after the current frame, the screen is written as a dated PNG file in
// the user's data folder. It outlives scene loads; nothing in the game calls it.

#include <filesystem>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/routine/Routine.h"
#include "game/Singleton.h"

namespace game {

class ScreenShotManager : public Singleton<ScreenShotManager> {
public:
    engine::Routine TakeScreenShotCo();

    // "Screenshot_yyyyMMdd_Hmmss.png": the hour without a leading zero.
    static std::string FileName(const engine::DateTime& local);
    // Where screenshots go: the folder of the saved game, never outside it.
    static std::filesystem::path Folder();
};

}  // namespace game
