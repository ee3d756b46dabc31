#pragma once
// Fonts for the languages whose characters the default font lacks.

#include <map>
#include <string>

namespace engine {
class TextRenderer;
}

namespace game {

class LocalizeUtil {
public:
    // Language name of the localization service -> font asset name.
    static const std::map<std::string, std::string, std::less<>>& LanguageFonts();

    // Gives a world text the font of the current language, when that language has one: a copy of its
    // material on the new font's atlas, with thinner dilation and outline, no bold and no extra spacing.
    static void LocalizeFont(engine::TextRenderer& text);
};

}  // namespace game
