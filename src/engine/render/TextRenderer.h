#pragma once
// World text (sized in points, 10 points to a unit) or screen text (sized in pixels, placed in
// pixels): a text with a font by asset name, size, colour (the renderer's colour, times the
// material's "_FaceColor"), line alignment, an anchor, an optional box with word wrap and
// shrink-to-fit, line and character spacing, and the markup of RichText. The layout is rebuilt
// lazily after a change.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/text/FontAsset.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"

namespace engine {

// Where the text block sits: on the object's position, or inside the box when there is one.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextRenderer : public Renderer {
public:
    static constexpr float WorldUnitsPerPoint = 0.1f;

    TextRenderer();

    const std::string& Text() const { return text; }
    // Marks the text for rebuilding only when it changes.
    void SetText(std::string_view value);

    // The font by asset name; a name outside the font table gives the default font (with a warning).
    const std::string& FontName() const;
    const std::shared_ptr<const FontAsset>& Font() const { return font; }
    void SetFont(std::string_view assetName);
    void SetFont(std::shared_ptr<const FontAsset> asset);
    // The text's material (shared with other texts of the font until one takes its own).
    const std::shared_ptr<Material>& FontMaterial() const { return SharedMaterial(); }
    void SetFontMaterial(std::shared_ptr<Material> material);

    // The size in use: the set size, or the fitted size with AutoSize.
    float FontSize() const;
    void SetFontSize(float value);
    bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool value);
    float FontSizeMin() const { return fontSizeMin; }
    void SetFontSizeMin(float value);
    float FontSizeMax() const { return fontSizeMax; }
    void SetFontSizeMax(float value);

    // Width and height in local units; 0 on a side: no limit that way.
    Vector2 BoxSize() const { return boxSize; }
    void SetBoxSize(Vector2 value);
    bool WordWrap() const { return wordWrap; }
    void SetWordWrap(bool value);
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value);
    TextAnchor Anchor() const { return anchor; }
    void SetAnchor(TextAnchor value);
    // Extra space, in hundredths of the font size.
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    float CharacterSpacing() const { return characterSpacing; }
    void SetCharacterSpacing(float value);
    bool Bold() const { return bold; }
    void SetBold(bool value);
    bool RichText() const { return richText; }
    void SetRichText(bool value);

    // Marks text, layout and geometry for rebuilding even when nothing changed.
    void ForceMeshUpdate() { MarkChanged(); }
    // How often the text was marked for rebuilding; equal writes do not count.
    int ChangeCount() const { return changeCount; }
    // How often the layout was actually rebuilt.
    int RebuildCount() const { return rebuildCount; }

    // Local units per point: 0.1 for world text, 1 for screen text.
    float UnitsPerPoint() const { return Space() == RenderSpace::Screen ? 1.0f : WorldUnitsPerPoint; }
    // The laid-out text block in local space (zero size for an empty text).
    Bounds TextBounds() const;
    const TextLayout& Layout() const;

    Bounds LocalBounds() const override { return TextBounds(); }
    void Record(RenderContext& context) const override;

private:
    void MarkChanged();
    void EnsureLayout() const;
    Vector2 BlockTopLeft() const;

    std::string text;
    std::shared_ptr<const FontAsset> font;
    float fontSize = 10;
    bool autoSize = false;
    float fontSizeMin = 1;
    float fontSizeMax = 72;
    Vector2 boxSize;
    bool wordWrap = true;
    TextAlignment alignment = TextAlignment::Center;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float lineSpacing = 0;
    float characterSpacing = 0;
    bool bold = false;
    bool richText = true;
    int changeCount = 0;

    mutable bool dirty = true;
    mutable unsigned metricsGeneration = 0;
    mutable std::vector<TextSpan> spans;
    mutable TextLayout layout;
    mutable float fittedSize = 10;
    mutable int rebuildCount = 0;
};

}  // namespace engine
