/*
 * Captures the screen into a PNG named after the local time, in the folder that holds the
 * preferences file.
 */
#include "game/ScreenShotManager.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/loop/Engine.h"

namespace game {

std::string ScreenShotManager::FileName(const engine::DateTime& local) {
    char name[64];
    // Only the hour goes unpadded: 09:07:02 ends the name in _90702.
    std::snprintf(name, sizeof name, "Screenshot_%04d%02d%02d_%d%02d%02d.png", local.Year(), local.Month(),
                  local.Day(), local.Hour(), local.Minute(), local.Second());
    return name;
}

std::filesystem::path ScreenShotManager::Folder() {
    const std::filesystem::path& prefs = engine::Preferences::Instance().File();
    // Without a preferences path there is no parent folder to take, hence the default directory.
    return prefs.empty() ? engine::Preferences::DefaultUserDir() : prefs.parent_path();
}

engine::Routine ScreenShotManager::TakeScreenShotCo() {
    co_await engine::EndOfFrame{};
    // Read after the wait, so the name carries the time of the capture, not of the call.
    const std::filesystem::path file = Folder() / FileName(engine::DateTime::Now());
    // The callback keeps its own copy of the path and so does not depend on this coroutine's
    // locals.
    engine::Engine::Current().GetBackend().CapturePng(
        0, file, [file](bool written, const std::string& error) {
            if (written) {
                engine::Log::Info("Screen Shot Captured");
            } else {
                engine::Log::Warning("Screen shot not written to " + file.string() + ": " + error);
            }
        });
}

}  // namespace game
