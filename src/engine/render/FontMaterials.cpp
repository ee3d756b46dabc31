/*
 * Builds one material and one atlas texture per library font on the first call, then answers
 * lookups by the font's address. A copy of a library font has another address and so gets the
 * empty entry.
 */
#include "engine/render/FontMaterials.h"

#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/text/FontLibrary.h"

namespace engine {

const FontMaterials& FontMaterials::Of(const FontAsset& font) {
    // The table's fonts live as long as the process, so their addresses are their keys.
    static const std::map<const FontAsset*, FontMaterials> made = [] {
        std::map<const FontAsset*, FontMaterials> out;
        for (const std::string& name : FontLibrary::Names()) {
            auto asset = FontLibrary::Find(name);
            FontMaterials m;
            m.Atlas = std::make_shared<Texture>(name + " Atlas", 0, 0);
            m.DefaultMaterial = std::make_shared<Material>("Text", name + " Material");
            // The material shares ownership of the atlas, so the texture stays alive through
            // either pointer.
            m.DefaultMaterial->SetMainTexture(m.Atlas);
            m.DefaultMaterial->SetColor("_FaceColor", Color::White());
            m.DefaultMaterial->SetFloat("_FaceDilate", 0);
            m.DefaultMaterial->SetFloat("_OutlineWidth", 0);
            out.emplace(asset.get(), std::move(m));
        }
        return out;
    }();
    // Static because the function returns a reference, which must outlive the call.
    static const FontMaterials none;
    auto it = made.find(&font);
    return it == made.end() ? none : it->second;
}

}  // namespace engine
