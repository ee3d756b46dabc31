// Scripts for --script: any text either parses or is refused with a line and a printable reason; a
// parsed script plays in a headless engine, every event on a frame it may have, and ends.
#include <algorithm>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/ScriptedInput.h"
#include "engine/loop/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::string error;
    auto script = engine::InputScript::Parse(fuzz::Text(data, size), &error);
    if (!script) {
        fuzz::Check(error.rfind("line ", 0) == 0, "a refused script names the line");
        for (char c : error)
            fuzz::Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "the reason prints safely");
        return 0;
    }
    long long last = 0;
    for (const engine::ScriptAction& a : script->Actions()) {
        fuzz::Check(a.Frame >= 0 && a.Frame <= engine::InputScript::MaxFrame + 1, "frames in range");
        fuzz::Check(a.Frames >= 1 && a.Frames <= engine::InputScript::MaxSwipeFrames,
                    "swipe length in range");
        last =
            std::max<long long>(last, a.Frame + (a.What == engine::ScriptAction::Kind::Swipe ? a.Frames : 0));
    }
    // Short scripts play to their end; long ones for a while.
    constexpr int MostFrames = 120;
    engine::Engine headless(std::make_unique<engine::HeadlessBackend>());
    engine::ScriptedInput& input = engine::ScriptedInput::Install(headless);
    input.Play(*script);
    headless.RunFrames(static_cast<int>(std::min<long long>(last + 2, MostFrames)));
    if (last + 2 <= MostFrames) fuzz::Check(input.Finished(), "a short script plays to its end");
    return 0;
}
