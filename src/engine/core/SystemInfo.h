#pragma once
// Facts about the device the game runs on. Defaults come from the system where it can tell
// (memory, operating system) and otherwise from a typical phone; back ends and tests set the rest.
// Main thread only.

#include <string>

namespace engine {

class SystemInfo {
public:
    static int SystemMemorySize();            // MB; from /proc/meminfo, 0 when unknown
    static std::string GraphicsDeviceName();  // "" until a back end sets it
    static int SupportedRenderTargetCount();  // 8
    static int ScreenWidth();                 // pixels, 720
    static int ScreenHeight();                // pixels, 1280
    static float ScreenDpi();                 // 0 when unknown
    static std::string DeviceModel();         // the machine type from uname, e.g. "x86_64"
    static std::string OperatingSystem();     // system name and release from uname, e.g. "Linux 6.1.0"

    static void SetSystemMemorySize(int megabytes);
    static void SetGraphicsDeviceName(std::string name);
    static void SetSupportedRenderTargetCount(int count);
    static void SetScreenSize(int width, int height);
    static void SetScreenDpi(float dpi);
    static void SetDeviceModel(std::string model);
    static void SetOperatingSystem(std::string name);

    // Back to the defaults above.
    static void ResetForTests();
};

}  // namespace engine
