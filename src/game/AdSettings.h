#pragma once
// Advertising switches that the saved game reads; the advertising manager reads the same ones.

namespace game {

struct AdSettings {
    // Master switch of the ad-click warning and ban. Off in this game; tests turn it on.
    static inline bool AdBlockSystemEnabled = false;
};

}  // namespace game
