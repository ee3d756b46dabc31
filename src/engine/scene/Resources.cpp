/*
 * Turns resource names into paths under one data directory and reads them as text or JSON.
 * LoadJson goes through LoadText and PathOf to IsSafeName, and a failure at any step is logged
 * once and comes back as an empty optional. The directory override and the registry are
 * function-local statics shared by the whole process.
 */
#include "engine/scene/Resources.h"
#include "engine/core/Files.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Catalogues and translations are a few kilobytes; far more is not one of them.
constexpr std::size_t MaxResourceBytes = std::size_t{16} << 20;

std::filesystem::path& DataDirOverride() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

std::filesystem::path Resources::DataDir() {
    // The override wins over the environment variable, and that over the built-in path. An empty
    // override or variable counts as unset. The choice is made on each call, so SetDataDir affects
    // later loads only.
    if (!DataDirOverride().empty()) return DataDirOverride();
    if (const char* env = std::getenv("QUENLOW_DATA_DIR"); env && *env) return env;
    return QUENLOW_DATA_DIR;
}

void Resources::SetDataDir(std::filesystem::path dir) {
    DataDirOverride() = std::move(dir);
}

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    size_t start = 0;
    // The <= lets a trailing slash yield one last empty segment, so "a/" is refused just like "/a"
    // and "a//b", while "a/b.c" passes.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view seg =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char ch : seg) {
            bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                      ch == ' ' || ch == '_' || ch == '-' || ch == '.';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::PathOf(std::string_view name, std::string_view extension) {
    if (!IsSafeName(name)) {
        Log::Error("Refusing the resource name '" + std::string(name) + "'");
        return std::nullopt;
    }
    // The extension is appended as text, so dots in the name survive: "a.b" with ".json" gives
    // "a.b.json".
    return DataDir() / (std::string(name) + std::string(extension));
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::string_view extension) {
    auto path = PathOf(name, extension);
    if (!path) return std::nullopt;
    FileRead read = ReadRegularFile(*path, MaxResourceBytes);
    if (read.Problem == FileProblem::Missing) {
        Log::Error("Resource not found: " + path->string());
    } else if (!read) {
        Log::Error("Resource not loaded: " + read.Error);
    }
    if (!read) return std::nullopt;
    return std::move(read.Text);
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name) {
    auto text = LoadText(name, ".json");
    if (!text) return std::nullopt;
    // The last argument turns exceptions off: bad input gives a discarded value, which is tested
    // next.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        Log::Error("Resource " + std::string(name) + ".json is damaged and was not loaded");
        return std::nullopt;
    }
    return parsed;
}

// The type is part of the key, so one name can stand for entries of different types. A
// shared_ptr<void> still deletes its target as the type it was made with.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Resources::Registry() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> registry;
    return registry;
}

}  // namespace engine
