#pragma once
// The end-of-run screen. It counts the run into the player's progress: the coins the character
// gathered stream into the prize jar, which fills over many runs toward its goal, and the depth is
// shown against the best score (a new best goes to the leaderboard and the achievements). A full jar
// offers its prize, paid into the player's coins by the complete button. The count waits in real
// time, so it runs while game time stands still; the skip button jumps to its end.
//
// The jar's content, the prize count and the best score live in the saved game. The jar is emptied
// only when its prize is paid, in the same save, so closing the game at any moment neither loses
// nor doubles a prize: a full jar offers it again at the next showing.

#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/routine/Routine.h"
#include "ui/GuiButton.h"
#include "ui/GuiView.h"
#include "ui/LocalizedText.h"

namespace engine {
class AudioSource;
class LegacyAnimation;
class ParticleSystem;
}  // namespace engine

namespace game {

class LoseView : public GuiView {
public:
    static constexpr const char* FillSequence = "Fill";
    static constexpr const char* CompleteLoopSequence = "CompleteLoop";
    static constexpr const char* PrizeCompleteSequence = "PrizeComplete";
    static constexpr const char* ShowBestScoreSequence = "ShowBestScore";
    static constexpr const char* ShowScoreSequence = "ShowScore";
    // The clip of PrizeFillAnimation: a full jar at its start, an empty one at its end.
    static constexpr const char* PrizeFillClip = "PrizeFill";
    // From this depth on the coins stream in at MaxFlowRate.
    static constexpr float MaxFlowMeters = 1500;
    static constexpr float JarFadeSeconds = 0.4f;

    engine::Ref<GuiButton> RestartButton;
    // Collects the prize; shown only while a full jar waits.
    engine::Ref<GuiButton> CompleteButton;
    engine::Ref<GuiButton> LeaderboardButton;
    engine::Ref<GuiButton> SkipButton;
    engine::Ref<engine::LegacyAnimation> PrizeFillAnimation;
    engine::Ref<LocalizedText> PrizePercentage;
    engine::Ref<LocalizedText> ScoreText;
    engine::Ref<LocalizedText> BestScoreText;
    // The end buttons.
    engine::Ref<engine::Object> Buttons;
    // With the score: the best when it was not beaten, the new best when it was.
    engine::Ref<engine::Object> BestContainer;
    engine::Ref<engine::Object> NewBestContainer;
    // Switched off at every showing; nothing switches it on.
    engine::Ref<engine::Object> MultiplierContainer;
    // The coins the run adds to the jar.
    engine::Ref<LocalizedText> CoinsPerLevel;
    engine::Ref<LocalizedText> MultiplierText;
    // Inside the jar, more with a fuller jar; and the stream of coins into it.
    engine::Ref<engine::ParticleSystem> BottleFireflies;
    engine::Ref<engine::ParticleSystem> FlowFireflies;
    engine::AnimationCurve FireflyEmission;
    // Start size of the jar's particles by fill ratio.
    engine::AnimationCurve FireflySize;
    float MinFlowRate = 1;
    float MaxFlowRate = 20;
    float CoinFlowTime = 2;
    // Real seconds between the start of the stream and the banking of the run.
    float CoinFlowWait = 0.75f;
    engine::Ref<engine::AudioSource> JarLoopAudio;
    // The jar reached its goal in this showing.
    bool HavePrize = false;
    // The screen was up when the service dialog opened.
    bool WasVisible = false;

    // The goal of the jar being filled.
    static int CurrentPrizeCoins();

    void OnStarted() override;
    void OnTick() override;
    // Shows the screen and counts the run. Called again while the count is under way, it brings the
    // screen back and lets that count go on.
    void ShowAnimated() override;
    bool HandlesMenuButton() override { return Visible(); }
    // Presses the default button: skip while counting, restart or collect afterwards.
    bool OnMenuButton() override;

    // Draws the jar from the saved game.
    void UpdatePrizeCounter();
    void UpdateBestScoreText();
    // "+N m", or "N m" for 0 and less.
    void SetScoreText(int value);
    void UpdateScoreText();
    // The final state without a prize.
    void ShowScoreAndButtons(bool newBest);

    GuiButton* DefaultButton() const { return defaultButton.Get(); }
    bool Counting() const { return loseRoutine.IsRunning(); }

private:
    engine::Routine LoseRoutine();
    void CollectPrize();
    void SetDefaultButton(GuiButton* button);

    engine::Ref<GuiButton> defaultButton;
    // Never written; read only by UpdateScoreText.
    int scoreCoins = 0;
    bool skip = false;
    engine::RoutineHandle loseRoutine;
};

}  // namespace game
