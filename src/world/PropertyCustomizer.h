#pragma once
// Base of the components that depend on the day cycle in use (the light camera): each applies
// itself to the game's customizer when it starts or is switched on, and again whenever the
// customizer in use has changed by the time it is asked to customize.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class WorldCustomizer;

class PropertyCustomizer : public engine::Component {
public:
    // The customizer last applied.
    engine::Ref<WorldCustomizer> customizer;

    void OnStarted() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    // Applies the game's customizer unless it is the one already applied.
    void Customize();
    virtual void Apply() {}

    // Customize on every switched-on instance.
    static void CustomizeAll();
    static const std::vector<PropertyCustomizer*>& Registered() { return customizers; }

private:
    void Unregister();
    static std::vector<PropertyCustomizer*> customizers;
};

}  // namespace game
