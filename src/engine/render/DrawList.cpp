/*
 * Reads and clears one recorded pass, whose text runs refer to its shared character buffer by
 * offset.
 */
#include "engine/render/DrawList.h"

namespace engine {

std::string_view DrawList::RunText(const DrawTextRun& run) const {
    // substr throws when the start lies past the end, but shortens a count that is too long.
    if (run.CharStart > Chars.size()) return {};
    return std::string_view(Chars).substr(run.CharStart, run.CharCount);
}

std::vector<const DrawCommand*> DrawList::CommandsOf(int objectId) const {
    std::vector<const DrawCommand*> out;
    for (const auto& c : Commands) {
        // These pointers go stale once Commands grows or is reset.
        if (c.ObjectId == objectId) out.push_back(&c);
    }
    return out;
}

void DrawList::Reset() {
    Kind = PassKind::Camera;
    SourceCamera = nullptr;
    CameraObjectId = 0;
    Targets.clear();
    DepthTarget.reset();
    PixelWidth = PixelHeight = 0;
    Clear = CameraClearFlags::Nothing;
    ClearColor = Color::Black();
    BlitSource.reset();
    // BlitMaterial keeps its old values, so check this flag before reading it.
    HasBlitMaterial = false;
    Commands.clear();
    Vertices.clear();
    Indices.clear();
    Runs.clear();
    Chars.clear();
}

}  // namespace engine
