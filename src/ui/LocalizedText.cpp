#include "ui/LocalizedText.h"

#include "engine/scene/Object.h"
#include "engine/text/Localization.h"
#include "ui/Localize.h"
#include "ui/LocalizeUtil.h"

namespace game {

void LocalizedText::Localize() {
    if (auto* localize = Owner().GetComponent<game::Localize>()) {
        if (localize->LastLocalizedLanguage() != engine::Localization::Instance().CurrentLanguage())
            localize->OnLocalize(true);
    }
    if (!sceneText) sceneText = engine::TextRenderer::Text();
}

const std::string& LocalizedText::Text() {
    Localize();
    return engine::TextRenderer::Text();
}

void LocalizedText::SetText(std::string_view value) {
    Localize();
    engine::TextRenderer::SetText(value);
}

const std::string& LocalizedText::SceneText() {
    Localize();
    return *sceneText;
}

void LocalizedText::OnCreated() {
    engine::TextRenderer::OnCreated();
    if (Space() == engine::RenderSpace::World) LocalizeUtil::LocalizeFont(*this);
}

}  // namespace game
