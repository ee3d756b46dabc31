/*
 * Answers device questions by querying the system information on each call, keeping no result.
 */
#include "game/Util.h"

#include <string>

#include "engine/core/SystemInfo.h"

namespace game {

bool Util::IsLowPerformanceDevice() {
    // Little memory is enough by itself; the chip name is then not looked at.
    if (engine::SystemInfo::SystemMemorySize() < 3000) return true;
    const std::string name = engine::SystemInfo::GraphicsDeviceName();
    for (std::string_view gpu : CrappyGPUs) {
        if (name.find(gpu) != std::string::npos) return true;
    }
    return false;
}

bool Util::UseMultipleRenderTargets() {
    if (engine::SystemInfo::SupportedRenderTargetCount() < 2) return false;
    // The name must begin with this prefix, unlike the substring search above.
    return !engine::SystemInfo::GraphicsDeviceName().starts_with("Mali-");
}

bool Util::IsIPhoneX() {
    return false;
}

}  // namespace game
