/*
 * Checks the lookup of translated terms, the filling of their parameters, and the choice of
 * language from a setting, the locale variables or English. The fixture writes four small term
 * files to a temporary folder, two of them damaged, and points Resources at it, so the tests run
 * on known terms. Later tests cover change events and the scene handler that asks for texts to be
 * localized. The data folder and the environment are shared by the whole process, so both are put
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LocalizationTest : public testsupport::EngineTest {
protected:
    LocalizationTest() {
        std::filesystem::create_directories(data.Path() / "lang");
        Resources::SetDataDir(data.Path());
        Write("en", R"({"Play": "Play", "Coins": "{C} coins for {Name}", "Empty": ""})");
        Write("ja", R"({"Play": "プレイ", "Coins": "{Name}に{C}コイン"})");
        Write("ko", R"({"Play": "플레이", )");   // cut short
        Write("ru", R"({"Play": ["Играть"]})");  // not a flat object of texts
    }
    // Runs before the data member is destroyed, so Resources does not keep pointing at this test's
    // folder.
    ~LocalizationTest() override { Resources::SetDataDir({}); }

    void Write(const std::string& code, const std::string& json) {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // Write returns.
        std::ofstream(data.Path() / "lang" / (code + ".json")) << json;
    }

    testsupport::TempDir data;
    Localization loc;
};

TEST_F(LocalizationTest, TermsParametersAndMissingTerms) {
    loc.Initialize("English");
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.GetTranslation("Play"), "Play");
    EXPECT_EQ(loc.GetTranslation("Coins", {{"C", "12"}, {"Name", "Mo"}}), "12 coins for Mo");
    EXPECT_EQ(loc.GetTranslation("Nope"), "");
    EXPECT_EQ(loc.GetTranslation("Nope", {{"C", "1"}}), "");
    // GetTranslation gives an empty text both for an empty term and for a missing one; HasTerm
    // tells them apart.
    EXPECT_TRUE(loc.HasTerm("Empty"));
    EXPECT_FALSE(loc.HasTerm("Nope"));

    std::vector<std::string> changes;
    loc.LanguageChanged().Add([&](const std::string& l) { changes.push_back(l); });
    EXPECT_TRUE(loc.SetCurrentLanguage("ja"));
    EXPECT_EQ(loc.CurrentLanguage(), "Japanese");
    EXPECT_EQ(loc.GetTranslation("Coins", {{"C", "3"}, {"Name", "Mo"}}), "Moに3コイン");
    EXPECT_EQ(loc.GetTranslation("Empty"), "");  // no English fallback for a term the language lacks
    // Choosing the current language again succeeds but raises no second event, so changes still
    // holds one entry. Both the code and the English name are accepted.
    EXPECT_TRUE(loc.SetCurrentLanguage("Japanese"));
    EXPECT_EQ(changes, std::vector<std::string>{"Japanese"});
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LocalizationTest, ParametersFillOnlyKnownNames) {
    Localization::Parameters p{{"n", "5"}, {"Name", "{n}"}};
    struct Case {
        const char* text;
        const char* expected;
    };
    // In "{{n}}" the outer braces are plain text and the inner {n} becomes 5, which gives "{5}".
    // An unknown name or an unclosed brace is left as it stands.
    const Case cases[] = {
        {"x{n}y{n}", "x5y5"},   {"{missing} {n}", "{missing} 5"},
        {"{{n}}", "{5}"},       {"{Name}", "{n}"},  // values are not filled again
        {"open {n", "open {n"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Localization::ApplyParameters(c.text, p), c.expected) << c.text;
}

TEST_F(LocalizationTest, DamagedTermFilesFallBackToEnglishWithAnError) {
    loc.Initialize("ja");
    for (const char* damaged : {"Korean", "Russian"}) {
        log.Clear();
        EXPECT_FALSE(loc.SetCurrentLanguage(damaged)) << damaged;
        EXPECT_EQ(loc.CurrentLanguage(), "English");
        EXPECT_EQ(loc.GetTranslation("Play"), "Play");
        EXPECT_GE(log.Count(LogLevel::Error), 1) << damaged;
        // Starts the next round from Japanese again. From English, a call that merely kept the
        // current language would pass the check too. It also leaves Japanese current for the
        // refusals below.
        loc.SetCurrentLanguage("ja");
    }
    // A language without terms is refused and the current one stays.
    log.Clear();
    EXPECT_FALSE(loc.SetCurrentLanguage("German"));
    EXPECT_FALSE(loc.SetCurrentLanguage("../../en"));
    EXPECT_EQ(loc.CurrentLanguage(), "Japanese");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(LocalizationTest, LanguagesListTheTermFilesFound) {
    loc.Initialize("English");
    // The damaged Russian and Korean files are listed too, so a language in this list can still
    // fail to load.
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Russian", "Japanese", "Korean"}));
}

TEST_F(LocalizationTest, LocaleVariablesPickTheLanguage) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::vector<std::string> expected;
    };
    // A null stands for an unset variable. LC_ALL goes before LC_MESSAGES and that before LANG,
    // and an empty one is passed over. LANGUAGE is a list put in front of the result: "fr:ja" with
    // de_DE gives French, Japanese, German. Encoding and modifier are cut off, Chinese also
    // depends on the country, and unknown codes drop out.
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", {"Japanese"}},
        {nullptr, "ko_KR.UTF-8", "ru_RU", "ja_JP", {"Korean"}},
        {nullptr, "", "ru_RU.UTF-8@euro", "ja_JP", {"Russian"}},
        {"fr:ja", nullptr, nullptr, "de_DE.UTF-8", {"French", "Japanese", "German"}},
        {"ja", nullptr, nullptr, "C.UTF-8", {}},  // the C locale ignores LANGUAGE
        {"ja", nullptr, nullptr, nullptr, {}},
        {nullptr, nullptr, nullptr, "POSIX", {}},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", {"Chinese (Traditional)"}},
        {nullptr, nullptr, nullptr, "zh_CN", {"Chinese (Simplified)"}},
        {"xx:../en", nullptr, nullptr, "sw_KE", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Localization::LocaleLanguages(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lang ? c.lang : "(no LANG)");
    }
}

TEST_F(LocalizationTest, InitializeTakesTheSettingThenTheLocaleThenEnglish) {
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* old = std::getenv(v);
        // Whether the variable was set is kept apart from its value, because an empty variable and
        // an unset one both read as "" here.
        saved.push_back({v, old ? old : "", old != nullptr});
        unsetenv(v);
    }
    setenv("LANGUAGE", "de:ja", 1);  // no German terms: Japanese is the first with terms
    setenv("LANG", "en_US.UTF-8", 1);

    loc.Initialize();
    EXPECT_EQ(loc.CurrentLanguage(), "Japanese");
    // A known language with a damaged file goes straight to English; the locale is asked only when
    // the setting names no known language, as below.
    loc.Initialize("Korean");  // damaged: English
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    loc.Initialize("Klingon");  // unknown setting: the locale
    EXPECT_EQ(loc.CurrentLanguage(), "Japanese");
    // LANGUAGE still says de:ja, but the C locale switches it off, so no candidate is left and
    // English is used.
    setenv("LANG", "C", 1);
    loc.Initialize();
    EXPECT_EQ(loc.CurrentLanguage(), "English");

    // EXPECT does not leave the test on a failure, so this loop still runs after a failed check
    // above.
    for (const auto& s : saved) {
        if (s.set)
            setenv(s.name, s.value.c_str(), 1);
        else
            unsetenv(s.name);
    }
}

TEST_F(LocalizationTest, SceneLoadedHandlerLocalizesUntilRemoved) {
    int localized = 0;
    loc.LocalizeRequested().Add([&] { ++localized; });
    engine.Scenes().Register("Menu", [](Scene&) {});
    loc.InstallSceneLoadedHandler(engine.Scenes());
    engine.Scenes().LoadNow("Menu", LoadSceneMode::Additive);
    EXPECT_EQ(localized, 1);
    EXPECT_TRUE(loc.RemoveSceneLoadedHandler());
    // The result tells whether a handler was installed, so a second removal is harmless and
    // returns false.
    EXPECT_FALSE(loc.RemoveSceneLoadedHandler());
    engine.Scenes().LoadNow("Menu", LoadSceneMode::Additive);
    EXPECT_EQ(localized, 1);
}

}  // namespace
