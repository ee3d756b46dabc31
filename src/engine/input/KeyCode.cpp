/*
 * Turns keys into names and text back into keys. Both directions share one table built from the
 * header's key list, so a key added there gets its name and its parsing together; a second table
 * of short forms serves parsing only.
 */
#include "engine/input/KeyCode.h"

#include <array>

#include "engine/core/Strings.h"

namespace engine {

namespace {

constexpr std::array<const char*, KeyCodeCount> Names{
#define QUENLOW_KEY_NAME(name) #name,
    QUENLOW_KEY_CODES(QUENLOW_KEY_NAME)
#undef QUENLOW_KEY_NAME
};

struct Alias {
    const char* name;
    KeyCode key;
};
// Write these in lower case: ParseKeyCode lowers its input but compares it with them as they
// stand.
constexpr Alias Aliases[] = {
    {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow}, {"enter", KeyCode::Return},     {"esc", KeyCode::Escape},
    {"0", KeyCode::Alpha0},       {"1", KeyCode::Alpha1},         {"2", KeyCode::Alpha2},
    {"3", KeyCode::Alpha3},       {"4", KeyCode::Alpha4},         {"5", KeyCode::Alpha5},
    {"6", KeyCode::Alpha6},       {"7", KeyCode::Alpha7},         {"8", KeyCode::Alpha8},
    {"9", KeyCode::Alpha9},
};

}  // namespace

const char* ToString(KeyCode key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < KeyCodeCount ? Names[i] : Names[0];
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    std::string lower = Strings::ToLower(Strings::Trim(name));
    for (const Alias& a : Aliases) {
        if (lower == a.name) return a.key;
    }
    // Starting at 1 leaves out None, so the text "none" gives no value rather than KeyCode::None.
    for (int i = 1; i < KeyCodeCount; ++i) {
        if (lower == Strings::ToLower(Names[i])) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

}  // namespace engine
