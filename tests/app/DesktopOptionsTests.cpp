/*
 * Checks the command-line parser on argument lists alone, without starting the program. The first
 * tests cover accepted lines and the values they yield, the later ones where parsing stops and
 * what a refused line reports. Each test calls Parse and reads the returned line: Ok and Error for
 * the outcome, Options for the values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopOptions.h"

using app::DesktopOptionsParser;

namespace {

TEST(DesktopOptions, NoArgumentsPlaysWithTheDefaults) {
    auto line = DesktopOptionsParser::Parse({});
    ASSERT_TRUE(line.Ok());
    EXPECT_FALSE(line.Help || line.Version);
    // Zero means not given here; a line that asks for --frames 0 is refused, so the two cannot be
    // confused.
    EXPECT_EQ(line.Options.Width, 0);
    EXPECT_EQ(line.Options.Frames, 0);
    EXPECT_FALSE(line.Options.Seed.has_value());
    EXPECT_TRUE(line.Options.UserDir.empty());
}

// The same options go through twice, first as two arguments and then as name=value, and must give
// equal results. Flags take no value and are added alike in both rounds; --windowed is left out
// because it conflicts with --fullscreen.
TEST(DesktopOptions, ReadsEveryOptionSeparateOrJoined) {
    for (const bool joined : {false, true}) {
        std::vector<std::string> args;
        auto add = [&](const std::string& name, const std::string& value) {
            if (joined) {
                args.push_back(name + "=" + value);
            } else {
                args.push_back(name);
                args.push_back(value);
            }
        };
        add("--user-dir", "/tmp/q");
        add("--size", "360x640");
        add("--seed", "-42");
        add("--language", "Russian");
        add("--screenshot", "out.png");
        add("--frames", "10");
        add("--script", "dig.txt");
        add("--standins", "my.json");
        add("--ads", "nofill");
        add("--consent", "not-required");
        add("--time-of-day", "07:05");
        for (const char* flag : {"--fullscreen", "--mute", "--offline", "--short-run", "--low-performance"})
            args.push_back(flag);

        auto line = DesktopOptionsParser::Parse(args);
        ASSERT_TRUE(line.Ok()) << line.Error;
        const auto& o = line.Options;
        EXPECT_EQ(o.UserDir, "/tmp/q");
        EXPECT_EQ(o.Width, 360);
        EXPECT_EQ(o.Height, 640);
        // A value may start with a single dash, so a negative seed is not mistaken for an option.
        EXPECT_EQ(o.Seed, -42);
        EXPECT_EQ(o.Language, "Russian");
        EXPECT_EQ(o.Screenshot, "out.png");
        EXPECT_EQ(o.Frames, 10);
        EXPECT_EQ(o.Script, "dig.txt");
        EXPECT_EQ(o.StandIns, "my.json");
        // The time is held as minutes since midnight: 07:05 is 425.
        EXPECT_EQ(o.TimeOfDay, 7 * 60 + 5);
        // --ads and --consent are kept as name and value pairs, without the dashes and in the
        // order given.
        EXPECT_EQ(o.StandInSwitches, (std::vector<std::pair<std::string, std::string>>{
                                         {"ads", "nofill"}, {"consent", "not-required"}}));
        EXPECT_TRUE(o.Fullscreen && o.Mute && o.Offline && o.ShortRun && o.LowPerformance);
        EXPECT_FALSE(o.Windowed);
    }
}

// The link is kept whole, scheme included, and may stand beside ordinary options.
TEST(DesktopOptions, ALinkOpenedWithTheProgramIsKeptAsData) {
    auto line = DesktopOptionsParser::Parse({"--windowed", "quenlow://SPRING-2027"});
    ASSERT_TRUE(line.Ok()) << line.Error;
    EXPECT_EQ(line.Options.DeepLink, "quenlow://SPRING-2027");
    EXPECT_TRUE(line.Options.Windowed);
}

// Arguments are read from left to right. --version ends the parse before --bogus is reached, while
// a leading --bogus fails before --help can count.
TEST(DesktopOptions, HelpAndVersionStopTheParse) {
    EXPECT_TRUE(DesktopOptionsParser::Parse({"--help"}).Help);
    EXPECT_TRUE(DesktopOptionsParser::Parse({"-h"}).Help);
    EXPECT_TRUE(DesktopOptionsParser::Parse({"--mute", "--version", "--bogus"}).Version);
    EXPECT_FALSE(DesktopOptionsParser::Parse({"--bogus", "--help"}).Ok());
}

// Each case pins a part of the message, so the wording around it may change. An empty joined
// value, as in "--size=", counts as missing, and so does a following option: --screenshot does not
// swallow --frames. In contrast, -1 is taken as the value of --ad-latency and fails on its range.
// The seed 99999999999 is whole but too large, and gets the same message as 3.5.
TEST(DesktopOptions, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"play"}, "unknown option 'play'"},
        {{"--size"}, "--size needs a value"},
        {{"--size="}, "--size needs a value"},
        {{"--screenshot", "--frames", "3"}, "--screenshot needs a value"},
        {{"--size", "540"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "540x"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "ax960"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "540x960x2"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "8x960"}, "out of range"},
        {{"--size", "540x99999"}, "out of range"},
        {{"--seed", "3.5"}, "--seed takes a whole number"},
        {{"--seed", "99999999999"}, "--seed takes a whole number"},
        {{"--frames", "0"}, "--frames takes a number of frames"},
        {{"--frames", "ten"}, "--frames takes a number of frames"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--windowed", "--fullscreen"}, "cannot both be given"},
        {{"--screenshot", "out.png"}, "--screenshot needs --frames N"},
        {{"quenlow://A", "quenlow://B"}, "only one link"},
        {{"quenlow://" + std::string(3000, 'x')}, "too long"},
        {{"http://example.com/x"}, "unknown option"},
        {{"--ads=maybe"}, "--ads takes fill, nofill, error, not 'maybe'"},
        {{"--ad-latency", "-1"}, "--ad-latency takes seconds from 0 to 3600"},
        {{"--time-of-day", "24:00"}, "--time-of-day takes HH:MM from 00:00 to 23:59, not '24:00'"},
        {{"--time-of-day", "12:60"}, "--time-of-day takes HH:MM"},
        {{"--time-of-day", "12"}, "--time-of-day takes HH:MM"},
        {{"--time-of-day", "12:5"}, "--time-of-day takes HH:MM"},
        {{"--time-of-day", "+1:30"}, "--time-of-day takes HH:MM"},
        {{"--time-of-day", ":30"}, "--time-of-day takes HH:MM"},
    };
    // The expectations do not abort, so one failing case leaves the rest to run. Every case needs
    // at least one argument, because front() labels the failure.
    for (const Case& c : cases) {
        auto line = DesktopOptionsParser::Parse(c.args);
        EXPECT_FALSE(line.Ok()) << c.args.front();
        EXPECT_NE(line.Error.find(c.says), std::string::npos) << "got: " << line.Error;
    }
}

}  // namespace
