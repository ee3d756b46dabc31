#pragma once
// The headless engine for one test: manual clock, captured log, quiet console.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    // n frames of realDelta seconds each.
    void Frames(int n, double realDelta = 1.0 / 60.0) { engine.RunFrames(n, realDelta); }
    engine::Object* Make(const std::string& name = "Object", engine::Object* parent = nullptr) {
        return engine::Object::Create(name, parent);
    }

    engine::LogCapture log;
    engine::Engine engine{std::make_unique<engine::HeadlessBackend>()};
};

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// Runs body in a child process that file permissions hold back (as root, the child becomes the
// user nobody) and returns what body returned there, or a line saying how the child failed. The
// child shares nothing with the test afterwards: it changes only files.
std::string RunUnprivileged(const std::function<std::string()>& body);

// A host's question that always answers target, or none once target is gone.
template <typename T>
std::function<T*()> Answer(T* target) {
    return [ref = engine::Ref<T>(target)] { return ref.Get(); };
}

// Records what happens to components, in order, as "name:event".
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const std::string& what) { lines.push_back(who + ":" + what); }
    // Only the lines of one kind of event, for order checks.
    std::vector<std::string> Only(const std::string& what) const;
    void Clear() { lines.clear(); }
};

}  // namespace testsupport
