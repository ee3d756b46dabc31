#pragma once
// The player's key-value preferences: text values by key, kept in memory and written as one JSON
// file by Save(). Writes replace the file atomically, so a crash leaves the old or the new file.
// A file that does not read as a JSON object is kept aside under a new name, never overwritten.
// Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static constexpr std::string_view DefaultFileName = "preferences.json";

    static Preferences& Instance();
    // $QUENLOW_USER_DIR, else $XDG_DATA_HOME/quenlow, else ~/.local/share/quenlow.
    static std::filesystem::path DefaultUserDir();

    // Loads the store from file, creating its folder when missing; Save() writes there from now on.
    // What was in memory before is dropped. False (with an error logged) when the folder cannot be
    // made or a damaged file cannot be moved aside; the store then starts empty and is not saved.
    bool Open(const std::filesystem::path& file);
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

private:
    void Load();
    bool MoveAside(const std::string& reason);

    std::filesystem::path file;
    std::map<std::string, std::string, std::less<>> values;
};

}  // namespace engine
