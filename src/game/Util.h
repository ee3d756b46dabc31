#pragma once
// Device checks that pick the game's low-performance mode and its render-target set-up.

#include <array>
#include <string_view>

namespace game {

class Util {
public:
    // Graphics chips too weak for the full effects, matched as substrings of the device name.
    static constexpr std::array<std::string_view, 32> CrappyGPUs{
        "Mali400",       "Adreno306", "MaliT720",      "Adreno305",     "Mali450",       "Adreno405",
        "MaliT760",      "Adreno304", "PowerVRSGX544", "MaliT830",      "PowerVRG62xx",  "Adreno505",
        "VivanteGC1000", "Adreno320", "VideocoreIV",   "MaliT624",      "VivanteGC7000", "PowerVRSGX540",
        "Adreno203",     "MaliT628",  "PowerVRSGX531", "Adreno200",     "MaliT622",      "PowerVRG64xx",
        "Adreno225",     "Tegra2",    "Adreno308",     "VivanteGC2000", "Adreno220",     "MaliG71",
        "Mali300",       "Adreno205"};

    // Less than 3000 MB of memory, or a graphics chip from CrappyGPUs.
    static bool IsLowPerformanceDevice();
    // At least two simultaneous render targets, and not a "Mali-" chip (they mishandle them).
    static bool UseMultipleRenderTargets();
    static bool IsIPhoneX();
};

}  // namespace game
