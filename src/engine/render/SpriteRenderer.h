#pragma once
// A flat sprite: a picture (a texture or a render target) and/or a list of shapes, in the
// object's local space. Shapes are drawn in list order over the picture.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shape.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    // Pictures without a size of their own show this many pixels per unit.
    static constexpr float PixelsPerUnit = 100;

    const std::vector<Shape>& Shapes() const { return shapes; }
    // The shapes to change in place. The sprite then no longer settles (see Renderer): a reference
    // kept from here may change them unannounced.
    std::vector<Shape>& Shapes() {
        hashed = false;
        shapesShared = true;
        cacheHint = {};
        BoundsChanged();
        return shapes;
    }
    Shape& AddShape(Shape shape);
    void SetShapes(std::vector<Shape> value) {
        shapes = std::move(value);
        hashed = false;
        cacheHint = {};
        BoundsChanged();
    }
    void ClearShapes() {
        shapes.clear();
        hashed = false;
        cacheHint = {};
        BoundsChanged();
    }

    // Shapes that stay as they are (a block's look, a coin): drawn, whenever the sprite stands
    // unturned and untinted, as one copy of a picture of them made once per look and size.
    bool StaticShapes() const { return staticShapes; }
    void SetStaticShapes(bool value) { staticShapes = value; }

    const std::shared_ptr<Texture>& Picture() const { return picture; }
    // size in local units; zero: the picture's pixels at PixelsPerUnit.
    void SetPicture(std::shared_ptr<Texture> texture, Vector2 size = {});
    Vector2 PictureSize() const;
    void SetPictureSize(Vector2 size) {
        pictureSize = size;
        BoundsChanged();
    }
    Vector2 PictureCenter() const { return pictureCenter; }
    void SetPictureCenter(Vector2 center) {
        pictureCenter = center;
        BoundsChanged();
    }

    // Mirror everything about the local y axis (FlipX) or x axis (FlipY).
    bool FlipX() const { return flipX; }
    void SetFlipX(bool value) {
        flipX = value;
        BoundsChanged();
    }
    bool FlipY() const { return flipY; }
    void SetFlipY(bool value) {
        flipY = value;
        BoundsChanged();
    }

    Bounds LocalBounds() const override;
    void Record(RenderContext& context) const override;

protected:
    // Not once the shapes were handed out for changing, nor while the box follows a picture's own
    // size (a render target may change it).
    bool KeepsBounds() const override { return !shapesShared && !(picture && pictureSize == Vector2{}); }

private:
    std::vector<Shape> shapes;
    std::shared_ptr<Texture> picture;
    Vector2 pictureSize;
    Vector2 pictureCenter;
    bool flipX = false;
    bool flipY = false;
    bool staticShapes = false;
    bool shapesShared = false;
    // The hash of the shapes, for finding their picture; worked out again after any change.
    mutable uint64_t shapesHash = 0;
    mutable bool hashed = false;
    // Where the picture was found last time; only for shapes no one else can change unannounced.
    mutable ShapeCache::Hint cacheHint;
    // The shapes' outlines and triangles as last drawn one by one, made again when they change.
    mutable std::unique_ptr<LocalShapes> localShapes;
};

}  // namespace engine
