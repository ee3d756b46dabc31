#pragma once
// The platform bridge: which platform the game runs on, opening a URL outside the game, and the link
// the game was launched with.
//
// The desktop program presents itself as an Android phone, the platform the game was made for, so
// every platform-dependent path of the game stays live; tests switch the platform to reach the
// others. The only address the game opens outside itself is its store page (StorePage); any other
// is refused, so nothing that reaches the game from outside can make it open one. The launch link is the data
// the platform launched the game with ("quenlow://..." on the desktop, passed as an argument by the desktop
// entry), empty when there was none.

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

    // Opens the URL outside the game: the store page's own address opens it (StorePage::Open).
    // False, with the reason in error, for any other address.
    static bool OpenURL(const std::string& url, std::string* error = nullptr);
    // Every URL opened so far, oldest first.
    static const std::vector<std::string>& OpenedUrls();

    static const std::string& LaunchLink();
    static void SetLaunchLink(std::string link);

    // Everything back to the start: Android, no URLs, no launch link, the store page closed (tests).
    static void Reset();
};

}  // namespace platform
