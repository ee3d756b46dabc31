/*
 * Asks whether to update and answers through a callback, at once for a refusal but only after a
 * timed progress bar for an acceptance. The update button starts the Run routine, whose handle
 * doubles as the updating state: while it runs, both buttons and the back request have no effect.
 */
#include "ui/StandInUpdateView.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/scene/Object.h"

namespace game {

void StandInUpdateView::OnStarted() {
    StandInView::OnStarted();
    if (DialogButton* b = UpdateButton.Get()) {
        b->Click = [this] {
            if (Visible() && !Updating()) run = StartRoutine(Run());
        };
    }
    if (DialogButton* b = NotNowButton.Get()) {
        b->Click = [this] {
            if (!Updating()) Answer(false);
        };
    }
}

void StandInUpdateView::Ask(std::function<void(bool)> done) {
    // Stopped first, since a bar still running for the earlier prompt would end by answering the
    // new one with true.
    StopRoutine(run);
    if (auto earlier = std::move(pending)) earlier(false);
    pending = std::move(done);
    if (engine::Object* p = Progress.Get()) p->SetActive(false);
    if (UpdateButton) UpdateButton->Owner().SetActive(true);
    if (NotNowButton) NotNowButton->Owner().SetActive(true);
    Show();
}

bool StandInUpdateView::OnMenuButton() {
    if (!Updating()) Answer(false);
    return true;
}

void StandInUpdateView::Answer(bool update) {
    if (!Visible()) return;
    Hide();
    if (auto done = std::move(pending)) done(update);
}

engine::Routine StandInUpdateView::Run() {
    if (UpdateButton) UpdateButton->Owner().SetActive(false);
    if (NotNowButton) NotNowButton->Owner().SetActive(false);
    if (engine::Object* p = Progress.Get()) p->SetActive(true);
    // Real time: the store's download does not follow the game's clock.
    const double start = engine::Time::RealtimeSinceStartup();
    for (;;) {
        // With UpdateSeconds at 2, half a second gives 0.25, and a late frame at 2.3 seconds is
        // capped at 1.
        const float done =
            std::min(1.0f, static_cast<float>(engine::Time::RealtimeSinceStartup() - start) / UpdateSeconds);
        if (engine::Object* fill = ProgressFill.Get()) {
            engine::Vector3 scale = fill->LocalScale();
            scale.x = std::max(done, 0.001f);
            fill->SetLocalScale(scale);
        }
        // Tested after the fill is set, so the bar is full before the answer goes out.
        if (done >= 1) break;
        co_await engine::NextFrame{};
    }
    Answer(true);
}

}  // namespace game
