/*
 * Keeps a text's settings and turns them into a laid-out block only when someone asks for a
 * result. Setters call MarkChanged, and the next reader goes through EnsureLayout, which parses
 * the markup, builds the layout and notes the font metrics generation it used. The layout is
 * measured in points, while boxes, bounds and positions are in local units, with UnitsPerPoint
 * converting between them. TextBounds and Record both start from BlockTopLeft, so the box and the
 * drawn text agree.
 */
#include "engine/render/TextRenderer.h"

#include "engine/render/FontMaterials.h"
#include "engine/render/RenderContext.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/FontMetrics.h"

namespace engine {

// The default font must exist, as it is dereferenced here. Starting on its default material lets
// SetFont recognise later that no other material was chosen.
TextRenderer::TextRenderer() : font(FontLibrary::Default()) {
    SetSharedMaterial(FontMaterials::Of(*font).DefaultMaterial);
}

void TextRenderer::MarkChanged() {
    dirty = true;
    ++changeCount;
}

void TextRenderer::SetText(std::string_view value) {
    if (text == value) return;
    text.assign(value);
    MarkChanged();
}

const std::string& TextRenderer::FontName() const {
    return font->Name;
}

void TextRenderer::SetFont(std::string_view assetName) {
    SetFont(FontLibrary::Resolve(assetName));
}

// A null asset selects the default font, so the font pointer can be dereferenced elsewhere without
// a test.
void TextRenderer::SetFont(std::shared_ptr<const FontAsset> asset) {
    if (!asset) asset = FontLibrary::Default();
    if (asset == font) return;
    // A text still on its old font's own material follows the font to its material.
    if (SharedMaterial() == FontMaterials::Of(*font).DefaultMaterial) {
        // Has to run before the font is replaced, because the test needs the old font. A material
        // set by hand is kept.
        SetSharedMaterial(FontMaterials::Of(*asset).DefaultMaterial);
    }
    font = std::move(asset);
    MarkChanged();
}

void TextRenderer::SetFontMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    MarkChanged();
}

// The fitted size is a result of the layout, so reading it may trigger a rebuild. The set size
// stays untouched and applies again once auto size is off.
float TextRenderer::FontSize() const {
    if (!autoSize) return fontSize;
    EnsureLayout();
    return fittedSize;
}

// Writing an equal value leaves the layout and the change count alone. The parameter takes the
// field's type, which must match the declaration in the class.
#define TEXT_SETTER(Name, field)                     \
    void TextRenderer::Name(decltype(field) value) { \
        if (field == value) return;                  \
        field = value;                               \
        MarkChanged();                               \
    }
TEXT_SETTER(SetFontSize, fontSize)
TEXT_SETTER(SetAutoSize, autoSize)
TEXT_SETTER(SetFontSizeMin, fontSizeMin)
TEXT_SETTER(SetFontSizeMax, fontSizeMax)
TEXT_SETTER(SetBoxSize, boxSize)
TEXT_SETTER(SetWordWrap, wordWrap)
TEXT_SETTER(SetAlignment, alignment)
TEXT_SETTER(SetAnchor, anchor)
TEXT_SETTER(SetLineSpacing, lineSpacing)
TEXT_SETTER(SetCharacterSpacing, characterSpacing)
TEXT_SETTER(SetBold, bold)
TEXT_SETTER(SetRichText, richText)
#undef TEXT_SETTER

void TextRenderer::EnsureLayout() const {
    // New font metrics outdate the layout even though no setter was called, hence the second test.
    if (!dirty && metricsGeneration == FontMetrics::Generation()) return;
    dirty = false;
    metricsGeneration = FontMetrics::Generation();
    ++rebuildCount;
    // The namespace is spelled out because the member function RichText() hides the type of that
    // name here.
    engine::RichText::Parse(text, richText, spans);
    const float upp = UnitsPerPoint();
    TextLayoutSettings s;
    s.Font = font.get();
    s.Size = fontSize;
    s.Bold = bold;
    s.LineSpacing = lineSpacing;
    s.CharacterSpacing = characterSpacing;
    s.Alignment = alignment;
    // The layout wants points: a world box 5 units wide gives 5 / 0.1 = 50. Zero means no
    // wrapping.
    s.WrapWidth = wordWrap && boxSize.x > 0 ? boxSize.x / upp : 0;
    if (autoSize) {
        fittedSize =
            layout.BuildToFit(text, spans, s, boxSize.x / upp, boxSize.y / upp, fontSizeMin, fontSizeMax);
    } else {
        layout.Build(text, spans, s);
        fittedSize = fontSize;
    }
}

const TextLayout& TextRenderer::Layout() const {
    EnsureLayout();
    return layout;
}

Vector2 TextRenderer::BlockTopLeft() const {
    EnsureLayout();
    const float upp = UnitsPerPoint();
    const float w = layout.Width() * upp, h = layout.Height() * upp;
    // Relies on the enum running row by row, three to a row: LowerCenter is 7, so 7 % 3 = 1 gives
    // 0.5 across and 7 / 3 = 2 gives 1 down.
    const int index = static_cast<int>(anchor);
    const float ax = static_cast<float>(index % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float ay = static_cast<float>(index / 3) * 0.5f;  // 0 top, 0.5 middle, 1 bottom
    // The box is centred on the object and the anchor shares out the spare room: box 4, text 1,
    // centred gives -2 + 0.5 * 3 = -0.5. Text wider than the box makes the room negative and
    // sticks out on both sides when centred.
    float left = boxSize.x > 0 ? -boxSize.x * 0.5f + ax * (boxSize.x - w) : -ax * w;
    float top = boxSize.y > 0 ? boxSize.y * 0.5f - ay * (boxSize.y - h) : ay * h;
    return {left, top};
}

Bounds TextRenderer::TextBounds() const {
    // Comes before the layout is measured, since this call brings it up to date.
    Vector2 tl = BlockTopLeft();
    const float upp = UnitsPerPoint();
    const float w = layout.Width() * upp, h = layout.Height() * upp;
    return Bounds(Vector3(tl.x + w * 0.5f, tl.y - h * 0.5f, 0), Vector3(w, h, 0));
}

void TextRenderer::Record(RenderContext& context) const {
    Vector2 tl = BlockTopLeft();
    context.AddText(text, layout, tl, UnitsPerPoint(), font.get(), bold);
}

}  // namespace engine
