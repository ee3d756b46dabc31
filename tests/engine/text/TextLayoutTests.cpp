/*
 * Checks how marked-up text becomes measured lines and runs, and how a TextRenderer turns those
 * into bounds and draw commands. Text goes through RichText::Parse into spans, then through
 * TextLayout, which wraps, aligns and measures or searches for a fitting size. The plain layout
 * tests need no engine; the renderer tests use the fixture and, for drawing, a camera with a small
 * target. Fixed glyph widths let the expected numbers be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Lays text out with the fixed metrics: narrow glyphs 0.6 x size, CJK 1.0 x size, lines 1.2 x size.
struct Laid {
    TextLayout layout;
    std::vector<TextSpan> spans;
    std::string text;
    // Parsing and building use the member text, not the argument, which has been moved from. Runs
    // hold offsets into that same string.
    Laid(std::string t, TextLayoutSettings s = {}, bool markup = true) : text(std::move(t)) {
        RichText::Parse(text, markup, spans);
        layout.Build(text, spans, s);
    }
    // Start and Length count bytes, so substr returns CJK glyphs whole. A sprite run is shown as a
    // fixed word because it draws no text.
    std::vector<std::string> RunTexts() const {
        std::vector<std::string> out;
        for (const auto& r : layout.Runs())
            out.push_back(r.Sprite ? "[coin]" : text.substr(r.Start, r.Length));
        return out;
    }
};

TEST(TextLayoutTest, FixedMetricsMeasureNarrowAndWideGlyphsAndLines) {
    TextLayoutSettings s;
    s.Size = 10;
    EXPECT_FLOAT_EQ(Laid("abcd", s).layout.Width(), 24);
    EXPECT_FLOAT_EQ(Laid("abcd", s).layout.Height(), 12);
    EXPECT_FLOAT_EQ(Laid("日本語", s).layout.Width(), 30);
    EXPECT_FLOAT_EQ(Laid("한국", s).layout.Width(), 20);
    EXPECT_FLOAT_EQ(Laid("", s).layout.Height(), 0);

    s.LineSpacing = 50;  // half a size more between lines
    // The width is that of the longer line, 4 * 6 = 24. The second line starts 12 + 5 = 17 below
    // the first, and its Top is negative because y grows upwards from the top of the block.
    Laid two("ab\nabcd", s);
    EXPECT_FLOAT_EQ(two.layout.Width(), 24);
    EXPECT_FLOAT_EQ(two.layout.Height(), 12 + 17);
    ASSERT_EQ(two.layout.Lines().size(), 2u);
    EXPECT_FLOAT_EQ(two.layout.Lines()[1].Top, -17);

    s.LineSpacing = 0;
    s.CharacterSpacing = 10;  // one tenth of the size after each glyph
    // The spacing follows the last glyph too: 2 * (6 + 1) = 14.
    EXPECT_FLOAT_EQ(Laid("ab", s).layout.Width(), 14);
}

TEST(TextLayoutTest, WrapsAtBlanksAndBetweenWideGlyphsAndAlignsLines) {
    TextLayoutSettings s;
    s.Size = 10;
    s.WrapWidth = 45;  // seven narrow glyphs fit (42), eight do not
    s.Alignment = TextAlignment::Right;
    // The blank at the break belongs to neither line, so the first is 7 * 6 = 42 wide. Right
    // alignment goes by the widest line and not by the wrap width of 45, so the 30 wide second
    // line starts at 12.
    Laid words("one two three", s);
    EXPECT_EQ(words.RunTexts(), (std::vector<std::string>{"one two", "three"}));
    ASSERT_EQ(words.layout.Lines().size(), 2u);
    EXPECT_FLOAT_EQ(words.layout.Lines()[0].Width, 42);
    EXPECT_FLOAT_EQ(words.layout.Width(), 42);
    EXPECT_FLOAT_EQ(words.layout.Lines()[1].X, 42 - 30);

    // Four wide glyphs take 40 of the 45, and a fifth would need 50. No blank is needed to break
    // between them, and the long word below is cut where it stops fitting.
    Laid cjk("日本語です", s);
    EXPECT_EQ(cjk.RunTexts(), (std::vector<std::string>{"日本語で", "す"}));
    Laid longWord("abcdefghij", s);
    EXPECT_EQ(longWord.RunTexts(), (std::vector<std::string>{"abcdefg", "hij"}));
}

TEST(TextLayoutTest, ShrinkToFitFindsTheLargestSizeThatFits) {
    TextLayoutSettings s;
    std::vector<TextSpan> spans;
    struct Case {
        const char* text;
        float boxWidth, boxHeight, minSize, maxSize;
        bool wrap;
        float expected;
    };
    // In the first case ten glyphs are 6 x size wide, so a width of 60 gives 10. The third is
    // limited by height, 24 / 2.4 = 10. In the fourth the least size wins although the text then
    // overflows the box.
    const Case cases[] = {
        {"abcdefghij", 60, 100, 1, 20, false, 10},   // 6 x size wide
        {"abcdefghij", 600, 100, 1, 20, false, 20},  // room to spare: the largest size
        {"abc\ndef", 100, 24, 1, 20, false, 10},     // two lines are 2.4 x size tall
        {"abcdefghij", 60, 100, 12, 20, false, 12},  // never below the least size
        {"日本", 10, 0, 1, 20, false, 5},            // no height limit
    };
    for (const auto& c : cases) {
        TextLayout layout;
        RichText::Parse(c.text, false, spans);
        float size = layout.BuildToFit(c.text, spans, s, c.boxWidth, c.boxHeight, c.minSize, c.maxSize);
        EXPECT_NEAR(size, c.expected, 1e-3f) << c.text << " in " << c.boxWidth << " x " << c.boxHeight;
        // The layout must be left built at the size that is returned, not at the last one tried.
        EXPECT_NEAR(layout.Size(), size, 1e-6f);
    }

    // With wrapping the text reflows as it shrinks; the result fits and a slightly larger size does not.
    s.WrapWidth = 30;
    const char* words = "aa bb cc dd";
    RichText::Parse(words, false, spans);
    TextLayout layout;
    float size = layout.BuildToFit(words, spans, s, 30, 30, 1, 40);
    EXPECT_NEAR(size, 10, 0.01f);  // "aa bb" / "cc dd" exactly fills the width at 10
    EXPECT_LE(layout.Width(), 30 + 1e-3f);
    EXPECT_LE(layout.Height(), 30 + 1e-3f);
    TextLayout bigger;
    // At 10.2 "aa bb" would be 30.6 wide, so each word gets its own line and four lines are about
    // 49 tall, well over the box.
    s.Size = size * 1.02f;
    bigger.Build(words, spans, s);
    EXPECT_TRUE(bigger.Width() > 30 || bigger.Height() > 30);
}

TEST(TextMarkupTest, OnlyTheCoinAndColourTagsAreMarkup) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    // A tag that is unknown, malformed or not closed stays in the text and does not split the run.
    // After a bad colour value the closing tag stays as text too.
    const Case cases[] = {
        {"+ 0<sprite=0>", {"+ 0", "[coin]"}},
        {"<color=#FF0000>red</color> and <color=\"yellow\">more</color>", {"red", " and ", "more"}},
        {"<b>bold</b> <sprite=1> <color=#zz0000>x</color>", {"<b>bold</b> <sprite=1> <color=#zz0000>x"}},
        {"a < b > c <color=red", {"a < b > c <color=red"}},
        {"<sprite name=\"coin\">", {"<sprite name=\"coin\">"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Laid(c.text).RunTexts(), c.runs) << c.text;

    // Colours nest: each closing tag brings back the colour around it, so the third run has the
    // tint of the first. The last two hex digits are the alpha, 0x80 = 128.
    Laid coloured("<color=#00FF0080>g<color=#0000FF>b</color>g</color>w");
    const auto& runs = coloured.layout.Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].Tint, Color(0, 1, 0, 128 / 255.0f));
    EXPECT_EQ(runs[1].Tint, Color::Blue());
    EXPECT_EQ(runs[2].Tint, runs[0].Tint);
    EXPECT_FALSE(runs[3].HasColor);

    // With markup off every tag is text.
    EXPECT_EQ(Laid("+ 0<sprite=0>", {}, false).RunTexts(), std::vector<std::string>{"+ 0<sprite=0>"});
    // The coin is as wide as a CJK glyph.
    TextLayoutSettings s;
    s.Size = 10;
    EXPECT_FLOAT_EQ(Laid("+ 0<sprite=0>", s).layout.Width(), 18 + 10);
}

class TextRendererTest : public testsupport::EngineTest {};

TEST_F(TextRendererTest, BoundsFollowSizeAnchorAndBox) {
    auto* t = Make("label")->AddComponent<TextRenderer>();
    t->SetFontSize(10);  // world text: 10 points make one unit of line height / 1.2
    t->SetText("abcd");
    struct Case {
        TextAnchor anchor;
        Vector2 box;
        Vector2 center;
    };
    // Without a box the anchor point of the text lies on the object, so UpperLeft puts the centre
    // at (1.2, -0.6). A 4 x 2 box is centred on the object and its upper left corner is (-2, 1),
    // which moves the same text to (-0.8, 0.4).
    const Case cases[] = {
        {TextAnchor::MiddleCenter, {}, {0, 0}},
        {TextAnchor::UpperLeft, {}, {1.2f, -0.6f}},
        {TextAnchor::LowerRight, {}, {-1.2f, 0.6f}},
        {TextAnchor::UpperLeft, {4, 2}, {-2 + 1.2f, 1 - 0.6f}},
        {TextAnchor::LowerCenter, {4, 2}, {0, -1 + 0.6f}},
    };
    for (const auto& c : cases) {
        t->SetAnchor(c.anchor);
        t->SetBoxSize(c.box);
        Bounds b = t->TextBounds();
        EXPECT_NEAR(b.Size().x, 2.4f, 1e-4f);
        EXPECT_NEAR(b.Size().y, 1.2f, 1e-4f);
        EXPECT_NEAR(b.Center.x, c.center.x, 1e-4f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(b.Center.y, c.center.y, 1e-4f) << static_cast<int>(c.anchor);
    }

    t->SetAutoSize(true);
    t->SetWordWrap(false);
    t->SetFontSizeMax(20);
    t->SetBoxSize({1.2f, 0});
    // Four glyphs are 0.24 x size units wide, so 1.2 units allow size 5. The box height of 0 sets
    // no limit, and wrapping is off because a broken word could fit at a larger size.
    EXPECT_NEAR(t->FontSize(), 5, 1e-3f);
    EXPECT_NEAR(t->TextBounds().Size().x, 1.2f, 1e-3f);
}

TEST_F(TextRendererTest, EqualWritesDoNotRebuild) {
    auto* t = Make("label")->AddComponent<TextRenderer>();
    t->SetText("12");
    int changes = t->ChangeCount();
    // Does the rebuild that SetText left pending, so the count taken next is a settled starting
    // point.
    t->Layout();
    int rebuilds = t->RebuildCount();
    t->SetText("12");
    t->SetFontSize(t->FontSize());
    t->Layout();
    EXPECT_EQ(t->ChangeCount(), changes);
    EXPECT_EQ(t->RebuildCount(), rebuilds);
    t->ForceMeshUpdate();
    t->Layout();
    EXPECT_EQ(t->RebuildCount(), rebuilds + 1);
}

TEST_F(TextRendererTest, DrawnRunsCarryTextColourFontAndPixelSize) {
    auto& system = RenderSystem::Install(engine);
    Object* camObject = Make("Camera");
    camObject->SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<Camera>();
    cam->SetTargetTexture(std::make_shared<RenderTexture>(100, 100));  // 10 px per unit
    auto* t = Make("coins")->AddComponent<TextRenderer>();
    t->SetFont("Arial Unicode Korean");
    t->SetColor(Color(1, 1, 1, 0.5f));
    t->GetMaterial().SetColor("_FaceColor", Color(1, 0, 0, 1));
    t->SetText("<color=#00FF00>+</color> 5<sprite=0>");
    auto* screen = Make("fps")->AddComponent<TextRenderer>();
    screen->SetSpace(RenderSpace::Screen);
    screen->Owner().SetPosition({100, 200, 0});
    screen->SetText("60");

    Frames(1);

    const DrawList* list = system.LastPassOf(*cam);
    ASSERT_NE(list, nullptr);
    // The three runs of the label share one command, and the screen text is absent from this
    // camera's pass.
    ASSERT_EQ(list->Commands.size(), 1u);
    ASSERT_EQ(list->Runs.size(), 3u);
    const DrawTextRun& plus = list->Runs[0];
    EXPECT_EQ(list->RunText(plus), "+");
    // White text times the green tag is (0, 1, 0), and the red face colour leaves nothing of it.
    // The alpha of 0.5 comes from the renderer's own colour.
    EXPECT_EQ(plus.Tint, Color(0, 0, 0, 0.5f));  // the tag's green, times the face colour's red
    EXPECT_EQ(list->RunText(list->Runs[1]), " 5");
    EXPECT_EQ(list->Runs[1].Tint, Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(list->Runs[2].Sprite);
    EXPECT_EQ(plus.Font->File, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    EXPECT_FLOAT_EQ(plus.PixelSize, 10);  // 10 points = 1 unit = 10 pixels
    // The block is centred on the object: 2.8 units wide (3 glyphs and a coin), 1.2 tall.
    EXPECT_NEAR(plus.TopLeft.x, 50 - 14, 1e-3f);
    // The object at the origin falls on pixel (50, 50), and the top is 50 + 6 because y grows
    // upwards here.
    EXPECT_NEAR(plus.TopLeft.y, 50 + 6, 1e-3f);

    // Screen text comes after the cameras, placed and sized in pixels.
    const DrawList& overlay = system.Pass(system.PassCount() - 1);
    EXPECT_EQ(overlay.Kind, PassKind::Overlay);
    ASSERT_EQ(overlay.Runs.size(), 1u);
    // Two glyphs at 10 pixels are 12 wide and centred on x = 100, so the left edge is at 94. No
    // camera scale is applied.
    EXPECT_NEAR(overlay.Runs[0].TopLeft.x, 100 - 6, 1e-3f);
    EXPECT_FLOAT_EQ(overlay.Runs[0].PixelSize, 10);
}

}  // namespace
