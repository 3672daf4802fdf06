/*
 * Turns UTF-8 text into positioned glyphs. Build decodes the string, fetches a glyph per
 * codepoint, splits the run into lines as index ranges, and then places each line by the
 * alignment. Lines must all be known before placement, because the block's height decides where
 * the first one starts. LineWidth supplies the widths that horizontal alignment uses.
 */
#include "platform/ui/TextLayout.h"

#include <cmath>

namespace platform {

// The lead byte gives the number of continuation bytes, and each of those adds six bits: E4 BD A0
// gives 4, then 0x13D, then U+4F60.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= n) {
                ok = false;
                break;
            }
            auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // A broken or cut-off sequence costs only its lead byte, so the bytes after it are decoded
        // afresh: E4 41 gives U+FFFD and then "A".
        if (!ok) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Smallest codepoint that needs each length, indexed by continuation bytes. Overlong forms
        // such as C0 80, surrogates and values past U+10FFFF become one U+FFFD for the whole
        // sequence.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = kReplacement;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

// Trailing spaces do not count, so they do not shift centred or right-aligned lines; the line's
// own range still includes them.
float TextLayout::LineWidth(std::size_t begin, std::size_t end) const {
    while (end > begin && _chars[end - 1].codepoint == U' ')
        --end;
    float w = 0.0f;
    for (std::size_t i = begin; i < end; ++i)
        w += _chars[i].glyph.advance;
    return w;
}

void TextLayout::Build(Font& font, std::string_view utf8, const TextLayoutSettings& s) {
    _codepoints.clear();
    _chars.clear();
    _lines.clear();
    _glyphs.clear();
    DecodeUtf8(utf8, _codepoints);
    for (char32_t cp : _codepoints) {
        GlyphInfo g;
        // A line break keeps an empty glyph, so _chars and _codepoints share the same indices.
        if (cp != U'\n')
            g = font.Glyph(cp, s.pixelSize);
        _chars.push_back(Char{cp, g});
    }

    // Break into lines.
    std::size_t start = 0;
    float pen = 0.0f;
    for (std::size_t i = 0; i < _chars.size(); ++i) {
        const Char& c = _chars[i];
        if (c.codepoint == U'\n') {
            _lines.push_back(Line{start, i, LineWidth(start, i)});
            start = i + 1;
            pen = 0.0f;
            continue;
        }
        // Requiring i > start leaves at least one character on every line, however narrow the box.
        // Spaces never cause a break and may hang over the edge. With advances of 10 and a box of
        // 50, "abc defg" overflows at "e"; the search back stops at "d", giving a first line of
        // width 30.
        if (s.wrap && s.boxWidth > 0.0f && i > start && c.codepoint != U' ' &&
            pen + c.glyph.advance > s.boxWidth) {
            std::size_t space = i;
            while (space > start && _chars[space - 1].codepoint != U' ')
                --space;
            if (space > start) {
                // Break after the last space: the word being typed moves down whole.
                _lines.push_back(Line{start, space, LineWidth(start, space)});
                start = space;
            } else {
                _lines.push_back(Line{start, i, LineWidth(start, i)});
                start = i;
            }
            // The characters carried down already occupy the new line, so the pen restarts after
            // them.
            pen = 0.0f;
            for (std::size_t k = start; k < i; ++k)
                pen += _chars[k].glyph.advance;
        }
        pen += c.glyph.advance;
    }
    // Pushed even when empty, so there is always at least one line and the size() - 1 below cannot
    // wrap around.
    _lines.push_back(Line{start, _chars.size(), LineWidth(start, _chars.size())});

    FontMetrics m = font.Metrics(s.pixelSize);
    float lineStep = std::round(m.lineHeight * s.lineSpacing);
    // The descender is negative, so subtracting it adds its depth: three lines with step 20,
    // ascender 14 and descender -4 take 40 + 18 = 58.
    float blockHeight =
        static_cast<float>(_lines.size() - 1) * lineStep + (m.ascender - m.descender);
    // The anchors are numbered row by row in threes: MiddleRight is 5, so column 2 and row 1. Each
    // index multiplies half the free space, giving none, half or all of it.
    int column = static_cast<int>(s.alignment) % 3;
    int row = static_cast<int>(s.alignment) / 3;
    float top = std::round((s.boxHeight - blockHeight) * 0.5f * static_cast<float>(row));

    _width = 0.0f;
    _height = blockHeight;
    for (std::size_t li = 0; li < _lines.size(); ++li) {
        const Line& line = _lines[li];
        if (line.width > _width)
            _width = line.width;
        float x = std::round((s.boxWidth - line.width) * 0.5f * static_cast<float>(column));
        float baseline = top + std::round(m.ascender) + static_cast<float>(li) * lineStep;
        // The pen keeps its fractions and is rounded only for placement, so rounding errors do not
        // add up along the line.
        float penX = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const GlyphInfo& g = _chars[i].glyph;
            if (g.width > 0 && g.height > 0) {
                _glyphs.push_back(PlacedGlyph{g,
                                              x + std::round(penX) + static_cast<float>(g.bearingX),
                                              baseline - static_cast<float>(g.bearingY)});
            }
            penX += g.advance;
        }
    }
}

}  // namespace platform
