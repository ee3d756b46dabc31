#pragma once
// The daily tasks' numbers on their screen: up to five rows of count over target and a summary of
// completed over active rows. Three rows have counters in the saved game (advertisements watched,
// fireflies collected, the best depth in metres), counted in a 24-hour window in UTC; rows 4 and 5
// have none and count as completed only with a target of 0 or less. The window starts when the
// counters are reset: at a load once the window has run out, or when none was ever started.

#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class TextRenderer;
}  // namespace engine

namespace game {

class DailyTaskManager : public engine::Component {
public:
    int MaxFirstTask = 0;
    int MaxTwoTask = 0;
    int MaxThreeTask = 0;
    int MaxFourTask = 0;
    int MaxFiveTask = 0;
    // The rows' texts; a row without one is skipped.
    engine::Ref<engine::TextRenderer> FirstTaskCount;
    engine::Ref<engine::TextRenderer> TwoTaskCount;
    engine::Ref<engine::TextRenderer> ThreeTaskCount;
    engine::Ref<engine::TextRenderer> FourTaskCount;
    engine::Ref<engine::TextRenderer> FiveTaskCount;
    engine::Ref<engine::TextRenderer> TaskCompletedCount;
    // The prize hint beside the summary.
    engine::Ref<engine::Object> TaskCompletedGetPrizeButton;
    // Active rows, counted once at the start; completed rows, at every update.
    int CurrentTaskCount = 0;
    int CompleteTaskCount = 0;

    void OnStarted() override;

    // At a load: once the window has run out (or was never started), a new one starts now with the
    // counters at 0 and the prize not collected.
    static void ResetDailyTasks();
    void UpdateDailyTaskText();
    // count + " / " + max.
    static void ProcessTemplateText(engine::TextRenderer& source, int count, int max);
    // One more completed row when the count has reached the target.
    void CheckCompleteTask(int taskCurrentCount, int maxCountTask);
    // Every active row is completed.
    bool AllCompleted() const { return CompleteTaskCount == CurrentTaskCount; }

private:
    std::array<engine::TextRenderer*, 5> Rows() const;
};

}  // namespace game
