/*
 * Measures characters with a font that loads and with one whose file does not exist. The first
 * test compares measurements with each other rather than with set numbers, so it does not depend
 * on the exact face. Both tests end by counting warnings in the fixture's log: none, then one.
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlFontMetrics.h"
#include "engine/text/FontLibrary.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SdlFontMetricsTest : public testsupport::EngineTest {};

TEST_F(SdlFontMetricsTest, MeasuresTheRealFaceAndScalesWithSize) {
    SdlFontMetrics metrics;
    const FontAsset& font = *FontLibrary::Default();
    const float i = metrics.Advance(font, U'i', 20, false), w = metrics.Advance(font, U'W', 20, false);
    EXPECT_GT(i, 0);
    EXPECT_LT(i * 2, w);  // proportional, unlike the fixed metrics
    EXPECT_FLOAT_EQ(metrics.Advance(font, U'W', 40, false), 2 * w);
    EXPECT_GE(metrics.Advance(font, U'W', 20, true), w);
    EXPECT_GT(metrics.LineHeight(font, 20), 20);
    EXPECT_LT(metrics.Ascent(font, 20), metrics.LineHeight(font, 20));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SdlFontMetricsTest, AnUnreadableFontFallsBackToTheFixedMetricsWithOneWarning) {
    SdlFontMetrics metrics;
    FontAsset missing;
    missing.Name = "Missing";
    missing.File = "/nonexistent/font.ttf";
    FixedFontMetrics fixed;
    // Three measurements need the unreadable file, yet one warning is expected: the failure is
    // reported once, not per call.
    EXPECT_FLOAT_EQ(metrics.Advance(missing, U'W', 20, false), fixed.Advance(missing, U'W', 20, false));
    EXPECT_FLOAT_EQ(metrics.LineHeight(missing, 20), fixed.LineHeight(missing, 20));
    EXPECT_FLOAT_EQ(metrics.Advance(missing, U'i', 20, false), fixed.Advance(missing, U'i', 20, false));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
