#pragma once
// The player's key-value preferences: text values by key, kept in memory and written as one JSON
// file by Save(). Writes replace the file atomically, so a crash leaves the old or the new file.
// A file that does not read as a JSON object is kept aside under a new name, never overwritten; a
// file that cannot be read at all (no permission, a folder) is left alone and not saved over.
// Main thread only.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

class Preferences {
public:
    static constexpr std::string_view DefaultFileName = "preferences.json";
    // A larger file, or one whose values nest deeper, is taken as damaged.
    static constexpr std::size_t MaxFileBytes = std::size_t{64} << 20;
    static constexpr int MaxDepth = 64;

    static Preferences& Instance();
    // $QUENLOW_USER_DIR, else $XDG_DATA_HOME/quenlow, else ~/.local/share/quenlow.
    static std::filesystem::path DefaultUserDir();

    // Loads the store from file, creating its folder when missing; Save() writes there from now on.
    // A file that is a link is read and written where the link points. What was in memory before is
    // dropped. False (with an error logged) when the folder cannot be made, the file cannot be read
    // (no permission, not a file) or a damaged file cannot be moved aside: the store then starts
    // empty and is not saved, so the file stays as it was.
    bool Open(const std::filesystem::path& file);
    // The file Save() writes (the target of a link), empty when none is open.
    const std::filesystem::path& File() const { return file; }

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    // A value that is absent or does not read as the type gives defaultValue.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the whole store to the file. False (with an error logged) when it could not.
    bool Save();
    // Raised with the error when a save fails after the last one succeeded (or was the first one),
    // so a lasting fault is reported once; the log has every failure.
    Event<const std::string&> SaveFailed;

private:
    void Load();
    bool MoveAside(const std::string& problem);
    void Refuse(const std::string& problem, bool fileLeft);
    void RemoveStaleTemporaries() const;

    std::filesystem::path file;
    // Why no file is open, for the errors of later saves.
    std::string refusal;
    bool saveFailing = false;
    std::map<std::string, std::string, std::less<>> values;
};

}  // namespace engine
