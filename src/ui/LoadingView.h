#pragma once
// The loading spinner, shown by the world while loading sections takes long.

#include "ui/GuiView.h"

namespace game {

class LoadingView : public GuiView {
public:
    static constexpr const char* LoadingSequence = "Loading";

    // Also starts the spinner from its first frame.
    void ShowAnimated() override;
};

}  // namespace game
