#pragma once
// An off-screen target that cameras and blits draw into. Back ends hold the pixels; the engine
// only knows its size and format. Short-lived targets come from a pool (GetTemporary /
// ReleaseTemporary), so per-frame effects reuse the same few targets instead of making new ones.

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat { Default, ARGB32, ARGBHalf, RFloat };

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0,
                  RenderTextureFormat format = RenderTextureFormat::Default,
                  std::string name = "RenderTexture");

    bool IsRenderTexture() const override { return true; }
    int DepthBits() const { return depthBits; }
    RenderTextureFormat Format() const { return format; }
    int AntiAliasing() const { return antiAliasing; }
    void SetAntiAliasing(int samples) { antiAliasing = samples < 1 ? 1 : samples; }
    bool IsTemporary() const { return temporary; }

    // The contents are no longer needed; the next draw need not keep them.
    void DiscardContents() { ++discards; }
    int DiscardCount() const { return discards; }

    // A free pooled target of exactly this size, depth and format, or a new one.
    static std::shared_ptr<RenderTexture> GetTemporary(
        int width, int height, int depthBits = 0, RenderTextureFormat format = RenderTextureFormat::Default);
    // Gives a temporary back to the pool. Targets that did not come from the pool, or that were
    // already given back, are left alone with a warning.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Drops pooled targets that nobody took for framesUnused frames; the render system calls it
    // once per frame.
    static void CollectUnusedTemporaries(int framesUnused = 60);
    static int TemporaryCount();      // pooled targets, taken or free
    static int FreeTemporaryCount();  // pooled targets waiting to be taken
    static void ClearTemporaryPool();

private:
    int depthBits = 0;
    RenderTextureFormat format = RenderTextureFormat::Default;
    int antiAliasing = 1;
    bool temporary = false;
    int discards = 0;
};

}  // namespace engine
