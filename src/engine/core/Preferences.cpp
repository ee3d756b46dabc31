#include "engine/core/Preferences.h"
#include "engine/core/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Temporary file in the same folder, synced, renamed over the target, then the folder synced:
// whatever happens, the target holds either its old or its new content.
bool WriteFileAtomically(const fs::path& target, std::string_view data, std::string& error) {
    fs::path temp = target;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + ErrnoText();
        return false;
    }
    bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!written) error = "cannot write " + temp.string() + ": " + ErrnoText();
    if (::close(fd) != 0 && written) {
        error = "cannot write " + temp.string() + ": " + ErrnoText();
        written = false;
    }
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        if (written) error = "cannot replace " + target.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0) Log::Warning("cannot sync folder " + folder.string() + ": " + ErrnoText());
        ::close(dir);
    }
    return true;
}

std::string FileStamp(DateTime utc) {
    // yyyyMMddTHHmmssZ: sortable and free of characters that file systems dislike.
    std::string iso = utc.ToIso8601Utc();  // yyyy-MM-ddTHH:mm:ss.fffffffZ
    return iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "T" + iso.substr(11, 2) +
           iso.substr(14, 2) + iso.substr(17, 2) + "Z";
}

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

Preferences& Preferences::Instance() {
    static Preferences instance;
    return instance;
}

fs::path Preferences::DefaultUserDir() {
    if (const char* dir = Env("QUENLOW_USER_DIR")) return dir;
    // Relative XDG paths are to be ignored.
    if (const char* data = Env("XDG_DATA_HOME"); data && data[0] == '/') return fs::path(data) / "quenlow";
    const char* home = Env("HOME");
    if (!home) {
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : ".";
    }
    return fs::path(home) / ".local" / "share" / "quenlow";
}

bool Preferences::Open(const fs::path& path) {
    values.clear();
    file.clear();
    std::error_code ec;
    fs::path folder = path.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("cannot create preferences folder " + folder.string() + ": " + ec.message() +
                   "; preferences will not be saved");
        return false;
    }
    file = path;
    Load();
    return !file.empty();
}

void Preferences::Load() {
    std::error_code ec;
    if (!fs::exists(file, ec) && !ec) return;  // first start
    std::optional<std::string> text = ReadFileText(file);
    if (!text) {
        MoveAside("cannot be read");
        return;
    }
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        MoveAside(json.is_discarded() ? "does not parse" : "is not a JSON object");
        return;
    }
    for (const auto& [key, value] : json.items()) {
        // A hand-edited file may hold numbers or booleans; keep them as their text.
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
}

bool Preferences::MoveAside(const std::string& reason) {
    std::string base = file.string() + ".damaged-" + FileStamp(DateTime::UtcNow());
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Error("preferences file " + file.string() + " " + reason + " and cannot be moved aside (" +
                   ec.message() + "); preferences will not be saved");
        file.clear();
        return false;
    }
    Log::Error("preferences file " + file.string() + " " + reason + "; kept as " + aside.string() +
               ", starting with empty preferences");
    return true;
}

bool Preferences::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values.find(key);
    return std::string(it != values.end() ? std::string_view(it->second) : defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    auto it = values.find(key);
    if (it != values.end()) {
        it->second = value;
    } else {
        values.emplace(key, value);
    }
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    return Strings::ParseIntInvariant(it->second).value_or(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    SetString(key, std::to_string(value));
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    return Strings::ParseFloatInvariant(it->second).value_or(defaultValue);
}

void Preferences::SetFloat(std::string_view key, float value) {
    SetString(key, Strings::FormatInvariant(value));
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

void Preferences::DeleteAll() {
    values.clear();
}

bool Preferences::Save() {
    if (file.empty()) {
        Log::Error("preferences not saved: no preferences file is open");
        return false;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values)
        json[key] = value;
    // Text that is not UTF-8 cannot go into JSON; such bytes are written as U+FFFD.
    std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!WriteFileAtomically(file, text, error)) {
        Log::Error("preferences not saved: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
