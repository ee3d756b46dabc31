#include "ui/LoadingView.h"

namespace game {

void LoadingView::ShowAnimated() {
    GuiView::ShowAnimated();
    if (!HasSequence(LoadingSequence)) return;
    StopSingle(LoadingSequence);
    PlaySingle(LoadingSequence);
}

}  // namespace game
