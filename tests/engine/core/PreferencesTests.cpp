/*
 * Checks that a key-value store kept in one JSON file holds on to the player's data through
 * damage, unreadable files, links, competing processes and full disks. Most tests open a store on
 * a path in a temporary folder, change values in memory, save, and then judge the outcome by
 * reopening the store, reading the raw bytes or listing the folder. The listing matters as much as
 * the values, since it reveals leftover temporaries and copies kept aside. The log's printing
 * switch, the clock, the locale, the file size limit and the environment belong to the whole
 * process, so tests that change them must put them back.
 */
#include "engine/core/Preferences.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public testing::Test {
protected:
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal. If it fails, the fatal assertion keeps the test body from running.
    void SetUp() override {
        char pattern[] = "/tmp/quenlow-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir / "user" / "preferences.json";  // the folder "user" does not exist yet
        Log::SetPrinting(false);
    }
    // Runs even when an ASSERT has ended the body early, so a clock pinned by one test can't reach
    // the next and no folder stays in /tmp.
    void TearDown() override {
        Log::SetPrinting(true);
        DateTime::ResetClock();
        fs::remove_all(dir);
    }
    // Binary mode hands back the exact bytes for comparison. A file that can't be opened gives
    // empty text, just as an empty file does.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Makes the parent folders first, as nothing else has created "user" at this point, and
    // replaces the whole content of a file already there.
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A value of arrays nested that deep: [[...]].
    static std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }
    // Bare names, sorted because directory_iterator promises no order. The folder must exist,
    // otherwise the iterator throws.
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
        // The inner scope destroys the first store, so the second can only know what reached the
        // file. It also shows that destruction doesn't save: "unsaved" is set after Save and must
        // be gone.
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(file));
        prefs.SetString("savegame", savedGame);
        prefs.SetString("ключ", "значение");
        // The lowest int, spelled as a subtraction because 2147483648 alone doesn't fit an int.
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
    // Compared exactly, without a tolerance: the stored text has to lead back to the very same
    // float.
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
    // Deleting a key that isn't there must be harmless and must not disturb the save that follows.
    prefs.DeleteKey("missing");
    ASSERT_TRUE(prefs.Save());
    // Opening the same object again makes the checks see the file: a key deleted only in memory
    // would return here.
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
    // "half" separates the two number reads: 2.5 is fine as a float, but as an int it gives the
    // default and is not cut to 2. "big" exceeds the int range and also gives the default, not the
    // nearest int.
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
    // The name of a file kept aside carries the time, so a fixed clock makes it predictable:
    // 2024-01-02 03:04:05 becomes 20240102T030405Z.
    DateTime::SetClock([] { return DateTime(2024, 1, 2, 3, 4, 5); });
    struct Case {
        std::string text;
        std::string problem;
    };
    // The first text is 23 bytes long and stops inside a string, hence byte 23. For the depth
    // limit of 64, the outer object counts as a level: "a" with 63 arrays reaches 64 and is
    // allowed, while "b" holds an object holding 63 arrays, which makes 65. That case fails only
    // if siblings after an acceptable value are measured too.
    const Case damaged[] = {
        {"{\"savegame\": \"{\\\"Player", "does not parse (at byte 23)"},
        {"[1, 2]", "is not a JSON object"},
        {"\"text\"", "is not a JSON object"},
        {"", "does not parse"},
        {"\xff\xfe{}", "does not parse"},
        // Turning so deep a value back into text would overflow the stack.
        {"{\"a\": " + Nested(80000) + "}", "nests values deeper than 64 levels"},
        {"{\"a\": " + Nested(63) + ", \"b\": {\"c\": " + Nested(63) + "}}",
         "nests values deeper than 64 levels"},
        // The last of two would win, and an empty one would erase the saved game.
        {R"({"savegame": "{\"PlayerCoins\":\"4321\"}", "savegame": ""})",
         "holds the key \"savegame\" more than once"},
        {R"({"o": {"k": 1, "k": 2}})", "holds the key \"k\" more than once"},
    };
    for (const auto& [text, problem] : damaged) {
        // Shortened because one of the texts has more than 160000 characters.
        SCOPED_TRACE(text.substr(0, 80));
        // Clears the copy kept aside in the previous round. With the clock standing still its name
        // would be taken, and this round's copy would get a suffix.
        fs::remove_all(file.parent_path());
        Write(file, text);
        LogCapture log;
        Preferences prefs;
        // Damage is no failure to open: the store starts without the old values and can be saved,
        // since the damaged bytes are kept under another name.
        EXPECT_TRUE(prefs.Open(file));
        EXPECT_FALSE(prefs.HasKey("savegame"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "preferences.json.damaged-20240102T030405Z"));
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, file.string() + " " + problem))
            << (log.Entries().empty() ? "" : log.Entries().back().message);
        const fs::path aside = file.parent_path() / "preferences.json.damaged-20240102T030405Z";
        EXPECT_EQ(Read(aside), text);

        // The save writes a new preferences file and must leave the copy kept aside alone.
        prefs.SetInt("fresh", 1);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Read(aside), text);
    }

    // A second damaged file within the same second does not replace the first one kept aside.
    Write(file, "second");
    Preferences prefs;
    prefs.Open(file);
    EXPECT_EQ(Read(file.parent_path() / "preferences.json.damaged-20240102T030405Z-2"), "second");
    // The two entries are the two copies kept aside. The damaged file was moved and not copied, so
    // no preferences.json is left until the next save.
    EXPECT_EQ(FolderEntries().size(), 2u);

    // So large a file is not a player's preferences: kept aside unread.
    fs::remove_all(file.parent_path());
    Write(file, "{}");
    // Grows the file to one byte over the limit, the smallest size that must be refused, without
    // this test building 64 MiB of text.
    fs::resize_file(file, Preferences::MaxFileBytes + 1);
    LogCapture log;
    EXPECT_TRUE(prefs.Open(file));
    EXPECT_TRUE(
        log.ContainsSubstring(LogLevel::Error, file.string() + " is larger than the limit of 64 MiB"));
    EXPECT_EQ(fs::file_size(file.parent_path() / "preferences.json.damaged-20240102T030405Z"),
              Preferences::MaxFileBytes + 1);
}

TEST_F(PreferencesTest, ValuesNestedUpToTheLimitReadAsTheirText) {
    // 63 arrays inside the outer object make exactly 64 levels, the deepest nesting still
    // accepted.
    Write(file, "{\"a\": " + Nested(63) + ", \"b\": {\"c\": [1, {\"d\": null}]}}");
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    EXPECT_EQ(prefs.GetString("a"), Nested(63));
    // A nested value is read as compact JSON text, so the spaces after the colons and the comma in
    // the file are gone.
    EXPECT_EQ(prefs.GetString("b"), R"({"c":[1,{"d":null}]})");
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsLeftAsItIsAndNotSavedOver) {
    fs::create_directories(file.parent_path());
    // mkdtemp gives the folder to its owner alone. Opened up, both folders can be entered and
    // written by an unprivileged user, so a refusal can only come from the file itself.
    fs::permissions(dir, fs::perms::all);
    fs::permissions(file.parent_path(), fs::perms::all);
    // make puts the obstacle at the preferences path, and error is the wording that both the
    // failed open and the failed save must contain.
    struct Case {
        std::string name;
        std::function<void()> make;
        std::string error;
    };
    const std::string path = file.string();
    // Reading these blindly would do harm: opening a FIFO waits for a writer, and /dev/zero never
    // ends. For the link, the message names the target and not the link.
    const Case cases[] = {
        {"folder", [&] { fs::create_directories(file / "inside"); }, path + " is a folder, not a file"},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0666), 0); }, path + " is a FIFO, not a regular file"},
        {"link to a device", [&] { fs::create_symlink("/dev/zero", file); },
         "/dev/zero is a character device, not a regular file"},
        {"no permission",
         [&] {
             Write(file, R"({"savegame": "{\"PlayerCoins\":\"4321\"}"})");
             fs::permissions(file, fs::perms::none);
         },
         "cannot read " + path + ": Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all because the first case leaves a folder with something in it. On the link it
        // removes the link and not the device behind it.
        fs::remove_all(file);
        c.make();
        // Root could read the file in spite of its permissions, so the store runs without
        // privileges. The outcome comes back as one string: a digit each for Open and Save, then
        // the logged errors on lines of their own. "00" means both failed.
        const std::string said = testsupport::RunUnprivileged([&] {
            LogCapture log;
            Preferences prefs;
            const bool opened = prefs.Open(file);
            // Without the refusal in Save, this value would replace a saved game that merely
            // couldn't be read.
            prefs.SetString("savegame", "{}");
            const bool saved = prefs.Save();
            std::string errors;
            for (const LogEntry& e : log.Entries())
                errors += "\n" + e.message;
            return std::to_string(opened) + std::to_string(saved) + errors;
        });
        EXPECT_EQ(said, "00\n" + c.error + "; the file is left as it is and preferences will not be saved" +
                            "\npreferences not saved: " + c.error);
        // Nothing was moved aside or written.
        EXPECT_EQ(FolderEntries(), std::vector<fs::path>{"preferences.json"});
    }
    // The last case left the file without permissions. Read access is restored so that its content
    // can be compared.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(Read(file), R"({"savegame": "{\"PlayerCoins\":\"4321\"}"})");
}

TEST_F(PreferencesTest, ALinkedFileIsWrittenWhereTheLinkPoints) {
    const fs::path real = dir / "real" / "prefs.json";
    Write(real, R"({"coins": "5"})");
    fs::create_directories(file.parent_path());
    // Two links in a row, the second with a relative target. It must be resolved from dir, where
    // middle.json lies, and not from the working directory.
    fs::create_symlink("real/prefs.json", dir / "middle.json");  // relative to the link's folder
    fs::create_symlink(dir / "middle.json", file);
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    EXPECT_EQ(prefs.File(), dir / "real" / "prefs.json");
    EXPECT_EQ(prefs.GetString("coins"), "5");
    prefs.SetString("coins", "6");
    ASSERT_TRUE(prefs.Save());
    // Replacing the file at the path that was opened would turn the link into a plain file and
    // leave the real one outdated. Both links have to survive the save.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(dir / "middle.json"));
    EXPECT_NE(Read(real).find("\"6\""), std::string::npos);
    EXPECT_EQ(fs::directory_iterator(dir / "real")->path().filename(), "prefs.json");  // no temporary left

    // A link to a file not made yet: the first save makes it.
    fs::remove(real);
    ASSERT_TRUE(prefs.Open(file));
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_regular_file(real));
}

TEST_F(PreferencesTest, SavesUseTemporaryNamesOfTheirOwnAndStaleOnesAreCleared) {
    fs::create_directories(file.parent_path());
    // An older build's temporary, and one of a process that is gone, one of a live process (init).
    fs::create_directories(file.string() + ".tmp");
    // The child exits at once and is reaped by waitpid, because a dead child keeps its process id
    // until then. Afterwards the id stands for a process that no longer exists.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    Write(file.string() + ".tmp-" + std::to_string(gone) + "-1", "{");
    Write(file.string() + ".tmp-1-1", "{");
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    // Open removed only the temporary of the process that is gone. The one of process 1 may still
    // be in use, and the folder isn't of the store's naming pattern.
    EXPECT_EQ(FolderEntries(), (std::vector<fs::path>{"preferences.json.tmp", "preferences.json.tmp-1-1"}));
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.Save());
    // Removed by hand, so that the listing at the end can demand preferences.json alone.
    fs::remove_all(file.string() + ".tmp");
    fs::remove(file.string() + ".tmp-1-1");

    // Two processes saving at the same time never take each other's temporary file.
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        // The child must leave through _exit: returning would let it run on through the test
        // program and flush output buffers copied from the parent.
        children[i] = fork();
        if (children[i] == 0) {
            Log::SetPrinting(false);
            Preferences mine;
            int failed = mine.Open(file) ? 0 : 1;
            for (int n = 0; n < 150; ++n) {
                mine.SetInt("n" + std::to_string(i), n);
                failed += mine.Save() ? 0 : 1;
            }
            _exit(failed == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        // A child that was killed by a signal counts as a failure too, not only one that exits
        // with 1.
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    EXPECT_TRUE(prefs.Open(file));
    // Open also returns true for a damaged file, but that would leave a copy aside. The single
    // entry therefore shows that the competing saves left a file that parses, along with no
    // temporaries.
    EXPECT_EQ(FolderEntries(), std::vector<fs::path>{"preferences.json"});
}

// Holds writes to a few bytes, as a full disk or "ulimit -f" would, with SIGXFSZ ignored as the
// program does, for the life of the object.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, since a write beyond it would otherwise kill
    // the process instead of failing with "File too large". Only the soft limit changes, because a
    // lowered hard limit could not be raised again without privileges. Both settings hold for the
    // whole process, so keep the object's scope short.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse order, so the old signal handling returns only when the small limit is
        // gone.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

private:
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

TEST_F(PreferencesTest, FailedSaveIsReportedOnceAndKeepsTheOldFile) {
    Preferences prefs;
    std::vector<std::string> reported;
    // The handler refers to the local vector, which is declared after the store but outlives each
    // Save made here.
    prefs.SaveFailed.Add([&](const std::string& error) { reported.push_back(error); });
    prefs.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());  // nothing opened
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(reported, std::vector<std::string>{"no preferences file is open"});

    ASSERT_TRUE(prefs.Open(file));
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    const std::string before = Read(file);
    reported.clear();
    {
        // Eight bytes are fewer than the file needs, so the write stops partway and the save has
        // to give up its temporary.
        FileSizeLimit limit(8);
        prefs.SetInt("a", 2);
        EXPECT_FALSE(prefs.Save());
        EXPECT_FALSE(prefs.Save());
    }
    // One error from the save without a file and two from the saves under the limit: the log
    // records each failure, while SaveFailed fires once for the pair.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "File too large"));
    // Reported once while it lasts; the old file stays and no temporary is left behind.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("File too large"), std::string::npos) << reported[0];
    EXPECT_EQ(Read(file), before);
    EXPECT_EQ(FolderEntries(), std::vector<fs::path>{"preferences.json"});

    // After a save that worked, the next failure is reported again.
    ASSERT_TRUE(prefs.Save());
    // Limited again after a save that worked, which ended the first run of failures, so this one
    // is reported as the second.
    FileSizeLimit limit(8);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(reported.size(), 2u);
}

// Decimal commas for both the C and the C++ global locale, restored afterwards.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

class CommaLocale {
public:
    // The locale owns the facet and deletes it, so the new needs no matching delete. global()
    // returns the locale it replaces, which is kept for the destructor.
    CommaLocale() : savedLocale(std::locale::global(std::locale(std::locale::classic(), new CommaNumbers))) {
        // Copied into a string because a later setlocale call may overwrite the text this pointer
        // leads to.
        savedC = std::setlocale(LC_ALL, nullptr);
        // Which locales exist depends on the machine, so the first one installed is taken. If
        // there is none, HasCLocale stays false and the C side keeps its point.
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
    // A stream takes the global locale when it is constructed, so the probe has to be created
    // after CommaLocale.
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
    // The first variable wins and is used as it stands, without a folder added. An empty one
    // counts as unset, and a relative XDG_DATA_HOME is ignored in favour of the folder under HOME.
    const Case cases[] = {
        {"/srv/q", "/data", "/srv/q"},
        {nullptr, "/data", "/data/quenlow"},
        {"", "/data", "/data/quenlow"},
        {nullptr, "relative", "/home/p/.local/share/quenlow"},
        {nullptr, nullptr, "/home/p/.local/share/quenlow"},
    };
    const char* names[] = {"QUENLOW_USER_DIR", "XDG_DATA_HOME", "HOME"};
    // Kept as copies, because setenv may invalidate what getenv returned. The optional tells a
    // variable that was unset from one that was empty, so each is restored as it was.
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
        // EXPECT and not ASSERT, since leaving here would skip the loop that restores the
        // environment.
        EXPECT_EQ(Preferences::DefaultUserDir(), fs::path(c.expected));
    }
    for (int i = 0; i < 3; ++i)
        set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

}  // namespace
}  // namespace engine
