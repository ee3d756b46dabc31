/*
 * Queues notifications and shows them one after another from a single routine. Add starts that
 * routine only when none runs; a running one finds the new entry when it next checks the queue.
 */
#include "ui/NotificationToastView.h"

#include "engine/render/TextRenderer.h"

namespace game {

void NotificationToastView::Add(const std::string& title, const std::string& text) {
    waiting.push_back({title, text});
    if (!run.IsRunning()) run = StartRoutine(Run());
}

engine::Routine NotificationToastView::Run() {
    while (!waiting.empty()) {
        auto free = engine::WaitWhile([this] { return Busy && Busy(); });
        co_await free;
        // Copied before the pop, which destroys the queue's own entry.
        const Entry entry = waiting.front();
        waiting.pop_front();
        if (engine::TextRenderer* t = TitleText.Get()) t->SetText(entry.title);
        if (engine::TextRenderer* t = BodyText.Get()) t->SetText(entry.text);
        ShowAnimated();
        // Real time: the toast keeps its pace over a paused or slowed game.
        co_await engine::WaitForRealSeconds(ShowSeconds);
        HideAnimated();
        // The slide out has to end first, or the next texts would replace these in view.
        auto hidden = engine::WaitWhile([this] { return Visible(); });
        co_await hidden;
    }
}

}  // namespace game
