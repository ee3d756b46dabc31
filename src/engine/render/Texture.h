#pragma once
// A picture with a name. Textures made by code keep their RGBA pixels on the CPU; render targets
// (RenderTexture) are textures too, so either can be a sprite's picture or a material's texture.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture {
public:
    // A texture of width x height pixels, all transparent black.
    Texture(std::string name, int width, int height);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int Width() const { return width; }
    int Height() const { return height; }
    // Unique per texture of the process; back ends key their uploaded copies by it.
    uint64_t Id() const { return id; }
    virtual bool IsRenderTexture() const { return false; }

    // Pixels row by row from the bottom row up, 0xRRGGBBAA. Empty for render targets.
    const std::vector<uint32_t>& Pixels() const { return pixels; }
    // Outside the texture: reads give transparent black, writes do nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void Fill(const Color& color);
    // Raised by every pixel change, so a back end knows when to upload again.
    uint64_t Version() const { return version; }

    static uint32_t Pack(const Color& color);
    static Color Unpack(uint32_t rgba);

protected:
    // Render targets keep no CPU pixels.
    struct NoPixels {};
    Texture(std::string name, int width, int height, NoPixels);

private:
    std::string name;
    int width = 0;
    int height = 0;
    uint64_t id = 0;
    uint64_t version = 0;
    std::vector<uint32_t> pixels;
};

}  // namespace engine
