/*
 * Drives the cover with one endless routine that follows the game's ready state. Each round shows
 * the cover, waits until the game is ready, plays the outro, hides, and waits until the game is no
 * longer ready.
 */
#include "ui/Splash.h"

#include <string>

#include "game/SaveGame.h"
#include "ui/GuiHost.h"

namespace game {

namespace {

bool GameReady() {
    return GuiHost::Ask(&GuiHost::GameReady);
}

}  // namespace

void Splash::OnStarted() {
    GuiView::OnStarted();
    if (SaveGame::Instance().AdBlocked()) {
        Hide();
        return;
    }
    StartRoutine(SplashRoutine());
}

engine::Routine Splash::SplashRoutine() {
    for (;;) {
        Show();
        if (HasSequence(std::string(IntroSequence))) PlaySingle(std::string(IntroSequence));
        co_await engine::NextFrame{};
        while (!GameReady())
            co_await engine::NextFrame{};
        // The outro is awaited to its end, since hiding at once would cut it off.
        co_await PlayInRoutine(std::string(OutroSequence));
        Hide();
        while (GameReady())
            co_await engine::NextFrame{};
    }
}

}  // namespace game
