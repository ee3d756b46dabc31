#include "ui/Localize.h"

#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"

namespace game {

void Localize::SetTerm(std::string value) {
    term = std::move(value);
    changed = true;
    if (Owner().ActiveInHierarchy()) OnLocalize(true);
}

void Localize::SetParameter(const std::string& name, std::string value, bool localizeNow) {
    parameters[name] = std::move(value);
    changed = true;
    if (localizeNow && Owner().ActiveInHierarchy()) OnLocalize(true);
}

void Localize::OnLocalize(bool force) {
    if (!force && !IsActiveAndEnabled()) return;
    auto& service = engine::Localization::Instance();
    const std::string& language = service.CurrentLanguage();
    if (language.empty() || term.empty()) return;
    if (!force && !changed && lastLanguage == language) return;
    lastLanguage = language;
    changed = false;
    // Straight into the renderer: the text's own hook would ask for this translation again.
    if (auto* text = Owner().GetComponent<engine::TextRenderer>())
        text->SetText(service.GetTranslation(term, parameters));
}

void Localize::OnCreated() {
    auto& service = engine::Localization::Instance();
    // Held weakly: the service outlives every scene.
    engine::Ref<Localize> self = this;
    languageListener = service.LanguageChanged().Add([self](const std::string&) {
        if (self) self->OnLocalize();
    });
    requestListener = service.LocalizeRequested().Add([self] {
        if (self && self->IsActiveAndEnabled()) self->OnLocalize(true);
    });
    listening = true;
}

void Localize::OnActivated() {
    OnLocalize();
}

void Localize::OnDestroyed() {
    if (!listening) return;
    auto& service = engine::Localization::Instance();
    service.LanguageChanged().Remove(languageListener);
    service.LocalizeRequested().Remove(requestListener);
    listening = false;
}

}  // namespace game
