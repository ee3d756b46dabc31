/*
 * Keeps one process-wide record of device facts, which the getters read and the setters overwrite.
 * The record is built on first access, when uname fills in the model and the operating system,
 * while the memory size waits until it is asked for. Nothing here locks.
 */
#include "engine/core/SystemInfo.h"

#include <sys/utsname.h>

#include <fstream>
#include <optional>

namespace engine {

namespace {

int ReadMemoryMegabytes() {
    std::ifstream in("/proc/meminfo");
    std::string label;
    long long kilobytes = 0;
    // Each pass reads a label and a number, then skips the rest of the line with its unit. A total
    // of 2048000 kB gives 2000; a line of another shape before it ends the loop, and the result is
    // 0.
    while (in >> label >> kilobytes) {
        if (label == "MemTotal:") return static_cast<int>(kilobytes / 1024);
        in.ignore(256, '\n');
    }
    return 0;
}

struct Facts {
    std::optional<int> memory;  // read on first use: /proc is not free to parse
    std::string graphicsDevice;
    int renderTargets = 8;
    int screenWidth = 720;
    int screenHeight = 1280;
    float dpi = 0;
    std::string deviceModel;
    std::string operatingSystem;

    Facts() {
        utsname u{};
        // When uname fails, both strings stay empty.
        if (uname(&u) == 0) {
            deviceModel = u.machine;
            operatingSystem = std::string(u.sysname) + " " + u.release;
        }
    }
};

Facts& TheFacts() {
    static Facts facts;
    return facts;
}

}  // namespace

int SystemInfo::SystemMemorySize() {
    Facts& f = TheFacts();
    // The result is kept even when it is 0, so a failed read is not tried again. A size set
    // beforehand keeps /proc from being read.
    if (!f.memory) f.memory = ReadMemoryMegabytes();
    return *f.memory;
}

std::string SystemInfo::GraphicsDeviceName() {
    return TheFacts().graphicsDevice;
}

int SystemInfo::SupportedRenderTargetCount() {
    return TheFacts().renderTargets;
}

int SystemInfo::ScreenWidth() {
    return TheFacts().screenWidth;
}

int SystemInfo::ScreenHeight() {
    return TheFacts().screenHeight;
}

float SystemInfo::ScreenDpi() {
    return TheFacts().dpi;
}

std::string SystemInfo::DeviceModel() {
    return TheFacts().deviceModel;
}

std::string SystemInfo::OperatingSystem() {
    return TheFacts().operatingSystem;
}

void SystemInfo::SetSystemMemorySize(int megabytes) {
    TheFacts().memory = megabytes;
}

void SystemInfo::SetGraphicsDeviceName(std::string name) {
    TheFacts().graphicsDevice = std::move(name);
}

void SystemInfo::SetSupportedRenderTargetCount(int count) {
    TheFacts().renderTargets = count;
}

void SystemInfo::SetScreenSize(int width, int height) {
    TheFacts().screenWidth = width;
    TheFacts().screenHeight = height;
}

void SystemInfo::SetScreenDpi(float dpi) {
    TheFacts().dpi = dpi;
}

void SystemInfo::SetDeviceModel(std::string model) {
    TheFacts().deviceModel = std::move(model);
}

void SystemInfo::SetOperatingSystem(std::string name) {
    TheFacts().operatingSystem = std::move(name);
}

void SystemInfo::ResetForTests() {
    // A new record runs uname again and has no memory size, so the next query reads /proc/meminfo
    // afresh.
    TheFacts() = Facts();
}

}  // namespace engine
