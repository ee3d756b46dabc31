/*
 * Tracks the switched-on components and re-applies them when the customizer in use changes.
 * Activation and start both forget the last customizer before calling Customize, which forces a
 * fresh Apply if the host has one.
 */
#include "world/PropertyCustomizer.h"

#include <algorithm>

#include "world/WorldCustomizer.h"
#include "world/WorldHost.h"

namespace game {

std::vector<PropertyCustomizer*> PropertyCustomizer::customizers;

void PropertyCustomizer::OnStarted() {
    customizer.Reset();
    Customize();
}

void PropertyCustomizer::OnActivated() {
    // Repeated activation must not list an instance twice.
    if (std::find(customizers.begin(), customizers.end(), this) == customizers.end())
        customizers.push_back(this);
    customizer.Reset();
    Customize();
}

void PropertyCustomizer::OnDeactivated() {
    Unregister();
}

void PropertyCustomizer::OnDestroyed() {
    Unregister();
}

void PropertyCustomizer::Unregister() {
    std::erase(customizers, this);
}

void PropertyCustomizer::Customize() {
    const WorldHost* host = WorldHost::Find();
    WorldCustomizer* current = host ? host->CurrentCustomizer() : nullptr;
    if (customizer.Get() == current) return;
    // Stored before Apply, so an override can read the new customizer.
    customizer = current;
    Apply();
}

void PropertyCustomizer::CustomizeAll() {
    // A copy is walked because an Apply that switches instances on or off alters the list.
    const std::vector<PropertyCustomizer*> snapshot = customizers;
    for (PropertyCustomizer* p : snapshot)
        p->Customize();
}

}  // namespace game
