#pragma once
// Puts the translation of a term into the text of its object: when it is created or switched on,
// when the language changes, and when every text is asked to translate itself again. Parameters in
// braces ("{C}") are filled from its own set. It records the language before it writes, so the
// write never asks for another translation.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/text/Localization.h"

namespace game {

class Localize : public engine::Component {
public:
    const std::string& Term() const { return term; }
    // Translates at once when the object is active.
    void SetTerm(std::string value);
    const engine::Localization::Parameters& Parameters() const { return parameters; }
    // localizeNow: translate at once (when active); otherwise at the next translation.
    void SetParameter(const std::string& name, std::string value, bool localizeNow = true);

    // The language of the last translation written; empty before the first.
    const std::string& LastLocalizedLanguage() const { return lastLanguage; }
    // Writes the translation. Without force only when the language, the term or a parameter changed
    // since the last one; never while the object is inactive, unless forced.
    void OnLocalize(bool force = false);

    void OnCreated() override;
    void OnActivated() override;
    void OnDestroyed() override;

private:
    std::string term;
    engine::Localization::Parameters parameters;
    std::string lastLanguage;
    bool changed = true;
    engine::ListenerId languageListener = 0;
    engine::ListenerId requestListener = 0;
    bool listening = false;
};

}  // namespace game
