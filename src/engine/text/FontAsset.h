#pragma once
// A font as text components name it: the installed file that draws it. Fonts come only from the
// fixed table of FontLibrary; the renderer keeps their materials (render/FontMaterials.h).

#include <string>

namespace engine {

enum class FontScript { Latin, Cjk };

struct FontAsset {
    std::string Name;
    std::string File;      // regular face
    std::string BoldFile;  // bold face; the regular file when the font has none
    int FaceIndex = 0;     // face inside a font collection (.ttc)
    FontScript Script = FontScript::Latin;
};

}  // namespace engine
