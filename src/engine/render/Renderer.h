#pragma once
// Base of everything a camera draws. A renderer is drawn by the cameras whose culling mask holds
// its object's layer, ordered by SortingLayer, then SortingOrder, then distance (back to front).
// Its look is its tint colour, its material and an optional property block over that material.
// Keys the drawing understands (block first, then material):
//   "_Color"      colour multiplied into everything drawn
//   "_TintColor"  colour multiplied at twice its value (0.5 grey leaves the colours as they are)
//   "_MainTex"    the picture of textured sprites and meshes
//   "_LightRamp"  a flash: every colour replaced by the ramp's middle pixel (white when it has none)
//   "_CutVal"     the filled share (0 to 1) of circles, for ring and pie fills
//   "_FaceColor"  the colour of text
// Animation drives "color.r/g/b/a" and "material.<key>" (".r/.g/.b/.a" for colour keys) through
// SetAnimatedFloat; those land in the property block, so shared materials stay untouched.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderContext;

// World renderers are seen by cameras; screen renderers take their position in pixels (y up) and
// are drawn over everything, after all cameras.
enum class RenderSpace { World, Screen };

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    // Every renderer that exists, enabled or not, in no particular order.
    static const std::vector<Renderer*>& All();
    // The renderers that are enabled on active objects, in no particular order: what cameras look at.
    // Kept up by the lifecycle, so switched-off copies and pooled objects cost the drawing nothing.
    static const std::vector<Renderer*>& Active();

    // Keep Active() up to date; a renderer has no other use for them.
    void OnActivated() final;
    void OnDeactivated() final;

    // Settled renderers: a world renderer whose box (its world transform and its LocalBounds) stayed
    // the same for a few frames, and whose class hears of every change of its LocalBounds
    // (KeepsBounds), waits in a grid of world cells with its box kept, so that a camera visits
    // only the cells in its view; any change of its transform or bounds puts it back among the
    // loose ones, which every camera visits. Cells are SettledCell units square; a box more than a
    // cell wide never settles.
    static constexpr float SettledCell = 4;
    // The active renderers not settled, in no particular order.
    static const std::vector<Renderer*>& Loose();
    static size_t SettledCount();
    // Calls visit on every settled renderer whose cell lies within the world rectangle grown by a
    // cell (all of them for an empty rectangle, min > max) and holds renderers on the layers of the
    // mask (those of others in the same cell are visited too).
    template <typename Visit>
    static void ForEachSettled(Vector2 min, Vector2 max, int layerMask, Visit&& visit);
    bool Settled() const { return cell != NoCell; }
    // Also when the object's layer changes: the renderer's cell is found by its layer as well.
    void OnWorldTransformChanged() override { Unsettle(); }

    int SortingLayer() const { return sortingLayer; }
    void SetSortingLayer(int value) { sortingLayer = value; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    RenderSpace Space() const { return space; }
    void SetSpace(RenderSpace value) {
        space = value;
        Unsettle();
    }

    // Multiplied into everything the renderer draws.
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }

    // Drawn by a camera in the last rendered frame.
    bool IsVisible() const { return visibleIn != 0 && visibleIn == drawStamp; }

    const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { sharedMaterial = std::move(material); }
    // This renderer's own material: a copy of the shared one made on first use, which then
    // becomes the shared material of this renderer. After another material was set, the next call
    // copies that one.
    Material& GetMaterial();

    // Values over the material for this renderer only.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = propertyBlock; }
    MaterialPropertyBlock& PropertyBlock() { return propertyBlock; }
    const MaterialPropertyBlock& PropertyBlock() const { return propertyBlock; }
    bool HasPropertyBlock() const { return !propertyBlock.IsEmpty(); }
    void ClearPropertyBlock() { propertyBlock.Clear(); }

    // The look as drawn: block values over material values.
    bool LookupColor(std::string_view key, Color& out) const;
    bool LookupFloat(std::string_view key, float& out) const;
    std::shared_ptr<Texture> LookupTexture(std::string_view key) const;

    // The box around what is drawn, in the object's local space.
    virtual Bounds LocalBounds() const = 0;
    // The same box in world space (axis-aligned around the turned and scaled local box).
    Bounds GetBounds() const;

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;

    // Writes what this renderer draws into the pass; the render system calls it.
    virtual void Record(RenderContext& context) const = 0;

protected:
    // Whether LocalBounds changes only together with a call of BoundsChanged (so the renderer may
    // settle); false by default.
    virtual bool KeepsBounds() const { return false; }
    void BoundsChanged() { Unsettle(); }

    long long Sequence() const { return sequenceNumber; }

private:
    friend class RenderSystem;

    int sortingLayer = 0;
    int sortingOrder = 0;
    RenderSpace space = RenderSpace::World;
    Color color = Color::White();
    // The draw stamp of the last frame that drew this renderer; a frame's drawing begins with a new
    // stamp, so that nothing needs to be marked unseen.
    long long visibleIn = 0;
    static inline long long drawStamp = 1;
    std::shared_ptr<Material> sharedMaterial;
    std::shared_ptr<Material> ownMaterial;
    MaterialPropertyBlock propertyBlock;
    long long sequenceNumber = 0;
    size_t registryIndex = 0;
    size_t activeIndex = NotActive;
    static constexpr size_t NotActive = static_cast<size_t>(-1);

    void Unsettle();
    // Into its cell, by the kept box's centre.
    void Settle();
    static std::vector<std::vector<Renderer*>*>& SettledCells(Vector2 min, Vector2 max, int layerMask);
    // The box as last seen by the render system (world centre and half size, and local box) and for
    // how many frames in a row it stayed the same.
    Bounds keptLocal;
    Vector3 keptCenter, keptHalf;
    int quietFrames = -1;
    // Switched on and not yet seen by the render system.
    bool fresh = false;
    size_t looseIndex = NotActive;
    static constexpr long long NoCell = static_cast<long long>(0x7fffffffffffffffLL);
    long long cell = NoCell;
    size_t cellIndex = 0;
};

template <typename Visit>
void Renderer::ForEachSettled(Vector2 min, Vector2 max, int layerMask, Visit&& visit) {
    for (std::vector<Renderer*>* members : SettledCells(min, max, layerMask)) {
        // By index: a visit does not settle or unsettle, but stays safe if it does.
        for (size_t i = 0; i < members->size(); ++i)
            visit((*members)[i]);
    }
}

}  // namespace engine
