/*
 * Holds one process-wide pointer to the running engine's context; to nest contexts, keep what
 * MakeCurrent returns and pass it back afterwards. Current aborts when none is set.
 */
#include "engine/scene/FrameContext.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
FrameContext* current = nullptr;
}

FrameContext& FrameContext::Current() {
    if (!current) {
        std::fprintf(stderr, "fatal: no engine is running\n");
        std::abort();
    }
    return *current;
}

FrameContext* FrameContext::CurrentOrNull() {
    return current;
}

FrameContext* FrameContext::MakeCurrent(FrameContext* context) {
    FrameContext* was = current;
    current = context;
    return was;
}

}  // namespace engine
