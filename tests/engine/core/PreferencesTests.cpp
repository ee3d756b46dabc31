#include "engine/core/Preferences.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quenlow-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir / "user" / "preferences.json";  // the folder "user" does not exist yet
        Log::SetPrinting(false);
    }
    void TearDown() override {
        Log::SetPrinting(true);
        DateTime::ResetClock();
        fs::remove_all(dir);
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::vector<fs::path> FolderEntries() const {
        std::vector<fs::path> names;
        for (const auto& e : fs::directory_iterator(file.parent_path()))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir, file;
};

TEST_F(PreferencesTest, ValuesSurviveReopenOnlyAfterSave) {
    const std::string savedGame = "{\"SFX\":\"1\", \"Name\":\"J\\u00fcrgen \\\"J\\\"\"}\n\t";
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(file));
        prefs.SetString("savegame", savedGame);
        prefs.SetString("ключ", "значение");
        prefs.SetInt("count", -2147483647 - 1);
        prefs.SetFloat("volume", 0.1f);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("unsaved", 1);
    }
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    EXPECT_EQ(prefs.GetString("savegame"), savedGame);
    EXPECT_EQ(prefs.GetString("ключ"), "значение");
    EXPECT_EQ(prefs.GetInt("count"), -2147483647 - 1);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
    EXPECT_FALSE(prefs.HasKey("unsaved"));
    // Only the file itself: no temporary left behind.
    EXPECT_EQ(FolderEntries(), std::vector<fs::path>{"preferences.json"});
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFile) {
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetInt("c", 3);
    prefs.DeleteKey("b");
    prefs.DeleteKey("missing");
    ASSERT_TRUE(prefs.Save());
    ASSERT_TRUE(prefs.Open(file));
    EXPECT_TRUE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("a"));
    ASSERT_TRUE(prefs.Save());
    ASSERT_TRUE(prefs.Open(file));
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("c"));
}

TEST_F(PreferencesTest, TypedReadsFallBackToTheDefault) {
    Write(file, R"({"word": "abc", "num": 5, "flag": true, "half": "2.5", "big": "99999999999"})");
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    EXPECT_EQ(prefs.GetInt("word", 7), 7);
    EXPECT_EQ(prefs.GetFloat("word", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetInt("missing", 3), 3);
    EXPECT_EQ(prefs.GetString("missing", "none"), "none");
    EXPECT_EQ(prefs.GetInt("half", -1), -1);
    EXPECT_EQ(prefs.GetFloat("half"), 2.5f);
    EXPECT_EQ(prefs.GetInt("big", -1), -1);
    // A hand-edited file with bare numbers and booleans still reads.
    EXPECT_EQ(prefs.GetInt("num"), 5);
    EXPECT_EQ(prefs.GetString("flag"), "true");
}

TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndLogged) {
    DateTime::SetClock([] { return DateTime(2024, 1, 2, 3, 4, 5); });
    const std::string damaged[] = {"{\"savegame\": \"{\\\"Player", "[1, 2]", "\"text\"", "", "\xff\xfe{}"};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        fs::remove_all(file.parent_path());
        Write(file, text);
        LogCapture log;
        Preferences prefs;
        EXPECT_TRUE(prefs.Open(file));
        EXPECT_FALSE(prefs.HasKey("savegame"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "preferences.json.damaged-20240102T030405Z"));
        const fs::path aside = file.parent_path() / "preferences.json.damaged-20240102T030405Z";
        EXPECT_EQ(Read(aside), text);

        prefs.SetInt("fresh", 1);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Read(aside), text);
    }

    // A second damaged file within the same second does not replace the first one kept aside.
    Write(file, "second");
    Preferences prefs;
    prefs.Open(file);
    EXPECT_EQ(Read(file.parent_path() / "preferences.json.damaged-20240102T030405Z-2"), "second");
    EXPECT_EQ(FolderEntries().size(), 2u);
}

TEST_F(PreferencesTest, FailedSaveIsReportedAndKeepsTheOldFile) {
    Preferences prefs;
    prefs.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());  // nothing opened
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    ASSERT_TRUE(prefs.Open(file));
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    const std::string before = Read(file);
    // A folder named like the temporary file makes the write fail.
    fs::create_directories(fs::path(file.string() + ".tmp") / "blocker");
    prefs.SetInt("a", 2);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(Read(file), before);
}

// Decimal commas for both the C and the C++ global locale, restored afterwards.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

class CommaLocale {
public:
    CommaLocale() : savedLocale(std::locale::global(std::locale(std::locale::classic(), new CommaNumbers))) {
        savedC = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                HasCLocale = true;
                break;
            }
        }
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, savedC.c_str());
        std::locale::global(savedLocale);
    }
    bool HasCLocale = false;

private:
    std::locale savedLocale;
    std::string savedC;
};

TEST_F(PreferencesTest, FloatTextIgnoresTheLocale) {
    CommaLocale comma;
    std::ostringstream probe;
    probe << 1.5;
    ASSERT_EQ(probe.str(), "1,5");  // a stream really would write a comma now

    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    prefs.SetFloat("volume", 1.5f);
    prefs.SetString("typed", "0.75");
    EXPECT_EQ(prefs.GetString("volume"), "1.5");
    EXPECT_EQ(prefs.GetFloat("typed"), 0.75f);
    ASSERT_TRUE(prefs.Save());
    EXPECT_NE(Read(file).find("\"1.5\""), std::string::npos);
    // Without an installed comma C locale only the C++ side was exercised.
    RecordProperty("comma_c_locale", comma.HasCLocale ? "yes" : "not installed");
}

TEST(PreferencesDirTest, DefaultUserDirFollowsTheEnvironment) {
    struct Case {
        const char* user;
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/q", "/data", "/srv/q"},
        {nullptr, "/data", "/data/quenlow"},
        {"", "/data", "/data/quenlow"},
        {nullptr, "relative", "/home/p/.local/share/quenlow"},
        {nullptr, nullptr, "/home/p/.local/share/quenlow"},
    };
    const char* names[] = {"QUENLOW_USER_DIR", "XDG_DATA_HOME", "HOME"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i) {
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    }
    auto set = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    for (const Case& c : cases) {
        set("QUENLOW_USER_DIR", c.user);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", "/home/p");
        EXPECT_EQ(Preferences::DefaultUserDir(), fs::path(c.expected));
    }
    for (int i = 0; i < 3; ++i)
        set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

}  // namespace
}  // namespace engine
