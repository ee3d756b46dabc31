#pragma once
// SDL_ttf fonts by file, size and style. Each font file is read into memory once and every size
// opens from that copy; open sizes are kept up to a limit, the least recently used closed first.
// A file that cannot be read is reported once and then gives no font.

#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/FontAsset.h"

namespace engine {

class SdlFontStore {
public:
    static constexpr size_t DefaultOpenLimit = 24;

    explicit SdlFontStore(size_t openLimit = DefaultOpenLimit);
    ~SdlFontStore();
    SdlFontStore(const SdlFontStore&) = delete;
    SdlFontStore& operator=(const SdlFontStore&) = delete;

    // The face that draws font at a pixel size (1..1024), bold from the bold file or, for fonts
    // without one, as a synthetic bold; nullptr when the file cannot be read.
    TTF_Font* Get(const FontAsset& font, bool bold, int pixelSize);
    size_t OpenCount() const { return open.size(); }

private:
    struct FileData {
        bool failed = false;
        std::vector<unsigned char> bytes;
    };
    struct OpenFont {
        const std::string* file;  // the key of its FileData
        int faceIndex;
        int size;
        bool syntheticBold;
        TTF_Font* font;
    };
    FileData& Load(const std::string& path);

    size_t limit;
    std::unordered_map<std::string, FileData> files;
    std::list<OpenFont> open;  // most recently used first
};

}  // namespace engine
