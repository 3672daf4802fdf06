#pragma once
// Lays out a UTF-8 string with a font at a pixel size inside a box: lines break at "\n"
// and, with wrapping on, before the word (or, with no space on the line, the character) that
// would cross the box's width. Positions are pixels from the box's top-left corner, y down,
// snapped to whole pixels so glyphs stay crisp. Rebuilding keeps the buffers' capacity.
#include <string_view>
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/ui/Font.h"

namespace platform {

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

template <>
struct EnumNames<TextAnchor> {
    static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "LowerLeft",  "LowerCenter",  "LowerRight"};
};

struct TextLayoutSettings {
    int pixelSize = 16;
    float boxWidth = 0.0f;   // pixels
    float boxHeight = 0.0f;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    float lineSpacing = 1.0f;
};

struct PlacedGlyph {
    GlyphInfo glyph;
    float x = 0.0f;  // bitmap's left edge
    float y = 0.0f;  // bitmap's top edge
};

// Decodes UTF-8; malformed bytes become U+FFFD. Appends to `out`.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

class TextLayout {
public:
    void Build(Font& font, std::string_view utf8, const TextLayoutSettings& settings);

    // Only glyphs with pixels (spaces and line breaks take room but have none).
    const std::vector<PlacedGlyph>& Glyphs() const { return _glyphs; }
    int LineCount() const { return static_cast<int>(_lines.size()); }
    // Widest line and the block's height, pixels.
    float Width() const { return _width; }
    float Height() const { return _height; }

private:
    struct Char {
        char32_t codepoint;
        GlyphInfo glyph;
    };
    struct Line {
        std::size_t begin;
        std::size_t end;
        float width;
    };
    float LineWidth(std::size_t begin, std::size_t end) const;

    std::vector<char32_t> _codepoints;
    std::vector<Char> _chars;
    std::vector<Line> _lines;
    std::vector<PlacedGlyph> _glyphs;
    float _width = 0.0f;
    float _height = 0.0f;
};

}  // namespace platform
