/*
 * Simulates full-screen ads from loading to closing, without a network. Load posts its answer to
 * the main-thread queue; Show turns the ad into an AdShowing, which either the desktop screen or a
 * set of delayed steps drives through Click, Reward and Close. Those steps raise the ad's events
 * through FullScreenAd::Raise, at once or by the queue as the option says. One process-wide State
 * holds the options, the load counts and the showing now up, and Duck keeps the sound down from
 * Show until Close.
 */
#include "platform/MobileAds.h"

#include <array>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Engine.h"
#include "engine/loop/EngineSystem.h"
#include "platform/Application.h"
#include "platform/MainThread.h"
#include "platform/StandInScreens.h"
#include "platform/StandInSettings.h"

namespace platform {

namespace {

struct State {
    bool pauseOnBackground = false;
    bool mainThreadEvents = false;
    RequestConfiguration configuration;
    // Indexed by the value of AdKind, so its size has to follow the number of kinds there.
    std::array<int, 4> loads{};
    // Weak, so that the record does not prolong a showing: the screen or the posted steps own it.
    std::weak_ptr<AdShowing> showing;
};

State& Current() {
    static State state;
    return state;
}

// The SDK's own start-up takes a moment.
constexpr double InitializeSeconds = 0.3;

// Raises the application's state event when the engine's pause flag changes (checked at each frame's
// start, so the event sees the state the game's components were told of in the frame before).
class AppStateWatch : public engine::EngineSystem {
public:
    // Starting from the present pause flag means that adding the watch raises no event by itself.
    explicit AppStateWatch(engine::Engine& e) : engine(e), paused(e.IsPaused()) {}
    void OnFrameStart() override {
        if (engine.IsPaused() == paused) return;
        paused = engine.IsPaused();
        MobileAds::AppStateChanged().Invoke(paused ? AppState::Background : AppState::Foreground);
    }

private:
    engine::Engine& engine;
    bool paused;
};

void WatchAppState() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    // One watch per engine. With no engine yet nothing is added, which is why both Initialize and
    // AppStateChanged come through here and try again.
    if (e && !e->GetSystem<AppStateWatch>()) e->AddSystem(std::make_unique<AppStateWatch>(*e));
}

// While an ad is up the game's sound gives way: the world holds still and the music goes quiet.
// What the game set meanwhile is left as the game set it.
class Duck {
public:
    static void Begin() {
        Duck& d = Get();
        // A second Begin must not save again: it would take the silenced state for the game's own,
        // and End would then restore silence.
        if (d.on) return;
        d.on = true;
        d.worldPaused = engine::AudioListener::Pause;
        engine::AudioListener::Pause = true;
        // Stays empty when there is no audio system or the mixer does not know the parameter; End
        // then leaves the mixer alone.
        d.music.reset();
        if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
            float value = 0;
            if (audio->Mixer().GetFloat("musicVolume", value)) {
                d.music = value;
                audio->Mixer().SetFloat("musicVolume", engine::AudioMixer::SilentDb);
            }
        }
    }
    static void End() {
        Duck& d = Get();
        if (!d.on) return;
        d.on = false;
        engine::AudioListener::Pause = d.worldPaused;
        engine::AudioSystem* audio = engine::AudioSystem::Current();
        float value = 0;
        // The old volume returns only if the mixer still holds the silent level. If the music
        // stood at -10 and something set it to -5 during the ad, End reads -5 and keeps it.
        if (audio && d.music && audio->Mixer().GetFloat("musicVolume", value) &&
            value == engine::AudioMixer::SilentDb)
            audio->Mixer().SetFloat("musicVolume", *d.music);
    }

private:
    static Duck& Get() {
        static Duck duck;
        return duck;
    }
    bool on = false;
    bool worldPaused = false;
    std::optional<float> music;
};

bool IsRewarded(AdKind kind) {
    return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial;
}

// The viewer nobody sees: does what the settings say with the showing, on the main thread.
void WatchUnseen(const std::shared_ptr<AdShowing>& showing) {
    const StandInSettings& settings = StandInSettings::Current();
    const double seconds = showing->Seconds();
    // The posted step holds the showing by shared pointer, and the showing holds the ad, so both
    // live until the last step has run even if the game lets go of them.
    auto later = [showing](double delay, void (AdShowing::*step)()) {
        MainThread::Post([showing, step] { ((*showing).*step)(); }, delay);
    };
    switch (settings.AdWatch) {
        case AdViewer::Watch:
            // Reward has to run before Close, since an ended showing ignores it. Both carry the
            // same delay, so the order of these two posts matters.
            later(seconds, &AdShowing::Reward);
            later(seconds, &AdShowing::Close);
            break;
        case AdViewer::Close:
            // Halfway through, so no reward is handed over: a 10 second ad closes after 5.
            later(seconds / 2, &AdShowing::Close);
            break;
        case AdViewer::Click:
            later(0, &AdShowing::Click);
            later(seconds, &AdShowing::Reward);
            later(seconds, &AdShowing::Close);
            break;
        // Show reports this case as a failure before it makes a showing, so there is no step to
        // schedule.
        case AdViewer::Fail:
            break;
    }
}

}  // namespace

// AdShowing.

AdShowing::AdShowing(std::shared_ptr<FullScreenAd> a, double s) : ad(a), kind(a->Kind()), seconds(s) {}

bool AdShowing::Rewarded() const {
    return IsRewarded(kind);
}

void AdShowing::Click() {
    if (ended || clicked) return;
    clicked = true;
    // The local copy keeps the ad alive through its handlers, even if one of them drops the last
    // reference to this showing.
    if (auto a = ad) a->Raise([](FullScreenAd& x) { x.OnAdClicked.Invoke(); });
}

void AdShowing::Reward() {
    if (ended || rewardGranted) return;
    rewardGranted = true;
    const std::shared_ptr<FullScreenAd>& a = ad;
    if (!a) return;
    // Every kind of ad reports a payment, rewarded or not. The value is in micros: 12000 is 0.012
    // USD.
    a->Raise([](FullScreenAd& x) { x.OnAdPaid.Invoke(AdValue{"USD", 12000}); });
    if (!IsRewarded(kind)) return;
    a->Raise([](FullScreenAd& x) {
        // onReward is looked up when the event runs, so a Destroy before then means no reward. It
        // is called through a copy because the callback may itself call Destroy, which clears the
        // member.
        if (auto reward = x.onReward) reward(platform::Reward{"coins", 1});
    });
}

void AdShowing::Close() {
    if (ended) return;
    // Set before anything is raised: a handler that calls Close again returns at once, and
    // CurrentShowing already answers none.
    ended = true;
    // Sound comes back before the closed event. A handler may show the next ad right there; if End
    // ran afterwards, it would bring the sound back under that new ad.
    Duck::End();
    if (Application::Platform() == RuntimePlatform::IPhonePlayer && Current().pauseOnBackground) {
        if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->InjectAppPause(false);
    }
    if (auto a = ad) a->Raise([](FullScreenAd& x) { x.OnAdFullScreenContentClosed.Invoke(); });
}

// FullScreenAd.

FullScreenAd::FullScreenAd(AdKind k, std::string id) : kind(k), unitId(std::move(id)) {}

void FullScreenAd::Load(AdKind kind, const std::string& unitId, const AdRequest&, LoadCallback onLoaded) {
    // Counts requests, not results: failed loads and loads without a callback are included.
    ++Current().loads[static_cast<size_t>(kind)];
    const StandInSettings& settings = StandInSettings::Current();
    // The outcome is fixed when the load is asked for, so settings changed during the latency do
    // not affect it. Offline overrides the configured fill.
    const AdFill fill = settings.Offline ? AdFill::Error : settings.Ads;
    MainThread::Post(
        [kind, unitId, fill, onLoaded = std::move(onLoaded)] {
            if (!onLoaded) return;
            switch (fill) {
                case AdFill::Fill:
                    onLoaded(std::make_shared<FullScreenAd>(kind, unitId), std::nullopt);
                    break;
                case AdFill::NoFill:
                    // Neither ad nor error, so a caller has to test the ad pointer and not just
                    // the error.
                    onLoaded(nullptr, std::nullopt);
                    break;
                case AdFill::Error:
                    onLoaded(nullptr, AdError{2, "Network error: the ad request did not reach the network."});
                    break;
            }
        },
        settings.AdLatency);
}

bool FullScreenAd::CanShowAd() const {
    return !shown && !destroyed;
}

void FullScreenAd::Show(std::function<void(const platform::Reward&)> reward) {
    // An ad is good for one Show. A repeated call only raises the failed event; a showing already
    // under way and its reward callback are untouched.
    if (!CanShowAd()) {
        Raise([](FullScreenAd& x) {
            x.OnAdFullScreenContentFailed.Invoke(
                AdError{1, "The ad has been shown already or was destroyed."});
        });
        return;
    }
    // Set before the presentation can fail, so a failed attempt uses up the ad as well and a new
    // one must be loaded.
    shown = true;
    onReward = std::move(reward);
    const StandInSettings& settings = StandInSettings::Current();
    StandInScreens* screens = StandInScreens::Current();
    if (!screens && settings.AdWatch == AdViewer::Fail) {
        Raise([](FullScreenAd& x) {
            x.OnAdFullScreenContentFailed.Invoke(AdError{3, "The ad could not be presented."});
        });
        return;
    }
    // shared_from_this needs an ad owned by a shared pointer, as Load creates it; otherwise it
    // throws.
    auto showing = std::make_shared<AdShowing>(shared_from_this(), settings.AdSeconds);
    Current().showing = showing;
    Duck::Begin();
    if (Application::Platform() == RuntimePlatform::IPhonePlayer && Current().pauseOnBackground) {
        if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->InjectAppPause(true);
    }
    // Raised before the showing is handed on, so that opened and impression come ahead of any
    // click, payment or close.
    Raise([](FullScreenAd& x) {
        x.OnAdFullScreenContentOpened.Invoke();
        x.OnAdImpressionRecorded.Invoke();
    });
    if (screens) {
        screens->ShowAd(showing);
    } else {
        WatchUnseen(showing);
    }
}

// Does not end a showing under way: its remaining events still arrive, but the reward callback and
// whatever it captured are released.
void FullScreenAd::Destroy() {
    destroyed = true;
    onReward = nullptr;
}

void FullScreenAd::Raise(std::function<void(FullScreenAd&)> event) {
    // Read anew for each event. Without the option the handlers run inside the caller, before its
    // next line; with it they run later from the queue.
    if (!Current().mainThreadEvents) {
        event(*this);
        return;
    }
    // The ad stays alive until its events have been raised.
    MainThread::Post([self = shared_from_this(), event = std::move(event)] { event(*self); });
}

// MobileAds.

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    Current().pauseOnBackground = pause;
}

void MobileAds::RaiseAdEventsOnUnityMainThread(bool raise) {
    Current().mainThreadEvents = raise;
}

bool MobileAds::RaisesAdEventsOnMainThread() {
    return Current().mainThreadEvents;
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    Current().configuration = configuration;
}

const RequestConfiguration& MobileAds::GetRequestConfiguration() {
    return Current().configuration;
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onInitialized) {
    WatchAppState();
    MainThread::Post(
        [onInitialized = std::move(onInitialized)] {
            if (onInitialized) onInitialized(InitializationStatus{});
        },
        InitializeSeconds);
}

engine::Event<AppState>& MobileAds::AppStateChanged() {
    static engine::Event<AppState> event;
    // Each call tries to add the watch, so a listener added before the engine exists is served
    // once a later call finds one.
    WatchAppState();
    return event;
}

std::string_view MobileAds::StateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

void MobileAds::ExecuteInUpdate(std::function<void()> action) {
    MainThread::Post(std::move(action));
}

int MobileAds::LoadCount(AdKind kind) {
    return Current().loads[static_cast<size_t>(kind)];
}

std::shared_ptr<AdShowing> MobileAds::CurrentShowing() {
    // Empty once the showing's owners have let go of it; one that is closed but still held counts
    // as none too.
    auto s = Current().showing.lock();
    return s && !s->Ended() ? s : nullptr;
}

void MobileAds::Reset() {
    // Drops only the record of the showing. If its owner still drives it, it goes on to raise its
    // events, now under the default options.
    Current() = State{};
    AppStateChanged().Clear();
    Duck::End();
}

}  // namespace platform
