#pragma once
// The platform bridge: which platform the game runs on, opening a URL outside the game, and the link
// the game was launched with.
//
// The desktop program presents itself as an Android phone, the platform the game was made for, so
// every platform-dependent path of the game stays live; tests switch the platform to reach the
// others. A URL goes to the opener the program installed (the desktop hands web addresses to the
// desktop's browser); without one it is only recorded and logged. The launch link is the data the
// platform launched the game with ("quenlow://..." on the desktop, passed as an argument by the
// desktop entry), empty when there was none.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RuntimePlatform { Android, IPhonePlayer, Editor, LinuxPlayer };

class Application {
public:
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool IsMobilePlatform();
    // "android", "ios", "editor", "linux"; the names the settings and switches use.
    static std::string_view PlatformName(RuntimePlatform platform);
    static bool ParsePlatform(std::string_view name, RuntimePlatform& platform);

    // Opens the URL outside the game (the store page, a web page).
    static void OpenURL(const std::string& url);
    // Every URL asked for so far, oldest first.
    static const std::vector<std::string>& OpenedUrls();
    // Who opens them; none: only recorded and logged.
    static void SetUrlOpener(std::function<void(const std::string& url)> opener);

    static const std::string& LaunchLink();
    static void SetLaunchLink(std::string link);

    // Everything back to the start: Android, no opener, no URLs, no launch link (tests).
    static void Reset();
};

}  // namespace platform
