#pragma once
// Named assets: authored files under the data folder (catalogues, terms, settings) and assets that
// content code registers by name (clips, prefabs, fonts). Names are plain relative names; anything
// that could leave the data folder is refused.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json.hpp>

namespace engine {

class Resources {
public:
    // The data folder: set by the program, else $QUENLOW_DATA_DIR, else the folder the build was made from.
    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);

    // True for names made of letters, digits, blanks and "_-." in segments separated by '/', without
    // empty, "." or ".." segments.
    static bool IsSafeName(std::string_view name);
    // The path of data/<name><extension>, or nullopt (with an error logged) for an unsafe name.
    static std::optional<std::filesystem::path> PathOf(std::string_view name, std::string_view extension);
    // The text of data/<name><extension>; nullopt when missing or unsafe (an error is logged).
    static std::optional<std::string> LoadText(std::string_view name, std::string_view extension = ".json");
    // Parsed JSON of data/<name>.json; nullopt when missing, unsafe or damaged (an error is logged).
    static std::optional<nlohmann::json> LoadJson(std::string_view name);

    template <typename T>
    static void Register(const std::string& name, std::shared_ptr<T> asset) {
        Registry()[{std::type_index(typeid(T)), name}] = std::move(asset);
    }
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& name) {
        auto& r = Registry();
        auto it = r.find({std::type_index(typeid(T)), name});
        return it == r.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    static void ClearRegistered() { Registry().clear(); }

private:
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Registry();
};

}  // namespace engine
