#include "support/EngineFixture.h"

#include <cstdlib>
#include <random>

namespace testsupport {

EngineTest::EngineTest() {
    // Tests read the log through the capture; QUENLOW_TEST_LOG=1 prints it as well.
    const char* show = std::getenv("QUENLOW_TEST_LOG");
    engine::Log::SetPrinting(show && *show == '1');
}
EngineTest::~EngineTest() = default;

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("quenlow-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::vector<std::string> Journal::Only(const std::string& what) const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        auto colon = l.rfind(':');
        if (colon != std::string::npos && l.substr(colon + 1) == what) out.push_back(l.substr(0, colon));
    }
    return out;
}

}  // namespace testsupport
