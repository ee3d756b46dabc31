#pragma once
// Fonts by asset name, from a fixed table of installed files: DejaVu Sans for the default font and
// for Russian and Turkish, WenQuanYi Micro Hei for Japanese, Chinese and Korean. A name is only a
// key into the table; it never becomes a path, so text data cannot point the game at other files.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontAsset.h"

namespace engine {

class FontLibrary {
public:
    static constexpr std::string_view DefaultFontName = "DejaVu Sans";

    static std::shared_ptr<const FontAsset> Default();
    // The font of that name, or nullptr when the table has none (nothing else is looked up).
    static std::shared_ptr<const FontAsset> Find(std::string_view name);
    // As Find, but a name outside the table logs a warning and gives the default font.
    static std::shared_ptr<const FontAsset> Resolve(std::string_view name);
    // Every name of the table, the default first.
    static std::vector<std::string> Names();
};

}  // namespace engine
