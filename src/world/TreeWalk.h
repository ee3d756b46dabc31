#pragma once
// Goes through an object's tree children first, a few objects at a time, over as many frames as it
// takes: each object comes after everything below it, the root last. An object's children are taken
// as they are when the walk reaches it; one destroyed or moved elsewhere since is passed over.

#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class TreeWalk {
public:
    void Start(engine::Object& root);
    bool Started() const { return started; }
    // The next object, or none when the walk is over. With skipOff an object switched off in the tree
    // is passed over with everything below it (the root always comes).
    engine::Object* Next(bool skipOff);

private:
    struct Visit {
        engine::Ref<engine::Object> Self;
        std::vector<engine::Ref<engine::Object>> Children;
        size_t Next = 0;
    };
    void Enter(engine::Object& o);

    std::vector<Visit> stack;
    bool started = false;
};

}  // namespace game
