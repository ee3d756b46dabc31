/*
 * Keeps the saved game as an ordered set of text values, read from one preference on first access
 * and written back by Save. Typed getters parse the text on each read, and setters format it back,
 * so a change lives in memory until a save. Text that cannot be parsed is never dropped in
 * silence: Damaged logs it and keeps a copy of the text as read. A saved game from the cloud takes
 * two steps: NewerGame checks and holds it, and LoadNewerSave puts it in place of the local one.
 */
#include "game/SaveGame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Strings.h"
#include "engine/loop/Time.h"
#include "game/AdSettings.h"
#include "game/GameVars.h"

namespace game {

using engine::DateTime;
using engine::Log;
using engine::Preferences;
using engine::TimeSpan;
namespace Strings = engine::Strings;

namespace {

std::unique_ptr<SaveGame>& InstanceStorage() {
    static std::unique_ptr<SaveGame> instance;
    return instance;
}

// to_chars writes the shortest text that reads back as the same double, whatever the locale; 32
// characters are enough for it.
std::string FormatDouble(double value) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// Splits the code point into groups of six bits behind a lead byte: U+00E9 becomes C3 A9, from
// 0xE9 >> 6 = 3 and 0xE9 & 0x3F = 0x29.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                // The cast matters where char is signed: the bytes of a UTF-8 sequence would be
                // negative there, count as below 0x20 and be escaped one by one.
                if (static_cast<unsigned char>(c) < 0x20) {
                    // Raw, such a character would make the whole text unreadable.
                    out += "\\u00";
                    out += Hex[static_cast<unsigned char>(c) >> 4];
                    out += Hex[static_cast<unsigned char>(c) & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// A stored text for the log: escaped, quoted, and cut short when long.
std::string Quoted(std::string_view text) {
    constexpr size_t Longest = 60;
    std::string out;
    AppendEscaped(out, text.substr(0, Longest));
    // Inserted one place before the end, so the dots stand inside the closing quote.
    if (text.size() > Longest) out.insert(out.size() - 1, "...");
    return out;
}

// A strict JSON reader for one object of strings, lenient in two ways the saved game has always been
// read: a value without quotes is kept as its text, and a raw control character inside a string is kept.
class Reader {
public:
    explicit Reader(std::string_view text) : s(text) {}

    // Reads the whole text as one object and gives nothing at the first error, so a half-read
    // store is never returned. On failure, i stays where reading stopped, and Problem() reports
    // that place.
    std::optional<SaveGame::Store> Object() {
        SaveGame::Store store;
        Blanks();
        if (!Take('{')) return std::nullopt;
        Blanks();
        if (!Take('}')) {
            for (;;) {
                std::string key, value;
                Blanks();
                if (!String(key)) return std::nullopt;
                Blanks();
                if (!Take(':')) return std::nullopt;
                Blanks();
                if (Peek() == '"') {
                    if (!String(value)) return std::nullopt;
                } else {
                    size_t start = i;
                    // Skip only checks the value and moves i past it, so the slice from start is
                    // its raw text: 12 is kept as "12", and a nested array with its brackets.
                    if (!Skip(0)) return std::nullopt;
                    value = std::string(s.substr(start, i - start));
                }
                // Set would quietly overwrite the first value, so a repeated key is refused before
                // it gets there.
                if (store.Find(key)) {
                    duplicate = std::move(key);
                    return std::nullopt;
                }
                store.Set(key, value);
                Blanks();
                if (Take(',')) continue;
                if (Take('}')) break;
                return std::nullopt;
            }
        }
        Blanks();
        // Anything but blanks after the closing brace makes the text invalid.
        if (i != s.size()) return std::nullopt;
        return store;
    }

    // Why Object() gave nothing.
    std::string Problem() const {
        if (duplicate) return "holds the key " + Quoted(*duplicate) + " more than once";
        // The position counts from 1 and is capped at the length, so an unexpected end names the
        // last byte.
        return "does not read as a JSON object (at byte " + std::to_string(std::min(i + 1, s.size())) + ")";
    }

private:
    // Skip calls itself for each nested level; the limit keeps a deeply nested text from using up
    // the stack.
    static constexpr int MaxDepth = 64;

    char Peek() const { return i < s.size() ? s[i] : '\0'; }
    bool Take(char c) {
        // Peek gives '\0' at the end as well as for a real zero byte, so the end is tested
        // separately.
        if (Peek() != c || i >= s.size()) return false;
        ++i;
        return true;
    }
    void Blanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
            ++i;
    }
    bool Word(std::string_view w) {
        if (s.substr(i, w.size()) != w) return false;
        i += w.size();
        return true;
    }
    bool Digits() {
        size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i > start;
    }
    bool Number() {
        Take('-');
        if (!Digits()) return false;
        if (Take('.') && !Digits()) return false;
        if (Peek() == 'e' || Peek() == 'E') {
            ++i;
            if (!Take('+')) Take('-');
            if (!Digits()) return false;
        }
        return true;
    }
    std::optional<uint32_t> Hex4() {
        // i never passes the size, so the unsigned subtraction cannot wrap around.
        if (s.size() - i < 4) return std::nullopt;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s[i++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return v;
    }
    // Appends the decoded text to out and stops after the closing quote. It fails on an unknown
    // escape or a missing quote, and out may then hold part of the string.
    bool String(std::string& out) {
        if (!Take('"')) return false;
        while (i < s.size()) {
            char c = s[i++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i >= s.size()) return false;
            char e = s[i++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    auto cp = Hex4();
                    if (!cp) return false;
                    if (*cp >= 0xD800 && *cp <= 0xDBFF && s.substr(i, 2) == "\\u") {
                        size_t back = i;
                        i += 2;
                        auto low = Hex4();
                        if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                            AppendUtf8(out, 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00));
                            break;
                        }
                        // The second escape was no low half, so it is read again as a character of
                        // its own. Hex4 moves i even when it fails, hence the saved position.
                        i = back;
                    }
                    // A surrogate without its partner has no valid UTF-8 form and becomes the
                    // replacement character U+FFFD.
                    AppendUtf8(out, *cp >= 0xD800 && *cp <= 0xDFFF ? 0xFFFD : *cp);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }
    // Any JSON value, checked and passed over.
    bool Skip(int depth) {
        if (depth > MaxDepth) return false;
        char c = Peek();
        if (c == '"') {
            std::string ignored;
            return String(ignored);
        }
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++i;
            Blanks();
            // The empty case is taken only here, before the loop; after a comma another element
            // must follow, so a trailing comma is refused.
            if (Take(close)) return true;
            for (;;) {
                Blanks();
                if (c == '{') {
                    std::string ignored;
                    if (!String(ignored)) return false;
                    Blanks();
                    if (!Take(':')) return false;
                    Blanks();
                }
                if (!Skip(depth + 1)) return false;
                Blanks();
                if (Take(',')) continue;
                // Only the matching closer is accepted, so [1} fails.
                return Take(close);
            }
        }
        if (c == 't') return Word("true");
        if (c == 'f') return Word("false");
        if (c == 'n') return Word("null");
        return Number();
    }

    std::string_view s;
    size_t i = 0;
    // Set only when Object() stops at a repeated key, which is how Problem() tells the two kinds
    // of failure apart.
    std::optional<std::string> duplicate;
};

// A whole number; beyond 32 bits, the nearest end of the range with clamped set.
std::optional<int> ParseWholeNumber(std::string_view text, bool& clamped) {
    clamped = false;
    if (auto value = Strings::ParseIntInvariant(text)) return value;
    const std::string t = Strings::Trim(text);
    const size_t first = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // What is left to recognise is an optional sign followed by digits alone, which is a number
    // too large for int. "3000000000" gives the largest int with clamped set, while "12x" or a
    // lone "-" gives nothing.
    if (first == t.size() || t.find_first_not_of("0123456789", first) != std::string::npos)
        return std::nullopt;
    clamped = true;
    return t[0] == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

std::optional<float> ParseFinite(std::string_view text) {
    std::optional<float> value = Strings::ParseFloatInvariant(text);
    // Infinity and NaN count as unreadable, since they would spread through later sums and
    // comparisons.
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

bool IsWholeNumber(std::string_view text) {
    bool clamped = false;
    // A number that had to be clamped does not pass, so SetChecked reports it before it is
    // overwritten.
    return ParseWholeNumber(text, clamped) && !clamped;
}
bool IsFiniteNumber(std::string_view text) {
    return ParseFinite(text).has_value();
}
bool IsDate(std::string_view text) {
    // Empty text means that no date is set, as GetDate reads it, so replacing it is not reported
    // as damage.
    return text.empty() || DateTime::ParseInvariant(std::string(text)).has_value();
}
bool IsUtcTime(std::string_view text) {
    return text.empty() || DateTime::ParseIso8601(std::string(text)).has_value();
}

}  // namespace

// ---- Store

const std::string* SaveGame::Store::Find(std::string_view key) const {
    auto it = index.find(std::string(key));
    // Points at the stored value itself, so a Set on the same key changes the text behind it.
    return it == index.end() ? nullptr : &entries[it->second].second;
}

void SaveGame::Store::Set(std::string_view key, std::string_view value) {
    // The index of a new key is the current entry count, which is where emplace_back puts it. An
    // existing key keeps its place, so the order of the keys in the saved text is stable.
    auto [it, added] = index.try_emplace(std::string(key), entries.size());
    if (added) {
        entries.emplace_back(std::string(key), std::string(value));
    } else {
        entries[it->second].second = std::string(value);
    }
}

std::optional<SaveGame::Store> SaveGame::Store::Parse(std::string_view text, std::string* problem) {
    Reader reader(text);
    std::optional<Store> store = reader.Object();
    // The problem text is written only on failure, and the pointer may be null.
    if (!store && problem) *problem = reader.Problem();
    return store;
}

// Writes each value as a string, also one that was read without quotes: an entry 12 is saved as
// "12". An empty store gives {}.
std::string SaveGame::Store::Serialize() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : entries) {
        if (!first) out += ", ";
        first = false;
        AppendEscaped(out, key);
        out += ':';
        AppendEscaped(out, value);
    }
    out += '}';
    return out;
}

// ---- Instance and storage

SaveGame& SaveGame::Instance() {
    auto& instance = InstanceStorage();
    if (!instance) instance = std::make_unique<SaveGame>();
    return *instance;
}

// Drops changes that were not saved and leaves references from earlier Instance() calls dangling.
// The next Instance() makes a new object that reads the preference on its first access.
void SaveGame::ResetInstance() {
    InstanceStorage().reset();
}

namespace {

std::function<std::string()>& DefaultCharacterSource() {
    // As a local static it exists from the first call on, so a source can be registered even while
    // other statics are being set up.
    static std::function<std::string()> source;
    return source;
}

}  // namespace

void SaveGame::RegisterDefaultCharacter(std::function<std::string()> source) {
    DefaultCharacterSource() = std::move(source);
}

std::string SaveGame::DefaultCharacter() {
    const auto& source = DefaultCharacterSource();
    // The source is asked on each call and its answer is not stored, so a later registration takes
    // effect at once.
    return source ? source() : std::string(FallbackCharacter);
}

void SaveGame::EnsureLoaded() {
    if (!loaded) Load();
}

void SaveGame::Load() {
    auto& prefs = Preferences::Instance();
    // A missing preference reads as an empty object, so a first start is neither warned about nor
    // kept as damaged.
    std::string text = prefs.HasKey(PreferenceKey) ? prefs.GetString(PreferenceKey) : "{}";
    std::string problem;
    if (auto parsed = Store::Parse(text, &problem)) {
        Adopt(std::move(*parsed), text);
        return;
    }
    // The empty second argument leaves readText empty. The unreadable text is set aside once
    // below, and Damaged will not keep it again.
    Adopt(Store(), "");
    if (Strings::Trim(text).empty()) {
        Log::Warning("saved game is empty; starting with an empty saved game");
    } else {
        Log::Error("saved game " + problem + "; kept as preference \"" + KeepDamaged(text) +
                   "\", starting with an empty saved game");
    }
}

// Makes a store the current one together with the text it came from. Clearing the warnings and the
// kept flag belongs to that: damage in the new text has to be reported and kept anew.
void SaveGame::Adopt(Store store, std::string_view text) {
    json = std::move(store);
    readText = std::string(text);
    readTextKept = false;
    warned.clear();
    loaded = true;
}

std::string SaveGame::KeepDamaged(const std::string& text) {
    // Kept in the preferences, so it reaches the disk in the same write that replaces "savegame".
    std::string iso = DateTime::UtcNow().ToIso8601Utc();  // yyyy-MM-ddTHH:mm:ss.fffffffZ
    // Takes only the digits out of the ISO text, skipping its separators and dropping the
    // fraction, so the names sort by time.
    std::string base = std::string(PreferenceKey) + ".damaged-" + iso.substr(0, 4) + iso.substr(5, 2) +
                       iso.substr(8, 2) + "T" + iso.substr(11, 2) + iso.substr(14, 2) + iso.substr(17, 2) +
                       "Z";
    auto& prefs = Preferences::Instance();
    std::string key = base;
    // Two copies kept within one second share a base name; the suffix -2, -3 and so on keeps the
    // second from overwriting the first.
    for (int n = 2; prefs.HasKey(key); ++n)
        key = base + "-" + std::to_string(n);
    prefs.SetString(key, text);
    return key;
}

void SaveGame::Damaged(std::string_view key, std::string_view value, std::string_view what,
                       std::string_view outcome) {
    // emplace reports false for a key already warned about, so a value that is read every frame is
    // logged once per adopted text.
    if (!warned.emplace(key).second) return;
    std::string message = "saved value " + Quoted(key) + " (" + Quoted(value) + ") is not " +
                          std::string(what) + "; " + std::string(outcome);
    // One copy holds the whole saved game, so the first damaged value keeps it and later ones only
    // log.
    if (!readTextKept && !readText.empty()) {
        readTextKept = true;
        message += "; the saved game as read is kept as preference \"" + KeepDamaged(readText) + "\"";
    }
    Log::Warning(message);
}

void SaveGame::SetChecked(std::string_view name, const std::string& text, std::string_view what,
                          bool (*valid)(std::string_view)) {
    EnsureLoaded();
    const std::string* old = json.Find(name);
    // Has to come before Set, because old points into the store and would show the new text
    // afterwards. A missing key has nothing to lose and is not checked.
    if (old && !valid(*old)) Damaged(name, *old, what, "replaced by " + Quoted(text));
    json.Set(name, text);
}

std::string SaveGame::Serialize() const {
    return json.Serialize();
}

void SaveGame::Save(bool force) {
    // Moves the session's seconds into the stored total: 100 stored and 20 played become 120. The
    // counter must then go to zero, or PlayTime() would count those 20 twice.
    SetFloat("PlayTime", PlayTime());
    currentPlayTime = 0;
    SaveLocal(json.Serialize());
}

void SaveGame::SaveLocal(std::string_view serialized) {
    auto& prefs = Preferences::Instance();
    // Setting the value alone leaves the writing to the preferences; the Save call after it asks
    // for that at once.
    prefs.SetString(PreferenceKey, serialized);
    prefs.Save();
}

void SaveGame::Update() {
    // Only adds to a counter in memory; the time reaches the store in Save.
    currentPlayTime += engine::Time::DeltaTime();
}

// ---- Generic accessors

std::string SaveGame::GetString(std::string_view name, std::string_view defaultValue) {
    EnsureLoaded();
    const std::string* v = json.Find(name);
    return v ? *v : std::string(defaultValue);
}

void SaveGame::SetString(std::string_view name, std::string_view value) {
    EnsureLoaded();
    json.Set(name, value);
}

// A missing key gives the default without a word, while unreadable text gives it with a warning.
// Reading does not repair the stored text; that stays until a setter replaces it.
int SaveGame::GetInt(std::string_view name, int defaultValue) {
    EnsureLoaded();
    const std::string* v = json.Find(name);
    if (!v) return defaultValue;
    bool clamped = false;
    const std::optional<int> value = ParseWholeNumber(*v, clamped);
    if (!value) {
        Damaged(name, *v, "a whole number", "using " + std::to_string(defaultValue));
        return defaultValue;
    }
    // A number out of range is still used, at the nearest end: "3000000000" gives 2147483647 and a
    // warning.
    if (clamped) Damaged(name, *v, "a 32-bit whole number", "using " + std::to_string(*value));
    return *value;
}

void SaveGame::SetInt(std::string_view name, int value) {
    SetChecked(name, std::to_string(value), "a whole number", IsWholeNumber);
}

float SaveGame::GetFloat(std::string_view name, float defaultValue) {
    EnsureLoaded();
    const std::string* v = json.Find(name);
    if (!v) return defaultValue;
    const std::optional<float> value = ParseFinite(*v);
    if (!value) Damaged(name, *v, "a finite number", "using " + Strings::FormatInvariant(defaultValue));
    return value.value_or(defaultValue);
}

void SaveGame::SetFloat(std::string_view name, float value) {
    SetChecked(name, Strings::FormatInvariant(value), "a finite number", IsFiniteNumber);
}

bool SaveGame::GetBool(std::string_view name, bool defaultValue) {
    // Booleans are stored as 1 and 0, and a number other than 0 reads as true. The word true is no
    // whole number, so it gives the default and a warning.
    return GetInt(name, defaultValue ? 1 : 0) != 0;
}

void SaveGame::SetBool(std::string_view name, bool value) {
    SetInt(name, value ? 1 : 0);
}

DateTime SaveGame::GetDate(std::string_view key, DateTime dateTime) {
    std::string text = GetString(key, "");
    // Empty text counts as not set, the same as a missing key, and gives no warning.
    if (text.empty()) return dateTime;
    if (auto parsed = DateTime::ParseInvariant(text)) return *parsed;
    Damaged(key, text, "a date", "using its default");
    return dateTime;
}

void SaveGame::SetDate(std::string_view key, DateTime dateTime) {
    SetChecked(key, dateTime.ToInvariantString(), "a date", IsDate);
}

// Returns nothing instead of a default, so callers can tell a missing time from a real one. It
// reads ISO 8601 text, unlike GetDate, which reads the invariant format; a key has to stay with
// one pair of accessors.
std::optional<DateTime> SaveGame::GetUtc(std::string_view key) {
    std::string text = GetString(key, "");
    if (text.empty()) return std::nullopt;
    if (auto parsed = DateTime::ParseIso8601(text)) return *parsed;
    Damaged(key, text, "a UTC time", "using its default");
    return std::nullopt;
}

// Takes text rather than a DateTime so that an empty string can clear the time, as ResetAdBlock
// does.
void SaveGame::SetUtc(std::string_view key, std::string_view text) {
    SetChecked(key, std::string(text), "a UTC time", IsUtcTime);
}

int SaveGame::NonNegative(std::string_view name) {
    // A stored -5 reads as 0; the stored text itself is not changed.
    return std::max(0, GetInt(name, 0));
}

// ---- Keys

std::string SaveGame::ItemKey(std::string_view item) {
    // These strings are part of the saved format: with a different prefix or bracket, values
    // already saved would no longer be found. The name goes in unchanged, so upper and lower case
    // make different keys.
    return "Item." + std::string(item);
}
std::string SaveGame::CharacterKey(std::string_view character) {
    return "CharacterOwned[" + std::string(character) + "]";
}
std::string SaveGame::CharacterRescuedKey(std::string_view character) {
    return "CharacterRescued[" + std::string(character) + "]";
}
std::string SaveGame::KeyForAchievement(std::string_view achievement) {
    return "Achievement[" + std::string(achievement) + "]";
}

// ---- Identity and characters

std::string SaveGame::UserId() {
    std::string id = GetString("userId", "");
    // The first call makes the id and puts it in the store; it lasts beyond this run only once a
    // save follows.
    if (id.empty()) {
        id = engine::Guid::NewGuid().ToString();
        SetString("userId", id);
    }
    return id;
}

std::string SaveGame::PreviousCharacter() {
    return GetString("PreviousCharacter", DefaultCharacter());
}
void SaveGame::SetPreviousCharacter(std::string_view value) {
    SetString("PreviousCharacter", value);
}
std::string SaveGame::CurrentCharacter() {
    return GetString("CurrentCharacter", DefaultCharacter());
}
void SaveGame::SetCurrentCharacter(std::string_view value) {
    SetString("CurrentCharacter", value);
}

bool SaveGame::CharacterOwned(std::string_view character) {
    // Without a stored value, only the default character counts as owned. Just the argument is put
    // in lower case, so the default name has to be in lower case already to match.
    return GetBool(CharacterKey(character), Strings::ToLower(character) == DefaultCharacter());
}
void SaveGame::SetCharacterOwned(std::string_view character, bool value) {
    SetBool(CharacterKey(character), value);
}
bool SaveGame::CharacterRescued(std::string_view character) {
    return GetBool(CharacterRescuedKey(character), false);
}
void SaveGame::SetCharacterRescued(std::string_view character, bool value) {
    SetBool(CharacterRescuedKey(character), value);
}

float SaveGame::PlayTime() {
    // The stored total plus the seconds since the last save, so the value is current between saves
    // too.
    return GetFloat("PlayTime", 0.0f) + currentPlayTime;
}

// ---- Scores and coins

int SaveGame::ScoreMeters() {
    return GetInt("ScoreMeters", 0);
}
void SaveGame::SetScoreMeters(int value) {
    SetInt("ScoreMeters", value);
}
int SaveGame::BestScore() {
    return GetInt("BestScore", 0);
}
void SaveGame::SetBestScore(int value) {
    SetInt("BestScore", value);
}
int SaveGame::BestPendingReportScore() {
    return GetInt("BestPendingReportScore", 0);
}
void SaveGame::SetBestPendingReportScore(int value) {
    SetInt("BestPendingReportScore", value);
}
int SaveGame::PrizeCoins() {
    return GetInt("PrizeCoins", 0);
}
void SaveGame::SetPrizeCoins(int value) {
    SetInt("PrizeCoins", value);
}
int SaveGame::PrizeCount() {
    return GetInt("PrizeCount", 0);
}
void SaveGame::SetPrizeCount(int value) {
    SetInt("PrizeCount", value);
}
int SaveGame::PlayerCoins() {
    return NonNegative("PlayerCoins");
}
void SaveGame::SetPlayerCoins(int value) {
    // Limited when written as well as when read, so a purchase that goes below zero saves 0
    // instead of a debt.
    SetInt("PlayerCoins", std::max(0, value));
}
int SaveGame::SaveMeCoins() {
    // The limit applies on reading only: SetSaveMeCoins stores a negative number as given, and it
    // reads as 0 here.
    return std::max(0, GetInt("SaveMeCoins", GameVars::StartSaveMeCoins));
}
void SaveGame::SetSaveMeCoins(int value) {
    SetInt("SaveMeCoins", value);
}
int SaveGame::SaveMeCount() {
    return NonNegative("SaveMeCount");
}
void SaveGame::SetSaveMeCount(int value) {
    SetInt("SaveMeCount", value);
}
int SaveGame::DiggerBombs() {
    return GetInt("DiggerBombs", 0);
}
void SaveGame::SetDiggerBombs(int value) {
    SetInt("DiggerBombs", value);
}

// ---- Settings and progress

bool SaveGame::TutorialComplete() {
    return GetBool("TutorialComplete", false);
}
void SaveGame::SetTutorialComplete(bool value) {
    SetBool("TutorialComplete", value);
}
bool SaveGame::Music() {
    // The answer does not depend on the store, yet the call still loads it, as the other getters
    // do.
    EnsureLoaded();
    return false;
}
void SaveGame::SetMusic(bool) {
    // The argument is ignored and false is stored, in line with Music(), so a saved value of true
    // is replaced.
    SetBool("Music", false);
}
bool SaveGame::SFX() {
    return GetBool("SFX", true);
}
void SaveGame::SetSFX(bool value) {
    SetBool("SFX", value);
}
int SaveGame::MissionLevel() {
    // Levels count from 1, so a new saved game is on level 1, not 0.
    return GetInt("MissionLevel", 1);
}
void SaveGame::SetMissionLevel(int value) {
    SetInt("MissionLevel", value);
}
bool SaveGame::Mission1Completed() {
    return GetBool("Mission1Completed", false);
}
void SaveGame::SetMission1Completed(bool value) {
    SetBool("Mission1Completed", value);
}
bool SaveGame::Mission2Completed() {
    return GetBool("Mission2Completed", false);
}
void SaveGame::SetMission2Completed(bool value) {
    SetBool("Mission2Completed", value);
}
bool SaveGame::Mission3Completed() {
    return GetBool("Mission3Completed", false);
}
void SaveGame::SetMission3Completed(bool value) {
    SetBool("Mission3Completed", value);
}
std::array<bool, 3> SaveGame::CompletedMissions() {
    // Index 0 holds mission 1; SetCompletedMissions uses the same order.
    return {Mission1Completed(), Mission2Completed(), Mission3Completed()};
}
void SaveGame::SetCompletedMissions(const std::array<bool, 3>& value) {
    SetMission1Completed(value[0]);
    SetMission2Completed(value[1]);
    SetMission3Completed(value[2]);
}
int SaveGame::Mission1Progress() {
    return GetInt("Mission1Progress", 0);
}
void SaveGame::SetMission1Progress(int value) {
    SetInt("Mission1Progress", value);
}
int SaveGame::Mission2Progress() {
    return GetInt("Mission2Progress", 0);
}
void SaveGame::SetMission2Progress(int value) {
    SetInt("Mission2Progress", value);
}
int SaveGame::Mission3Progress() {
    return GetInt("Mission3Progress", 0);
}
void SaveGame::SetMission3Progress(int value) {
    SetInt("Mission3Progress", value);
}
bool SaveGame::ItemActive(std::string_view item) {
    return GetBool(ItemKey(item), false);
}
void SaveGame::SetItemActive(std::string_view item, bool value) {
    SetBool(ItemKey(item), value);
}
bool SaveGame::HasAchieved(std::string_view achievement) {
    return GetBool(KeyForAchievement(achievement), false);
}
void SaveGame::SetAchievement(std::string_view achievement) {
    SetBool(KeyForAchievement(achievement), true);
}
void SaveGame::ClearAchievement(std::string_view achievement) {
    // Writes 0 and leaves the key in the store; it reads the same as an achievement never reached.
    SetBool(KeyForAchievement(achievement), false);
}

// ---- Schedules

bool SaveGame::PlaceGift() {
    return GetBool("PlaceGift", false);
}
void SaveGame::SetPlaceGift(bool value) {
    SetBool("PlaceGift", value);
}
DateTime SaveGame::NextGiftTime() {
    // The latest possible date stands for a gift not scheduled yet, so a check whether the time
    // has come fails until one is set.
    return GetDate("NextGiftTime", DateTime::MaxValue());
}
void SaveGame::SetNextGiftTime(DateTime value) {
    SetDate("NextGiftTime", value);
}
DateTime SaveGame::NextLuckyTime() {
    // The opposite default to the gift's: the earliest date has already passed, so without a
    // stored time there is nothing to wait for.
    return GetDate("NextLuckyTime", DateTime::MinValue());
}
void SaveGame::SetNextLuckyTime(DateTime value) {
    SetDate("NextLuckyTime", value);
}
DateTime SaveGame::NextRateUsTime() {
    return GetDate("NextRateUsTime", DateTime::MaxValue());
}
void SaveGame::SetNextRateUsTime(DateTime value) {
    SetDate("NextRateUsTime", value);
}
bool SaveGame::RateUsDisabled() {
    return GetBool("RateUsDisabled", false);
}
void SaveGame::SetRateUsDisabled(bool value) {
    SetBool("RateUsDisabled", value);
}
DateTime SaveGame::LastAdDateTime() {
    // The earliest date makes the time since the last ad very long when none was recorded.
    return GetDate("LastAdDateTime", DateTime::MinValue());
}
void SaveGame::SetLastAdDateTime(DateTime value) {
    SetDate("LastAdDateTime", value);
}
std::string SaveGame::AndroidNotifications() {
    return GetString("AndroidNotifications", "");
}
void SaveGame::SetAndroidNotifications(std::string_view value) {
    SetString("AndroidNotifications", value);
}

// ---- Daily window

DateTime SaveGame::CurrentDailyTimestamp() {
    // Without a readable timestamp the answer is the current time and moves on with each call;
    // HasDailyTimestamp tells the two cases apart.
    return GetUtc("DailyTimestamp").value_or(DateTime::UtcNow());
}
void SaveGame::SetCurrentDailyTimestamp(DateTime utc) {
    SetUtc("DailyTimestamp", utc.ToIso8601Utc());
}

bool SaveGame::HasDailyTimestamp() {
    return GetUtc("DailyTimestamp").has_value();
}

bool SaveGame::ExpiredDailyTime() {
    DateTime now = DateTime::UtcNow();
    // The window lasts 24 hours from the timestamp, not until midnight, and is over at exactly 24
    // hours. With no timestamp, now - now is zero, so it has not expired.
    return now - GetUtc("DailyTimestamp").value_or(now) >= TimeSpan(TimeSpan::TicksPerDay);
}

int SaveGame::DailyCount(std::string_view name) {
    // An expired window hides the stored count without clearing it. The setters do not renew the
    // timestamp, so a count written after the end reads as 0 until SetCurrentDailyTimestamp starts
    // a new window, and then the last stored number shows again.
    return ExpiredDailyTime() ? 0 : GetInt(name, 0);
}

int SaveGame::DailyAdWatchedCount() {
    return DailyCount("DailyAdWatchedCount");
}
void SaveGame::SetDailyAdWatchedCount(int value) {
    SetInt("DailyAdWatchedCount", value);
}
int SaveGame::DailyFirefliesCount() {
    return DailyCount("DailyFirefliesCount");
}
void SaveGame::SetDailyFirefliesCount(int value) {
    SetInt("DailyFirefliesCount", value);
}
int SaveGame::DailyMetersCount() {
    return DailyCount("DailyMetersCount");
}
void SaveGame::SetDailyMetersCount(int value) {
    SetInt("DailyMetersCount", value);
}
bool SaveGame::DailyPrizeCollected() {
    // Reads as not collected once the window is over, whatever the store holds.
    return !ExpiredDailyTime() && GetBool("DailyPrizeCollected", false);
}
void SaveGame::SetDailyPrizeCollected(bool value) {
    SetBool("DailyPrizeCollected", value);
}

// ---- Ad-click ban

bool SaveGame::AdBlocked() {
    if (!AdSettings::AdBlockSystemEnabled) return false;
    // The timestamp decides, not the stored "AdBlocked" value. Once it has passed, this getter
    // also clears the ban from the store, so asking can change the saved game.
    if (DateTime::UtcNow() < CurrentAdBlockTimestamp()) return true;
    ResetAdBlock();
    return false;
}

void SaveGame::SetAdBlocked(bool value) {
    if (!AdSettings::AdBlockSystemEnabled) return;
    SetBool("AdBlocked", value);
    if (value)
        SetUtc("AdBlockTimestamp",
               (DateTime::UtcNow() + TimeSpan(24 * TimeSpan::TicksPerHour)).ToIso8601Utc());
}

DateTime SaveGame::CurrentAdBlockTimestamp() {
    if (!AdSettings::AdBlockSystemEnabled) return DateTime::MinValue();
    std::string text = GetString("AdBlockTimestamp", "");
    // A ban on record uses up the clicks that led to it: the count goes back to 0 on this read, so
    // that counting starts afresh. The check for more than 0 avoids writing on each call.
    if (!text.empty() && AdClickCount() > 0) SetAdClickCount(0);
    return GetUtc("AdBlockTimestamp").value_or(DateTime::MinValue());
}

void SaveGame::ResetAdBlock() {
    if (!AdSettings::AdBlockSystemEnabled) return;
    // With empty text CurrentAdBlockTimestamp() falls back to the earliest date, which lies before
    // now, so no ban is seen.
    SetUtc("AdBlockTimestamp", "");
    SetBool("AdBlocked", false);
}

int SaveGame::AdClickCount() {
    return GetInt("AdClickCount", 0);
}
void SaveGame::SetAdClickCount(int value) {
    SetInt("AdClickCount", value);
}

// ---- Cloud adoption

void SaveGame::NewerGame(std::string_view save, TimeSpan playTime) {
    auto cloud = Store::Parse(save);
    EnsureLoaded();
    if (!cloud) {
        Log::Warning("cloud saved game does not read as a JSON object; ignored");
        return;
    }
    float local = PlayTime();
    const std::string* text = cloud->Find("PlayTime");
    // A cloud save without a readable play time counts as 0 and so cannot beat the local one.
    float cloudTime = text ? Strings::ParseFloatInvariant(*text).value_or(0.0f) : 0.0f;
    // Only a strictly longer play time is offered: 500 against a local 300 passes, while equal
    // times keep the local game.
    if (!(local < cloudTime)) return;
    Log::Info("greater playtime from internet " + Strings::FormatInvariant(local) + " " +
              Strings::FormatInvariant(cloudTime) + " " + FormatDouble(playTime.TotalSeconds()));
    // Nothing is replaced yet; the text waits here, and the local game goes on until LoadNewerSave
    // is called.
    newerSave = std::string(save);
    newerSavePlaytime = playTime;
    ThereIsANewerSave = true;
}

void SaveGame::LoadNewerSave() {
    Load(newerSave, newerSavePlaytime);
    // Cleared also when Load refused the text, so the same offer is not made again from here.
    ThereIsANewerSave = false;
}

void SaveGame::Load(std::string_view save, TimeSpan playTime) {
    auto parsed = Store::Parse(save);
    EnsureLoaded();
    // The local game is replaced only after the new text has been read in full; a bad one leaves
    // it untouched.
    if (!parsed) {
        Log::Error("cloud saved game does not read as a JSON object; keeping the saved game on this device");
        return;
    }
    Log::Info("greater playtime from internet");
    Adopt(std::move(*parsed), save);
    // The stored time is set above that of the cloud save: 500 seconds become 600, so a cloud copy
    // that says 500 is not offered as newer again.
    SetFloat("PlayTime", static_cast<float>(playTime.TotalSeconds() + 100.0));
    SaveLocal(json.Serialize());
}

void SaveGame::ClearSaveGame() {
    // Removes every preference, not just the saved game, and with them the copies that KeepDamaged
    // made.
    Preferences::Instance().DeleteAll();
    SaveGame& save = Instance();
    // The instance still holds the old values in memory. Loading finds no preference and adopts an
    // empty store; without it the save below would write the old game back.
    save.Load();
    save.Save();
}

}  // namespace game
