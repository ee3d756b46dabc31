#pragma once
// A stand-in scene until the game's own exists: a camera over a dark background, a row of coloured
// blocks, the title, and a marker that the arrow keys (controller actions 0 to 3) move by a block.
// The same file holds the gallery, `quenlow gallery`: a small shaft built from every block kind with
// its edges, the three characters, the dragon and a break burst, for looking at the looks.

#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace app {

class PlaceholderScene {
public:
    static constexpr const char* SceneName = "Placeholder";
    static constexpr const char* GallerySceneName = "Gallery";
    static constexpr float GalleryOrthographicSize = 8.5f;
    static constexpr engine::Color Background = engine::Color::Hex(0x141824);
    static constexpr engine::Color Blocks[] = {engine::Color::Hex(0xd9412e), engine::Color::Hex(0xf29a2e),
                                               engine::Color::Hex(0x4caf50), engine::Color::Hex(0x3b7dd8),
                                               engine::Color::Hex(0x9c4dcc)};
    static constexpr engine::Color Marker = engine::Color::Hex(0x40e0d0);
    static constexpr engine::Color Title = engine::Color::Hex(0xffd24a);
    static constexpr float OrthographicSize = 8;  // half the view's height, in units
    static constexpr float BlockStep = 1.8f;      // units from one block to the next
    static constexpr float BlockSize = 1.6f;

    // Registers the scene and loads it now.
    static void Install(engine::Engine& engine);
    // Builds the gallery into the scene being built.
    static void BuildGallery();
};

}  // namespace app
