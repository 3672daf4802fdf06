#pragma once
// A text label drawn with the UI font. Glyphs are rasterised at the size the label appears
// on screen (font size × canvas scale × node scale), so text stays sharp at any window size.
// The layout is cached and redone only when the text, its size or its box change.
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace platform {

class Font;

class UIText : public ComponentT<UIText, Graphic> {
public:
    static constexpr const char* kTypeName = "UIText";

    UIText() { RaycastTarget = false; }

    // Canvas units (reference pixels).
    float FontSize = 40.0f;
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    // Off: lines break only at "\n" and may run past the rectangle.
    bool Wrap = false;
    float LineSpacing = 1.0f;
    bool Outline = false;
    glm::vec4 OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float OutlineWidth = 2.0f;  // canvas units

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);

    // The font used; the default UI font unless set (not owned).
    Font& GetFont() const;
    void SetFont(Font* font) { _font = font; }

    // The layout of the last draw, pixels.
    const TextLayout& Layout() const { return _layout; }
    // Size of the text as last drawn, canvas units (0 before the first draw).
    glm::vec2 RenderedSize() const;

    void Populate(UIDrawContext& context, const RectTransform& rect, float alpha) override;
    void Reflect(FieldVisitor& v) override;

private:
    void EnsureLayout(float pixelsPerUnit, glm::vec2 boxUnits);
    void EmitGlyphs(UIDrawContext& context, glm::vec2 topLeft, glm::vec2 offset,
                    const glm::vec4& color) const;

    std::string _text;
    Font* _font = nullptr;

    // Cache key of _layout.
    TextLayout _layout;
    bool _layoutValid = false;
    std::string _layoutText;
    TextLayoutSettings _layoutSettings;
    const Font* _layoutFont = nullptr;
    std::uint64_t _layoutGeneration = 0;
    float _layoutScale = 1.0f;
};

}  // namespace platform
