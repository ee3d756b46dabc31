/*
 * Holds the simulated platform, the launch link and the opened addresses in one process-wide
 * state, and lets outside links through a single comparison with the store page's address. An
 * address that matches is recorded, logged and followed by opening StorePage; a refused one leaves
 * the state as it was.
 */
#include "platform/Application.h"

#include "engine/core/Log.h"
#include "platform/StorePage.h"

namespace platform {

namespace {

struct State {
    RuntimePlatform platform = RuntimePlatform::Android;
    std::vector<std::string> opened;
    std::string launchLink;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

RuntimePlatform Application::Platform() {
    return Current().platform;
}

void Application::SetPlatform(RuntimePlatform platform) {
    Current().platform = platform;
}

bool Application::IsMobilePlatform() {
    const RuntimePlatform p = Platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string_view Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "android";
        case RuntimePlatform::IPhonePlayer:
            return "ios";
        case RuntimePlatform::Editor:
            return "editor";
        case RuntimePlatform::LinuxPlayer:
            return "linux";
    }
    return "android";
}

bool Application::ParsePlatform(std::string_view name, RuntimePlatform& platform) {
    // Comparing against PlatformName keeps parsing and printing in step. The match is exact, case
    // included, and an unknown name leaves platform unchanged.
    for (RuntimePlatform p : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer,
                              RuntimePlatform::Editor, RuntimePlatform::LinuxPlayer}) {
        if (PlatformName(p) == name) {
            platform = p;
            return true;
        }
    }
    return false;
}

bool Application::OpenURL(const std::string& url, std::string* error) {
    const std::string storePage = StorePage::Address();
    // The empty test matters: without a store address, an empty url would otherwise compare equal
    // and pass.
    if (storePage.empty() || url != storePage) {
        if (error)
            *error = storePage.empty() ? "Cannot open " + url + ": the game has no store id"
                                       : "Cannot open " + url + ": the game opens only its store page";
        return false;
    }
    Current().opened.push_back(url);
    engine::Log::Info("Opening URL " + url);
    StorePage::Open();
    return true;
}

// The reference is to the live list: later openings append to it and Reset empties it.
const std::vector<std::string>& Application::OpenedUrls() {
    return Current().opened;
}

const std::string& Application::LaunchLink() {
    return Current().launchLink;
}

void Application::SetLaunchLink(std::string link) {
    Current().launchLink = std::move(link);
}

void Application::Reset() {
    Current() = State{};
    StorePage::Reset();
}

}  // namespace platform
