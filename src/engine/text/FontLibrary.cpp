/*
 * Turns a fixed table of installed font files into shared, read-only font assets and finds them by
 * name. The list is built once, on first use, and lookups hand out those same objects, so asking
 * twice for one name gives the same pointer. Resolve is Find with a warning and a fallback to the
 * first entry.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* MicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct Entry {
    const char* name;
    const char* file;
    const char* boldFile;
    FontScript script;
};
// The order matters: Default takes the first entry, so that one has to keep the name in
// DefaultFontName. Names may share a file, and the CJK entries repeat their regular file as the
// bold one.
constexpr Entry Table[] = {
    {"DejaVu Sans", DejaVu, DejaVuBold, FontScript::Latin},
    {"Arial Unicode Russian Turkish", DejaVu, DejaVuBold, FontScript::Latin},
    {"Arial Unicode Japanese", MicroHei, MicroHei, FontScript::Cjk},
    {"Arial Unicode Chinese", MicroHei, MicroHei, FontScript::Cjk},
    {"Arial Unicode Korean", MicroHei, MicroHei, FontScript::Cjk},
};

const std::vector<std::shared_ptr<const FontAsset>>& Assets() {
    static const std::vector<std::shared_ptr<const FontAsset>> assets = [] {
        std::vector<std::shared_ptr<const FontAsset>> out;
        for (const Entry& e : Table) {
            auto a = std::make_shared<FontAsset>();
            a->Name = e.name;
            a->File = e.file;
            a->BoldFile = e.boldFile;
            a->Script = e.script;
            out.push_back(std::move(a));
        }
        return out;
    }();
    return assets;
}
}  // namespace

std::shared_ptr<const FontAsset> FontLibrary::Default() {
    return Assets().front();
}

std::shared_ptr<const FontAsset> FontLibrary::Find(std::string_view name) {
    for (const auto& a : Assets()) {
        // The match is exact, case included.
        if (a->Name == name) return a;
    }
    return nullptr;
}

std::shared_ptr<const FontAsset> FontLibrary::Resolve(std::string_view name) {
    if (auto found = Find(name)) return found;
    Log::Warning("Unknown font '" + std::string(name) + "', using " + std::string(DefaultFontName));
    return Default();
}

std::vector<std::string> FontLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& a : Assets())
        out.push_back(a->Name);
    return out;
}

}  // namespace engine
