#include "ui/LocalizeUtil.h"

#include "engine/core/Log.h"
#include "engine/render/FontMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/TextRenderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Localization.h"

namespace game {

namespace {
constexpr float ThinnerBy = 0.25f;

void Thin(engine::Material& material, std::string_view key) {
    if (material.HasProperty(key) && material.GetFloat(key) > 0)
        material.SetFloat(key, material.GetFloat(key) * ThinnerBy);
}
}  // namespace

const std::map<std::string, std::string, std::less<>>& LocalizeUtil::LanguageFonts() {
    static const std::map<std::string, std::string, std::less<>> fonts{
        {"Japanese", "Arial Unicode Japanese"},
        {"Chinese (Traditional)", "Arial Unicode Chinese"},
        {"Chinese (Simplified)", "Arial Unicode Chinese"},
        {"Russian", "Arial Unicode Russian Turkish"},
        {"Turkish", "Arial Unicode Russian Turkish"},
        {"Korean", "Arial Unicode Korean"},
    };
    return fonts;
}

void LocalizeUtil::LocalizeFont(engine::TextRenderer& text) {
    const auto& fonts = LanguageFonts();
    auto it = fonts.find(engine::Localization::Instance().CurrentLanguage());
    if (it == fonts.end()) return;
    // Names come from the table above and are looked up in the installed font table only.
    auto font = engine::FontLibrary::Find(it->second);
    if (!font) {
        engine::Log::Error("There is no font " + it->second, &text.Owner());
        return;
    }
    std::shared_ptr<engine::Material> material;
    if (const auto& current = text.FontMaterial()) {
        material = engine::Material::CopyOf(*current);
    } else {
        material = std::make_shared<engine::Material>("Text");
    }
    material->SetMainTexture(engine::FontMaterials::Of(*font).Atlas);
    Thin(*material, "_FaceDilate");
    Thin(*material, "_OutlineWidth");
    text.SetFont(font);
    text.SetFontMaterial(material);
    text.SetBold(false);
    text.SetLineSpacing(0);
    text.SetCharacterSpacing(0);
    text.ForceMeshUpdate();
}

}  // namespace game
