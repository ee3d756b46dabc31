/*
 * Checks how a text on screen follows the chosen language and how it behaves once game code writes
 * to it. Each test gets its own folder with a small English and a smaller Korean table, which the
 * shared localization service reads at set-up. Texts are then made with or without a term, the
 * language is switched, and the result is read in two ways: through the text's own accessor, which
 * may translate first, or through the base class, which shows what is held at that moment. The
 * service and the data folder outlast a single test, so the fixture puts both back at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/render/FontMaterials.h"
#include "engine/render/Material.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Localization.h"
#include "support/EngineFixture.h"
#include "ui/Localize.h"
#include "ui/LocalizeUtil.h"
#include "ui/LocalizedText.h"

using namespace engine;
using game::Localize;
using game::LocalizedText;

namespace {

class LocalizedTextTest : public testsupport::EngineTest {
protected:
    // The tables must be written and the data folder set before Initialize, which loads from
    // there. Korean has no "Coins", so that term is used under English only.
    LocalizedTextTest() {
        std::filesystem::create_directories(data.Path() / "lang");
        Write("en", R"({"Combo": "Combo x{n}", "Hello": "Hello", "Coins": "{C} coins"})");
        Write("ko", R"({"Combo": "콤보 x{n}", "Hello": "안녕"})");
        Resources::SetDataDir(data.Path());
        service.Initialize("English");
    }
    // The objects go first, so that no text of the test is left to react when the language returns
    // to English. The folder is released before the temporary directory, a member, is itself
    // destroyed.
    ~LocalizedTextTest() override {
        engine.Scenes().DestroyAll();
        service.SetCurrentLanguage("English");
        Resources::SetDataDir({});
    }
    void Write(const std::string& code, const std::string& json) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk when the next line runs.
        std::ofstream(data.Path() / "lang" / (code + ".json")) << json;
    }
    // A text holding `initial` before game code touches it, with a term when one is given.
    LocalizedText* MakeText(const std::string& initial, const std::string& term = {},
                            RenderSpace space = RenderSpace::World) {
        Object* o = Make("Text");
        LocalizedText* text = nullptr;
        {
            CreationBatch batch;
            text = o->AddComponent<LocalizedText>();
            text->SetSpace(space);
            // The qualified call goes past LocalizedText's own SetText. Through that one the
            // initial value would count as a write by game code, and the scene text would be
            // captured too early.
            text->engine::TextRenderer::SetText(initial);
            if (!term.empty()) o->AddComponent<Localize>()->SetTerm(term);
        }
        return text;
    }

    testsupport::TempDir data;
    Localization& service = Localization::Instance();
};

// Without a term, the scene text is what the object held when it was made. Later writes change the
// text but not this template, so "{n}" can be filled in again and again.
TEST_F(LocalizedTextTest, PlainTextKeepsItsFirstTextAsSceneText) {
    LocalizedText* text = MakeText("Score: {n}");
    text->SetText("Score: 12");
    EXPECT_EQ(text->Text(), "Score: 12");
    EXPECT_EQ(text->SceneText(), "Score: {n}") << "captured before the first write";
    const int changes = text->ChangeCount();
    text->SetText("Score: 12");
    EXPECT_EQ(text->ChangeCount(), changes) << "the same text twice rebuilds nothing";
    text->SetText("Score: 13");
    EXPECT_EQ(text->ChangeCount(), changes + 1);
    EXPECT_EQ(text->SceneText(), "Score: {n}");
}

TEST_F(LocalizedTextTest, WritingFirstTranslatesTheTermSoTheTemplateSurvives) {
    LocalizedText* text = MakeText("placeholder", "Combo");
    // The inactive object still lacks the Korean text when the write comes. The write therefore
    // has to translate first, keep "콤보 x{n}" as the template, and only then put "콤보 x3" in place.
    text->Owner().SetActive(false);  // misses the change of language below
    ASSERT_TRUE(service.SetCurrentLanguage("Korean"));
    text->SetText("콤보 x3");
    EXPECT_EQ(text->SceneText(), "콤보 x{n}") << "the translation, not what the text held before";
    EXPECT_EQ(text->Text(), "콤보 x3");
    text->Owner().SetActive(true);
    EXPECT_EQ(text->Text(), "콤보 x3") << "switching on does not translate over a written text again";
}

TEST_F(LocalizedTextTest, TextOfAnInactiveObjectTranslatesWhenGameCodeReachesIt) {
    LocalizedText* text = MakeText("placeholder", "Hello");
    text->Owner().SetActive(false);
    ASSERT_TRUE(service.SetCurrentLanguage("Korean"));
    // Reading through the base class shows the stored text without waking the translation. The
    // same question put to LocalizedText on the next line translates first and gives the Korean
    // word.
    EXPECT_EQ(text->engine::TextRenderer::Text(), "Hello") << "asleep while inactive";
    EXPECT_EQ(text->Text(), "안녕");
    EXPECT_EQ(text->Owner().GetComponent<Localize>()->LastLocalizedLanguage(), "Korean");

    // This one is created while Korean is current, so finding "Hello" afterwards proves that the
    // switch itself reached it, without a read through LocalizedText.
    LocalizedText* shown = MakeText("placeholder", "Hello");
    ASSERT_TRUE(service.SetCurrentLanguage("English"));
    EXPECT_EQ(shown->engine::TextRenderer::Text(), "Hello") << "an active text follows the language at once";
}

TEST_F(LocalizedTextTest, ParametersAndMissingTerms) {
    LocalizedText* coins = MakeText("", "Coins");
    // The parameter's name is what stands between the braces: "{C} coins" with C set to 12 reads
    // "12 coins".
    coins->Owner().GetComponent<Localize>()->SetParameter("C", "12");
    EXPECT_EQ(coins->Text(), "12 coins");
    LocalizedText* missing = MakeText("placeholder", "Nope");
    EXPECT_EQ(missing->Text(), "") << "a missing term gives the empty text";
}

TEST_F(LocalizedTextTest, WorldTextTakesTheFontOfItsLanguageAtCreation) {
    // The three values are chosen apart so that each can be followed into the copy made for
    // another font.
    auto own = std::make_shared<Material>("Text", "Outlined");
    own->SetFloat("_FaceDilate", 0.4f);
    own->SetFloat("_OutlineWidth", 0.2f);
    own->SetFloat("_Softness", 0.3f);
    // One recipe for all three labels, so they differ only in their space and in the language that
    // is current when they are made.
    auto make = [&](RenderSpace space) {
        Object* o = Make("Label");
        CreationBatch batch;
        auto* text = o->AddComponent<LocalizedText>();
        text->SetSpace(space);
        text->SetFontMaterial(own);
        text->SetBold(true);
        text->SetLineSpacing(10);
        text->SetCharacterSpacing(5);
        return text;
    };

    LocalizedText* english = make(RenderSpace::World);
    EXPECT_EQ(english->FontName(), FontLibrary::DefaultFontName) << "English has no font of its own";
    EXPECT_EQ(english->FontMaterial(), own);

    ASSERT_TRUE(service.SetCurrentLanguage("Korean"));
    LocalizedText* korean = make(RenderSpace::World);
    EXPECT_EQ(korean->FontName(), "Arial Unicode Korean");
    const auto& material = korean->FontMaterial();
    ASSERT_NE(material, own) << "a copy, the shared material stays as it was";
    EXPECT_EQ(material->Shader(), "Text");
    EXPECT_EQ(material->MainTexture(), FontMaterials::Of(*FontLibrary::Find("Arial Unicode Korean")).Atlas);
    // Face and outline come out at a quarter of the shared material's values, 0.4 to 0.1 and 0.2
    // to 0.05, while the softness is carried over as it is.
    EXPECT_FLOAT_EQ(material->GetFloat("_FaceDilate"), 0.1f);
    EXPECT_FLOAT_EQ(material->GetFloat("_OutlineWidth"), 0.05f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Softness"), 0.3f);
    // All labels use the same material object, so changing it in place would alter the English
    // label too.
    EXPECT_FLOAT_EQ(own->GetFloat("_FaceDilate"), 0.4f);
    // Bold and both spacings were set in the batch, so the change of font must clear them after
    // the recipe has run.
    EXPECT_FALSE(korean->Bold());
    EXPECT_EQ(korean->LineSpacing(), 0);
    EXPECT_EQ(korean->CharacterSpacing(), 0);

    LocalizedText* screen = make(RenderSpace::Screen);
    EXPECT_EQ(screen->FontName(), FontLibrary::DefaultFontName) << "screen text keeps its font";
    EXPECT_TRUE(screen->Bold());
}

// Guards the table of fonts from both sides: a misspelt language would not be found by the
// service, and a misspelt font would leave its texts without one.
TEST_F(LocalizedTextTest, EveryLanguageWithAFontNamesAnInstalledOne) {
    for (const auto& [language, font] : game::LocalizeUtil::LanguageFonts()) {
        EXPECT_NE(Localization::FindLanguage(language), nullptr) << language;
        EXPECT_NE(FontLibrary::Find(font), nullptr) << font;
    }
}

}  // namespace
