/*
 * Keeps string keys and values in memory and stores them as one JSON object in a file. Open picks
 * the real file behind any links, clears leftovers of interrupted saves and loads; the getters and
 * setters then touch memory only, until Save writes everything out. The member file says whether
 * saving is possible: Refuse empties it when the existing file must not be touched, and Save then
 * fails with the stored reason. A damaged file is renamed out of the way instead, and work goes on
 * with no values. Numbers are held as text and parsed on each read.
 */
#include "engine/core/Preferences.h"
#include "engine/core/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() {
    // errno keeps only the latest failure, so callers build their message before the close or
    // unlink that could overwrite it.
    return std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            // A signal arrived before any byte was written; nothing is lost, so the same data is
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may accept only part of the data: if it takes 4 of 10 bytes, the loop goes on with
        // the other 6.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A name no other save uses, in the target's folder: "<file>.tmp-<pid>-<n>".
int CreateTemporary(const fs::path& target, fs::path& temp) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        // O_EXCL makes the call fail if the name exists, even as a link, so an existing file is
        // never opened or cut short.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a taken name is worth another number. Any other error, such as a folder without
        // write permission, would repeat, so it is returned at once with errno intact.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Temporary file in the same folder, synced, renamed over the target, then the folder synced:
// whatever happens, the target holds either its old or its new content.
bool WriteFileAtomically(const fs::path& target, std::string_view data, std::string& error) {
    fs::path temp;
    int fd = CreateTemporary(target, temp);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + ErrnoText();
        return false;
    }
    // The data must be on disk before the rename; otherwise a power cut could leave the target's
    // name on an empty or partial file.
    bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!written) error = "cannot write " + temp.string() + ": " + ErrnoText();
    // close can still report a write error. The test of written keeps an earlier, more telling
    // message from being replaced.
    if (::close(fd) != 0 && written) {
        error = "cannot write " + temp.string() + ": " + ErrnoText();
        written = false;
    }
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        if (written) error = "cannot replace " + target.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    // A bare file name has an empty parent path, which open would reject; it means the current
    // folder.
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // The new content is already in place by now, so a failed folder sync is only logged and
        // the save still counts as done.
        if (::fsync(dir) != 0) Log::Warning("cannot sync folder " + folder.string() + ": " + ErrnoText());
        ::close(dir);
    }
    return true;
}

// The file a chain of links ends at (the path itself when it is no link). A dangling link gives
// where the file is to be made; a loop is left for the read to report.
fs::path ResolveLinks(fs::path path) {
    // The limit ends loops such as a -> b -> a, which would otherwise never finish.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        fs::path target = fs::read_symlink(path, ec);
        if (ec) return path;
        // A relative link counts from the folder that holds the link, not from the current one:
        // /a/p pointing to ../b/p becomes /a/../b/p.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// What the JSON reader is not asked to check: how deep values nest (turning them back into text
// recurses) and keys given twice in one object (the reader would keep the last without a word).
class StructureCheck {
public:
    bool operator()(int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        // The outermost value has depth 0, so exactly MaxDepth levels pass and the next one is
        // refused.
        if (event == Event::object_start || event == Event::array_start) {
            // Skips the value: nothing below it is kept.
            if (depth >= Preferences::MaxDepth) {
                tooDeep = true;
                return false;
            }
            if (event == Event::object_start) keys.emplace_back();
        } else if (event == Event::key && !keys.empty()) {
            std::string key = parsed.get<std::string>();
            // insert reports false for a key already in the set. Only the first repeated key is
            // kept, for the message.
            if (!keys.back().insert(key).second && !duplicate) duplicate = std::move(key);
        } else if (event == Event::object_end && !keys.empty()) {
            keys.pop_back();
        }
        return true;
    }

    bool tooDeep = false;
    std::optional<std::string> duplicate;

private:
    // One set for each object still open, innermost last. {"a": {"a": 1}} is therefore fine, while
    // {"a": 1, "a": 2} is caught.
    std::vector<std::set<std::string>> keys;
};

std::string FileStamp(DateTime utc) {
    // yyyyMMddTHHmmssZ: sortable and free of characters that file systems dislike.
    std::string iso = utc.ToIso8601Utc();  // yyyy-MM-ddTHH:mm:ss.fffffffZ
    // Cuts the digits out by position, so 07:08:09 becomes 070809. The fraction is dropped, which
    // means two stamps within one second are equal; MoveAside allows for that.
    return iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "T" + iso.substr(11, 2) +
           iso.substr(14, 2) + iso.substr(17, 2) + "Z";
}

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so callers fall through to their next choice.
    return value && *value ? value : nullptr;
}

}  // namespace

Preferences& Preferences::Instance() {
    static Preferences instance;
    return instance;
}

fs::path Preferences::DefaultUserDir() {
    // Taken as it is and ahead of everything else, even when relative.
    if (const char* dir = Env("QUENLOW_USER_DIR")) return dir;
    // Relative XDG paths are to be ignored.
    if (const char* data = Env("XDG_DATA_HOME"); data && data[0] == '/') return fs::path(data) / "quenlow";
    const char* home = Env("HOME");
    if (!home) {
        // Without HOME the user database is asked, and failing that the current folder is used.
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : ".";
    }
    return fs::path(home) / ".local" / "share" / "quenlow";
}

// Starts from a clean state, so it can be called again for another path. True means that saving is
// possible, not that anything was read: a missing file, or a damaged one moved aside, also gives
// true.
bool Preferences::Open(const fs::path& path) {
    values.clear();
    file.clear();
    refusal.clear();
    saveFailing = false;
    // Save renames a new file over this path. Done on a link, that would replace the link and
    // leave the file it points to unchanged.
    const fs::path target = ResolveLinks(path);
    std::error_code ec;
    fs::path folder = target.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        Refuse("cannot create preferences folder " + folder.string() + ": " + ec.message(), false);
        return false;
    }
    // Must be set before the next two calls, which both work on it; Load may clear it again
    // through Refuse.
    file = target;
    RemoveStaleTemporaries();
    Load();
    return !file.empty();
}

void Preferences::Load() {
    FileRead read = ReadRegularFile(file, MaxFileBytes);
    switch (read.Problem) {
        case FileProblem::None:
            break;
        case FileProblem::Missing:
            return;  // first start
        case FileProblem::TooLarge:
            MoveAside("preferences file " + read.Error);
            return;
        case FileProblem::Denied:
        case FileProblem::NotRegular:
        case FileProblem::Failed:
            // Unread is not damaged: moving it aside or writing over it could lose the player's save.
            Refuse(read.Error, true);
            return;
    }
    const std::string problem = "preferences file " + file.string();
    StructureCheck check;
    nlohmann::json json;
    try {
        // Passed by reference because the parser takes its callback by value: a copy would collect
        // the findings and leave check empty.
        json = nlohmann::json::parse(read.Text, std::ref(check));
    } catch (const nlohmann::json::exception& e) {
        // Only parse errors know a position; others, such as a number out of range, do not. At an
        // unexpected end the position can be one past the text, hence the cap to its size.
        const auto* parseError = dynamic_cast<const nlohmann::json::parse_error*>(&e);
        MoveAside(problem + " does not parse" +
                  (parseError
                       ? " (at byte " + std::to_string(std::min(parseError->byte, read.Text.size())) + ")"
                       : std::string()));
        return;
    }
    // Comes before the other checks because a skipped value leaves the parsed tree incomplete.
    if (check.tooDeep) {
        MoveAside(problem + " nests values deeper than " + std::to_string(MaxDepth) + " levels");
        return;
    }
    if (check.duplicate) {
        MoveAside(problem + " holds the key \"" + *check.duplicate + "\" more than once");
        return;
    }
    if (!json.is_object()) {
        MoveAside(problem + " is not a JSON object");
        return;
    }
    // {"volume": 5} is held as the text 5, which GetInt can read, and the next Save writes it as
    // the string "5". Nested objects and arrays become their JSON text in the same way.
    for (const auto& [key, value] : json.items()) {
        // A hand-edited file may hold numbers or booleans; keep them as their text.
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
}

void Preferences::RemoveStaleTemporaries() const {
    // Left by a save that was cut short: "<file>.tmp-<pid>-<n>" of a process that is gone.
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    // If the folder cannot be read, ec is set and the loop runs zero times; cleaning up is
    // optional and must not stop Open.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        // For a name ending in .tmp-123-4 the rest is 123-4 and the number before the dash, 123,
        // is the process id.
        const std::optional<int> pid = Strings::ParseIntInvariant(rest.substr(0, rest.find('-')));
        // kill gives zero and negative ids a different meaning, addressing groups of processes, so
        // they must not reach it.
        if (!pid || *pid <= 0) continue;
        // Signal 0 sends nothing and only tests whether the process exists. Just ESRCH proves it
        // gone; a permission error means it runs under another user, so its file stays.
        if (*pid != ::getpid() && (::kill(*pid, 0) == 0 || errno != ESRCH)) continue;
        std::error_code removed;
        fs::remove(entry.path(), removed);
    }
}

bool Preferences::MoveAside(const std::string& problem) {
    std::string base = file.string() + ".damaged-" + FileStamp(DateTime::UtcNow());
    fs::path aside = base;
    std::error_code ec;
    // Looks at the name itself without following links, so a dangling link also counts as taken.
    // Further names end in -2, -3 and so on.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        // The damaged file is still in place, so saving has to be blocked or the next Save would
        // overwrite it.
        Refuse(problem + " and cannot be moved aside (" + ec.message() + ")", true);
        return false;
    }
    Log::Error(problem + "; kept as " + aside.string() + ", starting with empty preferences");
    return true;
}

void Preferences::Refuse(const std::string& problem, bool fileLeft) {
    // The empty path is what blocks Save, which then reports refusal as its error.
    file.clear();
    refusal = problem;
    Log::Error(problem + (fileLeft ? "; the file is left as it is and preferences will not be saved"
                                   : "; preferences will not be saved"));
}

bool Preferences::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

// Returns a copy, so the text stays valid when the key is later changed or deleted.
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
    // Text that is not an int gives the default, just as a missing key does.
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

// The file keeps its old entries until the next Save.
void Preferences::DeleteAll() {
    values.clear();
}

bool Preferences::Save() {
    std::string error;
    if (file.empty()) {
        error = refusal.empty() ? "no preferences file is open" : refusal;
    } else {
        // Made an object from the start, so that with no values {} is written. A default json
        // value would be written as null, which Load rejects.
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, value] : values)
            json[key] = value;
        // Text that is not UTF-8 cannot go into JSON; such bytes are written as U+FFFD.
        std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (WriteFileAtomically(file, text, error)) {
            saveFailing = false;
            return true;
        }
    }
    Log::Error("preferences not saved: " + error);
    // Each failure is logged, but listeners hear only of the first in a row, until a save succeeds
    // or Open resets the flag. It is set before the call, so a listener that tries Save again does
    // not set off another round.
    if (!saveFailing) {
        saveFailing = true;
        SaveFailed.Invoke(error);
    }
    return false;
}

}  // namespace engine
