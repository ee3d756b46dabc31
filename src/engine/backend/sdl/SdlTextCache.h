#pragma once
// Textures of text runs, drawn white by SDL_ttf and tinted when drawn, kept by font file, style,
// size and text. Sizes are rounded to a few steps, so a text that grows in an animation reuses
// textures instead of making one per frame; the drawing scales the rest. The cache is bounded by
// entries and by pixel memory, the least recently used run going first. Runs that draw nothing
// (blanks) are kept as empty entries, so they are not tried again every frame.

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/backend/sdl/SdlFontStore.h"

namespace engine {

class SdlTextCache {
public:
    static constexpr size_t DefaultEntryLimit = 1024;
    static constexpr size_t DefaultByteLimit = 48u << 20;

    struct RunTexture {
        SDL_Texture* Texture = nullptr;  // nullptr: nothing to draw
        int Width = 0;                   // pixels at RenderedSize
        int Height = 0;
        int RenderedSize = 0;  // the pixel size it was drawn at
    };

    SdlTextCache(SDL_Renderer* renderer, size_t entryLimit = DefaultEntryLimit,
                 size_t byteLimit = DefaultByteLimit);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The run's texture, made on first use; nullptr when the font cannot be read.
    const RunTexture* Get(const FontAsset& font, bool bold, float pixelSize, std::string_view text);
    // The size a run of that pixel size is drawn at.
    static int RenderSize(float pixelSize);

    size_t EntryCount() const { return entries.size(); }
    size_t Bytes() const { return bytes; }
    // Textures made since the cache was created; a measure of misses.
    long long Renders() const { return renders; }
    void Clear();

private:
    struct Entry {
        std::string file;  // the face's file
        int faceIndex;
        bool bold;
        int size;
        std::string text;
        uint64_t hash;
        RunTexture run;
    };
    using List = std::list<Entry>;
    static uint64_t Hash(const std::string& file, bool bold, int size, std::string_view text);
    void Render(Entry& entry, const FontAsset& font);
    void Evict();

    SDL_Renderer* renderer;
    size_t entryLimit;
    size_t byteLimit;
    size_t bytes = 0;
    long long renders = 0;
    SdlFontStore fonts;
    List entries;  // most recently used first
    std::unordered_multimap<uint64_t, List::iterator> index;
    std::string scratch;  // the run as a terminated string for SDL_ttf
    int maxTextureWidth = 8192;
    int maxTextureHeight = 8192;
};

}  // namespace engine
