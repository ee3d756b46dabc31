/*
 * Measures a sprite's picture and shapes and hands them to the render context, picture first so
 * that the shapes lie over it. Flips stay out of the stored data: LocalBounds mirrors each box
 * itself, while Record passes the flags on. Record is const but keeps the hash, cache hint and
 * outlines between draws, so a change to the shapes has to drop the hash and hint.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderContext.h"
#include "engine/render/ShapeCache.h"

namespace engine {

// The returned reference points into the list and holds only until the list next grows or is
// replaced.
Shape& SpriteRenderer::AddShape(Shape shape) {
    hashed = false;
    cacheHint = {};
    BoundsChanged();
    shapes.push_back(std::move(shape));
    return shapes.back();
}

void SpriteRenderer::SetPicture(std::shared_ptr<Texture> texture, Vector2 size) {
    picture = std::move(texture);
    pictureSize = size;
    BoundsChanged();
}

Vector2 SpriteRenderer::PictureSize() const {
    // One non-zero side is enough for the set size to win. Otherwise a 256 x 128 texture measures
    // 2.56 x 1.28 units.
    if (pictureSize.x != 0 || pictureSize.y != 0 || !picture) return pictureSize;
    return {static_cast<float>(picture->Width()) / PixelsPerUnit,
            static_cast<float>(picture->Height()) / PixelsPerUnit};
}

Bounds SpriteRenderer::LocalBounds() const {
    bool any = false;
    Vector2 lo, hi;
    auto add = [&](Vector2 a, Vector2 b) {
        // Mirroring swaps the ends, so 1..3 becomes -3..-1 and a stays the lower corner.
        if (flipX) {
            float t = -a.x;
            a.x = -b.x;
            b.x = t;
        }
        if (flipY) {
            float t = -a.y;
            a.y = -b.y;
            b.y = t;
        }
        // The first box replaces the default corners, which would otherwise pull the origin into
        // the result.
        if (!any) {
            lo = a;
            hi = b;
            any = true;
            return;
        }
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
    };
    if (picture) {
        Vector2 h = PictureSize() * 0.5f;
        add(pictureCenter - h, pictureCenter + h);
    }
    for (const auto& s : shapes) {
        Vector2 a, b;
        s.LocalExtents(a, b);
        add(a, b);
    }
    return any ? Bounds::FromMinMax(Vector3(lo), Vector3(hi)) : Bounds();
}

void SpriteRenderer::Record(RenderContext& context) const {
    if (picture) {
        // A texture from the property block replaces only the image; the size still comes from the
        // sprite's own picture.
        std::shared_ptr<Texture> shown =
            PropertyBlock().HasTexture("_MainTex") ? PropertyBlock().GetTexture("_MainTex") : picture;
        context.AddPicture(shown, pictureCenter, PictureSize(), flipX, flipY);
    }
    if (staticShapes && !shapes.empty()) {
        if (!hashed) {
            shapesHash = ShapeCache::Hash(shapes);
            hashed = true;
        }
        bool stale = false;
        // On false the shapes are drawn one by one below. Shared shapes pass no hint, since they
        // may have changed since it was stored.
        if (context.AddCachedShapes(shapes, shapesHash, flipX, flipY, stale,
                                    shapesShared ? nullptr : &cacheHint))
            return;
        // Changed through a reference kept from Shapes(): worked out again next time.
        if (stale) hashed = false;
    }
    if (shapes.empty()) return;
    if (!localShapes) localShapes = std::make_unique<LocalShapes>();
    context.AddShapes(shapes, flipX, flipY, *localShapes);
}

}  // namespace engine
