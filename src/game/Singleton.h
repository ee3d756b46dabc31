#pragma once
// Base of the few components that outlive scene loads: the first instance wins and is kept across
// loads; later copies remove their whole object.

#include "engine/loop/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return Registered().Get(); }

    void OnCreated() override {
        if (!Registered()) {
            Registered() = static_cast<T*>(this);
            engine::Engine::Current().Scenes().DontDestroyOnLoad(Owner().Root());
            OnInit();
        } else {
            engine::Destroy(&Owner());
        }
    }

    virtual void OnInit() {}

private:
    static engine::Ref<T>& Registered() {
        static engine::Ref<T> instance;
        return instance;
    }
};

}  // namespace game
