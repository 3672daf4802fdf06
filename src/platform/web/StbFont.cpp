// Font in the browser: the same contract as the desktop's FreeType face (ui/Font.cpp), over
// stb_truetype. Glyph sizes follow FreeType's pixel sizes (the em square is `pixelSize`
// pixels), so a layout measures the same on both.
#include <stb_truetype.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"

namespace platform {

namespace {

// Empty texels kept on each side of a glyph so filtering doesn't pick up its neighbours; a 10×12
// glyph reserves 12×14.
constexpr int kPadding = 1;

}  // namespace

// info points into data, so the bytes must stay unchanged and in place as long as the face is
// used. scale belongs to pixelSize, and SetPixelSize changes the two together.
struct Font::Impl {
    std::vector<unsigned char> data;  // the font file; stb reads it in place
    stbtt_fontinfo info{};
    float scale = 0.0f;
    int pixelSize = 0;
    std::unordered_map<std::uint64_t, GlyphInfo> glyphs;
    std::vector<unsigned char> coverage;  // one glyph's bitmap, reused
};

std::string Font::FindFontFile(std::string_view, int* faceIndex) {
    // There is no font catalogue in the page: its one face is the file it ships.
    if (faceIndex)
        *faceIndex = 0;
    return COILRUN_WEB_FONT;
}

// Loaded on first use. If the constructor throws, the pointer stays null and the next call tries
// again.
Font& Font::Default() {
    static std::unique_ptr<Font> font;
    if (!font)
        font = std::make_unique<Font>(FindFontFile({}, nullptr), 0);
    return *font;
}

// Reads the whole file into memory, then locates the face in it. A negative offset means the file
// has no face with that index; both failures throw the same DataError as a file that can't be
// opened.
Font::Font(const std::string& path, int faceIndex) : _path(path), _impl(std::make_unique<Impl>()) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DataError(fmt::format("{}: cannot open face {} as a font", path, faceIndex));
    _impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(_impl->data.data(), faceIndex);
    if (offset < 0 || !stbtt_InitFont(&_impl->info, _impl->data.data(), offset))
        throw DataError(fmt::format("{}: cannot open face {} as a font", path, faceIndex));
}

Font::~Font() = default;

// Maps the em square, not ascent to descent, to pixelSize: with 2048 units per em, 64 pixels gives
// a scale of 1/32.
void Font::SetPixelSize(int pixelSize) {
    if (_impl->pixelSize == pixelSize)
        return;
    _impl->scale = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(pixelSize));
    _impl->pixelSize = pixelSize;
}

// Index 0 is the font's missing-glyph shape, so it counts as not having the character.
bool Font::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint)) != 0;
}

FontMetrics Font::Metrics(int pixelSize) {
    SetPixelSize(pixelSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_impl->info, &ascent, &descent, &gap);
    const float s = _impl->scale;
    // descent is negative below the baseline, so subtracting it adds to the line height: 1900,
    // -500 and gap 0 at 1/32 give 59.375, -15.625 and 75.
    return FontMetrics{static_cast<float>(ascent) * s, static_cast<float>(descent) * s,
                       static_cast<float>(ascent - descent + gap) * s};
}

// Measures the glyph, reserves atlas space and copies its coverage there. An unknown codepoint
// gets the missing-glyph shape.
GlyphInfo Font::Rasterise(char32_t codepoint, int pixelSize) {
    SetPixelSize(pixelSize);
    GlyphInfo info;
    const stbtt_fontinfo* font = &_impl->info;
    const int glyph = stbtt_FindGlyphIndex(font, static_cast<int>(codepoint));
    const float scale = _impl->scale;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(font, glyph, &advance, &bearing);
    info.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(font, glyph, scale, scale, &x0, &y0, &x1, &y1);
    info.bearingX = x0;
    info.bearingY = -y0;  // stb's boxes are y down from the baseline
    info.width = x1 - x0;
    info.height = y1 - y0;
    // Blank glyphs such as the space take no atlas room but keep their advance, so the text after
    // them still moves along.
    if (info.width <= 0 || info.height <= 0 || stbtt_IsGlyphEmpty(font, glyph)) {
        info.width = info.height = 0;
        return info;
    }
    int x = 0, y = 0;
    if (!_atlas.Allocate(info.width + 2 * kPadding, info.height + 2 * kPadding, x, y)) {
        Log::Warning("glyph atlas of {} is full; starting it again", _path);
        _atlas.Reset();
        // Cached entries hold positions in the atlas just reset, so they must go with it. If the
        // glyph doesn't fit an empty atlas either, it is returned without a size but with its
        // advance.
        _impl->glyphs.clear();
        if (!_atlas.Allocate(info.width + 2 * kPadding, info.height + 2 * kPadding, x, y)) {
            info.width = info.height = 0;
            return info;
        }
    }
    info.atlasX = x + kPadding;
    info.atlasY = y + kPadding;
    std::vector<unsigned char>& coverage = _impl->coverage;
    coverage.assign(static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height),
                    0);
    stbtt_MakeGlyphBitmap(font, coverage.data(), info.width, info.height, info.width, scale, scale,
                          glyph);
    Texture& tex = _atlas.GetTexture();
    for (int row = 0; row < info.height; ++row) {
        const unsigned char* src = coverage.data() + static_cast<std::ptrdiff_t>(row) * info.width;
        // White with the coverage in the low byte, so 128 becomes 0xFFFFFF80.
        for (int col = 0; col < info.width; ++col)
            tex.SetPixel(info.atlasX + col, info.atlasY + row, 0xFFFFFF00u | src[col]);
    }
    tex.MarkDirty();
    return info;
}

// Returns the cached glyph or rasterises it. Sizes are clamped before the key is built, so 0 and 1
// share an entry. The size fills the key's low 16 bits and must fit there: codepoint 65 at size 40
// is 65 × 65536 + 40.
GlyphInfo Font::Glyph(char32_t codepoint, int pixelSize) {
    if (pixelSize < 1)
        pixelSize = 1;
    if (pixelSize > kMaxPixelSize)
        pixelSize = kMaxPixelSize;
    std::uint64_t key =
        (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(pixelSize);
    auto it = _impl->glyphs.find(key);
    if (it != _impl->glyphs.end())
        return it->second;
    GlyphInfo info = Rasterise(codepoint, pixelSize);
    // Inserts by key afresh, since Rasterise may have cleared the map since the lookup.
    return _impl->glyphs.emplace(key, info).first->second;
}

}  // namespace platform
