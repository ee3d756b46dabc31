/*
 * Builds the object trees of the mission and daily task screens in code and hands the view
 * components references to the parts they drive. BuildMissionScreens runs one builder per screen,
 * stores each result in the registry and then hides what it stored. The mission line is built once
 * as an off-screen template carrying a recipe, while the screens hold only empty parents for such
 * lines. Timelines address objects by path, so the names given at creation and the resting
 * positions repeated in the motion curves must stay in step. The counters hang under a stats view
 * that has to be registered beforehand.
 */
#include "content/screens/MissionScreens.h"

#include <memory>
#include <string>

#include "content/Sounds.h"
#include "content/looks/MissionIcons.h"
#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Prefab.h"
#include "progression/DailyTaskManager.h"
#include "progression/MissionTypeNames.h"
#include "ui/DailyTasksView.h"
#include "ui/GuiViews.h"
#include "ui/InGameMissionCompleteView.h"
#include "ui/InGameStatsView.h"
#include "ui/LoseMissionsView.h"
#include "ui/MissionCounter.h"
#include "ui/MissionText.h"
#include "ui/MissionsView.h"
#include "ui/Strikethrough.h"

namespace game {

namespace {

using namespace screens;
using engine::TextAnchor;
using engine::Timeline;

constexpr Color Tick = Color::Hex(0x4fd17e);
constexpr Color Done = palette::TextDim;
// A line: the tick's box, then the text from TextLeft, at most TextWidth wide.
constexpr float BoxSize = 0.34f;
// The box is centred on the line's origin, so at size 0.34 it reaches from -0.17 to 0.17 and
// leaves a gap of 0.13 before the text. A text of width w ends at 0.3 + w, which puts the middle
// of the line at 0.065 + w / 2. CenterOffset holds the part that does not depend on the text,
// -0.065.
constexpr float TextLeft = 0.3f;
constexpr float TextWidth = 4.1f;
constexpr float LineText = 3.3f;

// Each call makes a new material, so every mission line gets its own pending and completed pair,
// and changing a colour on one line cannot reach another.
std::shared_ptr<engine::Material> FaceMaterial(const Color& colour) {
    auto material = std::make_shared<engine::Material>();
    material->SetColor("_FaceColor", colour);
    return material;
}

// Serves both as the direct builder of the template and as the function behind the recipe, so the
// two have the same structure. Whatever a line needs must be set up here. What BuildTemplate adds
// afterwards belongs to the template alone.
engine::Object* BuildMissionLine(engine::Object* parent) {
    Object* o = Make("MissionText", parent);
    auto* line = o->AddComponent<MissionText>();
    Object* box = Make("TickParent", o);
    box->AddComponent<engine::SpriteRenderer>()->AddShape(
        Shape::RoundedRect({0, 0}, {BoxSize, BoxSize}, 0.07f, palette::Panel)
            .WithOutline(palette::PanelEdge, 0.035f));
    Object* tick = Make("Tick", box);
    tick->AddComponent<engine::SpriteRenderer>()->AddShape(
        Shape::Line({{-0.12f, 0.0f}, {-0.03f, -0.1f}, {0.15f, 0.13f}}, 0.07f, Tick));
    line->TickParent = box;
    line->Tick = tick;

    // White: the pending and completed face colours alone colour the text.
    TextStyle style{LineText, Color::White(), false, TextAnchor::MiddleLeft, {TextWidth, 0.46f}};
    LocalizedText* text = Value(o, "Text", {TextLeft + TextWidth / 2, 0}, style, " ");
    // Both fields refer to the same component, which is a localized text and a text renderer at
    // once.
    line->Text = text;
    line->TextRenderer = text;

    // Two nested objects split the work: the timeline scales the outer one from 0 to 1, which
    // leaves the inner bar's own transform free to be set separately.
    Object* bar = Make("Strikethrough", o, {TextLeft, 0.01f});
    auto* strike = bar->AddComponent<Strikethrough>();
    Object* cube = Make("Bar", bar);
    // The rectangle is centred at x 0.5 and 1 wide, so it covers 0 to 1 and its left edge sits on
    // the origin. Scaling in x therefore stretches it to the right from the start of the text, not
    // outwards from its middle.
    cube->AddComponent<engine::SpriteRenderer>()->AddShape(Shape::Rect({0.5f, 0}, {1, 0.045f}, Done));
    // Inactive from the start, so a fresh line shows no bar until something switches it on.
    cube->SetActive(false);
    strike->Text = text;
    strike->Cube = cube;
    line->Strikethrough = strike;

    line->PendingMaterial = FaceMaterial(palette::Text);
    line->CompletedMaterial = FaceMaterial(Done);
    // The whole line, box and text, centred on its place.
    line->CenterOffset = -(TextLeft - BoxSize / 2) / 2;

    // The tick pops in and the bar sweeps across.
    Timeline::Builder strikeOut(*AddSequence(o, MissionText::StrikethroughSequence, 0.35f));
    // Paths start from the sequence's own object, and ".." leads back to the line. Renaming
    // TickParent, Tick or Strikethrough means changing these strings too, as the compiler cannot
    // check them. Both motions end by 0.3 s, inside the sequence's 0.35 s.
    ScaleXY(strikeOut, "../TickParent/Tick", Pop(0, 0, 0.25f, 1, 0.3f));
    strikeOut.Float("../Strikethrough", "scale.x", {{0, 0}, {0.3f, 1}});
    return o;
}

// The function-local static makes the prefab on the first call, and later calls return that same
// recipe.
engine::PrefabRef MissionLineRecipe() {
    static const engine::PrefabRef recipe = engine::MakePrefab("MissionText", &BuildMissionLine);
    return recipe;
}

// Builds a real line under the root, renames it to tell it from its copies, and gives it the
// recipe. It relies on BuildMissionLine having added a MissionText, because the component is used
// without a null check.
MissionText* BuildTemplate(Object* root) {
    engine::Object* o = BuildMissionLine(root);
    o->SetName("MissionTextTemplate");
    auto* line = o->GetComponent<MissionText>();
    line->Recipe = MissionLineRecipe();
    // The template itself is never shown; its copies are.
    o->SetLocalPosition({0, -100, 0});
    return line;
}

// Returns three sources in rising order, so index i plays the i-th pitch. All use the one coin
// clip: 1.19 is about three semitones above the first and 1.5 a fifth above it. Pitch belongs to
// the source, hence one source for each step.
std::vector<engine::Ref<engine::AudioSource>> CompleteSounds(Object* view) {
    std::vector<engine::Ref<engine::AudioSource>> sounds;
    const float pitches[] = {1.0f, 1.19f, 1.5f};
    for (int i = 0; i < 3; ++i) {
        auto* audio = Make("CompleteClip" + std::to_string(i + 1), view)->AddComponent<engine::AudioSource>();
        audio->SetClip(SoundEffect(sounds::Coin));
        audio->SetPitch(pitches[i]);
        audio->SetOutputGroup(engine::AudioGroup::UI);
        sounds.emplace_back(audio);
    }
    return sounds;
}

// The card rests at CardY and both motions are written around that value. The intro drops it from
// 4.7 to 1.7 and the outro takes it back up, so moving the card means changing CardY and nothing
// else. TextParent stays empty here, as the place for a mission line.
InGameMissionCompleteView* BuildBanner(Object* root) {
    auto* view = AddScreen<InGameMissionCompleteView>(root, "InGameMissionCompleteView", depth::Popup,
                                                      HorizontalAlignment::Center, VerticalAlignment::Top);
    Object* o = &view->Owner();
    // Below the counters of the head-up display, which it must not cover.
    constexpr float CardY = 1.7f;
    Object* card = Make("Card", o, {0, CardY});
    Panel(card, "Back", {}, {5.1f, 1.25f}, SolidPanel);
    Label(card, "Title", {0, 0.3f}, {3.2f, palette::TextGold, true, TextAnchor::MiddleCenter, {4.6f, 0.4f}},
          "MissionComplete");
    view->TextParent = Make("TextParent", card, {0, -0.2f});
    view->CompleteClip = CompleteSounds(o);

    auto [intro, outro] = AddIntroOutro(o, 0.3f, 0.25f);
    MoveY(intro, "../Card", EaseOut(0, CardY + 3, 0.3f, CardY));
    MoveY(outro, "../Card", EaseIn(0, CardY, 0.25f, CardY + 3));
    return view;
}

// The level badge: "x" + level in gold.
Object* LevelBadge(Object* parent, Vector2 at, engine::Ref<LocalizedText>& text) {
    // The badge goes back to the caller, who may rename or store it, while its text goes out
    // through the reference parameter. That lets the missions panel fill LevelText and the review
    // fill RankText with the same code.
    Object* badge = Make("LevelParent", parent, at);
    Sprite(badge, "Back", {}, {Shape::RoundedRect({0, 0}, {0.9f, 0.46f}, 0.23f, palette::CoinDark)});
    text = Value(badge, "LevelText", {0, 0.01f},
                 {3.4f, palette::Text, true, TextAnchor::MiddleCenter, {0.8f, 0.4f}}, "x1");
    return badge;
}

// The rows are bare parents without text of their own. Intro and outro scale the whole panel, but
// fade only its back, so the title and rows change size without fading.
MissionsView* BuildPanel(Object* root) {
    // Over the pause menu's shade, which is built before it at the same depth.
    auto* view = AddScreen<MissionsView>(root, "MissionsView", depth::Pause);
    Object* o = &view->Owner();
    constexpr float PanelY = 1.0f;
    Object* panel = Make("Panel", o, {0, PanelY});
    Panel(panel, "Back", {}, {5.1f, 2.3f}, SolidPanel);
    Label(panel, "Title", {0, 0.8f}, {3.8f, palette::TextGold, true, TextAnchor::MiddleCenter, {3.4f, 0.46f}},
          "Missions");
    view->LevelParent = LevelBadge(panel, {2.0f, 0.8f}, view->LevelText);
    for (int i = 0; i < 3; ++i)
        view->MissionTextParents[static_cast<size_t>(i)] =
            Make("Mission" + std::to_string(i + 1), panel, {0, 0.25f - 0.52f * static_cast<float>(i)});
    // The rows sit at y 0.25, -0.27 and -0.79, so this message at -0.95 comes just below the last
    // of them.
    Object* setDone = Make("SetCompleteMessage", panel, {0, -0.95f});
    Label(setDone, "Text", {}, {2.8f, Tick, true, TextAnchor::MiddleCenter, {4.6f, 0.34f}},
          "MissionsSetComplete");
    view->SetCompleteMessage = setDone;
    // Its box is 1.0 tall around y -0.2, which lies across the places of the rows, so it reads
    // clearly only while they are empty.
    Object* allDone = Make("AllCompleteMessage", panel, {0, -0.2f});
    Label(allDone, "Text", {}, {3.4f, palette::Text, false, TextAnchor::MiddleCenter, {4.6f, 1.0f}, true},
          "MissionsAllComplete");
    view->AllCompleteMessage = allDone;

    auto [intro, outro] = AddIntroOutro(o, 0.3f, 0.2f);
    ScaleXY(intro, "../Panel", Pop(0, 0.6f, 0.3f, 1, 0.06f));
    Fade(intro, "../Panel/Back", EaseOut(0, 0, 0.2f, 1));
    ScaleXY(outro, "../Panel", EaseIn(0, 1, 0.2f, 0.6f));
    Fade(outro, "../Panel/Back", EaseIn(0, 1, 0.2f, 0));
    return view;
}

// Title, current missions and next missions are separate children of the screen, so that each can
// slide in from its own side. The resting positions given to Make, such as 3.7 for the title, come
// back as the end of the intro and the start of the outro, and must be changed together.
LoseMissionsView* BuildReview(Object* root) {
    auto* view = AddScreen<LoseMissionsView>(root, "LoseMissionsView", depth::Menu);
    Object* o = &view->Owner();
    AddBlocker(o, palette::ShaftDeep);

    Object* title = Make("Title", o, {0, 3.7f});
    Label(title, "Text", {}, {7, palette::TextGold, true, TextAnchor::MiddleCenter, {4.2f, 0.9f}},
          "Missions");
    Object* rank = LevelBadge(title, {2.05f, 0}, view->RankText);
    rank->SetName("RankContainer");
    view->RankContainer = rank;

    Object* current = Make("Current", o, {0, 1.7f});
    Panel(current, "Back", {}, {5.1f, 2.2f}, SolidPanel);
    for (int i = 0; i < 3; ++i)
        view->MissionContainer[static_cast<size_t>(i)] =
            Make("Mission" + std::to_string(i + 1), current, {0, 0.6f - 0.6f * static_cast<float>(i)});

    Object* next = Make("Next", o, {0, -1.35f});
    Panel(next, "Back", {}, {5.1f, 2.75f}, palette::Panel);
    Label(next, "Title", {0, 1.0f}, {3.4f, palette::TextDim, true, TextAnchor::MiddleCenter, {4.6f, 0.42f}},
          "MissionsNextLevel");
    for (int i = 0; i < 3; ++i)
        view->NextMissionContainer[static_cast<size_t>(i)] =
            Make("Mission" + std::to_string(i + 1), next, {0, 0.4f - 0.6f * static_cast<float>(i)});
    // Placed at the middle row of the next level's missions, whose rows stand at 0.4, -0.2 and
    // -0.8, so it takes the place of those rows and does not add to them.
    Object* allDone = Make("AllCompleteMessage", next, {0, -0.2f});
    Label(allDone, "Text", {}, {3.6f, palette::Text, false, TextAnchor::MiddleCenter, {4.6f, 1.2f}, true},
          "MissionsAllComplete");
    view->AllCompleteMessage = allDone;

    Object* buttons = Make("Buttons", o, {0, -3.8f});
    // The next button rises inside a holder of its own: a button keeps its scale for its press.
    Object* holder = Make("NextHolder", buttons, {0.55f, 0});
    view->NextButton = AddButton(holder, "NextButton", {}, {3.0f, 0.95f}, ButtonStyle::Primary, "Next", 5);
    view->BackButton =
        AddButton(buttons, "BackButton", {-1.75f, 0}, {1.5f, 0.8f}, ButtonStyle::Quiet, "Skip", 3.6f);
    view->CompleteClip = CompleteSounds(o);

    DialogMotion motion;
    motion.IntroSeconds = 0.35f;
    motion.OutroSeconds = 0.25f;
    auto [intro, outro] = AddShadeMotion(o, motion);
    MoveY(intro, "../Title", EaseOut(0, 5.6f, 0.3f, 3.7f));
    MoveX(intro, "../Current", EaseOut(0, -6, 0.3f, 0));
    // Starts 0.05 s after the current panel and ends at 0.35 s, exactly the length set in
    // IntroSeconds. A longer slide needs a longer intro.
    MoveX(intro, "../Next", EaseOut(0.05f, 6, 0.35f, 0));
    MoveY(outro, "../Title", EaseIn(0, 3.7f, 0.25f, 5.6f));
    MoveX(outro, "../Current", EaseIn(0, 0, 0.25f, -6));
    MoveX(outro, "../Next", EaseIn(0, 0, 0.25f, 6));

    // The next button comes up when the ticking is over; with a completed level the next level's
    // panel flashes as it becomes the current one.
    Timeline::Builder show(*AddSequence(o, LoseMissionsView::ShowButtonSequence, 0.3f));
    MoveY(show, "../Buttons/NextHolder", EaseOut(0, -1.6f, 0.3f, 0));
    // An alternative to the sequence above, since both move the same holder from -1.6 to 0 and
    // leave it at rest there. Here the rise waits until 0.3 s, after the panel's swell has peaked
    // at 0.2 s, and runs to the end at 0.6 s.
    Timeline::Builder change(*AddSequence(o, LoseMissionsView::MissionsChangeSequence, 0.6f));
    change.Float("../Next", "scale.x", {{0, 1}, {0.2f, 1.06f}, {0.45f, 1}});
    change.Float("../Next", "scale.y", {{0, 1}, {0.2f, 1.06f}, {0.45f, 1}});
    MoveY(change, "../Buttons/NextHolder", EaseOut(0.3f, -1.6f, 0.6f, 0));
    return view;
}

// One counter: the kind's icon in a disc, then "count / target".
engine::Object* BuildCounter(engine::Object* parent) {
    Object* o = Make("MissionCounter", parent);
    auto* counter = o->AddComponent<MissionCounter>();
    Sprite(o, "Back", {0.48f, 0}, {Shape::RoundedRect({0, 0}, {1.7f, 0.5f}, 0.25f, HudPill)});
    Sprite(o, "Disc", {-0.1f, 0}, {Shape::Circle({0, 0}, 0.25f, palette::ShaftLight)});
    Object* icons = Make("IconParent", o, {-0.1f, 0});
    // One icon for each counted type is made up front, named after the type and inactive, all on
    // the same spot. A counter shows no icon until one is switched on, and two active ones would
    // overlap.
    for (MissionType type : CountedMissionTypes()) {
        Sprite(icons, std::string(MissionTypeName(type)), {}, MissionIcon(type))->Owner().SetActive(false);
    }
    counter->IconParent = icons;
    // "count / target", the count's right edge and the target's left edge either side of the slash.
    counter->CountText = Value(o, "CountText", {0.28f, 0},
                               {3.4f, palette::TextGold, true, TextAnchor::MiddleRight, {0.6f, 0.4f}}, "0");
    // The count's box is 0.6 wide around 0.28 and ends at 0.58. The target's is 0.56 wide around
    // 1.02 and starts at 0.74. The slash at 0.66 is thus 0.08 from either, however many digits
    // fill the boxes.
    Caption(o, "Slash", {0.66f, 0}, {3.0f, palette::TextDim, false}, "/");
    counter->TotalText = Value(o, "TotalText", {1.02f, 0},
                               {3.0f, palette::Text, false, TextAnchor::MiddleLeft, {0.56f, 0.4f}}, "0");
    return o;
}

// Adds to a stats view that was built elsewhere. The template is a working counter at the first
// position, and its recipe repeats BuildCounter for further ones.
void BuildCounters(InGameStatsView& stats) {
    engine::Object* bar = nullptr;
    // Looks at direct children only, and the last one named "Bar" wins. Without a match the
    // counters go straight under the view, so a renamed bar changes their parent without an error.
    for (engine::Object* child : stats.Owner().Children()) {
        if (child->Name() == "Bar") bar = child;
    }
    Object* parent = Make("MissionCounters", bar ? bar : &stats.Owner());
    stats.MissionCounterParent = parent;
    engine::Object* templ = BuildCounter(parent);
    templ->SetLocalPosition({-2.28f, 3.58f, 0});
    auto* counter = templ->GetComponent<MissionCounter>();
    counter->Recipe = engine::MakePrefab("MissionCounter", &BuildCounter);
    stats.MissionCounterTemplate = counter;
    // A counter's back is 0.5 tall, so a vertical step of 0.58 leaves 0.08 between neighbours.
    stats.MissionCounterSeparation = 0.58f;
}

DailyTasksView* BuildDailyTasks(Object* root) {
    auto* view = AddScreen<DailyTasksView>(root, "DailyTasks", depth::Settings);
    Object* o = &view->Owner();
    Dialog dialog = AddDialog(o, {4.8f, 6.6f}, 0);
    Object* panel = dialog.Panel;
    Label(panel, "Title", {0, 2.65f}, {6, palette::TextGold, true, TextAnchor::MiddleCenter, {4.2f, 0.75f}},
          "DailyTasks");

    // The manager sits on an object inside the panel, and the loop below fills its text references
    // directly, so the view needs only a reference to the manager.
    auto* tasks = Make("DailyTaskManager", panel)->AddComponent<DailyTaskManager>();
    view->DailyTaskManager = tasks;
    tasks->MaxFirstTask = 3;
    tasks->MaxTwoTask = 300;
    tasks->MaxThreeTask = 500;
    // The two arrays run in parallel: term i labels the row whose count goes to reference i. The
    // order also has to match the limits above, so 3 belongs to the ads, 300 to the fireflies and
    // 500 to the meters.
    const char* terms[] = {"DailyTaskAds", "DailyTaskFireflies", "DailyTaskMeters"};
    engine::Ref<engine::TextRenderer>* rows[] = {&tasks->FirstTaskCount, &tasks->TwoTaskCount,
                                                 &tasks->ThreeTaskCount};
    for (int i = 0; i < 3; ++i) {
        // Gives 1.65, 0.75 and -0.15. With rows 0.78 tall, 0.12 stays free between them.
        const float y = 1.65f - 0.9f * static_cast<float>(i);
        Object* row = Make("Task" + std::to_string(i + 1), panel, {0, y});
        Sprite(row, "Back", {}, {Shape::RoundedRect({0, 0}, {4.3f, 0.78f}, 0.16f, palette::ShaftLight)});
        Label(row, "Label", {-0.85f, 0}, {3.3f, palette::Text, false, TextAnchor::MiddleLeft, {2.3f, 0.6f}},
              terms[i]);
        *rows[i] = Value(row, "Count", {1.28f, 0},
                         {3.6f, palette::TextGold, true, TextAnchor::MiddleRight, {1.5f, 0.5f}}, "0 / 0");
    }
    Object* summary = Make("Summary", panel, {0, -1.05f});
    Label(summary, "Label", {-0.7f, 0}, {3.3f, palette::TextDim, false, TextAnchor::MiddleLeft, {2.7f, 0.5f}},
          "DailyTasksDone");
    tasks->TaskCompletedCount =
        Value(summary, "TaskCompletedCount", {1.28f, 0},
              {3.8f, palette::Text, true, TextAnchor::MiddleRight, {1.5f, 0.5f}}, "0 / 0");
    // Despite its name, this object holds only a line of text. The button that can be pressed is
    // GetPrizeButton further down.
    Object* hint = Make("TaskCompletedGetPrizeButton", panel, {0, -1.65f});
    Label(hint, "Text", {}, {2.8f, palette::TextDim, false, TextAnchor::MiddleCenter, {4.3f, 0.4f}},
          "DailyTasksPrizeHint");
    tasks->TaskCompletedGetPrizeButton = hint;

    Object* buttons = Make("Buttons", panel, {0, -2.55f});
    view->Back = AddButton(buttons, "Back", {}, {1.9f, 0.8f}, ButtonStyle::Secondary, "Back", 4);
    view->GetPrizeButton = AddButton(buttons, "GetPrizeButton", {1.1f, 0}, {1.9f, 0.8f}, ButtonStyle::Primary,
                                     "DailyTasksPrize", 4);
    // Back is built in the centre and spans -0.95 to 0.95, while the prize button spans 0.15 to
    // 2.05, so the two overlap. At -1.1 Back ends at -0.15, which leaves a gap of 0.3 when both
    // are shown.
    view->BackWithPrizeX = -1.1f;
    return view;
}

}  // namespace

void BuildMissionScreens(engine::Object* guiRoot, GuiViews& views) {
    views.MissionTextTemplate = BuildTemplate(guiRoot);
    views.InGameMissionCompleteView = BuildBanner(guiRoot);
    views.MissionsView = BuildPanel(guiRoot);
    views.LoseMissionsView = BuildReview(guiRoot);
    views.DailyTasks = BuildDailyTasks(guiRoot);
    // With no stats view in the registry the counters are skipped, and the other screens are still
    // built.
    if (InGameStatsView* stats = views.InGameStatsView.Get()) BuildCounters(*stats);
    // Comes last because it reads the references back from the registry, which the calls above
    // have to fill first.
    screens::StartHidden({views.MissionTextTemplate.Get(), views.InGameMissionCompleteView.Get(),
                          views.MissionsView.Get(), views.LoseMissionsView.Get(), views.DailyTasks.Get()});
}

}  // namespace game
