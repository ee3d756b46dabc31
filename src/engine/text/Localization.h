#pragma once
// The localization service: the languages the game has terms for, the current language (from a
// setting, else the system locale, else English), and terms per language read from
// data/lang/<code>.json, a flat JSON object of term -> translation. Language names and file codes
// come from a fixed table, so neither a setting nor the environment can name a file.
// A missing term translates to the empty text. A damaged term file is reported and English is
// used instead. Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class SceneManager;

class Localization {
public:
    using Parameters = std::map<std::string, std::string, std::less<>>;
    struct Language {
        const char* Name;  // as the game names it: "English", "Chinese (Simplified)", ...
        const char* Code;  // its term file: data/lang/<Code>.json
    };
    static constexpr std::string_view DefaultLanguage = "English";

    Localization() = default;
    ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The game's service.
    static Localization& Instance();
    // Every language the game knows, English first.
    static const std::vector<Language>& KnownLanguages();
    // The known language a name or code stands for ("Japanese", "ja", "JA"), or nullptr.
    static const Language* FindLanguage(std::string_view nameOrCode);

    // Looks for term files and picks the language: the setting when it names a language with terms,
    // else the first language of the system locale that has terms, else English.
    void Initialize(std::string_view setting = {});
    bool IsInitialized() const { return initialized; }
    // Languages with a term file, English first (always listed).
    const std::vector<std::string>& Languages() const { return languages; }
    bool HasLanguage(std::string_view nameOrCode) const;

    const std::string& CurrentLanguage() const { return current; }
    const std::string& CurrentLanguageCode() const { return currentCode; }
    // Switches to a language with terms, loading them. False (with a warning) for a language
    // without terms; a damaged term file switches to English (with an error) and gives false.
    bool SetCurrentLanguage(std::string_view nameOrCode);

    // The translation of term in the current language; the empty text when it has none.
    std::string GetTranslation(std::string_view term) const;
    // The same with every "{Name}" whose name is in parameters replaced by its value.
    std::string GetTranslation(std::string_view term, const Parameters& parameters) const;
    bool TryGetTranslation(std::string_view term, std::string& out) const;
    bool HasTerm(std::string_view term) const;
    // Fills "{Name}" placeholders; unknown ones stay as they are, values are not scanned again.
    static std::string ApplyParameters(std::string_view text, const Parameters& parameters);
    using Terms = std::map<std::string, std::string, std::less<>>;
    // The text of a term file: one JSON object of term -> translation. False (out empty) otherwise.
    static bool ParseTerms(std::string_view text, Terms& out);

    // The languages the locale variables ask for, most wanted first, as names of known languages:
    // the entries of LANGUAGE, then the locale (LC_ALL, else LC_MESSAGES, else LANG). A locale of
    // "C" or "POSIX", or none, asks for nothing (LANGUAGE is then ignored, as gettext does).
    static std::vector<std::string> LocaleLanguages(const char* language, const char* lcAll,
                                                    const char* lcMessages, const char* lang);
    // "ja_JP.UTF-8" -> "Japanese", "zh_TW" -> "Chinese (Traditional)"; "" when not known.
    static std::string LanguageOfLocale(std::string_view locale);

    // Raised with the new language after it changed.
    Event<const std::string&>& LanguageChanged() { return languageChanged; }
    // Raised by LocalizeAll: every localized text should translate itself again.
    Event<>& LocalizeRequested() { return localizeRequested; }
    void LocalizeAll() { localizeRequested.Invoke(); }

    // The service's own handler of the engine's scene-loaded event: it localizes the texts of each
    // new scene (through LocalizeAll). The game removes it at start.
    void InstallSceneLoadedHandler(SceneManager& scenes);
    // True when a handler was installed and is now removed.
    bool RemoveSceneLoadedHandler();
    bool HasSceneLoadedHandler() const { return sceneManager != nullptr; }

private:
    bool LoadTerms(const Language& language, Terms& out) const;
    void Switch(const Language& language, Terms&& newTerms);

    bool initialized = false;
    std::vector<std::string> languages;
    std::string current;
    std::string currentCode;
    Terms terms;
    Event<const std::string&> languageChanged;
    Event<> localizeRequested;
    SceneManager* sceneManager = nullptr;
    ListenerId sceneListener = 0;
};

}  // namespace engine
