#pragma once
// Base of the long-lived components of the game scene that exist once: found in the scene on first
// use, registered at creation, forgotten when destroyed.

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"

namespace game {

template <typename T>
class SceneSingleton : public engine::Component {
public:
    // The registered instance, else the first active one in the loaded scenes; throws when there is none.
    static T& Instance() { return *GetInstance(); }

    static T* GetInstance() {
        if (T* t = Registered().Get()) return t;
        if (T* found = engine::FindObjectOfType<T>()) {
            Registered() = found;
            return found;
        }
        throw std::logic_error("There is no " + engine::TypeName<T>() + "!");
    }

    // Never throws: the guard for steps that may run while the scene is being torn down.
    static bool HasInstance() {
        if (Registered()) return true;
        if (T* found = engine::FindObjectOfType<T>()) {
            Registered() = found;
            return true;
        }
        return false;
    }

    void OnCreated() override {
        T* self = static_cast<T*>(this);
        if (T* current = Registered().Get(); current && current != self) {
            engine::Log::Error("There are two instances of " + engine::TypeName<T>() + "!", &Owner());
            return;
        }
        Registered() = self;
    }

    void OnDestroyed() override {
        // The token is still alive during OnDestroyed, so the comparison sees this object.
        if (Registered().Get() == static_cast<T*>(this)) Registered().Reset();
    }

private:
    static engine::Ref<T>& Registered() {
        static engine::Ref<T> instance;
        return instance;
    }
};

}  // namespace game
