#pragma once
// A font face whose glyphs are rasterised on demand, at the pixel size asked for, into a
// shared atlas texture (white, coverage in alpha; vertex colours tint it). Faces are found
// by family name through fontconfig. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/GlyphAtlas.h"

namespace platform {

struct GlyphInfo {
    // Block in the atlas, pixels (0 size for blank glyphs such as the space).
    int atlasX = 0;
    int atlasY = 0;
    int width = 0;
    int height = 0;
    // From the pen position on the baseline to the bitmap's left edge and top edge (y up).
    int bearingX = 0;
    int bearingY = 0;
    float advance = 0.0f;
};

struct FontMetrics {
    float ascender = 0.0f;    // pixels above the baseline
    float descender = 0.0f;   // pixels below it (negative)
    float lineHeight = 0.0f;  // baseline to baseline
};

class Font {
public:
    // The UI's font: WenQuanYi Micro Hei (it covers Chinese), else whatever fontconfig offers
    // for Simplified Chinese. Throws DataError when no font can be found.
    static Font& Default();
    // Path and face index of the best match for a fontconfig pattern ("WenQuanYi Micro Hei",
    // "sans-serif:lang=zh-cn"); an empty path when fontconfig has nothing.
    static std::string FindFontFile(std::string_view pattern, int* faceIndex);

    // Throws DataError naming the file when it cannot be opened as a font.
    explicit Font(const std::string& path, int faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return _path; }
    FontMetrics Metrics(int pixelSize);
    // Whether the face has its own glyph for the codepoint (not the missing-glyph box).
    bool HasGlyph(char32_t codepoint) const;
    // Rasterises the glyph at first use. Codepoints the face lacks give its missing-glyph box.
    GlyphInfo Glyph(char32_t codepoint, int pixelSize);

    const Texture& AtlasTexture() const { return _atlas.GetTexture(); }
    // Changes when glyphs returned earlier have moved in texture fractions or were dropped
    // (the atlas grew or was reset): layouts holding them must be redone.
    std::uint64_t AtlasGeneration() const { return _atlas.Generation(); }

    static constexpr int kMaxPixelSize = 256;

private:
    struct Impl;
    void SetPixelSize(int pixelSize);
    GlyphInfo Rasterise(char32_t codepoint, int pixelSize);

    std::string _path;
    std::unique_ptr<Impl> _impl;
    GlyphAtlas _atlas;
};

}  // namespace platform
