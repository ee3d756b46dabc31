/*
 * Turns the desktop program's arguments into a DesktopCommandLine, or into the message for the
 * first mistake. Parse() goes from left to right: it splits off a joined value, then tries flags,
 * a link, and options with a value, whose text goes through the small readers before it.
 * TakesValue() and IsFlag() decide which names exist and the branches in Parse() store them, so a
 * new option needs both. Checks that concern two options wait until the loop is over.
 */
#include "DesktopOptions.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/StandInSettings.h"

namespace app {

namespace {

// A whole decimal integer, nothing before or after it.
std::optional<long long> Integer(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    const char* begin = text.data();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over.
    if (*begin == '+') ++begin;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // Reading must stop exactly at the end of the text: "12px" stops at the p and gives nothing,
    // as does a number too large for long long.
    if (ec != std::errc() || end != text.data() + text.size() || begin == end) return std::nullopt;
    return value;
}

// "H:MM" or "HH:MM" on a 24-hour clock, as minutes after midnight.
std::optional<int> MinutesAfterMidnight(std::string_view text) {
    const size_t colon = text.find(':');
    // One or two characters before the colon and exactly two after it: "7:05" has its colon at 1
    // and a length of 4, while "7:5" is refused.
    if (colon == std::string_view::npos || colon < 1 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    int hours = 0, minutes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == colon) continue;
        // A second colon ends up here and is refused, as the loop skips just the first one.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        int& part = i < colon ? hours : minutes;
        // Digits build each part from the left: "07:30" makes hours 7 and minutes 30, which
        // returns 7 * 60 + 30 = 450.
        part = part * 10 + (text[i] - '0');
    }
    if (hours > 23 || minutes > 59) return std::nullopt;
    return hours * 60 + minutes;
}

// A stand-in switch other than --offline, which stays a flag.
bool StandInSwitch(std::string_view name) {
    // The prefix test comes first so that substr(2) cannot start past the end of a short name.
    return name.rfind("--", 0) == 0 && name != "--offline" &&
           platform::StandInSettings::IsSwitch(name.substr(2));
}

// A name listed here without a branch in Parse() would have its value consumed and then dropped
// without a word.
bool TakesValue(std::string_view name) {
    return name == "--user-dir" || name == "--size" || name == "--seed" || name == "--language" ||
           name == "--screenshot" || name == "--frames" || name == "--script" || name == "--standins" ||
           name == "--time-of-day" || StandInSwitch(name);
}

// Parse() asks this before TakesValue(), so a name in both lists would be read as a flag.
bool IsFlag(std::string_view name) {
    return name == "--windowed" || name == "--fullscreen" || name == "--mute" || name == "--offline" ||
           name == "--short-run" || name == "--low-performance" || name == "--help" || name == "-h" ||
           name == "--version" || name == "--rate-us";
}

std::string Quote(std::string_view s) {
    std::string quoted(1, '\'');
    quoted.append(s);
    quoted.push_back('\'');
    return quoted;
}

}  // namespace

const char* DesktopOptionsParser::Usage() {
    return "  --user-dir DIR       keep the saved game and settings in DIR (also $QUENLOW_USER_DIR)\n"
           "  --windowed           play in a window\n"
           "  --fullscreen         play fullscreen (F11 or Alt+Enter switch while playing)\n"
           "  --size WxH           window size, for example 540x960\n"
           "  --mute               no sound\n"
           "  --offline            act as if there were no network\n"
           "  --seed N             seed the game's random numbers\n"
           "  --language NAME      show the game in this language\n"
           "  --time-of-day HH:MM  hold the day cycle at this hour (12:00 full day, 00:00 night)\n"
           "  --short-run          short runs: the end section and its boss follow the first sections\n"
           "  --low-performance    play as on a low-performance phone: without the lighting\n"
           "  --frames N           run N frames, then quit\n"
           "  --screenshot FILE    with --frames: write the last frame as a PNG (draws offscreen)\n"
           "  --script FILE        play recorded input from FILE (lines of frame number and action)\n"
           "  --rate-us            ask the rate-us prompt when the first run starts, as at a level's end\n"
           "                       (it shows when it is due: a second character owned, its time past)\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n";
}

DesktopCommandLine DesktopOptionsParser::Parse(const std::vector<std::string>& args) {
    DesktopCommandLine out;
    DesktopOptions& o = out.Options;
    // Returns a copy of the result with whatever was read so far, so callers must look at Ok()
    // before they use the options.
    auto fail = [&](std::string message) {
        out.Error = std::move(message);
        return out;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // The views made from here on point into args, so text that is kept is copied into a
        // string or path.
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> joined;
        // Split at the first equals sign, so "--user-dir=a=b" gives the value "a=b". A link does
        // not start with dashes and stays whole.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            joined = arg.substr(eq + 1);
        }
        if (IsFlag(name)) {
            if (joined) return fail(std::string(name) + " takes no value");
            // Help and version return at once: later arguments are not read and the checks after
            // the loop do not run, but a mistake before them is still reported.
            if (name == "--help" || name == "-h") {
                out.Help = true;
                return out;
            }
            if (name == "--version") {
                out.Version = true;
                return out;
            }
            if (name == "--windowed") o.Windowed = true;
            if (name == "--fullscreen") o.Fullscreen = true;
            if (name == "--mute") o.Mute = true;
            if (name == "--offline") o.Offline = true;
            if (name == "--short-run") o.ShortRun = true;
            if (name == "--rate-us") o.RateUs = true;
            if (name == "--low-performance") o.LowPerformance = true;
            continue;
        }
        // A link that the desktop opens with the program ("quenlow://CODE"): kept as data for the
        // promo-code handler, nothing else is read from it.
        if (arg.rfind(DeepLinkScheme, 0) == 0) {
            if (!o.DeepLink.empty()) return fail("only one link can be opened at a time");
            // The length counts the scheme as well; exactly 2048 characters still pass.
            if (arg.size() > MaximumDeepLink) return fail("the link is too long");
            o.DeepLink = std::string(arg);
            continue;
        }
        if (!TakesValue(name)) return fail("unknown option " + Quote(arg));
        std::string_view value;
        if (joined) {
            value = *joined;
        } else {
            // "--screenshot --frames 10" forgot the file; a value that starts with "--" can still be
            // given joined ("--screenshot=--odd.png").
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                return fail(std::string(name) + " needs a value");
            value = args[++i];
        }
        // Catches "--seed=" as well as an empty argument of its own.
        if (value.empty()) return fail(std::string(name) + " needs a value");

        if (name == "--user-dir") {
            o.UserDir = std::string(value);
        } else if (name == "--size") {
            auto x = value.find_first_of("xX");
            // Without an x both sides are none; "540x" fails on its height alone, as Integer()
            // refuses empty text.
            auto w = x == std::string_view::npos ? std::nullopt : Integer(value.substr(0, x));
            auto h = x == std::string_view::npos ? std::nullopt : Integer(value.substr(x + 1));
            if (!w || !h) return fail("--size takes WIDTHxHEIGHT, for example 540x960, not " + Quote(value));
            // Compared as long long, before the casts to int, so a huge side cannot be cut down
            // into the range.
            if (*w < MinimumSide || *h < MinimumSide || *w > MaximumSide || *h > MaximumSide)
                return fail("--size " + std::string(value) + " is out of range (" +
                            std::to_string(MinimumSide) + " to " + std::to_string(MaximumSide) + " a side)");
            o.Width = static_cast<int>(*w);
            o.Height = static_cast<int>(*h);
        } else if (name == "--seed") {
            auto n = Integer(value);
            // The limits of a 32-bit integer are tested before the cast: 3000000000 is refused
            // instead of changing its value.
            if (!n || *n < INT32_MIN || *n > INT32_MAX)
                return fail("--seed takes a whole number, not " + Quote(value));
            o.Seed = static_cast<int>(*n);
        } else if (name == "--time-of-day") {
            const std::optional<int> minutes = MinutesAfterMidnight(value);
            if (!minutes) return fail("--time-of-day takes HH:MM from 00:00 to 23:59, not " + Quote(value));
            // Midnight is stored as 0, which the optional keeps apart from an option that was not
            // given.
            o.TimeOfDay = *minutes;
        } else if (name == "--language") {
            o.Language = std::string(value);
        } else if (name == "--screenshot") {
            o.Screenshot = std::string(value);
        } else if (name == "--frames") {
            auto n = Integer(value);
            // Zero is refused because Frames == 0 stands for a run without a limit.
            if (!n || *n < 1 || *n > MaximumFrames)
                return fail("--frames takes a number of frames from 1 to " + std::to_string(MaximumFrames) +
                            ", not " + Quote(value));
            o.Frames = static_cast<int>(*n);
        } else if (name == "--script") {
            o.Script = std::string(value);
        } else if (name == "--standins") {
            o.StandIns = std::string(value);
        } else if (StandInSwitch(name)) {
            // Checked here, so a bad value stops the program before a window opens.
            platform::StandInSettings check;
            std::string why;
            // The settings object is only a trial and is dropped afterwards; the name and value
            // are passed on as text.
            if (!check.Set(name.substr(2), value, &why)) return fail("--" + why);
            o.StandInSwitches.emplace_back(std::string(name.substr(2)), std::string(value));
        }
    }
    // Tested after the loop because the two flags may come in either order.
    if (o.Windowed && o.Fullscreen) return fail("--windowed and --fullscreen cannot both be given");
    if (!o.Screenshot.empty() && o.Frames == 0) return fail("--screenshot needs --frames N");
    return out;
}

}  // namespace app
