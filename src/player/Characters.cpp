/*
 * Loads the character catalogue once, keeps its enabled characters in a second cached list, and
 * answers questions about owned, pending and rescued characters by holding that list against the
 * saved game. Instance fills the first cache and List derives the second from it, so whatever
 * replaces the catalogue must drop the list too. Ownership is not cached here: the saved game is
 * asked again on each call. References from List and pointers from ByName last only until the next
 * Reload or Install.
 */
#include "player/Characters.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Resources.h"
#include "game/SaveGame.h"

namespace game {

namespace {

// Folds only A to Z, so the result does not depend on the locale and other bytes must match
// exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The saved game asks the catalogue for the default character.
[[maybe_unused]] const bool registered = [] {
    // Hands over the function rather than its result, so this line itself needs no catalogue while
    // statics are still being initialized.
    SaveGame::RegisterDefaultCharacter(&Characters::DefaultCharacter);
    return true;
}();

// Null has two meanings: the key is absent and error is untouched, or the value is not a text and
// error is set. Callers must look at error to tell them apart. The pointer reaches into o, so the
// text has to be copied before the JSON goes away.
const std::string* OptionalString(const nlohmann::json& o, const char* key, std::string& error) {
    auto it = o.find(key);
    if (it == o.end()) return nullptr;
    if (!it->is_string()) {
        error = std::string("'") + key + "' must be a text";
        return nullptr;
    }
    return it->get_ptr<const std::string*>();
}

}  // namespace

// A static inside the function is built on the first call, so it is ready even for code that runs
// during static initialization.
std::optional<Characters>& Characters::Loaded() {
    static std::optional<Characters> loaded;
    return loaded;
}

std::optional<std::vector<Character>>& Characters::Listed() {
    static std::optional<std::vector<Character>> listed;
    return listed;
}

// All or nothing: one bad entry refuses the whole catalogue. The caller must pass error in empty,
// because any text in it is taken as a failure after the optional reads.
std::optional<Characters> Characters::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "the catalogue must be an object";
        return std::nullopt;
    }
    Characters c;
    // Without the key, Default keeps the fallback it was constructed with.
    if (const std::string* d = OptionalString(json, "DefaultCharacter", error)) c.Default = *d;
    if (!error.empty()) return std::nullopt;
    auto list = json.find("SerializeList");
    if (list == json.end() || !list->is_array()) {
        error = "'SerializeList' must be a list";
        return std::nullopt;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        const std::string where = "character " + std::to_string(i) + ": ";
        if (!e.is_object()) {
            error = where + "must be an object";
            return std::nullopt;
        }
        Character ch;
        const std::string* name = OptionalString(e, "Name", error);
        const std::string* scene = OptionalString(e, "Scene", error);
        if (!error.empty() || !name || !scene || name->empty() || scene->empty()) {
            error = where + (error.empty() ? "needs a 'Name' and a 'Scene'" : error);
            return std::nullopt;
        }
        // Ownership is kept under the character's Scene, but the store sells it by its Name (the product
        // id is made of it): with two texts, a character bought under one would be missing under the other.
        if (*name != *scene) {
            error = "character " + std::to_string(i) + " ('" + *name + "'): its 'Name' and its 'Scene' ('" +
                    *scene + "') must be the same text";
            return std::nullopt;
        }
        ch.Name = *name;
        ch.Scene = *scene;
        // Returns true for an absent key as well, which leaves the Character's own default in
        // place. A number written as 5.0 is refused, since it is parsed as a floating-point value.
        auto readInt = [&](const char* key, int& out) {
            auto it = e.find(key);
            if (it == e.end()) return true;
            if (!it->is_number_integer()) {
                error = where + "'" + key + "' must be a whole number";
                return false;
            }
            out = it->get<int>();
            return true;
        };
        if (!readInt("SumToUnlock", ch.SumToUnlock) ||
            !readInt("MinPreviousCharacters", ch.MinPreviousCharacters))
            return std::nullopt;
        if (auto it = e.find("Enabled"); it != e.end()) {
            if (!it->is_boolean()) {
                error = where + "'Enabled' must be true or false";
                return std::nullopt;
            }
            ch.Enabled = it->get<bool>();
        }
        c.SerializeList.push_back(std::move(ch));
    }
    return c;
}

const Characters& Characters::Instance() {
    auto& loaded = Loaded();
    // A failed read is cached too, as an empty catalogue, so the asset is not tried again on every
    // call.
    if (!loaded) {
        if (auto json = engine::Resources::LoadJson(AssetName)) {
            std::string error;
            loaded = FromJson(*json, error);
            if (!loaded) engine::Log::Error(std::string("The character catalogue is unusable: ") + error);
        }
        // Without a catalogue the game still knows the default character.
        if (!loaded) loaded = Characters{};
    }
    return *loaded;
}

std::string Characters::DefaultCharacter() {
    return Instance().Default;
}

const std::vector<Character>& Characters::List() {
    auto& listed = Listed();
    // The optional tells "not computed yet" from "computed and empty", so a catalogue with every
    // character disabled is not filtered again each time.
    if (!listed) {
        listed.emplace();
        for (const Character& c : Instance().SerializeList) {
            if (c.Enabled) listed->push_back(c);
        }
    }
    return *listed;
}

std::vector<Character> Characters::PendingList() {
    std::vector<Character> out;
    SaveGame& save = SaveGame::Instance();
    for (const Character& c : List()) {
        if (!save.CharacterOwned(c.Scene)) out.push_back(c);
    }
    return out;
}

int Characters::OwnedCount() {
    int n = 0;
    SaveGame& save = SaveGame::Instance();
    for (const Character& c : List())
        n += save.CharacterOwned(c.Scene) ? 1 : 0;
    return n;
}

int Characters::RescuedCount() {
    int n = 0;
    SaveGame& save = SaveGame::Instance();
    for (const Character& c : List())
        n += save.CharacterRescued(c.Scene) ? 1 : 0;
    return n;
}

// Counts enabled characters only: with 10 in the catalogue and 2 disabled this is 8, and
// OwnedCount and RescuedCount cannot exceed it.
int Characters::Total() {
    return static_cast<int>(List().size());
}

void Characters::Reload() {
    Loaded().reset();
    Listed().reset();
}

void Characters::Install(Characters catalogue) {
    Loaded() = std::move(catalogue);
    // The list holds copies of the old catalogue's characters and would go on answering for them
    // if it stayed.
    Listed().reset();
}

const Character* Characters::ByName(std::string_view name) {
    for (const Character& c : List()) {
        if (EqualsIgnoreCase(c.Scene, name)) return &c;
    }
    return nullptr;
}

std::optional<std::string> Characters::ChooseToUnlock() {
    const std::vector<Character> pending = PendingList();
    // Must come before the draw: an empty list has no valid index. With three pending, the draw
    // below is Range(0, 3), which relies on the upper end being exclusive.
    if (pending.empty()) return std::nullopt;
    return pending[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pending.size())))].Scene;
}

std::string Characters::ChooseNewCharacter() {
    SaveGame& save = SaveGame::Instance();
    const std::string current = save.CurrentCharacter();
    // Pointers into the cached list, good for this call because nothing here reloads the
    // catalogue.
    std::vector<const Character*> candidates;
    for (const Character& c : List()) {
        if (save.CharacterOwned(c.Scene) && !save.CharacterRescued(c.Scene) && c.Scene != current)
            candidates.push_back(&c);
    }
    // Rescued characters get a chance only when the first pass finds nobody. With "a" current, "b"
    // owned and rescued, and "c" owned, the answer is "c"; once "c" is rescued too, it is "b" or
    // "c".
    if (candidates.empty()) {
        for (const Character& c : List()) {
            if (save.CharacterOwned(c.Scene) && c.Scene != current) candidates.push_back(&c);
        }
    }
    // Reached when no listed character besides the current one is owned, so the default returned
    // here can be the current character itself.
    if (candidates.empty()) return DefaultCharacter();
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))]
        ->Scene;
}

// The counterpart of PendingList: for the same saved game, each listed character is in exactly one
// of the two. Both return copies, which stay valid after a Reload.
std::vector<Character> Characters::GetUnlockedCharacters() {
    std::vector<Character> out;
    SaveGame& save = SaveGame::Instance();
    for (const Character& c : List()) {
        if (save.CharacterOwned(c.Scene)) out.push_back(c);
    }
    return out;
}

}  // namespace game
