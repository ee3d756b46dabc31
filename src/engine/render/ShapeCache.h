#pragma once
// Pictures of sprites' shapes, made once per look and size. A sprite whose shapes never change (a
// block's look, a coin) is drawn as one copy of its picture instead of a fill per shape, which is
// what the software renderer's frame cost comes down to. The picture is drawn on the CPU from the
// very geometry the shapes would draw, so the same back end shows the same pixels either way, to
// within the half pixel a picture is moved by to land on whole pixels.
//
// A look is found by the hash of its shapes (checked against a copy of them), the mirroring and
// the pixels per unit (to 1/64 of a pixel). A size is made only once it was asked for on several
// frames in a row, so a camera zooming or settling smoothly never makes a picture every few frames;
// meanwhile, and for turned or tinted sprites, the shapes are drawn one by one. Pictures unused for
// a while are dropped (a resized window leaves its old sizes behind), and a frame makes at most a
// small budget of pixels (one picture at least), so that making them never costs a frame.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Shape.h"
#include "engine/render/Texture.h"

namespace engine {

struct LocalToPixel;

class ShapeCache {
public:
    // A made picture: its texture, and where its bottom-left corner sits from the look's origin,
    // in pixels.
    struct Picture {
        std::shared_ptr<Texture> Pixels;
        Vector2 Offset;
        // The pixels per unit it was made for.
        Vector2 Scale;
    };
    enum class Result { Found, NotNow, Stale };

private:
    struct Key {
        uint64_t hash;
        int32_t scaleX, scaleY;  // 1/64 pixel per unit
        bool flipX, flipY;
        bool operator==(const Key&) const = default;
    };

public:
    // What a sprite keeps of its last look-up, so that the next one with the same shapes (it tells
    // whether they changed) and size goes straight to the picture.
    class Hint {
        friend class ShapeCache;
        const ShapeCache* cache = nullptr;
        void* entry = nullptr;
        uint64_t generation = 0;
        Key key{};
    };

    // Frames a picture is kept unused; frames in a row a size is asked for before its picture is
    // made (without, and with a near picture standing in); pixels made per frame at most; pixels
    // kept at most.
    static constexpr long long KeepFrames = 120;
    static constexpr int SteadyFrames = 6;
    static constexpr int SteadyBehindStandIn = 30;
    static constexpr long long FrameBudget = 1 << 12;
    static constexpr float NearPixels = 1;
    static constexpr long long MemoryBudget = 1 << 23;
    // A side of a picture at most, in pixels.
    static constexpr int MaxSide = 1024;

    // The picture of shapes (mirrored as asked) drawn through an unturned transform. NotNow: draw
    // the shapes this time; Stale: also, the hash does not belong to these shapes. hint: kept by the
    // caller between look-ups, given only while its shapes stayed as they were at the last one.
    // While the size's own picture is not made yet, the look's last picture stands in for it if it
    // was made for a size at which it is at most NearPixels larger or smaller (a camera settling
    // shows it at its own size, which a software renderer copies many times quicker than scaled).
    Result Find(const std::vector<Shape>& shapes, uint64_t hash, bool flipX, bool flipY,
                const LocalToPixel& transform, const Picture*& picture, Hint* hint = nullptr);
    // Called once per frame, after drawing: ages the pictures and drops the unused ones (a frame
    // that asked for none counts for nothing).
    void EndFrame();
    void Clear();

    // Off: every look is drawn shape by shape (for comparing the two).
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }
    // Pictures made and kept.
    size_t PictureCount() const;
    long long PixelCount() const { return pixels; }

    static uint64_t Hash(const std::vector<Shape>& shapes);
    // The pixels per unit that place a found picture's middle, through a transform of sx and sy
    // pixels a unit: its own size's exactly; another size's as made (the picture is drawn at its
    // own pixels either way, so that it covers whole pixels).
    static Vector2 DrawScale(const Picture& picture, float sx, float sy);

private:
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::vector<Shape> shapes;
        Picture picture;
        long long lastWanted = -2;
        // Last shown for another size, which keeps it as its own asking does.
        long long lastShown = -2;
        int streak = 0;
    };
    Result StandIn(const std::vector<Shape>& shapes, const Key& key, bool verified, const Picture*& picture);
    bool Make(Entry& entry, const Key& key);

    std::unordered_map<Key, Entry, KeyHash> entries;
    // Each look's (scale 0) last picture made or found.
    std::unordered_map<Key, Entry*, KeyHash> latest;
    DrawList scratch;
    std::vector<Color> canvas;
    std::vector<uint32_t> stamps;
    // Counts the frames that asked for pictures.
    long long frame = 0;
    bool askedThisFrame = false;
    long long madeThisFrame = 0;
    // Changes whenever a picture goes, so that no hint outlives its entry.
    uint64_t generation = 1;
    size_t sweepBucket = 0;
    std::vector<Key> doomed;
    long long pixels = 0;
    bool enabled = true;
};

}  // namespace engine
