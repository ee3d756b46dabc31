#pragma once
// What the renderer keeps for each font of FontLibrary: the material texts of the font share until
// they take their own, and the texture standing for its glyph atlas, which that material's main
// texture points at (the back end draws glyphs from the font file itself).

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/text/FontAsset.h"

namespace engine {

struct FontMaterials {
    std::shared_ptr<Material> DefaultMaterial;
    std::shared_ptr<Texture> Atlas;

    // Made once for every font of the table, for the life of the process; a font made elsewhere
    // has neither.
    static const FontMaterials& Of(const FontAsset& font);
};

}  // namespace engine
