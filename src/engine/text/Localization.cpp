/*
 * Picks the game's language, loads its terms and answers lookups from them. Initialize lists the
 * languages that have a term file, then tries the setting, the locale variables and English in
 * that order, each through SetCurrentLanguage. That reads and parses the file into a fresh map and
 * hands it to Switch, which replaces the terms and raises languageChanged. Lookups read only the
 * current map. Separately, a listener on a scene manager can ask texts to translate themselves
 * again after each scene load.
 */
#include "engine/text/Localization.h"

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/scene/FrameContext.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// This order is also the order of Languages(). Codes serve both as file names and for matching
// locales; the two with a region are handled by the zh branch of LanguageOfLocale.
const std::vector<Localization::Language> Table = {
    {"English", "en"},
    {"French", "fr"},
    {"German", "de"},
    {"Spanish", "es"},
    {"Italian", "it"},
    {"Portuguese", "pt"},
    {"Russian", "ru"},
    {"Turkish", "tr"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Chinese (Simplified)", "zh-CN"},
    {"Chinese (Traditional)", "zh-TW"},
};

std::string TermFile(const Localization::Language& language) {
    return std::string("lang/") + language.Code;
}

bool HasTermFile(const Localization::Language& language) {
    auto path = Resources::PathOf(TermFile(language), ".json");
    // The error_code overload makes a failed file query count as no term file instead of throwing.
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

bool IsCLocale(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.";
}
}  // namespace

// The scene listener captures this, so it must not outlive the service.
Localization::~Localization() {
    RemoveSceneLoadedHandler();
}

Localization& Localization::Instance() {
    static Localization instance;
    return instance;
}

const std::vector<Localization::Language>& Localization::KnownLanguages() {
    return Table;
}

const Localization::Language* Localization::FindLanguage(std::string_view nameOrCode) {
    for (const auto& l : Table) {
        if (Strings::EqualsNoCase(nameOrCode, l.Name) || Strings::EqualsNoCase(nameOrCode, l.Code)) return &l;
    }
    return nullptr;
}

// Strips the encoding and modifier, then splits at the first separator. "zh_Hant_TW.UTF-8" becomes
// "zh_Hant_TW", code "zh" and region "Hant_TW", whose first four characters select Traditional.
// Chinese with any other region, or none, gives Simplified.
std::string Localization::LanguageOfLocale(std::string_view locale) {
    size_t cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos) locale = locale.substr(0, cut);
    size_t sep = locale.find_first_of("_-");
    std::string_view code = locale.substr(0, sep);
    std::string_view region = sep == std::string_view::npos ? std::string_view{} : locale.substr(sep + 1);
    if (Strings::EqualsNoCase(code, "zh")) {
        bool traditional = Strings::EqualsNoCase(region, "TW") || Strings::EqualsNoCase(region, "HK") ||
                           Strings::EqualsNoCase(region, "MO") ||
                           Strings::EqualsNoCase(region.substr(0, 4), "Hant");
        return traditional ? "Chinese (Traditional)" : "Chinese (Simplified)";
    }
    if (code.size() < 2 || code.size() > 3) return {};
    for (const auto& l : Table) {
        std::string_view lc = l.Code;
        // The region plays no part here, so "pt_BR" gives Portuguese.
        if (lc.find('-') == std::string_view::npos && Strings::EqualsNoCase(code, lc)) return l.Name;
    }
    return {};
}

// With LANGUAGE "de:fr" and LANG "fr_FR.UTF-8" the result is German, French: the locale comes last
// and its duplicate is dropped. A variable that is set but empty counts as unset.
std::vector<std::string> Localization::LocaleLanguages(const char* language, const char* lcAll,
                                                       const char* lcMessages, const char* lang) {
    std::vector<std::string> out;
    std::string_view locale;
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (v && *v) {
            locale = v;
            break;
        }
    }
    if (IsCLocale(locale)) return out;
    auto add = [&](std::string_view entry) {
        std::string name = LanguageOfLocale(entry);
        if (name.empty()) return;
        for (const auto& o : out) {
            if (o == name) return;
        }
        out.push_back(std::move(name));
    };
    if (language) {
        std::string_view list = language;
        while (!list.empty()) {
            size_t colon = list.find(':');
            // An empty entry, as in "de::fr", gives no name and is skipped.
            add(list.substr(0, colon));
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    add(locale);
    return out;
}

void Localization::Initialize(std::string_view setting) {
    initialized = true;
    languages.clear();
    for (const auto& l : Table) {
        // English is listed even without a term file. The list has to be filled before HasLanguage
        // is asked below.
        if (std::string_view(l.Name) == DefaultLanguage || HasTermFile(l)) languages.emplace_back(l.Name);
    }
    if (!setting.empty()) {
        if (HasLanguage(setting)) {
            // The result is not needed: if the file proves damaged, SetCurrentLanguage has already
            // fallen back to English, and the locale is not tried.
            SetCurrentLanguage(setting);
            return;
        }
        Log::Warning("No terms for the language '" + std::string(setting) + "'; using the system's language");
    }
    auto env = [](const char* name) { return std::getenv(name); };
    for (const auto& wanted :
         LocaleLanguages(env("LANGUAGE"), env("LC_ALL"), env("LC_MESSAGES"), env("LANG"))) {
        if (HasLanguage(wanted)) {
            SetCurrentLanguage(wanted);
            return;
        }
    }
    SetCurrentLanguage(DefaultLanguage);
}

bool Localization::HasLanguage(std::string_view nameOrCode) const {
    const Language* l = FindLanguage(nameOrCode);
    if (!l) return false;
    for (const auto& name : languages) {
        if (name == l->Name) return true;
    }
    return false;
}

bool Localization::ParseTerms(std::string_view text, Terms& out) {
    out.clear();
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    for (const auto& [term, value] : parsed.items()) {
        if (!value.is_string()) {
            // One value that is not a string rejects the whole file, so no half-filled map gets
            // out. An empty object is accepted.
            out.clear();
            return false;
        }
        out.emplace(term, value.get<std::string>());
    }
    return true;
}

bool Localization::LoadTerms(const Language& language, Terms& out) const {
    out.clear();
    auto text = Resources::LoadText(TermFile(language), ".json");
    if (!text) return false;
    if (ParseTerms(*text, out)) return true;
    Log::Error("The terms of " + std::string(language.Name) + " (" + TermFile(language) +
               ".json) are damaged: expected one JSON object of texts");
    return false;
}

// Terms, code and name are all in place before the event, so a listener that asks for a
// translation gets the new language. Setting the same language again reloads its terms but raises
// nothing.
void Localization::Switch(const Language& language, Terms&& newTerms) {
    terms = std::move(newTerms);
    currentCode = language.Code;
    bool changed = current != language.Name;
    current = language.Name;
    if (changed) languageChanged.Invoke(current);
}

bool Localization::SetCurrentLanguage(std::string_view nameOrCode) {
    const Language* language = FindLanguage(nameOrCode);
    const Language& english = *FindLanguage(DefaultLanguage);
    // This looks at the disk, not at the languages list, and a refusal leaves the current language
    // and terms untouched. English skips the file test because it is the last resort.
    if (!language || (language != &english && !HasTermFile(*language))) {
        Log::Warning("No terms for the language '" + std::string(nameOrCode) + "'");
        return false;
    }
    Terms loaded;
    if (LoadTerms(*language, loaded)) {
        Switch(*language, std::move(loaded));
        return true;
    }
    if (language != &english) {
        Log::Error("Showing English instead of " + std::string(language->Name));
        LoadTerms(english, loaded);
    }
    // English without usable terms still becomes the language: every term then reads empty.
    Switch(english, std::move(loaded));
    return false;
}

bool Localization::TryGetTranslation(std::string_view term, std::string& out) const {
    // The map's transparent comparison finds a string_view without building a string.
    auto it = terms.find(term);
    if (it == terms.end()) return false;
    out = it->second;
    return true;
}

bool Localization::HasTerm(std::string_view term) const {
    return terms.find(term) != terms.end();
}

std::string Localization::GetTranslation(std::string_view term) const {
    auto it = terms.find(term);
    return it == terms.end() ? std::string() : it->second;
}

std::string Localization::GetTranslation(std::string_view term, const Parameters& parameters) const {
    auto it = terms.find(term);
    return it == terms.end() ? std::string() : ApplyParameters(it->second, parameters);
}

// Copies text up to each brace pair and looks up the name between. For "Hi {Name}" with Name =
// Bob, open is 3 and close is 8: "Hi " and "Bob" are appended and i becomes 9, the end.
std::string Localization::ApplyParameters(std::string_view text, const Parameters& parameters) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('{', i);
        if (open == std::string_view::npos) break;
        size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        out.append(text.substr(i, open - i));
        auto found = parameters.find(text.substr(open + 1, close - open - 1));
        if (found != parameters.end()) {
            out.append(found->second);
            i = close + 1;
        } else {
            // Not a parameter: keep the brace and look again from the next character.
            out.push_back('{');
            // Moving one character, not past close, still finds an inner placeholder: in
            // "{{Name}}" the first lookup is "{Name" and fails, the second is "Name", and the
            // result is "{Bob}".
            i = open + 1;
        }
    }
    // Appends what follows the last replacement, including a brace that is never closed; i is at
    // most text.size(), so substr cannot throw.
    out.append(text.substr(i));
    return out;
}

void Localization::InstallSceneLoadedHandler(SceneManager& scenes) {
    // Removing the earlier handler first keeps it to one listener, so a scene load does not
    // localize twice.
    RemoveSceneLoadedHandler();
    sceneManager = &scenes;
    sceneListener = scenes.SceneLoaded().Add([this](Scene*) { LocalizeAll(); });
}

bool Localization::RemoveSceneLoadedHandler() {
    if (!sceneManager) return false;
    // The handler left with its engine when that engine is gone; only a live one is touched.
    FrameContext* running = FrameContext::CurrentOrNull();
    if (running && &running->Scenes() == sceneManager) sceneManager->SceneLoaded().Remove(sceneListener);
    sceneManager = nullptr;
    sceneListener = 0;
    return true;
}

}  // namespace engine
