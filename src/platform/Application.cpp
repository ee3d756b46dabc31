#include "platform/Application.h"

#include "engine/core/Log.h"

namespace platform {

namespace {

struct State {
    RuntimePlatform platform = RuntimePlatform::Android;
    std::function<void(const std::string&)> opener;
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
    for (RuntimePlatform p : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer,
                              RuntimePlatform::Editor, RuntimePlatform::LinuxPlayer}) {
        if (PlatformName(p) == name) {
            platform = p;
            return true;
        }
    }
    return false;
}

void Application::OpenURL(const std::string& url) {
    State& s = Current();
    s.opened.push_back(url);
    if (s.opener) {
        s.opener(url);
    } else {
        engine::Log::Info("Opening URL " + url);
    }
}

const std::vector<std::string>& Application::OpenedUrls() {
    return Current().opened;
}

void Application::SetUrlOpener(std::function<void(const std::string& url)> opener) {
    Current().opener = std::move(opener);
}

const std::string& Application::LaunchLink() {
    return Current().launchLink;
}

void Application::SetLaunchLink(std::string link) {
    Current().launchLink = std::move(link);
}

void Application::Reset() {
    Current() = State{};
}

}  // namespace platform
