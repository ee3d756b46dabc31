#pragma once
// Implemented by components whose state changes in play and that live in reused copies: section
// copies that come back after culling and blocks and coins taken from the pool. BuiltState puts the
// objects, transforms, on/off states and grid fields back as they were built and then calls
// OnRecycled on every component of the copy that implements this, so each can forget what the last
// life left behind. OnStarted does not run again for a reused copy.

namespace game {

class Recyclable {
public:
    virtual ~Recyclable() = default;
    virtual void OnRecycled() = 0;
};

}  // namespace game
