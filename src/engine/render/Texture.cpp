/*
 * Stores pixels as packed 32-bit values and converts them to and from float colours. The pixel
 * methods treat an empty pixel list like a position outside the texture, which covers render
 * targets: they have a width and height but no pixels here. Writes that take effect raise the
 * version, even if the colour stays the same.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
// Atomic, so textures made on different threads still get different ids. Counting starts at 1.
uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
int NonNegative(int v) {
    return v < 0 ? 0 : v;
}
// Clamps first, then adds 0.5 to round to the nearest step: 0.5 becomes 128, and 1.7 becomes 255.
uint32_t Channel(float v) {
    return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(std::string name_, int width_, int height_)
    : name(std::move(name_)), width(NonNegative(width_)), height(NonNegative(height_)), id(NextTextureId()) {
    // Uses the clamped members, not the arguments, as a negative size would turn into a huge
    // count. Widening before the product avoids int overflow.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
}

Texture::Texture(std::string name_, int width_, int height_, NoPixels)
    : name(std::move(name_)), width(NonNegative(width_)), height(NonNegative(height_)), id(NextTextureId()) {}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return Color::Clear();
    // In a texture 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
    return Unpack(pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return;
    pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = Pack(color);
    ++version;
}

void Texture::Fill(const Color& color) {
    if (pixels.empty()) return;
    uint32_t packed = Pack(color);
    for (auto& p : pixels)
        p = packed;
    // Raised once for the whole fill, not per pixel.
    ++version;
}

// Red takes the top byte: opaque red packs to 0xff0000ff.
uint32_t Texture::Pack(const Color& c) {
    return (Channel(c.r) << 24) | (Channel(c.g) << 16) | (Channel(c.b) << 8) | Channel(c.a);
}

Color Texture::Unpack(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
}

}  // namespace engine
