// The end-of-run screen with the prize jar, the store overlay, the thank-you note and the service
// dialog.

#include "content/screens/DeathScreens.h"

#include <string>
#include <utility>

#include "content/Sounds.h"
#include "content/looks/ParticleLook.h"
#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TimelineEvent.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/GuiViews.h"
#include "ui/Localize.h"
#include "ui/LoseView.h"
#include "ui/StoreProcessingView.h"
#include "ui/ThankYouView.h"
#include "ui/WarningDialog.h"

namespace game {

namespace {

using namespace screens;
using engine::AnimationCurve;
using engine::TextAnchor;
using engine::Timeline;

// The end-of-run screen lies under the head-up display, whose coin counter shows during the count.
constexpr int LoseDepth = 0;
// The service dialog stands over everything, the splash cover included: without a connection it is
// the only thing the player can do anything with.
constexpr int ServiceDialogDepth = depth::Cover + 1;

// Timeline events that drive the screens' particles and their looping sound.

// Emits from its start to its end, and stops when the timeline stops or jumps away.
class StreamParticles : public engine::TimelineEvent {
public:
    using TimelineEvent::TimelineEvent;

protected:
    void OnTrigger(float) override {
        if (auto* p = System()) p->Play(false);
    }
    void OnFinish() override { Stop(); }
    void OnStop() override { Stop(); }

private:
    engine::ParticleSystem* System() const {
        return Owner() ? Owner()->GetComponent<engine::ParticleSystem>() : nullptr;
    }
    void Stop() {
        if (auto* p = System()) p->Stop(false);
    }
};

class BurstParticles : public engine::TimelineEvent {
public:
    BurstParticles(float start_, std::string path, int count_)
        : TimelineEvent(start_, 0, std::move(path)), count(count_) {}

protected:
    void OnTrigger(float) override {
        if (auto* p = Owner() ? Owner()->GetComponent<engine::ParticleSystem>() : nullptr) p->Emit(count);
    }

private:
    int count;
};

// Starts the source's own looping clip unless it already plays (a looping timeline comes back here).
class StartLoop : public engine::TimelineEvent {
public:
    using TimelineEvent::TimelineEvent;

protected:
    void OnTrigger(float) override {
        auto* audio = Owner() ? Owner()->GetComponent<engine::AudioSource>() : nullptr;
        if (audio && !audio->IsPlaying()) audio->Play();
    }
};

// Three rising bars.
std::vector<Shape> LeaderboardIcon(const Color& colour) {
    return {Shape::RoundedRect({-0.15f, -0.06f}, {0.11f, 0.2f}, 0.02f, colour),
            Shape::RoundedRect({0, 0.02f}, {0.11f, 0.36f}, 0.02f, colour),
            Shape::RoundedRect({0.15f, -0.02f}, {0.11f, 0.28f}, 0.02f, colour),
            Shape::Rect({0, -0.18f}, {0.46f, 0.035f}, colour)};
}

engine::ParticleSystem* AddParticles(Object* parent, const std::string& name, Vector2 at) {
    Object* o = Make(name, parent, at, -0.02f);
    auto* particles = o->AddComponent<engine::ParticleSystem>();
    // Screens count in real time: the end of a run may come with the game's time standing still.
    particles->UseUnscaledTime = true;
    particles->StartColor = palette::Coin;
    particles->ColorOverLifetime = true;
    particles->ColorEnd = Color(1, 1, 1, 0);
    AddParticleLook(*particles, 0);
    return particles;
}

// Jar.

constexpr float JarY = -0.55f;
const Vector2 JarBody{1.9f, 2.3f};
constexpr float JarGlass = 0.1f;

// The glass jar with its coins: the level object stands on the jar's floor, so scaling it in y fills
// the jar from the bottom up, and the legacy clip runs from full (1) to empty (0).
void BuildJar(LoseView& view, Object* screen) {
    Object* jar = Make("Jar", screen, {0, JarY});
    Sprite(jar, "Glow", {}, {Shape::Circle({0, 0}, 1.45f, palette::Coin.WithAlpha(0.12f))});
    Sprite(jar, "Body", {},
           {Shape::RoundedRect({0, 0}, JarBody, 0.42f, palette::ShaftLight)
                .WithOutline(palette::StoneLight, 0.06f),
            Shape::RoundedRect({0, JarBody.y / 2 + 0.15f}, {1.0f, 0.34f}, 0.08f, palette::ShaftLight)
                .WithOutline(palette::StoneLight, 0.06f)});
    const Vector2 inner{JarBody.x - 2 * JarGlass, JarBody.y - 2 * JarGlass};
    Object* level = Make("Level", jar, {0, -inner.y / 2}, -0.005f);
    Sprite(level, "Coins", {0, inner.y / 2},
           {Shape::RoundedRect({0, 0}, inner, 0.34f, palette::CoinDark),
            Shape::RoundedRect({0, 0.05f}, {inner.x - 0.12f, inner.y - 0.16f}, 0.3f, palette::Coin)});
    Sprite(jar, "Lid", {0, JarBody.y / 2 + 0.38f},
           {Shape::RoundedRect({0, 0}, {1.2f, 0.2f}, 0.07f, palette::Metal)
                .WithOutline(palette::MetalDark, 0.04f)});
    // The glass over the coins: a shine down the left side.
    Sprite(jar, "Shine", {-0.62f, 0.15f},
           {Shape::RoundedRect({0, 0}, {0.14f, 1.4f}, 0.07f, Color(1, 1, 1, 0.22f))});

    auto* fill = jar->AddComponent<engine::LegacyAnimation>();
    fill->UseUnscaledTime = true;
    fill->AddClip(engine::AnimationClip::Builder(LoseView::PrizeFillClip)
                      .Length(1)
                      .Curve("Level", "scale.y", AnimationCurve::Linear(0, 1, 1, 0))
                      .Done());
    view.PrizeFillAnimation = fill;

    // Sparks inside the jar, more and larger as it fills.
    auto* bottle = AddParticles(jar, "BottleFireflies", {0, -0.15f});
    bottle->Shape = engine::ParticleShape::Box;
    bottle->BoxSize = {inner.x - 0.3f, inner.y - 0.5f, 0};
    bottle->StartSpeed = {0.1f, 0.35f};
    bottle->StartLifetime = {1.2f, 2.2f};
    bottle->StartColor = palette::CoinShine;
    bottle->RateOverTime = 0;
    bottle->MaxParticles = 120;
    bottle->PlayOnAwake = true;
    view.BottleFireflies = bottle;
    view.FireflySize = AnimationCurve::Linear(0, 0.05f, 1, 0.13f);
    view.FireflyEmission = AnimationCurve::Linear(0, 0, 1, 50);

    // The run's coins pour in through the neck.
    auto* flow = AddParticles(screen, "FlowFireflies", {0, 1.15f});
    flow->Owner().SetLocalEulerAngles({0, 0, 180});
    flow->Shape = engine::ParticleShape::Cone;
    flow->Radius = 0.16f;
    flow->Angle = 5;
    flow->StartSpeed = {2.4f, 2.9f};
    flow->StartLifetime = {0.55f, 0.65f};
    flow->StartSize = {0.14f, 0.2f};
    flow->ColorEnd = Color(1, 1, 1, 0.4f);
    flow->MaxParticles = 200;
    view.FlowFireflies = flow;

    Object* pill = Make("Percentage", screen, {0, JarY - JarBody.y / 2 - 0.5f});
    Sprite(pill, "Back", {}, {Shape::RoundedRect({0, 0}, {1.5f, 0.56f}, 0.28f, HudPill)});
    view.PrizePercentage =
        Value(pill, "PrizePercentage", {0, 0.01f},
              {4.4f, palette::TextGold, true, TextAnchor::MiddleCenter, {1.3f, 0.46f}}, "0%");
}

LoseView* BuildLose(Object* root) {
    auto* view = AddScreen<LoseView>(root, "LoseView", LoseDepth);
    Object* o = &view->Owner();
    // Opaque: the game's camera stops drawing while a full-screen view is up.
    AddBlocker(o, palette::ShaftDeep);

    Object* score = Make("Score", o, {0, 2.75f});
    Label(score, "Title", {0, 0.62f},
          {3.2f, palette::TextDim, false, TextAnchor::MiddleCenter, {4.4f, 0.45f}}, "Depth");
    view->ScoreText = Value(score, "ScoreText", {},
                            {9, palette::Text, true, TextAnchor::MiddleCenter, {4.8f, 1.0f}}, "0 m");

    Object* best = Make("BestContainer", score, {0, -0.72f});
    // "Best" ends and the depth begins at the middle (each box is centred on its place).
    Label(best, "Label", {-1.18f, 0}, {3.6f, palette::TextDim, false, TextAnchor::MiddleRight, {2.2f, 0.45f}},
          "Best");
    view->BestScoreText = Value(best, "BestScoreText", {1.18f, 0},
                                {3.6f, palette::Text, true, TextAnchor::MiddleLeft, {2.2f, 0.45f}}, "0 m");
    view->BestContainer = best;

    Object* newBest = Make("NewBestContainer", score, {0, -0.72f});
    Sprite(newBest, "Back", {}, {Shape::RoundedRect({0, 0}, {2.6f, 0.56f}, 0.28f, palette::CoinDark)});
    Label(newBest, "Label", {0, 0.01f}, {3.8f, palette::Text, true, TextAnchor::MiddleCenter, {2.4f, 0.46f}},
          "NewBest");
    view->NewBestContainer = newBest;

    Object* counter = Make("Counter", o, {0, 1.45f});
    view->CoinsPerLevel =
        Value(counter, "CoinsPerLevel", {},
              {4.8f, palette::TextGold, true, TextAnchor::MiddleCenter, {3.6f, 0.6f}}, "+ 0<sprite=0>");
    Object* multiplier = Make("MultiplierContainer", counter, {1.75f, 0});
    view->MultiplierText = Value(multiplier, "MultiplierText", {},
                                 {3.6f, palette::Text, true, TextAnchor::MiddleCenter, {0.9f, 0.45f}}, "");
    view->MultiplierContainer = multiplier;

    BuildJar(*view, o);
    Label(o, "JarTitle", {-1.9f, JarY + 0.3f},
          {2.8f, palette::TextDim, false, TextAnchor::MiddleCenter, {1.3f, 0.8f}, true}, "PrizeJar");

    auto* jarAudio = Make("JarLoopAudio", o)->AddComponent<engine::AudioSource>();
    jarAudio->SetClip(SoundEffect(sounds::Coin));
    jarAudio->SetLoop(true);
    jarAudio->SetOutputGroup(engine::AudioGroup::UI);
    view->JarLoopAudio = jarAudio;
    auto* sfx = Make("Sfx", o)->AddComponent<engine::AudioSource>();
    sfx->SetClip(SoundEffect(sounds::Coin));
    sfx->SetOutputGroup(engine::AudioGroup::UI);

    // The end buttons sit in a group of their own: showing the screen switches on its direct
    // children, and the count decides when these appear.
    constexpr float ButtonsY = -3.45f;
    Object* bottom = Make("Bottom", o);
    Object* buttons = Make("Buttons", bottom, {0, ButtonsY});
    view->RestartButton =
        AddButton(buttons, "RestartButton", {-0.5f, 0}, {3.2f, 0.95f}, ButtonStyle::Primary, "Restart", 5);
    view->LeaderboardButton = AddIconButton(buttons, "LeaderboardButton", {1.75f, 0}, 0.95f,
                                            palette::ButtonAlt, LeaderboardIcon(palette::Text));
    view->Buttons = buttons;

    Object* prize = Make("Prize", bottom, {0, ButtonsY});
    // Lit only while the full jar waits.
    Sprite(prize, "Glow", {},
           {Shape::RoundedRect({0, 0}, {4.1f, 1.45f}, 0.7f, palette::Coin.WithAlpha(0.35f))})
        ->SetColor(Color::White().WithAlpha(0));
    view->CompleteButton =
        AddButton(prize, "CompleteButton", {}, {3.6f, 1.0f}, ButtonStyle::Primary, "CollectPrize", 5);

    view->SkipButton =
        AddButton(bottom, "SkipButton", {0, -4.3f}, {2.0f, 0.62f}, ButtonStyle::Quiet, "Skip", 3.4f);

    // Timelines.
    DialogMotion motion;
    motion.IntroSeconds = 0.4f;
    motion.OutroSeconds = 0.25f;
    motion.ShadeInSeconds = 0.2f;
    motion.ShadeOutDelay = 0.05f;
    auto [intro, outro] = AddShadeMotion(o, motion);
    MoveY(intro, "../Score", EaseOut(0, 4.6f, 0.35f, 2.75f));
    ScaleXY(intro, "../Jar", Pop(0.05f, 0.5f, 0.4f, 1, 0.08f));
    MoveY(outro, "../Score", EaseIn(0, 2.75f, 0.2f, 4.6f));
    ScaleXY(outro, "../Jar", EaseIn(0, 1, 0.2f, 0.6f));

    // The stream runs while the coins count in; the jar swells a little as they land.
    Timeline::Builder fill(*AddSequence(o, LoseView::FillSequence, 2.0f));
    fill.Event<StreamParticles>(0, 1.5f, "../FlowFireflies");
    fill.Audio(view->CoinFlowWait, "../Sfx", "", 0.6f);
    ScaleXY(fill, "../Counter", AnimationCurve{{0, 1}, {0.12f, 1.15f}, {0.3f, 1}});
    fill.Float("../Jar", "scale.x", {{0.5f, 1}, {0.75f, 1.05f}, {1.0f, 1}});
    fill.Float("../Jar", "scale.y", {{0.5f, 1}, {0.75f, 1.04f}, {1.0f, 1}});

    // A full jar glows and calls for the button.
    Timeline::Builder loop(*AddSequence(o, LoseView::CompleteLoopSequence, 1.0f));
    loop.Loop();
    loop.Event<StartLoop>(0, 0, "../JarLoopAudio");
    ScaleXY(loop, "../Bottom/Prize/CompleteButton", AnimationCurve{{0, 1}, {0.5f, 1.07f}, {1.0f, 1}});
    loop.Float("../Bottom/Prize/Glow", "color.a", {{0, 0.5f}, {0.5f, 1}, {1.0f, 0.5f}});
    loop.Float("../Jar/Glow", "color.a", {{0, 1}, {0.5f, 2}, {1.0f, 1}});

    // The prize bursts out of the jar, and the screen gives way to the next run.
    Timeline::Builder complete(*AddSequence(o, LoseView::PrizeCompleteSequence, 1.3f));
    complete.Event<BurstParticles>(0.1f, "../Jar/BottleFireflies", 60);
    complete.Audio(0.1f, "../Sfx", "", 1);
    complete.Float("../Jar", "scale.x", {{0, 1}, {0.25f, 1.2f}, {1.0f, 1.2f}, {1.3f, 0}});
    complete.Float("../Jar", "scale.y", {{0, 1}, {0.25f, 1.2f}, {1.0f, 1.2f}, {1.3f, 0}});
    complete.Float("../Jar/Glow", "color.a", {{0, 1}, {0.25f, 4}, {1.3f, 0}});
    Fade(complete, "../Shade", AnimationCurve::Linear(1.0f, 1, 1.3f, 0));

    Timeline::Builder showBest(*AddSequence(o, LoseView::ShowBestScoreSequence, 0.55f));
    ScaleXY(showBest, "../Score/NewBestContainer", Pop(0, 0.3f, 0.4f, 1, 0.2f));
    MoveY(showBest, "../Bottom/Buttons", EaseOut(0.1f, ButtonsY - 2, 0.45f, ButtonsY));
    showBest.Audio(0, "../Sfx", "", 0.8f);
    Timeline::Builder showScore(*AddSequence(o, LoseView::ShowScoreSequence, 0.4f));
    ScaleXY(showScore, "../Score/BestContainer", Pop(0, 0.6f, 0.3f, 1, 0.08f));
    MoveY(showScore, "../Bottom/Buttons", EaseOut(0.05f, ButtonsY - 2, 0.4f, ButtonsY));
    return view;
}

const Vector2 DialogButtonSize{1.9f, 0.8f};

StoreProcessingView* BuildStoreProcessing(Object* root) {
    auto* view = AddScreen<StoreProcessingView>(root, "StoreProcessing", depth::Dialog);
    Object* o = &view->Owner();
    Object* panel = AddDialog(o, {4.4f, 3.0f}, 0.2f).Panel;

    Object* waiting = Make("Waiting", panel);
    Sprite(waiting, "Spinner", {0, 0.45f},
           {[] {
                Shape arc = Shape::Circle({0, 0}, 0.38f, palette::ButtonAlt);
                arc.FillAmount = 0.75f;
                return arc;
            }(),
            Shape::Circle({0, 0}, 0.27f, SolidPanel)});
    Label(waiting, "Text", {0, -0.55f},
          {3.4f, palette::Text, false, TextAnchor::MiddleCenter, {4.0f, 0.8f}, true}, "StoreProcessing");

    Object* error = Make("Error", panel);
    Label(error, "Title", {0, 0.88f}, {4.6f, palette::Text, true, TextAnchor::MiddleCenter, {4.0f, 0.6f}},
          "StoreErrorTitle");
    Label(error, "Text", {0, 0.12f},
          {3, palette::TextDim, false, TextAnchor::MiddleCenter, {4.0f, 0.8f}, true}, "StoreErrorText");
    view->BackButton =
        AddButton(error, "BackButton", {0, -0.85f}, DialogButtonSize, ButtonStyle::Primary, "Back", 4.2f);
    error->SetActive(false);

    Timeline::Builder wait(*AddSequence(o, StoreProcessingView::WaitLoopSequence, 1.0f));
    wait.Loop();
    wait.Curve("../Panel/Waiting/Spinner", "rotation.z", AnimationCurve::Linear(0, 0, 1.0f, -360));
    // The error takes the place of the wait until the overlay closes.
    Timeline::Builder err(*AddSequence(o, StoreProcessingView::ErrorSequence, 0.25f));
    err.Active("../Panel/Waiting", {{0, false}});
    err.Active("../Panel/Error", {{0, true}});
    ScaleXY(err, "../Panel", Pop(0, 0.92f, 0.25f, 1, 0.06f));
    return view;
}

// Leaves the game's input alone: the note closes when the character moves, so it takes no touch.
ThankYouView* BuildThankYou(Object* root) {
    auto* view = AddScreen<ThankYouView>(root, "ThankYou", depth::Popup, HorizontalAlignment::Center,
                                         VerticalAlignment::Top);
    Object* o = &view->Owner();
    constexpr float NoteY = 3.1f;
    Object* note = Make("Note", o, {0, NoteY});
    Panel(note, "Back", {}, {4.4f, 1.35f}, SolidPanel, 0.3f);
    Sprite(note, "Heart", {-1.7f, 0},
           {Shape::Circle({-0.1f, 0.07f}, 0.14f, palette::Danger),
            Shape::Circle({0.1f, 0.07f}, 0.14f, palette::Danger),
            Shape::Polygon({{-0.235f, 0.01f}, {0.235f, 0.01f}, {0, -0.26f}}, palette::Danger)});
    Label(note, "Title", {0.3f, 0.25f},
          {4.4f, palette::TextGold, true, TextAnchor::MiddleCenter, {3.4f, 0.55f}}, "ThankYouTitle");
    Label(note, "Text", {0.3f, -0.27f},
          {2.8f, palette::TextDim, false, TextAnchor::MiddleCenter, {3.5f, 0.5f}, true}, "ThankYouText");

    auto [intro, outro] = AddIntroOutro(o, 0.3f, 0.25f);
    MoveY(intro, "../Note", EaseOut(0, NoteY + 2.2f, 0.3f, NoteY));
    MoveY(outro, "../Note", EaseIn(0, NoteY, 0.25f, NoteY + 2.2f));
    return view;
}

// The dialog's OK takes its input from the engine: a button face like every other, without the GUI's
// button behind it.
DialogButton* AddDialogButton(Object* parent, const std::string& name, Vector2 at, const std::string& term) {
    Object* o = Make(name, parent, at);
    const Color face = FaceColour(ButtonStyle::Primary);
    const float radius = DialogButtonSize.y * 0.3f;
    Sprite(o, "Face", {},
           {Shape::RoundedRect({0, -0.07f}, DialogButtonSize, radius, Shade(face, 0.62f)),
            Shape::RoundedRect({0, 0}, DialogButtonSize, radius, face)});
    Label(o, "Label", {0, 0.01f},
          {4.2f,
           palette::Text,
           true,
           TextAnchor::MiddleCenter,
           {DialogButtonSize.x - 0.24f, DialogButtonSize.y - 0.1f}},
          term);
    AddTouchArea(o, {DialogButtonSize.x, DialogButtonSize.y + 0.07f});
    return o->AddComponent<DialogButton>();
}

WarningDialog* BuildWarningDialog(Object* root) {
    auto* view = AddScreen<WarningDialog>(root, "WarningDialog", ServiceDialogDepth);
    Object* o = &view->Owner();
    // The notice of a missing connection is what the dialog says until the ad scheme gives it a message.
    MessageLayout layout;
    layout.Size = {4.6f, 3.6f};
    layout.TitleY = layout.Size.y / 2 - 0.62f;
    layout.TextY = 0.12f;
    layout.TextBox = {4.1f, 1.2f};
    Object* panel = AddMessageDialog(o, "NoInternetTitle", "NoInternetText", layout);
    view->MessageTitle = panel->Find("Title")->GetComponent<Localize>();
    view->MessageText = panel->Find("Text")->GetComponent<Localize>();
    view->OKButton = AddDialogButton(panel, "OKButton", {0, -1.05f}, "OK");
    return view;
}

}  // namespace

void BuildDeathScreens(Object* guiRoot, GuiViews& views) {
    if (!guiRoot) return;
    views.LoseView = BuildLose(guiRoot);
    views.StoreProcessing = BuildStoreProcessing(guiRoot);
    views.ThankYou = BuildThankYou(guiRoot);
    views.WarningDialog = BuildWarningDialog(guiRoot);
    StartHidden(
        {views.LoseView.Get(), views.StoreProcessing.Get(), views.ThankYou.Get(), views.WarningDialog.Get()});
}

}  // namespace game
