/*
 * Shows the saved daily counters as count over target and keeps the number of completed rows
 * beside the number of active ones. OnStarted counts the active rows before the first text update,
 * because the summary and the prize hint depend on that number. Resetting the counters is a
 * separate static step that touches the saved game and no text.
 */
#include "progression/DailyTaskManager.h"

#include <algorithm>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"

namespace game {

std::array<engine::TextRenderer*, 5> DailyTaskManager::Rows() const {
    return {FirstTaskCount.Get(), TwoTaskCount.Get(), ThreeTaskCount.Get(), FourTaskCount.Get(),
            FiveTaskCount.Get()};
}

void DailyTaskManager::OnStarted() {
    for (const engine::TextRenderer* row : Rows()) {
        // A row hidden by a parent or with its text disabled is not counted, so it does not raise
        // the total in the summary.
        if (row && row->Owner().ActiveInHierarchy() && row->Enabled()) CurrentTaskCount += 1;
    }
    UpdateDailyTaskText();
}

void DailyTaskManager::ResetDailyTasks() {
    SaveGame& save = SaveGame::Instance();
    // An absent start reads as now and so never runs out: it is written here, the window starting.
    if (save.HasDailyTimestamp() && !save.ExpiredDailyTime()) return;
    save.SetDailyAdWatchedCount(0);
    save.SetDailyFirefliesCount(0);
    save.SetDailyMetersCount(0);
    save.SetDailyPrizeCollected(false);
    save.SetCurrentDailyTimestamp(engine::DateTime::UtcNow());
}

void DailyTaskManager::ProcessTemplateText(engine::TextRenderer& source, int count, int max) {
    source.SetText(std::to_string(count) + " / " + std::to_string(max));
}

void DailyTaskManager::CheckCompleteTask(int taskCurrentCount, int maxCountTask) {
    if (taskCurrentCount >= maxCountTask) CompleteTaskCount += 1;
}

void DailyTaskManager::UpdateDailyTaskText() {
    CompleteTaskCount = 0;
    SaveGame& save = SaveGame::Instance();
    const std::array<int, 5> counts{save.DailyAdWatchedCount(), save.DailyFirefliesCount(),
                                    save.DailyMetersCount(), 0, 0};
    const std::array<int, 5> targets{MaxFirstTask, MaxTwoTask, MaxThreeTask, MaxFourTask, MaxFiveTask};
    const std::array<engine::TextRenderer*, 5> rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        // The shown count is held to the target while the completion test below takes the raw one:
        // 12 of 10 reads "10 / 10". The inner max keeps the upper bound from falling below 0,
        // which std::clamp requires when a target is negative.
        ProcessTemplateText(*rows[i], std::clamp(counts[i], 0, std::max(targets[i], 0)), targets[i]);
        CheckCompleteTask(counts[i], targets[i]);
    }
    const bool open = CompleteTaskCount != CurrentTaskCount;
    if (engine::TextRenderer* summary = TaskCompletedCount.Get()) {
        summary->SetText(std::to_string(CompleteTaskCount) + " / " + std::to_string(CurrentTaskCount));
        // The summary's own object is switched off once the two counts are equal, and on again if
        // a later update finds them different.
        summary->Owner().SetActive(open);
    }
    if (engine::Object* hint = TaskCompletedGetPrizeButton.Get())
        hint->SetActive(open && !save.DailyPrizeCollected());
}

}  // namespace game
