/*
 * Lends off-screen targets from one process-wide pool, matched by exact size, depth and format. A
 * target is lent by marking its entry taken and comes back by pointer identity, which makes it
 * free for the next matching request. Only free entries age, so a target that is never given back
 * stays pooled until the whole pool is cleared.
 */
#include "engine/render/RenderTexture.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct PoolEntry {
    std::shared_ptr<RenderTexture> texture;
    bool taken = false;
    int idleFrames = 0;
};
std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}
}  // namespace

RenderTexture::RenderTexture(int width_, int height_, int depthBits_, RenderTextureFormat format_,
                             std::string name_)
    : Texture(std::move(name_), width_, height_, NoPixels{}), depthBits(depthBits_), format(format_) {}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           RenderTextureFormat format) {
    for (auto& e : Pool()) {
        const RenderTexture& t = *e.texture;
        if (!e.taken && t.Width() == width && t.Height() == height && t.depthBits == depthBits &&
            t.format == format) {
            e.taken = true;
            e.idleFrames = 0;
            // A reused target starts its discard count at zero, like a newly made one.
            e.texture->discards = 0;
            return e.texture;
        }
    }
    auto texture = std::make_shared<RenderTexture>(width, height, depthBits, format, "TempBuffer");
    texture->temporary = true;
    Pool().push_back({texture, true, 0});
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    for (auto& e : Pool()) {
        if (e.texture != texture) continue;
        if (!e.taken) {
            Log::Warning("Render texture " + texture->Name() + " was given back twice");
            return;
        }
        e.taken = false;
        e.idleFrames = 0;
        return;
    }
    Log::Warning("Render texture " + texture->Name() + " is not a temporary and was not given back");
}

void RenderTexture::CollectUnusedTemporaries(int framesUnused) {
    auto& pool = Pool();
    size_t kept = 0;
    for (size_t i = 0; i < pool.size(); ++i) {
        PoolEntry& e = pool[i];
        // The short circuit keeps taken entries from ageing. With framesUnused at 60, a freed
        // target survives 60 calls and is dropped on the 61st.
        if (!e.taken && ++e.idleFrames > framesUnused) continue;
        if (kept != i) pool[kept] = std::move(e);
        ++kept;
    }
    // Survivors have moved to the front in order, so this cuts off the dropped and moved-from
    // tail. It releases just the pool's reference; a target still held elsewhere lives on.
    pool.resize(kept);
}

int RenderTexture::TemporaryCount() {
    return static_cast<int>(Pool().size());
}

int RenderTexture::FreeTemporaryCount() {
    int n = 0;
    for (const auto& e : Pool())
        n += e.taken ? 0 : 1;
    return n;
}

void RenderTexture::ClearTemporaryPool() {
    Pool().clear();
}

}  // namespace engine
