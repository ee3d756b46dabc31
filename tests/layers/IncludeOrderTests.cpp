// The folders of src/ and app/ form layers: a file may include its own folder and the folders below
// it, never one above or beside it. The order is the README's (developer section); this test reads
// every quoted include under src/ and app/ and names each one that goes against it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Bottom first. Folders of one rank are peers: none of them includes another.
const std::map<std::string, int> TopRanks = {
    {"engine", 0},   {"platform", 1},    {"game", 2}, {"world", 3}, {"player", 4},   {"objects", 5},
    {"services", 6}, {"progression", 7}, {"ui", 8},   {"flow", 9},  {"content", 10}, {"app", 11},
};
const std::map<std::string, int> EngineRanks = {
    {"core", 0},
    {"routine", 1},
    {"scene", 2},
    {"loop", 3},
    {"text", 4},
    {"physics", 5},
    {"anim", 5},
    {"audio", 5},
    {"render", 5},
    {"input", 5},
    {"backend/headless", 6},
    {"backend/sdl", 6},
};
// Includes that stay against the order, as "file -> included", each with its reason. It may only
// shrink.
const std::set<std::string> Allowed = {};

// The layer of a path relative to the source root: its top folder, and inside the engine its own
// folder (the back ends one level deeper).
std::string LayerOf(const std::string& path) {
    std::vector<std::string> parts;
    for (const auto& p : fs::path(path))
        parts.push_back(p.string());
    if (parts.empty()) return "";
    if (parts[0] == "app") return "app";
    if (parts[0] != "src" || parts.size() < 2) return "";
    if (parts[1] != "engine" || parts.size() < 3) return parts[1];
    if (parts[2] == "backend" && parts.size() >= 4) return "engine/backend/" + parts[3];
    return "engine/" + parts[2];
}

struct Rank {
    bool known = false;
    bool engine = false;
    int value = 0;
};

Rank RankOf(const std::string& layer) {
    if (layer.rfind("engine/", 0) == 0) {
        auto it = EngineRanks.find(layer.substr(7));
        return it == EngineRanks.end() ? Rank{} : Rank{true, true, it->second};
    }
    auto it = TopRanks.find(layer);
    return it == TopRanks.end() ? Rank{} : Rank{true, false, it->second};
}

// Why including `to` from `from` breaks the order, or "" when it keeps it.
std::string Against(const std::string& from, const std::string& to) {
    if (from == to) return "";
    const Rank a = RankOf(from), b = RankOf(to);
    if (!a.known) return "folder " + from + " has no place in the order";
    if (!b.known) return "folder " + to + " has no place in the order";
    if (a.engine && b.engine) {
        if (b.value > a.value) return "includes a folder above it";
        if (b.value == a.value) return "includes a peer folder";
        return "";
    }
    const int topA = a.engine ? 0 : a.value, topB = b.engine ? 0 : b.value;
    if (topB > topA) return "includes a folder above it";
    return "";
}

struct Include {
    std::string file;
    int line = 0;
    std::string target;
    bool system = false;
};

// The target of an include line, and whether it is written <...>; false for any other line.
bool ParseInclude(const std::string& text, std::string& target, bool& system) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos || text[i] != '#') return false;
    i = text.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || text.compare(i, 7, "include") != 0) return false;
    i = text.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (text[i] != '"' && text[i] != '<')) return false;
    system = text[i] == '<';
    const size_t end = text.find(system ? '>' : '"', i + 1);
    if (end == std::string::npos) return false;
    target = text.substr(i + 1, end - i - 1);
    return true;
}

std::vector<Include> ReadIncludes() {
    const fs::path root = testsupport::SourceDir();
    std::vector<Include> found;
    for (const char* top : {"src", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            int line = 0;
            while (std::getline(in, text)) {
                ++line;
                Include inc{rel, line, "", false};
                if (ParseInclude(text, inc.target, inc.system)) found.push_back(inc);
            }
        }
    }
    return found;
}

TEST(IncludeOrder, RankingNamesEveryKindOfBreak) {
    struct Case {
        const char* from;
        const char* to;
        bool breaks;
    } cases[] = {
        {"world", "engine/core", false},
        {"world", "world", false},
        {"game", "world", true},
        {"ui", "flow", true},
        {"app", "content", false},
        {"engine/scene", "engine/loop", true},
        {"engine/render", "engine/text", false},
        {"engine/render", "engine/audio", true},
        {"engine/backend/sdl", "engine/backend/headless", true},
        {"engine/core", "game", true},
        {"misc", "engine/core", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!Against(c.from, c.to).empty(), c.breaks) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(LayerOf("src/engine/backend/sdl/SdlWindow.cpp"), "engine/backend/sdl");
    EXPECT_EQ(LayerOf("src/engine/core/Math.h"), "engine/core");
    EXPECT_EQ(LayerOf("app/main.cpp"), "app");
    EXPECT_EQ(LayerOf("src/ui/Gui.h"), "ui");
}

TEST(IncludeOrder, EveryIncludeUnderSrcAndAppKeepsTheLayers) {
    const auto includes = ReadIncludes();
    ASSERT_FALSE(includes.empty());
    std::set<std::string> used;
    for (const auto& inc : includes) {
        const std::string from = LayerOf(inc.file);
        if (inc.system) {
            // SDL is the desktop back end's and the desktop program's alone.
            if (inc.target.rfind("SDL", 0) == 0) {
                EXPECT_TRUE(from == "engine/backend/sdl" || from == "app")
                    << inc.file << ":" << inc.line << " includes <" << inc.target << ">";
            }
            continue;
        }
        // Includes of the file's own folder name no folder ("Gui.h"); only "folder/..." is ranked.
        const auto slash = inc.target.find('/');
        if (slash == std::string::npos) continue;
        // A path whose first folder is not one of src/ is some library's, not a layer.
        if (!fs::is_directory(fs::path(testsupport::SourceDir()) / "src" / inc.target.substr(0, slash)))
            continue;
        const std::string to = LayerOf("src/" + inc.target);
        const std::string why = Against(from, to);
        const std::string key = inc.file + " -> " + inc.target;
        if (why.empty()) continue;
        if (Allowed.count(key)) {
            used.insert(key);
            continue;
        }
        ADD_FAILURE() << inc.file << ":" << inc.line << " includes \"" << inc.target << "\": " << why;
    }
    for (const auto& key : Allowed) {
        EXPECT_TRUE(used.count(key)) << "allowed include no longer breaks the order; drop it: " << key;
    }
}

}  // namespace
