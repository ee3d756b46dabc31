/*
 * Shows a page's address and holds one callback until the page is left; both buttons and the back
 * request end in Leave.
 */
#include "ui/StandInStorePageView.h"

#include "engine/render/TextRenderer.h"

namespace game {

void StandInStorePageView::OnStarted() {
    StandInView::OnStarted();
    for (DialogButton* b : {BackButton.Get(), ArrowButton.Get()}) {
        if (b) b->Click = [this] { Leave(); };
    }
}

void StandInStorePageView::Present(const std::string& address, std::function<void()> closed) {
    if (auto earlier = std::move(onClosed)) earlier();
    onClosed = std::move(closed);
    if (engine::TextRenderer* text = AddressText.Get()) text->SetText(address);
    Show();
}

void StandInStorePageView::Leave() {
    if (!Visible()) return;
    Hide();
    // Moved into a local first, so a callback that presents another page does not overwrite itself
    // while it runs.
    if (auto closed = std::move(onClosed)) closed();
}

bool StandInStorePageView::OnMenuButton() {
    Leave();
    return true;
}

}  // namespace game
