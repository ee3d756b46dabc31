#pragma once
// Keyboard keys by what they mean, whatever the layout. Back ends translate their own codes to these.

#include <optional>
#include <string_view>

namespace engine {

// clang-format off
#define QUENLOW_KEY_CODES(X)                                                                            \
    X(None) X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(Insert) X(Home) X(End) X(PageUp) \
    X(PageDown) X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow) X(Alpha0) X(Alpha1) X(Alpha2)          \
    X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) X(A) X(B) X(C) X(D) X(E) X(F)   \
    X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)  \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12) X(LeftShift)              \
    X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt) X(Minus) X(Equals) X(Comma)       \
    X(Period) X(Slash)
// clang-format on

enum class KeyCode {
#define QUENLOW_KEY_ENUM(name) name,
    QUENLOW_KEY_CODES(QUENLOW_KEY_ENUM)
#undef QUENLOW_KEY_ENUM
        Count
};

inline constexpr int KeyCodeCount = static_cast<int>(KeyCode::Count);

// "Space", "F11", "LeftArrow"; "None" for anything out of range.
const char* ToString(KeyCode key);
// A key by its name in any case ("space", "F11"), by a short form ("left", "enter", "esc", "0") or
// none when the name means no key.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace engine
