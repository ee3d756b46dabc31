/*
 * Checks how font names turn into font files, scripts and materials, and what happens to a name
 * the library does not know. Find answers with null for such a name, while Resolve hands out the
 * default font and logs a warning. The last steps follow the same rule through a TextRenderer,
 * from the name it is given to the material and font name it reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontMaterials.h"
#include "engine/render/TextRenderer.h"
#include "engine/text/FontLibrary.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr const char* DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* MicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class FontLibraryTest : public testsupport::EngineTest {};

TEST_F(FontLibraryTest, LanguageFontsMapToInstalledFiles) {
    struct Case {
        const char* name;
        const char* file;
        FontScript script;
    };
    const Case cases[] = {
        {"DejaVu Sans", DejaVu, FontScript::Latin},
        {"Arial Unicode Russian Turkish", DejaVu, FontScript::Latin},
        {"Arial Unicode Japanese", MicroHei, FontScript::Cjk},
        {"Arial Unicode Chinese", MicroHei, FontScript::Cjk},
        {"Arial Unicode Korean", MicroHei, FontScript::Cjk},
    };
    for (const auto& c : cases) {
        auto font = FontLibrary::Find(c.name);
        ASSERT_NE(font, nullptr) << c.name;
        EXPECT_EQ(font->File, c.file);
        EXPECT_EQ(font->Script, c.script);
        EXPECT_EQ(FontMaterials::Of(*font).DefaultMaterial->MainTexture(), FontMaterials::Of(*font).Atlas);
    }
    EXPECT_EQ(FontLibrary::Default()->Name, FontLibrary::DefaultFontName);
    EXPECT_EQ(FontLibrary::Find("DejaVu Sans")->BoldFile,
              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // A name that is found must not log anything, so a warning stands for a real fallback.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(FontLibraryTest, NamesOutsideTheTableFallBackToTheDefaultAndNeverBecomePaths) {
    // Several of these come close to a valid entry: the path of a font file in use, a known name
    // behind a folder, and a known name in lower case. The lookup must match the exact name.
    const char* names[] = {"Comic Sans",
                           "",
                           "../../etc/passwd",
                           "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                           "fonts/Arial Unicode Korean",
                           "arial unicode korean"};
    for (const char* name : names) {
        log.Clear();
        EXPECT_EQ(FontLibrary::Find(name), nullptr) << name;
        auto font = FontLibrary::Resolve(name);
        EXPECT_EQ(font, FontLibrary::Default()) << name;
        EXPECT_EQ(font->File, DejaVu);
        // The one warning covers both calls above, so Find and Resolve together log once for each
        // name.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << name;
    }

    auto* text = Make("label")->AddComponent<TextRenderer>();
    text->SetFont("Arial Unicode Korean");
    EXPECT_EQ(text->FontMaterial(),
              FontMaterials::Of(*FontLibrary::Find("Arial Unicode Korean")).DefaultMaterial);
    // The renderer already has a valid font here, so this shows that a bad name leads to the
    // default and does not keep the previous font.
    text->SetFont("../Arial Unicode Korean");
    EXPECT_EQ(text->FontName(), FontLibrary::DefaultFontName);
}

}  // namespace
