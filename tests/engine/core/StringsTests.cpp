/*
 * Pins down how numbers turn into text and back regardless of locale, and how the small text
 * helpers treat their edge cases. Formatting and parsing are tested as a pair, because the text of
 * a float must lead back to the same float. Parsers return an empty optional for text they don't
 * accept in full.
 */
#include "engine/core/Strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

using namespace Strings;

TEST(StringsTest, FloatTextIsShortestAndRoundTrips) {
    struct Case {
        float value;
        const char* text;
    };
    // Exact texts: no trailing ".0", and an exponent of at least two digits where that form is
    // shorter, as in 1e-05.
    const Case cases[] = {{112.5f, "112.5"}, {0.1f, "0.1"},    {3.0f, "3"},      {-0.25f, "-0.25"},
                          {0.0f, "0"},       {1e-5f, "1e-05"}, {1e20f, "1e+20"}, {16777216.0f, "16777216"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatInvariant(c.value), c.text);
        EXPECT_EQ(ParseFloatInvariant(c.text), c.value) << c.text;
    }
    // Values without a short decimal form and both extremes of the range. Only the round trip is
    // checked here, not the digits.
    for (float v : {1.0f / 3.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                    -123456.789f}) {
        EXPECT_EQ(ParseFloatInvariant(FormatInvariant(v)), v) << FormatInvariant(v);
    }
}

TEST(StringsTest, ParseNumbers) {
    const std::pair<const char*, int> ints[] = {{"42", 42},
                                                {" -7\t", -7},
                                                {"+5", 5},
                                                {"007", 7},
                                                {"2147483647", INT32_MAX},
                                                {"-2147483648", INT32_MIN}};
    for (auto [text, value] : ints)
        EXPECT_EQ(ParseIntInvariant(text), value) << '"' << text << '"';
    for (const char* text :
         {"2147483648", "-2147483649", "", "  ", "+-1", "--1", "+", "1.0", "0x10", "12a", "1 2", "\u0663"}) {
        EXPECT_FALSE(ParseIntInvariant(text)) << '"' << text << '"';
    }

    const std::pair<const char*, float> floats[] = {
        {"1.5", 1.5f}, {" -2.5e3 ", -2500.0f}, {"+.5", 0.5f}, {"7", 7.0f}};
    for (auto [text, value] : floats)
        EXPECT_EQ(ParseFloatInvariant(text), value) << '"' << text << '"';
    // 1e39 is above the largest float and is refused, not turned into infinity.
    for (const char* text : {"1e39", "1,5", "abc", "", "1.5f", "+-1", "0x1p3"}) {
        EXPECT_FALSE(ParseFloatInvariant(text)) << '"' << text << '"';
    }
    // Infinity is accepted when it is spelled out. NaN needs isnan, as it compares unequal even to
    // itself.
    EXPECT_TRUE(std::isinf(*ParseFloatInvariant("-inf")));
    EXPECT_TRUE(std::isnan(*ParseFloatInvariant("nan")));
}

TEST(StringsTest, TextHelpers) {
    EXPECT_EQ(ToLower("Diggy ÄB-1"), "diggy Äb-1");
    EXPECT_TRUE(EqualsNoCase("zh-tw", "zh-TW"));
    EXPECT_TRUE(EqualsNoCase("", ""));
    EXPECT_FALSE(EqualsNoCase("color", "colour"));
    EXPECT_FALSE(EqualsNoCase("Ä", "ä")) << "ASCII letters only";
    EXPECT_TRUE(StartsWith("Mali-G72", "Mali-"));
    EXPECT_FALSE(StartsWith("Mal", "Mali-"));
    EXPECT_TRUE(EndsWith("IntroSequence", "Sequence"));
    EXPECT_FALSE(EndsWith("Intro", "Sequence"));
    // There is one piece more than there are separators: three commas give four pieces, and empty
    // text gives one empty piece.
    EXPECT_EQ(Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(Split("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
    EXPECT_EQ(Trim("   "), "");
    // Matches are taken from the left without overlap: the first two letters become "b" and the
    // third stays.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    // Inserted text is not searched again, otherwise this replacement would never end.
    EXPECT_EQ(Replace("{n} of {n}", "{n}", "{n}{n}"), "{n}{n} of {n}{n}");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    // Outside text in a message: nothing that ends a C string or moves the terminal's cursor.
    EXPECT_EQ(Printable(std::string("a\0b\x1b[2J\n", 8)), "a\\x00b\\x1b[2J\\x0a");
    // The limit counts bytes: "Gr" takes two and the next letter needs two more, so a cut at three
    // falls back to two.
    EXPECT_EQ(Printable("Grüße", 3), "Gr...") << "not cut inside a character";
    EXPECT_EQ(Quoted("x"), "'x'");
}

}  // namespace
}  // namespace engine
