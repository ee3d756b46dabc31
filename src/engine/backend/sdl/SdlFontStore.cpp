/*
 * Hands out SDL_ttf faces, opening as few as possible. Get first searches the open list for the
 * same path, face index, clamped size and synthetic flag; on a miss Load supplies the file's bytes
 * and a face is opened on them. A failure is kept in the file's entry, so later calls return early
 * without another warning.
 */
#include "engine/backend/sdl/SdlFontStore.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The largest CJK collections are some tens of megabytes.
constexpr std::size_t MaxFontBytes = std::size_t{256} << 20;
}  // namespace

SdlFontStore::SdlFontStore(size_t openLimit) : limit(std::max<size_t>(1, openLimit)) {
    TTF_Init();
}

SdlFontStore::~SdlFontStore() {
    for (OpenFont& f : open)
        TTF_CloseFont(f.font);
    open.clear();
    TTF_Quit();
}

SdlFontStore::FileData& SdlFontStore::Load(const std::string& path) {
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    FileData data;
    FileRead read = ReadRegularFile(path, MaxFontBytes);
    if (read) data.bytes.assign(read.Text.begin(), read.Text.end());
    if (data.bytes.empty()) {
        data.failed = true;
        Log::Warning("Font file " + path + " cannot be read (" + (read ? "it is empty" : read.Error) +
                     "); its text is not drawn");
    }
    return files.emplace(path, std::move(data)).first->second;
}

TTF_Font* SdlFontStore::Get(const FontAsset& font, bool bold, int pixelSize) {
    const bool hasBoldFile = !font.BoldFile.empty() && font.BoldFile != font.File;
    const std::string& path = bold && hasBoldFile ? font.BoldFile : font.File;
    const bool synthetic = bold && !hasBoldFile;
    pixelSize = std::clamp(pixelSize, 1, 1024);

    for (auto it = open.begin(); it != open.end(); ++it) {
        if (*it->file == path && it->faceIndex == font.FaceIndex && it->size == pixelSize &&
            it->syntheticBold == synthetic) {
            open.splice(open.begin(), open, it);
            return it->font;
        }
    }

    FileData& data = Load(path);
    if (data.failed) return nullptr;
    // The stream reads straight from data.bytes, so those bytes must stay unchanged while a face
    // is open; the 256 MiB read limit keeps the size within int.
    SDL_RWops* rw = SDL_RWFromConstMem(data.bytes.data(), static_cast<int>(data.bytes.size()));
    TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, font.FaceIndex) : nullptr;
    if (!f) {
        // A file that does not open as a font will not at any other size either.
        Log::Warning("Font file " + path + " does not open: " + TTF_GetError() + "; its text is not drawn");
        data.failed = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (synthetic) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // Making room closes the face at the back, so a pointer returned earlier for it is dead from
    // here on.
    if (open.size() >= limit) {
        TTF_CloseFont(open.back().font);
        open.pop_back();
    }
    // The map's own key is stored because path belongs to the caller's asset; unordered_map keys
    // keep their address when it grows.
    const std::string* key = &files.find(path)->first;
    open.push_front({key, font.FaceIndex, pixelSize, synthetic, f});
    return f;
}

}  // namespace engine
