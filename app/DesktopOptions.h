#pragma once
// The desktop program's command-line options. Parsing uses no library, so tests and tools can read
// a command line without opening a window.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct DesktopOptions {
    std::filesystem::path UserDir;  // --user-dir; empty: $QUENLOW_USER_DIR or the default folder
    bool Windowed = false;          // --windowed
    bool Fullscreen = false;        // --fullscreen
    int Width = 0;                  // --size WxH; 0: the default window
    int Height = 0;
    bool Mute = false;                 // --mute
    bool Offline = false;              // --offline
    bool LowPerformance = false;       // --low-performance
    std::optional<int> Seed;           // --seed N
    std::optional<int> TimeOfDay;      // --time-of-day HH:MM, in minutes after midnight
    bool ShortRun = false;             // --short-run
    std::string Language;              // --language NAME; empty: the player's setting
    std::filesystem::path Screenshot;  // --screenshot FILE
    int Frames = 0;                    // --frames N; 0: until the player quits
    std::filesystem::path Script;      // --script FILE
    bool RateUs = false;               // --rate-us
    std::string DeepLink;              // a "quenlow://..." link the program was opened with
    std::filesystem::path StandIns;    // --standins FILE; empty: standins.json in the user folder
    // The stand-ins' switches (--ads=nofill ...), name and value, in command-line order.
    std::vector<std::pair<std::string, std::string>> StandInSwitches;
};

struct DesktopCommandLine {
    DesktopOptions Options;
    bool Help = false;
    bool Version = false;
    std::string Error;  // set: the command line is bad (exit code 2)
    bool Ok() const { return Error.empty(); }
};

class DesktopOptionsParser {
public:
    static constexpr int MinimumSide = 16;
    static constexpr int MaximumSide = 16384;
    static constexpr int MaximumFrames = 100000000;
    static constexpr std::string_view DeepLinkScheme = "quenlow://";
    static constexpr size_t MaximumDeepLink = 2048;

    // Reads the arguments after the program's name. Values follow their option ("--size 540x960")
    // or are joined to it ("--size=540x960").
    static DesktopCommandLine Parse(const std::vector<std::string>& args);
    // The options' lines of the program's help.
    static const char* Usage();
};

}  // namespace app
