#pragma once
// A flat sprite: a picture (a texture or a render target) and/or a list of shapes, in the
// object's local space. Shapes are drawn in list order over the picture.

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Shape.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    // Pictures without a size of their own show this many pixels per unit.
    static constexpr float PixelsPerUnit = 100;

    const std::vector<Shape>& Shapes() const { return shapes; }
    std::vector<Shape>& Shapes() { return shapes; }
    Shape& AddShape(Shape shape);
    void SetShapes(std::vector<Shape> value) { shapes = std::move(value); }
    void ClearShapes() { shapes.clear(); }

    const std::shared_ptr<Texture>& Picture() const { return picture; }
    // size in local units; zero: the picture's pixels at PixelsPerUnit.
    void SetPicture(std::shared_ptr<Texture> texture, Vector2 size = {});
    Vector2 PictureSize() const;
    void SetPictureSize(Vector2 size) { pictureSize = size; }
    Vector2 PictureCenter() const { return pictureCenter; }
    void SetPictureCenter(Vector2 center) { pictureCenter = center; }

    // Mirror everything about the local y axis (FlipX) or x axis (FlipY).
    bool FlipX() const { return flipX; }
    void SetFlipX(bool value) { flipX = value; }
    bool FlipY() const { return flipY; }
    void SetFlipY(bool value) { flipY = value; }

    Bounds LocalBounds() const override;
    void Record(RenderContext& context) const override;

private:
    std::vector<Shape> shapes;
    std::shared_ptr<Texture> picture;
    Vector2 pictureSize;
    Vector2 pictureCenter;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
