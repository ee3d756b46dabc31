#pragma once
// A font as text components name it: the installed file that draws it, and the material a new
// text starts with. Fonts come only from the fixed table of FontLibrary.

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

enum class FontScript { Latin, Cjk };

struct FontAsset {
    std::string Name;
    std::string File;      // regular face
    std::string BoldFile;  // bold face; the regular file when the font has none
    int FaceIndex = 0;     // face inside a font collection (.ttc)
    FontScript Script = FontScript::Latin;
    // The material texts of this font share until they take their own.
    std::shared_ptr<Material> DefaultMaterial;
    // Stands for the glyph atlas a material's main texture points at; the back end draws glyphs
    // from the font file itself.
    std::shared_ptr<Texture> Atlas;
};

}  // namespace engine
