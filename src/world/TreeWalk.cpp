/*
 * Walks an object tree without recursion, keeping the path to the current object on a stack so the
 * walk can pause between calls. Start resets any walk under way.
 */
#include "world/TreeWalk.h"

namespace game {

void TreeWalk::Start(engine::Object& root) {
    stack.clear();
    started = true;
    Enter(root);
}

void TreeWalk::Enter(engine::Object& o) {
    Visit visit;
    visit.Self = &o;
    visit.Children.reserve(o.Children().size());
    for (engine::Object* child : o.Children())
        visit.Children.emplace_back(child);
    stack.push_back(std::move(visit));
}

engine::Object* TreeWalk::Next(bool skipOff) {
    while (!stack.empty()) {
        Visit& top = stack.back();
        engine::Object* self = top.Self.Get();
        if (!self || self->IsDestroyed()) {
            stack.pop_back();
            continue;
        }
        if (top.Next == top.Children.size()) {
            stack.pop_back();
            return self;
        }
        // Next advances before the checks, so a child passed over is not met again.
        engine::Object* child = top.Children[top.Next++].Get();
        if (!child || child->IsDestroyed() || child->Parent() != self) continue;
        if (skipOff && !child->ActiveInHierarchy()) continue;
        if (child->Children().empty()) return child;
        // Enter may reallocate the stack, so top must not be used after this call.
        Enter(*child);
    }
    return nullptr;
}

}  // namespace game
