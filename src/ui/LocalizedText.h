#pragma once
// The game's text component: a text renderer whose text game code reads and writes through a
// localization hook. Before any read or write the object's Localize (when it has one) translates for
// the current language if it has not yet, and the first text seen is kept as the scene text, the
// template screens fill in ("{n}" and the like). A world text takes the font of the current language
// when it is created (LocalizeUtil::LocalizeFont); set its space before then. Screen texts keep theirs.

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/TextRenderer.h"

namespace game {

class LocalizedText : public engine::TextRenderer {
public:
    // These hide the renderer's own accessors on purpose: through this class game code gets the hook,
    // while the localization and the engine still reach the plain text through the base.
    const std::string& Text();
    // Rebuilds only when the text changes.
    void SetText(std::string_view value);
    // The text after the first localization, kept for good.
    const std::string& SceneText();

    void OnCreated() override;

private:
    void Localize();

    std::optional<std::string> sceneText;
};

}  // namespace game
