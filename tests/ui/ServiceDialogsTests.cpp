// The store overlay, the thank-you note and the service dialog on the whole headless game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/AdSettings.h"
#include "platform/Reachability.h"
#include "player/Digger.h"
#include "services/ServicesHost.h"
#include "support/GameFixture.h"
#include "ui/SettingsView.h"
#include "ui/Splash.h"
#include "ui/StoreProcessingView.h"
#include "ui/ThankYouView.h"
#include "ui/WarningDialog.h"

namespace {

using game::WarningDialog;

// Replaces the advertising callbacks with recorders and leaves the rest of the game as it is, so
// the tests see what the dialog asks of the ads without starting any.
class ServiceDialogsTest : public testsupport::GameTest {
protected:
    // The callbacks capture this and sit in a host that outlives the test, which is why the
    // destructor has to reset it.
    ServiceDialogsTest() {
        game::ServicesHost::Advertising& ads = game::ServicesHost::Instance().Ads;
        ads.RemoveAds = [this] { ++removedAds; };
        ads.SetInitialized = [this](bool value) { initialized.push_back(value); };
        ads.Init = [this] { ++adStarts; };
    }
    // The host, the offline switch and the ad block switch are shared by the whole process. Left
    // as a test set them, they would leak into the next one, and the host would keep lambdas
    // pointing at a destroyed fixture.
    ~ServiceDialogsTest() override {
        game::ServicesHost::Reset();
        platform::Reachability::SetOffline(false);
        game::AdSettings::AdBlockSystemEnabled = false;
    }

    // For tests that begin with a loaded game. The dialog pointer is null until here, so Start
    // comes before any use of TitleTerm or ClickOn(dialog->...).
    void Start() {
        Load();
        ASSERT_TRUE(RunUntilReady());
        dialog = views->WarningDialog.Get();
    }
    // A left click at the centre of the object, as the player's mouse makes it.
    void ClickOn(const engine::Object& o) {
        const engine::Vector3 p = gui->GuiCamera->WorldToScreenPoint(o.Position());
        // Press and release get a frame each, so the GUI sees them as two separate events at the
        // same point.
        feed.MouseButtonDown(engine::MouseButton::Left, {p.x, p.y});
        Frames(1);
        feed.MouseButtonUp(engine::MouseButton::Left, {p.x, p.y});
        Frames(1);
    }
    // A missing title gives a readable mismatch instead of a null dereference.
    std::string TitleTerm() const { return dialog->MessageTitle ? dialog->MessageTitle->Term() : "(none)"; }

    WarningDialog* dialog = nullptr;
    int removedAds = 0;
    int adStarts = 0;
    // Keeps the values in call order, so one comparison checks both what was passed and how often.
    std::vector<bool> initialized;
};

TEST_F(ServiceDialogsTest, TheStoreOverlayStaysWhileTheStoreWorksAndItsErrorClosesBackToTheRestoreButton) {
    Start();
    game::StoreProcessingView* store = views->StoreProcessing.Get();
    store->ShowAnimated();
    Frames(30);
    EXPECT_TRUE(store->IsPlayingSequence(game::StoreProcessingView::WaitLoopSequence));
    // Both ways out are tried, the back request and the button. Neither may start the hiding while
    // the wait loop plays.
    gui->OnBackRequested();
    store->BackButton->Click();
    Frames(20);
    EXPECT_TRUE(store->Visible() && !store->Hiding()) << "a purchase under way cannot be dismissed";

    game::SettingsView* settings = views->SettingsView.Get();
    // The settings are opened under the overlay so that the focus has somewhere to return to when
    // the error is closed.
    settings->ShowAnimated();
    store->ShowError();
    EXPECT_EQ(gui->FocusView(), store->BackButton.Get());
    EXPECT_TRUE(store->IsPlayingSequence(game::StoreProcessingView::ErrorSequence));
    // The same request that was ignored above now closes the overlay, because ShowError has ended
    // the wait.
    gui->OnBackRequested();
    EXPECT_TRUE(store->Hiding());
    EXPECT_EQ(gui->FocusView(), settings->RestorePurchases.Get());
    Frames(20);
    EXPECT_FALSE(store->Visible());
    EXPECT_FALSE(store->IsPlayingSingle(game::StoreProcessingView::WaitLoopSequence));
}

TEST_F(ServiceDialogsTest, TheThankYouNoteClosesAtTheFirstMoveToAnotherCellOrWithoutACharacter) {
    Start();
    game::ThankYouView* note = views->ThankYou.Get();
    game::Digger* player = game->Player();
    note->ShowAnimated();
    Frames(60);
    EXPECT_TRUE(note->Visible() && !note->Hiding()) << "the character stands still";
    // Only y changes, by one cell, so a plain fall has to count as a move too.
    game::Coord fallen = player->Coord;
    fallen.y -= 1;
    player->Coord = fallen;
    Frames(2);
    EXPECT_TRUE(note->Hiding());
    Frames(30);
    EXPECT_FALSE(note->Visible());

    note->ShowAnimated();
    Frames(5);
    // The character is taken away while the note is open. The note has to close by itself, with
    // nothing logged as an error.
    game->BindPlayer(nullptr);
    Frames(2);
    EXPECT_TRUE(note->Hiding());
    EXPECT_FALSE(note->Waiting());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The first fields set up the start, the last three are what it must lead to.
struct StartCase {
    const char* name;
    bool offline;
    bool banned;
    int clicks;
    const char* titleTerm;  // none: the dialog stays closed
    int removedAds;
    bool loads;
};

class ServiceDialogStartTest : public ServiceDialogsTest, public ::testing::WithParamInterface<StartCase> {};

// Everything is set before Load because the dialog decides during the start. Start() cannot be
// used here, since it demands that the game becomes ready.
TEST_P(ServiceDialogStartTest, TheDialogDecidesOnceAtTheStart) {
    const StartCase& c = GetParam();
    platform::Reachability::SetOffline(c.offline);
    game::AdSettings::AdBlockSystemEnabled = true;
    if (c.banned) Save().SetAdBlocked(true);
    Save().SetAdClickCount(c.clicks);
    Load();
    dialog = views->WarningDialog.Get();
    // The limit ends the wait in the cases where the dialog holds the load back.
    EXPECT_EQ(RunUntilReady(240), c.loads);
    EXPECT_EQ(dialog->IsOpened(), c.titleTerm != nullptr) << "still, after the load";
    if (c.titleTerm) {
        EXPECT_EQ(TitleTerm(), c.titleTerm);
    }
    EXPECT_EQ(removedAds, c.removedAds);
    EXPECT_EQ(game::ServicesHost::Instance().InternetMissing(), c.offline)
        << "the game and the dialog ask the same host";
    // (A player banned from advertising never sees the splash.)
    if (!c.loads && !c.banned) {
        EXPECT_TRUE(views->Splash->Visible()) << "the splash stays";
    }
    // The block text is filled in only when the ban is what is shown; offline, the missing
    // connection takes precedence.
    if (c.banned && !c.offline) {
        EXPECT_EQ(dialog->MessageText->Parameters().at("BLOCKDURATION"), "24");
        EXPECT_EQ(dialog->MessageText->Parameters().at("CLICKS"), std::to_string(Save().AdClickCount()));
    }
}

// One click gives nothing and two give the warning, which pins the threshold from both sides. The
// two offline rows carry two clicks and a ban, and still remove no ads.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceDialogStartTest,
    ::testing::Values(StartCase{"NoInternet", true, false, 2, "NoInternetTitle", 0, false},
                      StartCase{"NoInternetBeatsAStoredBan", true, true, 0, "NoInternetTitle", 0, false},
                      StartCase{"Banned", false, true, 0, "AdBlockedTitle", 1, false},
                      StartCase{"WarnedAtTheSecondClick", false, false, 2, "AdWarningTitle", 1, true},
                      StartCase{"Nothing", false, false, 1, nullptr, 0, true}),
    [](const ::testing::TestParamInfo<StartCase>& test) { return std::string(test.param.name); });

// Each warning removes the ads, hence two removals, but a single OK must start them again only
// once.
TEST_F(ServiceDialogsTest, TwoWarningsAndOneClickOnOKStartTheAdsOverOnce) {
    Start();
    game::AdSettings::AdBlockSystemEnabled = true;
    dialog->ShowWarningBeforeBanAd();
    Frames(1);
    dialog->ShowWarningBeforeBanAd();
    Frames(1);
    EXPECT_EQ(removedAds, 2);
    EXPECT_EQ(TitleTerm(), "AdWarningTitle");

    ClickOn(dialog->OKButton->Owner());
    EXPECT_EQ(adStarts, 1);
    EXPECT_EQ(initialized, std::vector<bool>{false});
    EXPECT_FALSE(dialog->IsOpened());
    // The dialog is closed now, so a click at the same place must not reach the button again.
    ClickOn(dialog->OKButton->Owner());
    EXPECT_EQ(adStarts, 1);
}

TEST_F(ServiceDialogsTest, TheBanShowsOnlyWhileBannedAndItsOKQuitsFromTheKeyboard) {
    Start();
    game::AdSettings::AdBlockSystemEnabled = true;
    dialog->ShowBanAd();
    EXPECT_FALSE(dialog->IsOpened()) << "not banned";
    // With the ban stored, the two calls swap their roles: the warning is refused and the ban
    // opens.
    Save().SetAdBlocked(true);
    dialog->ShowWarningBeforeBanAd();
    EXPECT_FALSE(dialog->IsOpened()) << "banned: no warning";
    dialog->ShowBanAd();
    EXPECT_TRUE(dialog->IsOpened());
    EXPECT_EQ(TitleTerm(), "AdBlockedTitle");
    feed.KeyDown(engine::KeyCode::Return);
    Frames(1);
    EXPECT_FALSE(engine.QuitRequested()) << "the click comes at the release";
    feed.KeyUp(engine::KeyCode::Return);
    Frames(1);
    EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
