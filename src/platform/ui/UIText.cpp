/*
 * Turns a label's string into textured quads for the UI draw list. Populate drives each draw: it
 * resolves the colour, has EnsureLayout bring the cached layout up to date for the current scale
 * and box, then has EmitGlyphs turn placed glyphs into quads. The layout is kept in font pixels,
 * and _layoutScale (pixels per canvas unit) converts it back for drawing and for RenderedSize.
 */
#include "platform/ui/UIText.h"

#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDrawContext.h"

namespace platform {

// Leaves the cached layout alone; the next EnsureLayout notices the change by comparing the string
// with _layoutText.
void UIText::SetText(std::string_view text) {
    if (_text == text)
        return;
    _text.assign(text.data(), text.size());
}

Font& UIText::GetFont() const {
    return _font ? *_font : Font::Default();
}

glm::vec2 UIText::RenderedSize() const {
    if (!_layoutValid || _layoutScale <= 0.0f)
        return glm::vec2(0.0f);
    return glm::vec2(_layout.Width(), _layout.Height()) / _layoutScale;
}

// Rebuilds _layout when the font, its atlas generation, the settings or the text differ from the
// last build. For example, FontSize 33 at 1.1 pixels per unit gives 36.3, rounded to 36; the scale
// is then 36/33, and a box 330 units wide becomes 360 pixels.
void UIText::EnsureLayout(float pixelsPerUnit, glm::vec2 boxUnits) {
    Font& font = GetFont();
    TextLayoutSettings s;
    s.pixelSize = static_cast<int>(std::lround(FontSize * pixelsPerUnit));
    if (s.pixelSize < 1)
        s.pixelSize = 1;
    if (s.pixelSize > Font::kMaxPixelSize)
        s.pixelSize = Font::kMaxPixelSize;
    // Glyph metrics are those of the rasterised size; the box is scaled to match it exactly
    // so alignment does not drift when the size was clamped or rounded.
    float scale = static_cast<float>(s.pixelSize) / (FontSize > 0.0f ? FontSize : 1.0f);
    s.boxWidth = std::round(boxUnits.x * scale);
    s.boxHeight = std::round(boxUnits.y * scale);
    s.alignment = Alignment;
    s.wrap = Wrap;
    s.lineSpacing = LineSpacing;
    const TextLayoutSettings& o = _layoutSettings;
    bool same = _layoutValid && _layoutFont == &font &&
                _layoutGeneration == font.AtlasGeneration() && o.pixelSize == s.pixelSize &&
                o.boxWidth == s.boxWidth && o.boxHeight == s.boxHeight &&
                o.alignment == s.alignment && o.wrap == s.wrap && o.lineSpacing == s.lineSpacing &&
                _layoutText == _text;
    if (same)
        return;
    _layout.Build(font, _text, s);
    _layoutSettings = s;
    _layoutFont = &font;
    _layoutText.assign(_text);
    _layoutScale = scale;
    // Read after building: rasterising may itself have grown the atlas.
    _layoutGeneration = font.AtlasGeneration();
    _layoutValid = true;
}

// Layout positions run down from the box's top left while canvas units run up, hence the
// subtractions. With scale 1.5 and top 100, a glyph at y 15 and 30 high spans 90 down to 70. The v
// coordinates are swapped for the same reason: the quad's lower corner takes the glyph's last
// atlas row.
void UIText::EmitGlyphs(UIDrawContext& context, glm::vec2 topLeft, glm::vec2 offset,
                        const glm::vec4& color) const {
    const Texture& atlas = _layoutFont->AtlasTexture();
    const float invW = 1.0f / static_cast<float>(atlas.Width());
    const float invH = 1.0f / static_cast<float>(atlas.Height());
    const float unit = 1.0f / _layoutScale;
    for (const PlacedGlyph& pg : _layout.Glyphs()) {
        const GlyphInfo& g = pg.glyph;
        glm::vec2 min(topLeft.x + pg.x * unit,
                      topLeft.y - (pg.y + static_cast<float>(g.height)) * unit);
        glm::vec2 max(min.x + static_cast<float>(g.width) * unit, topLeft.y - pg.y * unit);
        glm::vec2 uvTopLeft(static_cast<float>(g.atlasX) * invW,
                            static_cast<float>(g.atlasY) * invH);
        glm::vec2 uvBottomRight(static_cast<float>(g.atlasX + g.width) * invW,
                                static_cast<float>(g.atlasY + g.height) * invH);
        context.AddQuad(min + offset, max + offset, {uvTopLeft.x, uvBottomRight.y},
                        {uvBottomRight.x, uvTopLeft.y}, color);
    }
}

void UIText::Populate(UIDrawContext& context, const RectTransform& rect, float alpha) {
    if (_text.empty())
        return;
    glm::vec4 color = EffectiveColor(alpha);
    if (color.a <= 0.0f)
        return;
    UIRect r = rect.Rect();
    EnsureLayout(context.PixelsPerUnit(), r.size);
    if (_layout.Glyphs().empty())
        return;
    // Has to follow EnsureLayout, which sets _layoutFont and may grow the atlas while rasterising.
    context.UseTexture(&_layoutFont->AtlasTexture());
    glm::vec2 topLeft(r.min.x, r.Max().y);
    // Eight shifted copies go down first so the text itself covers their middle. The diagonals use
    // 0.7071 to keep the same reach: width 2 shifts by 1.414 on each axis, a distance of 2.
    if (Outline && OutlineWidth > 0.0f) {
        glm::vec4 oc = OutlineColor * Tint;
        oc.a *= alpha;
        static constexpr glm::vec2 kDirections[8] = {{1, 0},
                                                     {-1, 0},
                                                     {0, 1},
                                                     {0, -1},
                                                     {0.7071f, 0.7071f},
                                                     {-0.7071f, 0.7071f},
                                                     {0.7071f, -0.7071f},
                                                     {-0.7071f, -0.7071f}};
        for (glm::vec2 d : kDirections)
            EmitGlyphs(context, topLeft, d * OutlineWidth, oc);
    }
    EmitGlyphs(context, topLeft, glm::vec2(0.0f), color);
}

void UIText::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    // Bypasses SetText, which is harmless because EnsureLayout compares the string itself.
    v("Text", _text);
    v("FontSize", FontSize);
    v("Alignment", Alignment);
    v("Wrap", Wrap);
    v("LineSpacing", LineSpacing);
    v("Outline", Outline);
    v("OutlineColor", OutlineColor);
    v("OutlineWidth", OutlineWidth);
}

}  // namespace platform
