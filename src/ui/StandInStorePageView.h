#pragma once
// The desktop's stand-in for the game's page in the phone's store, which the rate-us prompt opens:
// the game's name and icon, its rating and the page's address, marked plainly as a stand-in that
// sends no rating anywhere. While it is up the game is in the background, as it would be behind the
// store's app; its back button and the back request close it and bring the game back.

#include <functional>
#include <string>

#include "ui/StandInScreensView.h"
#include "ui/WarningDialog.h"

namespace engine {
class TextRenderer;
}

namespace game {

class StandInStorePageView : public StandInView {
public:
    engine::Ref<DialogButton> BackButton;
    engine::Ref<DialogButton> ArrowButton;
    engine::Ref<engine::TextRenderer> AddressText;

    void OnStarted() override;
    // Shows the page of that address; closed runs once, when the player leaves it. A page still up
    // is left first.
    void Present(const std::string& address, std::function<void()> closed);
    bool OnMenuButton() override;
    void Leave();

private:
    std::function<void()> onClosed;
};

}  // namespace game
