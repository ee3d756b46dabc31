/*
 * Gathers the player's consent, loads four kinds of full-screen ad and shows them when the game
 * asks. Init leads through GatherConsent to InitMobileAds, whose callback sends the first
 * requests; Load then fills one slot per kind, and closing an ad requests the next. Failed consent
 * and failed loads are retried through Invoke, by operation name. A rewarded video keeps its
 * caller's callbacks in pending until AnswerRewardedShowing settles them. Platform callbacks hold
 * a Ref to the manager, since they can arrive after it is gone, and a generation counter marks the
 * loads that RemoveAds has made stale.
 */
#include "services/AdManager.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/AdSettings.h"
#include "game/GameTime.h"
#include "game/SaveGame.h"
#include "platform/Consent.h"
#include "services/ServicesHost.h"

namespace game {

namespace {

using platform::AdKind;

// The "Ads" entries of the "Settings" data, read once.
struct UnitIds {
    std::string Interstitial = "quenlow-interstitial";
    std::string RewardedInterstitial = "quenlow-rewarded-interstitial";
    std::string RewardedVideo = "quenlow-rewarded-video";
    std::string AppOpen = "quenlow-app-open";
    std::string TestDevice = "quenlow-test-device";
};

const UnitIds& Units() {
    // The lambda runs on the first call only, so settings data that changes afterwards has no
    // effect on the ids.
    static const UnitIds ids = [] {
        UnitIds u;
        const std::optional<nlohmann::json> settings = engine::Resources::LoadJson("Settings");
        const nlohmann::json* ads = nullptr;
        if (settings && settings->is_object()) {
            auto it = settings->find("Ads");
            // This points into settings, which lives only as long as the lambda; the ids are
            // therefore copied out as strings.
            if (it != settings->end() && it->is_object()) ads = &*it;
        }
        if (!ads) {
            engine::Log::Warning("The settings have no \"Ads\" entries; the ad unit ids are the defaults");
            return u;
        }
        auto read = [ads](const char* key, std::string& into) {
            auto it = ads->find(key);
            // A wrong type or an empty text counts as missing. Each key is judged alone, so one
            // bad entry leaves the other ids as read.
            if (it != ads->end() && it->is_string() && !it->get<std::string>().empty()) {
                into = it->get<std::string>();
            } else {
                engine::Log::Warning(std::string("The ad settings have no \"") + key +
                                     "\"; the default stays");
            }
        };
        read("InterstitialID", u.Interstitial);
        read("InterstitialRewardedID", u.RewardedInterstitial);
        read("RewardedVideoID", u.RewardedVideo);
        read("AppOpenID", u.AppOpen);
        read("TestDeviceID", u.TestDevice);
        return u;
    }();
    return ids;
}

const std::string& UnitId(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return Units().Interstitial;
        case AdKind::AppOpen:
            return Units().AppOpen;
        case AdKind::Rewarded:
            return Units().RewardedVideo;
        case AdKind::RewardedInterstitial:
            return Units().RewardedInterstitial;
    }
    // Reached only by a value that the switch does not name.
    return Units().Interstitial;
}

// The load-failure messages of a kind: with an error, and without one (no ad to give).
struct LoadMessages {
    // Also the operation name that Load passes to Invoke for the retry, so it must match a name
    // exposed in OnInit letter for letter.
    const char* name;
    const char* withError;
    const char* withoutError;
};
LoadMessages MessagesOf(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return {"RequestAdmobInterstitial",
                    "Interstitial ad failed to load with error: ", "Interstitial ad failed to load."};
        case AdKind::AppOpen:
            return {"RequestAppOpenAd",
                    "App open ad failed to load with error: ", "App open ad failed to load."};
        case AdKind::Rewarded:
            return {"RequestVideoAd",
                    "Rewarded ad failed to load with error: ", "Rewarded ad failed to load."};
        case AdKind::RewardedInterstitial:
            return {"RequestRewardedInterstitialAd", "Rewarded interstitial ad failed to load with error: ",
                    "Rewarded interstitial ad failed to load."};
    }
    return {"", "", ""};
}

// A reward's amount as text: whole amounts without a fraction ("1"), others as they come ("2.5").
std::string AmountText(double amount) {
    // The finite test comes first because infinity equals its own floor and would reach the cast,
    // which is undefined for it. The limit of 1e15 keeps the value well inside long long and
    // within the range where a double holds whole numbers exactly. An amount of 3.0 gives "3";
    // 1e15 itself already takes the path below.
    if (std::isfinite(amount) && amount == std::floor(amount) && std::fabs(amount) < 1e15)
        return std::to_string(static_cast<long long>(amount));
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", amount);
    return text;
}

std::string PaidText(const char* what, const platform::AdValue& value) {
    // The paid event's own format, its open bracket included.
    return std::string(what) + " (currency: " + value.CurrencyCode +
           ", value: " + std::to_string(value.Value);
}

constexpr std::string_view BannerSizes[] = {"768x1024", "300x250", "320x100", "320x480",
                                            "320x50",   "468x60",  "480x320", "728x90"};

bool IsBanner(const std::string& name) {
    for (std::string_view size : BannerSizes) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "320x50 top" counts as a banner, "top 320x50" does not.
        if (name.rfind(size, 0) == 0) return true;
    }
    return false;
}

void DestroyBanners(engine::Object* o) {
    // The walk stops at a match: the children of a banner are not visited, only those of objects
    // that stay.
    if (IsBanner(o->Name())) {
        engine::Destroy(o);
        return;
    }
    for (engine::Object* child : o->Children())
        DestroyBanners(child);
}

// The hooks that lead from the ads back into the game. Each may be empty, so the callers test one
// before calling it.
const ServicesHost::GameParts& GameSide() {
    return ServicesHost::Instance().Game;
}

}  // namespace

std::string AdManager::AdmobInterstitialID() {
    return Units().Interstitial;
}
std::string AdManager::AdmobInterstitialRewardedID() {
    return Units().RewardedInterstitial;
}
std::string AdManager::AdmobRewardedVideoID() {
    return Units().RewardedVideo;
}
std::string AdManager::AdmobAppOpenID() {
    return Units().AppOpen;
}
std::vector<std::string> AdManager::TestDeviceIds() {
    return {"SIMULATOR", Units().TestDevice};
}

bool AdManager::AdBlockSystemEnabled() {
    return AdSettings::AdBlockSystemEnabled;
}

// Lifecycle.

void AdManager::OnInit() {
    // Invoke finds an operation by this text. The first name serves the consent retry, the other
    // four serve the load retries through MessagesOf, so a rename has to be made in both places.
    ExposeOperation("InitializeAdsConsent", [this] { InitializeAdsConsent(); });
    ExposeOperation("RequestAdmobInterstitial", [this] { RequestAdmobInterstitial(); });
    ExposeOperation("RequestAppOpenAd", [this] { RequestAppOpenAd(); });
    ExposeOperation("RequestVideoAd", [this] { RequestVideoAd(); });
    ExposeOperation("RequestRewardedInterstitialAd", [this] { RequestRewardedInterstitialAd(); });

    // The screens' way in; what a test put in place first stays.
    ServicesHost::Advertising& a = ServicesHost::Instance().Ads;
    // The hooks look the manager up at each call instead of capturing this; without one they do
    // nothing or give a negative answer.
    if (!a.Initialize)
        a.Initialize = [] {
            if (AdManager* m = Instance()) m->Init();
        };
    if (!a.Init)
        a.Init = [] {
            if (AdManager* m = Instance()) m->Init();
        };
    if (!a.RewardedVideoReady)
        a.RewardedVideoReady = [] {
            const AdManager* m = Instance();
            return m && m->IsVideoAvailable(true);
        };
    if (!a.ShowRewardedVideo)
        a.ShowRewardedVideo = [](std::function<void()> onReward, std::function<void()> onFail) {
            if (AdManager* m = Instance()) {
                m->ShowVideoAds(true, std::move(onReward), std::move(onFail));
            } else if (onFail) {
                // With no manager the caller still gets its failure, so a screen waiting for the
                // video is not left without an answer.
                onFail();
            }
        };
    if (!a.ShowOrPassAdsIfCan)
        a.ShowOrPassAdsIfCan = [] {
            if (AdManager* m = Instance()) m->ShowOrPassAdsIfCan();
        };
    if (!a.RemoveAds)
        a.RemoveAds = [] {
            if (AdManager* m = Instance()) m->RemoveAds();
        };
    if (!a.SetInitialized)
        a.SetInitialized = [](bool value) {
            if (AdManager* m = Instance()) m->SetInitialized(value);
        };
    if (!a.OpenPrivacyOptions)
        a.OpenPrivacyOptions = [] {
            if (AdManager* m = Instance()) m->OpenPrivacyOptions();
        };
}

void AdManager::OnStarted() {
    // The consent error popup starts closed; the screens keep theirs hidden until asked.
}

void AdManager::OnDestroyed() {
    // The app-state event belongs to the platform and not to the manager, so the listener has to
    // be taken off here or it would stay registered.
    if (listeningToAppState) platform::MobileAds::AppStateChanged().Remove(appStateListener);
    listeningToAppState = false;
    for (auto& ad : ads) {
        // Destroy comes before the reset because others may still share the pointer through
        // LoadedAd; dropping this reference alone would not end the ad.
        if (ad) ad->Destroy();
        ad.reset();
    }
}

// Start-up and consent.

void AdManager::Init() {
    // The initialized flag is set in the callback of InitMobileAds, not here, so a call made
    // before that callback goes through the consent steps again.
    if (initialized || SaveGame::Instance().AdBlocked()) return;
    platform::MobileAds::SetiOSAppPauseOnBackground(true);
    platform::MobileAds::RaiseAdEventsOnUnityMainThread(true);
    // Set ahead of consent and initialization, so the first ad requests already run under this
    // configuration.
    platform::MobileAds::SetRequestConfiguration({TestDeviceIds()});
    // A retry still waiting would gather a second time.
    CancelInvoke("InitializeAdsConsent");
    InitializeAdsConsent();
}

void AdManager::InitializeAdsConsent() {
    engine::Log::Info("Gathering the player's consent for the ads.");
    const engine::Ref<AdManager> self = this;
    GatherConsent([self](const std::string* error) {
        if (self) self->OnConsentGathered(error);
    });
}

// A null error means that the consent steps ended without a failure, not that ads are allowed;
// that is asked separately below.
void AdManager::OnConsentGathered(const std::string* error) {
    if (error) {
        engine::Log::Error("Failed to gather consent with error: " + *error);
        // The retry repeats the whole consent step, and again after each further failure, with no
        // limit on the attempts.
        Invoke("InitializeAdsConsent", RetrySeconds);
        return;
    }
    engine::Log::Info(
        std::string(platform::ConsentInformation::StatusName(platform::ConsentInformation::ConsentStatus())));
    // When consent ends without an error but ads may not be requested, start-up stops here:
    // nothing is initialized and no retry is scheduled.
    if (CanRequestAds()) InitMobileAds();
}

void AdManager::InitMobileAds() {
    const engine::Ref<AdManager> self = this;
    platform::MobileAds::Initialize([self](const platform::InitializationStatus&) {
        if (!self) return;
        engine::Log::Info("Initialization complete.");
        self->initialized = true;
        // The requests wait for this callback because the ad library must be ready before it loads
        // anything. The four kinds load side by side, each behind its own loading flag, so a
        // failure of one does not hold up the others.
        self->RequestAdmobInterstitial();
        self->RequestAppOpenAd();
        self->RequestVideoAd();
        self->RequestRewardedInterstitialAd();
    });
}

std::function<void(const std::string*)> AdManager::WithPopup(
    std::function<void(const std::string*)> onComplete) {
    // Every completion message reaches the popup too, after the caller.
    const engine::Ref<AdManager> self = this;
    // The Ref guards only the popup. The caller's callback is owned by this closure and can run
    // even when the manager no longer exists.
    return [self, onComplete = std::move(onComplete)](const std::string* message) {
        if (onComplete) onComplete(message);
        if (self) self->UpdateErrorPopup(message);
    };
}

// Asks the platform for the current consent state and shows a form only if one is still needed.
// The result reaches onComplete as a message, or as null when there was no error; if the manager
// goes away during the update, onComplete is not called.
void AdManager::GatherConsent(std::function<void(const std::string* error)> onComplete) {
    engine::Log::Info("Gathering consent.");
    const platform::ConsentRequestParameters parameters{false, platform::DebugGeography::Disabled};
    const engine::Ref<AdManager> self = this;
    auto chain = WithPopup(std::move(onComplete));
    platform::ConsentInformation::Update(
        parameters, [self, chain](const std::optional<platform::FormError>& error) {
            if (!self) return;
            // Done before the error test, so the button follows the platform's state after a
            // failed update too.
            self->UpdatePrivacyButton();
            if (error) {
                // The pointer leads into the platform's error object, so a receiver that wants to
                // keep the text has to copy it during the call.
                chain(&error->Message);
                return;
            }
            // If ads may already be requested, the form is skipped and the chain ends with success
            // at once.
            if (self->CanRequestAds()) {
                chain(nullptr);
                return;
            }
            platform::ConsentForm::LoadAndShowConsentFormIfRequired(
                [self, chain](const std::optional<platform::FormError>& dismissal) {
                    if (self) self->UpdatePrivacyButton();
                    // Closing the form without an error is reported as success even if the answer
                    // does not permit ads; OnConsentGathered checks that permission itself.
                    chain(dismissal ? &dismissal->Message : nullptr);
                });
        });
}

void AdManager::ShowPrivacyOptionsForm(std::function<void(const std::string* error)> onComplete) {
    engine::Log::Info("Showing privacy options form.");
    const engine::Ref<AdManager> self = this;
    auto chain = WithPopup(std::move(onComplete));
    platform::ConsentForm::ShowPrivacyOptionsForm(
        [self, chain](const std::optional<platform::FormError>& error) {
            if (self) self->UpdatePrivacyButton();
            chain(error ? &error->Message : nullptr);
        });
}

void AdManager::OpenPrivacyOptions() {
    ShowPrivacyOptionsForm([](const std::string* error) {
        if (error) {
            engine::Log::Error("Failed to show consent privacy form with error: " + *error);
        } else {
            engine::Log::Info("Privacy form opened successfully.");
        }
    });
}

void AdManager::UpdatePrivacyButton() {
    // The button can be used only while the platform requires a privacy entry point, so this runs
    // again after each step that may change the requirement.
    if (const auto& set = GameSide().SetPrivacyButtonInteractable) {
        set(platform::ConsentInformation::PrivacyOptionsRequirementStatus() ==
            platform::PrivacyOptionsRequirementStatus::Required);
    }
}

void AdManager::UpdateErrorPopup(const std::string* message) {
    // Null is the success message of the consent chains, so a completed step opens no popup.
    if (!message || message->empty()) return;
    const ServicesHost::GameParts& side = GameSide();
    if (side.ShowConsentError) side.ShowConsentError(*message);
    // The chains call UpdatePrivacyButton first and this afterwards, so following an error the
    // button ends up usable even where the requirement alone would have disabled it.
    if (side.SetPrivacyButtonInteractable) side.SetPrivacyButtonInteractable(true);
}

void AdManager::ResetConsentInformation() {
    platform::ConsentInformation::Reset();
    UpdatePrivacyButton();
}

bool AdManager::CanRequestAds() const {
    return platform::ConsentInformation::CanRequestAds();
}

// True for any status but Unknown, which includes consent that is required and not yet given. It
// can therefore hold while CanRequestAds is false.
bool AdManager::HaveSetupConsent() const {
    return platform::ConsentInformation::ConsentStatus() != platform::ConsentStatus::Unknown;
}

// A flag of the saved game that reads as true until it is first written. CanRequestAds asks the
// platform and does not look at it.
bool AdManager::ConsentActive() const {
    return SaveGame::Instance().GetBool("ConsentActive", true);
}

void AdManager::SetConsentActive(bool value) {
    SaveGame::Instance().SetBool("ConsentActive", value);
}

// Loading.

void AdManager::Load(Kind kind, std::function<void(std::shared_ptr<platform::FullScreenAd>)> onLoaded) {
    const size_t k = static_cast<size_t>(kind);
    // The Request methods return early while this is set, so a kind has at most one current load.
    // It must be cleared on both outcomes below, or the kind could never be requested again.
    loading[k] = true;
    const engine::Ref<AdManager> self = this;
    // A copy of the counter at the time of asking. If it was 0 and RemoveAds has since raised it
    // to 1, the answer is stale and its ad is destroyed instead of kept.
    const int asked = generation;
    platform::FullScreenAd::Load(
        kind, UnitId(kind), platform::AdRequest{},
        [self, kind, k, asked, onLoaded](std::shared_ptr<platform::FullScreenAd> ad,
                                         const std::optional<platform::AdError>& error) {
            // Asked for by a manager that is gone, or before the ads were removed: not kept.
            if (!self || asked != self->generation) {
                // The loading flag is left alone here: RemoveAds has already cleared it, and by
                // now it may belong to a newer load of the same kind.
                if (ad) ad->Destroy();
                return;
            }
            // Cleared before the retry or the handler runs, since both lead to Request methods
            // that would refuse while it is set.
            self->loading[k] = false;
            // An answer with neither an error nor an ad is a failure too; it gets the message
            // without a detail.
            if (error || !ad) {
                const LoadMessages m = MessagesOf(kind);
                engine::Log::Error(error ? m.withError + error->Message : std::string(m.withoutError));
                if (ad) ad->Destroy();
                // The retry goes through the kind's Request method rather than straight to Load,
                // so an ad block set in the meantime still stops it.
                self->Invoke(m.name, RetrySeconds);
                return;
            }
            // Runs only with a living manager and a non-null ad. That is why the handlers given to
            // Load use self unchecked at their top level, while the events they register, which
            // fire later, test it again.
            onLoaded(std::move(ad));
        });
}

void AdManager::Keep(Kind kind, std::shared_ptr<platform::FullScreenAd> ad) {
    std::shared_ptr<platform::FullScreenAd>& slot = Slot(kind);
    // The comparison prevents an ad that is handed in twice from being destroyed and then stored.
    if (slot && slot != ad) slot->Destroy();
    slot = std::move(ad);
}

void AdManager::RequestAdmobInterstitial() {
    if (SaveGame::Instance().AdBlocked() || loading[static_cast<size_t>(Kind::Interstitial)]) return;
    // The old ad goes before the new load starts, so no interstitial is available until the load
    // succeeds.
    if (auto& previous = Slot(Kind::Interstitial)) {
        previous->Destroy();
        previous.reset();
    }
    const engine::Ref<AdManager> self = this;
    Load(Kind::Interstitial, [self](std::shared_ptr<platform::FullScreenAd> ad) {
        // The reference is taken before the pointer is moved into the slot; it stays valid because
        // the slot then owns the ad.
        platform::FullScreenAd& a = *ad;
        self->Keep(Kind::Interstitial, std::move(ad));
        // An interstitial has no reward callback, so the paid event is what counts it as watched.
        // The two rewarded kinds count when the reward is granted.
        a.OnAdPaid.Add([self](const platform::AdValue&) {
            if (self) self->CountWatchedAd();
        });
        a.OnAdFullScreenContentFailed.Add([](const platform::AdError& error) {
            engine::Log::Error("Interstitial ad failed to show with error: " + error.Message);
        });
        a.OnAdClicked.Add([self] {
            if (self) self->OnCountAdClick();
        });
        a.OnAdFullScreenContentClosed.Add([self] {
            engine::Log::Info("Interstitial ad closed.");
            // The closed ad is used up, so the next one is requested here; the request also
            // destroys the old one.
            if (self) self->RequestAdmobInterstitial();
        });
    });
}

void AdManager::DestroyAppOpenAd() {
    if (auto& ad = Slot(Kind::AppOpen)) {
        ad->Destroy();
        ad.reset();
    }
}

void AdManager::RequestAppOpenAd() {
    if (SaveGame::Instance().AdBlocked() || loading[static_cast<size_t>(Kind::AppOpen)]) return;
    engine::Log::Info("Requesting App Open ad.");
    DestroyAppOpenAd();
    const engine::Ref<AdManager> self = this;
    // This method runs again after each showing. Without the flag every run would add another
    // listener, and a single return to the app would try to show the ad several times.
    if (!listeningToAppState) {
        listeningToAppState = true;
        appStateListener = platform::MobileAds::AppStateChanged().Add([self](platform::AppState state) {
            if (self) self->OnAppStateChanged(state);
        });
    }
    Load(Kind::AppOpen, [self](std::shared_ptr<platform::FullScreenAd> ad) {
        engine::Log::Info("App Open ad loaded. Please background the app and return.");
        platform::FullScreenAd& a = *ad;
        self->Keep(Kind::AppOpen, std::move(ad));
        // The lifetime counts from the moment of loading, not from the request, and is replaced
        // with each new ad.
        self->appOpenExpireTime = engine::DateTime::Now() + self->APPOPEN_TIMEOUT;
        a.OnAdFullScreenContentOpened.Add([] { engine::Log::Info("App open ad opened."); });
        a.OnAdFullScreenContentClosed.Add([self] {
            engine::Log::Info("App open ad closed.");
            if (self) self->RequestAppOpenAd();
        });
        a.OnAdImpressionRecorded.Add([] { engine::Log::Info("App open ad recorded an impression."); });
        a.OnAdClicked.Add([self] {
            engine::Log::Info("App open ad recorded a click.");
            if (self) self->OnCountAdClick();
        });
        a.OnAdFullScreenContentFailed.Add([](const platform::AdError& error) {
            engine::Log::Error("App open ad failed to show with error: " + error.Message);
        });
        a.OnAdPaid.Add([](const platform::AdValue& value) {
            engine::Log::Info(PaidText("App open ad received a paid event.", value));
        });
    });
}

// Unlike the interstitial request, this leaves the current ad in its slot; Keep destroys it once
// the new one has arrived.
void AdManager::RequestVideoAd() {
    if (SaveGame::Instance().AdBlocked() || loading[static_cast<size_t>(Kind::Rewarded)]) return;
    engine::Log::Info("Requesting Rewarded Video ad.");
    const engine::Ref<AdManager> self = this;
    Load(Kind::Rewarded, [self](std::shared_ptr<platform::FullScreenAd> ad) {
        platform::FullScreenAd& a = *ad;
        const std::weak_ptr<platform::FullScreenAd> weak = ad;
        self->Keep(Kind::Rewarded, std::move(ad));
        // The showing's answer comes at the close; a click only counts.
        a.OnAdFullScreenContentClosed.Add([self] {
            if (!self) return;
            // The answer depends on whether the reward came before the close: with it the caller
            // hears success, without it failure. Answering comes before the new request, so the
            // caller does not wait for a load.
            self->AnswerRewardedShowing();
            self->RequestVideoAd();
        });
        a.OnAdClicked.Add([self] {
            if (self) self->OnCountAdClick();
        });
        a.OnAdFullScreenContentFailed.Add([self](const platform::AdError& error) {
            engine::Log::Error("Rewarded ad failed to show with error: " + error.Message);
            if (!self) return;
            // A failed showing has no close to rely on, so its caller is answered here, normally
            // with the failure because no reward was seen.
            self->AnswerRewardedShowing();
            self->RequestVideoAd();
        });
    });
}

void AdManager::RequestRewardedInterstitialAd() {
    if (SaveGame::Instance().AdBlocked() || loading[static_cast<size_t>(Kind::RewardedInterstitial)]) return;
    engine::Log::Info("Requesting Rewarded Interstitial ad.");
    const engine::Ref<AdManager> self = this;
    Load(Kind::RewardedInterstitial, [self](std::shared_ptr<platform::FullScreenAd> ad) {
        engine::Log::Info("Rewarded interstitial ad loaded.");
        platform::FullScreenAd& a = *ad;
        self->Keep(Kind::RewardedInterstitial, std::move(ad));
        a.OnAdFullScreenContentOpened.Add([] { engine::Log::Info("Rewarded interstitial ad opening."); });
        a.OnAdFullScreenContentClosed.Add([self] {
            engine::Log::Info("Rewarded interstitial ad closed.");
            if (self) self->RequestRewardedInterstitialAd();
        });
        a.OnAdImpressionRecorded.Add(
            [] { engine::Log::Info("Rewarded interstitial ad recorded an impression."); });
        a.OnAdClicked.Add([self] {
            engine::Log::Info("Rewarded interstitial ad recorded a click.");
            if (self) self->OnCountAdClick();
        });
        a.OnAdFullScreenContentFailed.Add([](const platform::AdError& error) {
            engine::Log::Error("Rewarded interstitial ad failed to show with error: " + error.Message);
        });
        a.OnAdPaid.Add([](const platform::AdValue& value) {
            engine::Log::Info(PaidText("Rewarded interstitial ad received a paid event.", value));
        });
    });
}

// Showing.

bool AdManager::IsVideoAvailable(bool) const {
    const auto& video = Slot(Kind::Rewarded);
    return video && video->CanShowAd();
}

bool AdManager::IsAdmobInterstitialAvailable() const {
    const auto& ad = Slot(Kind::Interstitial);
    return ad && ad->CanShowAd();
}

// Null when the kind has no ad. The caller shares ownership, but the manager may still destroy the
// ad while the caller holds it.
std::shared_ptr<platform::FullScreenAd> AdManager::LoadedAd(platform::AdKind kind) const {
    return Slot(kind);
}

void AdManager::ShowVideoAds(bool rewarded, std::function<void()> onSuccess, std::function<void()> onError) {
    // Without a reward at stake nothing is shown and the caller succeeds at once.
    if (!rewarded) {
        if (onSuccess) onSuccess();
        return;
    }
    const std::shared_ptr<platform::FullScreenAd>& video = Slot(Kind::Rewarded);
    if (!video || !video->CanShowAd()) {
        if (onError) onError();
        return;
    }
    // A showing that never closed gives way to this one with its failure.
    if (pending) AnswerRewardedShowing();
    // Stored before Show, so an event raised during that call already finds the showing it belongs
    // to.
    pending = Showing{std::move(onSuccess), std::move(onError)};
    const engine::Ref<AdManager> self = this;
    video->Show([self](const platform::Reward& reward) {
        engine::Log::Info("Rewarded ad granted a reward: " + AmountText(reward.Amount));
        if (!self) return;
        // The reward is only noted here; the caller's success waits for the close. With no showing
        // pending, it is just logged and counted.
        if (self->pending) self->pending->rewardSeen = true;
        self->CountWatchedAd();
    });
}

void AdManager::AnswerRewardedShowing() {
    if (!pending) return;
    // The showing is moved out and pending cleared before a callback runs. If onSuccess starts
    // another video through ShowVideoAds, that call finds nothing pending, and the new showing it
    // stores is not wiped when this method returns.
    Showing showing = std::move(*pending);
    pending.reset();
    if (showing.rewardSeen) {
        if (showing.onSuccess) showing.onSuccess();
    } else if (showing.onError) {
        showing.onError();
    }
}

void AdManager::ShowOrPassAdsIfCan() {
    ShowInterstitial();
}

void AdManager::ShowAdsIfPassedIfCan() {
    ShowInterstitial();
}

void AdManager::ShowInterstitial() {
    const auto& ad = Slot(Kind::Interstitial);
    // Nothing is requested or remembered when no ad is ready: the call is simply passed over,
    // which holds for both public methods above.
    if (ad && ad->CanShowAd()) ad->Show();
}

void AdManager::ShowRewardedInterstitialAd() {
    if (const auto& ad = Slot(Kind::RewardedInterstitial)) {
        const engine::Ref<AdManager> self = this;
        ad->Show([self](const platform::Reward& reward) {
            engine::Log::Info("Rewarded interstitial granded a reward: " + AmountText(reward.Amount));
            if (self) self->CountWatchedAd();
        });
        return;
    }
    engine::Log::Info("Rewarded interstitial ad is not ready yet.");
    // This showing is given up, not postponed: the ad requested here is for a later call. The
    // request does nothing if one is already under way.
    RequestRewardedInterstitialAd();
}

void AdManager::OnAppStateChanged(platform::AppState state) {
    engine::Log::Info("App State is " + std::string(platform::MobileAds::StateName(state)));
    const engine::Ref<AdManager> self = this;
    // Moves the showing to the update loop instead of running it inside the platform's event. The
    // manager is tested when the action runs, since it may have gone in between.
    platform::MobileAds::ExecuteInUpdate([self, state] {
        if (self && state == platform::AppState::Foreground) self->ShowAppOpenAd();
    });
}

bool AdManager::IsAppOpenAdAvailable() const {
    const auto& ad = Slot(Kind::AppOpen);
    // At the exact expiry time the ad already counts as too old, which matches the opposite test
    // in ShowAppOpenAd.
    return ad && ad->CanShowAd() && engine::DateTime::Now() < appOpenExpireTime;
}

void AdManager::ShowAppOpenAd() {
    const auto& ad = Slot(Kind::AppOpen);
    // The ad is still showable but its time has run out. Nothing is shown on this return, and the
    // slot reference is not used after the ad is destroyed.
    if (ad && ad->CanShowAd() && !(engine::DateTime::Now() < appOpenExpireTime)) {
        // Too old to be shown: a fresh one for the next return.
        DestroyAppOpenAd();
        RequestAppOpenAd();
        return;
    }
    if (IsAppOpenAdAvailable()) ad->Show();
}

void AdManager::RemoveAds() {
    // Only a player who is not yet blocked gets the normal speed and the resumed game. This method
    // does not set the block itself, and the Request methods stop only for that flag, so without
    // it later requests load again.
    if (!SaveGame::Instance().AdBlocked()) {
        GameTime::NormalSpeedAll();
        if (GameTime::Paused()) GameTime::Resume();
    }
    // A rewarded showing can no longer close: its caller hears the failure now.
    AnswerRewardedShowing();
    for (auto& ad : ads) {
        if (ad) ad->Destroy();
        ad.reset();
    }
    // Makes the loads still under way stale, so an ad that arrives after the removal is destroyed
    // on arrival.
    ++generation;
    // Stale answers return without touching these flags, so they have to be cleared here or the
    // kinds would stay locked against new requests.
    loading.fill(false);
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    std::vector<engine::Scene*> all = scenes.LoadedScenes();
    // Added by hand so that banners living outside the ordinary scenes are found too.
    if (engine::Scene* persistent = scenes.PersistentScene()) all.push_back(persistent);
    for (engine::Scene* scene : all) {
        for (engine::Object* root : scene->GetRootObjects())
            DestroyBanners(root);
    }
}

// Counting.

void AdManager::CountWatchedAd() {
    if (const auto& count = GameSide().CountWatchedAd) count();
}

void AdManager::OnCountAdClick() {
    // With the block system off, clicks are not even recorded, so neither the warning nor the ban
    // can follow from them.
    if (!AdBlockSystemEnabled()) return;
    SaveGame& save = SaveGame::Instance();
    save.SetAdClickCount(save.AdClickCount() + 1);
    // The new count is stored before both checks read it, and the warning is checked while the ban
    // has not been evaluated for this click.
    CheckAdClickWarn();
    CheckAdClickBan();
}

void AdManager::CheckAdClickWarn() {
    SaveGame& save = SaveGame::Instance();
    // Equality makes the warning appear on one click only: the one that brings the count to
    // AdClickedToWarn, not the one after it.
    if (!save.AdBlocked() && save.AdClickCount() == AdClickedToWarn) {
        if (const auto& warn = GameSide().ShowWarningBeforeBanAd) warn();
    }
}

void AdManager::CheckAdClickBan() {
    SaveGame& save = SaveGame::Instance();
    save.SetAdBlocked(save.AdClickCount() == AdClickedToBlock);
    if (save.AdBlocked()) {
        // Called after the flag is stored, so an ad request made from this hook is already
        // refused.
        if (const auto& ban = GameSide().ShowBanAd) ban();
    }
}

}  // namespace game
