/*
 * Hands out textures for text runs and keeps them between draws. Get rounds the size, builds a
 * hash and looks it up in index, whose values are iterators into the entries list. A hit moves its
 * entry to the front; a miss is filled by Render, put at the front and counted in bytes, after
 * which Evict drops runs from the back. entries, index and bytes describe the same set of runs, so
 * a change to one has to be matched in the other two. A returned pointer holds only until its
 * entry is evicted or Clear runs.
 */
#include "engine/backend/sdl/SdlTextCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {
constexpr int ExactUpTo = 24;      // below this every pixel size is its own
constexpr float SizeStep = 1.06f;  // above it, sizes 6% apart share a texture
constexpr int LargestSize = 512;   // larger texts scale this one up

// Falls back to the regular file when the font has no bold one. The result refers into the font
// asset, so it must not outlive it.
const std::string& FaceFile(const FontAsset& font, bool bold) {
    return bold && !font.BoldFile.empty() ? font.BoldFile : font.File;
}
}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* r, size_t entryLimit_, size_t byteLimit_)
    : renderer(r), entryLimit(std::max<size_t>(1, entryLimit_)), byteLimit(byteLimit_) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        // A reported limit of 0 means unknown, so the default from the header stays.
        if (info.max_texture_width > 0) maxTextureWidth = info.max_texture_width;
        if (info.max_texture_height > 0) maxTextureHeight = info.max_texture_height;
    }
}

SdlTextCache::~SdlTextCache() {
    Clear();
}

void SdlTextCache::Clear() {
    for (Entry& e : entries) {
        if (e.run.Texture) SDL_DestroyTexture(e.run.Texture);
    }
    entries.clear();
    index.clear();
    bytes = 0;
}

// Sizes of 1 and below, and NaN, become 1; the negated comparison is what catches NaN.
int SdlTextCache::RenderSize(float pixelSize) {
    if (!(pixelSize > 1)) return 1;
    if (pixelSize <= ExactUpTo) return static_cast<int>(std::lround(pixelSize));
    // Rounds to the nearest whole power of SizeStep above ExactUpTo. Sizes 40 and 41 both land on
    // step 9, 24 * 1.06^9 = 40.5, and share the texture drawn at 41.
    const float steps = std::round(std::log(pixelSize / ExactUpTo) / std::log(SizeStep));
    const float size = ExactUpTo * std::pow(SizeStep, steps);
    return std::min(LargestSize, static_cast<int>(std::lround(size)));
}

// The face index is not mixed in, so two faces of one file get the same hash. Get compares the
// full key to tell them apart.
uint64_t SdlTextCache::Hash(const std::string& file, bool bold, int size, std::string_view text) {
    uint64_t h = std::hash<std::string_view>()(text);
    h ^= std::hash<std::string>()(file) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(size) * 0x100000001b3ULL + (bold ? 1 : 0);
    return h;
}

const SdlTextCache::RunTexture* SdlTextCache::Get(const FontAsset& font, bool bold, float pixelSize,
                                                  std::string_view text) {
    const int size = RenderSize(pixelSize);
    const std::string& file = FaceFile(font, bold);
    const uint64_t h = Hash(file, bold, size, text);
    auto [first, last] = index.equal_range(h);
    for (auto it = first; it != last; ++it) {
        Entry& e = *it->second;
        if (e.size == size && e.bold == bold && e.faceIndex == font.FaceIndex && e.text == text &&
            e.file == file) {
            // splice relinks the node without moving it, so the iterator stored in index stays
            // valid.
            entries.splice(entries.begin(), entries, it->second);
            return &e.run;
        }
    }

    Entry entry{file, font.FaceIndex, bold, size, std::string(text), h, {}};
    Render(entry, font);
    // Unreadable fonts are not cached, so the next call tries again.
    if (!entry.run.Texture && entry.run.RenderedSize < 0) return nullptr;  // the font cannot be read
    entries.push_front(std::move(entry));
    index.emplace(h, entries.begin());
    bytes +=
        static_cast<size_t>(entries.front().run.Width) * static_cast<size_t>(entries.front().run.Height) * 4;
    Evict();
    return &entries.front().run;
}

void SdlTextCache::Render(Entry& entry, const FontAsset& font) {
    TTF_Font* f = fonts.Get(font, entry.bold, entry.size);
    if (!f) {
        entry.run.RenderedSize = -1;
        return;
    }
    entry.run.RenderedSize = entry.size;
    scratch.assign(entry.text);
    int w = 0, h = 0;
    // Blanks show nothing: no texture for them.
    if (scratch.find_first_not_of(" \t") == std::string::npos) return;
    if (TTF_SizeUTF8(f, scratch.c_str(), &w, &h) != 0 || w <= 0) return;
    if (w > maxTextureWidth || h > maxTextureHeight) {
        // Too long for one texture at this size: draw it smaller and let the quad scale it up.
        const float shrink = std::min(static_cast<float>(maxTextureWidth) / static_cast<float>(w),
                                      static_cast<float>(maxTextureHeight) / static_cast<float>(h));
        // The extra 5% leaves room because glyph widths do not shrink exactly with the size. A run
        // 10000 wide at size 100 with a limit of 8192 is redrawn at 77.
        const int smaller = std::max(1, static_cast<int>(static_cast<float>(entry.size) * shrink * 0.95f));
        f = fonts.Get(font, entry.bold, smaller);
        if (!f) return;
        entry.run.RenderedSize = smaller;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, scratch.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return;
    ++renders;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        entry.run.Texture = texture;
        entry.run.Width = surface->w;
        entry.run.Height = surface->h;
    }
    SDL_FreeSurface(surface);
}

void SdlTextCache::Evict() {
    // The newest entry stays even when it alone is over the limit: it is about to be drawn.
    while (entries.size() > 1 && (entries.size() > entryLimit || bytes > byteLimit)) {
        auto last = std::prev(entries.end());
        auto [first, end] = index.equal_range(last->hash);
        for (auto it = first; it != end; ++it) {
            // Several entries can share a hash, so only the index item pointing at this very entry
            // may go.
            if (it->second == last) {
                index.erase(it);
                break;
            }
        }
        bytes -= static_cast<size_t>(last->run.Width) * static_cast<size_t>(last->run.Height) * 4;
        if (last->run.Texture) SDL_DestroyTexture(last->run.Texture);
        entries.erase(last);
    }
}

}  // namespace engine
