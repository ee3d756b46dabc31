/*
 * Turns callbacks into text lines, so that a test can compare a whole sequence of them with one
 * expected list. Operations and state hooks append to the same vector, which therefore keeps their
 * relative order. Animated floats go into plain fields instead and leave no line.
 */
#pragma once
// A component that records what animation does to its object: operations called by name, animator
// state hooks, and an animated "color.a" / "material._CutVal" it stores.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace animtest {

class Probe : public engine::Component {
public:
    Probe() {
        for (const char* name : {"OnHitFrame", "Ping", "PlayAudio"}) {
            // The lambda owns a copy of the name, since the loop variable is gone when the
            // operation runs. A string argument is appended after a colon: "op:OnHitFrame:strike",
            // but just "op:Ping" without one.
            ExposeOperation(name, [this, n = std::string(name)](const engine::OperationArg& a) {
                lines.push_back("op:" + n + (a.stringValue.empty() ? "" : ":" + a.stringValue));
            });
        }
    }
    void OnAnimatorStateEntered(engine::Animator&, std::string_view state, int layer) override {
        // Layer 0 gets no suffix, so it reads "enter:Idle" while layer 1 reads "enter:Open@1".
        lines.push_back("enter:" + std::string(state) + (layer ? "@" + std::to_string(layer) : ""));
    }
    void OnAnimatorStateExited(engine::Animator&, std::string_view state, int layer) override {
        lines.push_back("exit:" + std::string(state) + (layer ? "@" + std::to_string(layer) : ""));
    }
    // Returns false for a property it does not have and changes nothing.
    bool SetAnimatedFloat(std::string_view property, float value) override {
        if (property == "color.a")
            alpha = value;
        else if (property == "material._CutVal")
            cut = value;
        else
            return false;
        return true;
    }
    // On false, value is left as the caller passed it.
    bool GetAnimatedFloat(std::string_view property, float& value) const override {
        if (property == "color.a")
            value = alpha;
        else if (property == "material._CutVal")
            value = cut;
        else
            return false;
        return true;
    }

    std::vector<std::string> lines;
    float alpha = 1;
    float cut = 0;
};

}  // namespace animtest
