/*
 * Names touch phases and gives access to a frame's input that cannot fail: a missing engine, a
 * missing input system or a bad index yields a static default object, so the returned reference
 * stays valid.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"

namespace engine {

const char* ToString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "Canceled";
}

const Input& Input::Current() {
    static const Input empty;
    Engine* e = Engine::CurrentOrNull();
    // Only looks the system up; unlike InputSystem::Get, it does not install one.
    InputSystem* system = e ? e->GetSystem<InputSystem>() : nullptr;
    return system ? system->Current() : empty;
}

const Touch& Input::GetTouch(int index) const {
    static const Touch none;
    return index >= 0 && index < TouchCount() ? touches[static_cast<size_t>(index)] : none;
}

}  // namespace engine
