/*
 * Finds font files through fontconfig, renders their glyphs with FreeType and packs them into the
 * font's atlas texture. Glyph() is the cached path: it clamps the size, looks up the codepoint and
 * size, and calls Rasterise() on a miss. A face has one current pixel size, so Metrics() and
 * Rasterise() both go through SetPixelSize() before reading from it.
 */
#include "platform/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fmt/format.h>

#include <memory>
#include <unordered_map>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// One FreeType library for the process; faces are created from it and closed before it.
struct FreeTypeLibrary {
    FT_Library lib = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&lib) != 0)
            lib = nullptr;
    }
    ~FreeTypeLibrary() {
        if (lib)
            FT_Done_FreeType(lib);
    }
};

// Shared by every face, so a face destroyed during static destruction (the default font)
// still finds its library alive.
std::shared_ptr<FreeTypeLibrary> Library() {
    // Only a weak reference is kept here, so the library closes with the last font that holds it,
    // and a later font starts a new one.
    static std::weak_ptr<FreeTypeLibrary> shared;
    std::shared_ptr<FreeTypeLibrary> lib = shared.lock();
    if (!lib) {
        lib = std::make_shared<FreeTypeLibrary>();
        shared = lib;
    }
    return lib;
}

// Empty texels kept on each side of a glyph: a 10x12 image reserves 12x14 and is drawn one texel
// in from the corner.
constexpr int kPadding = 1;

}  // namespace

struct Font::Impl {
    std::shared_ptr<FreeTypeLibrary> library;
    FT_Face face = nullptr;
    int pixelSize = 0;
    // Keyed by codepoint and pixel size as packed in Glyph(); the entries point into the atlas, so
    // both must be emptied together.
    std::unordered_map<std::uint64_t, GlyphInfo> glyphs;
};

std::string Font::FindFontFile(std::string_view pattern, int* faceIndex) {
    if (faceIndex)
        *faceIndex = 0;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return {};
    std::string result;
    std::string text(pattern);
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    if (pat) {
        // Both substitutions must run before FcFontMatch, which expects a pattern already
        // completed by the configuration rules and defaults.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pat, &res);
        if (match) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                // The string belongs to the match pattern, so it is copied before that pattern is
                // destroyed.
                result = reinterpret_cast<const char*>(file);
                // A collection file holds several faces, so the path alone does not identify the
                // font.
                int index = 0;
                if (faceIndex && FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
                    *faceIndex = index;
                }
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(config);
    return result;
}

Font& Font::Default() {
    static std::unique_ptr<Font> font;
    if (!font) {
        int index = 0;
        std::string path = FindFontFile("WenQuanYi Micro Hei", &index);
        if (path.empty())
            path = FindFontFile("sans-serif:lang=zh-cn", &index);
        if (path.empty())
            throw DataError("no font found through fontconfig (install fonts-wqy-microhei)");
        font = std::make_unique<Font>(path, index);
    }
    return *font;
}

Font::Font(const std::string& path, int faceIndex) : _path(path), _impl(std::make_unique<Impl>()) {
    _impl->library = Library();
    FT_Library lib = _impl->library->lib;
    if (!lib)
        throw DataError("FreeType could not be initialised");
    if (FT_New_Face(lib, path.c_str(), faceIndex, &_impl->face) != 0) {
        _impl->face = nullptr;
        // A throwing constructor never reaches ~Font(), but the _impl member is still destroyed
        // and gives up its library reference.
        throw DataError(fmt::format("{}: cannot open face {} as a font", path, faceIndex));
    }
    FT_Select_Charmap(_impl->face, FT_ENCODING_UNICODE);
}

// The face is closed in the body, while _impl still holds the library reference that FreeType
// needs for this call.
Font::~Font() {
    if (_impl && _impl->face)
        FT_Done_Face(_impl->face);
}

void Font::SetPixelSize(int pixelSize) {
    if (_impl->pixelSize == pixelSize)
        return;
    FT_Set_Pixel_Sizes(_impl->face, 0, static_cast<FT_UInt>(pixelSize));
    _impl->pixelSize = pixelSize;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return FT_Get_Char_Index(_impl->face, codepoint) != 0;
}

FontMetrics Font::Metrics(int pixelSize) {
    SetPixelSize(pixelSize);
    const FT_Size_Metrics& m = _impl->face->size->metrics;
    // FreeType gives these in 1/64 pixel units: an ascender of 1184 becomes 18.5.
    return FontMetrics{static_cast<float>(m.ascender) / 64.0f,
                       static_cast<float>(m.descender) / 64.0f,
                       static_cast<float>(m.height) / 64.0f};
}

GlyphInfo Font::Rasterise(char32_t codepoint, int pixelSize) {
    SetPixelSize(pixelSize);
    GlyphInfo info;
    FT_Face face = _impl->face;
    // A failed load returns an empty GlyphInfo, which Glyph() caches too, so the load is not
    // repeated on each request.
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0)
        return info;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bmp = slot->bitmap;
    info.advance = static_cast<float>(slot->advance.x) / 64.0f;
    info.bearingX = slot->bitmap_left;
    info.bearingY = slot->bitmap_top;
    info.width = static_cast<int>(bmp.width);
    info.height = static_cast<int>(bmp.rows);
    // Glyphs without an image, such as a space, take no atlas room but keep the advance set above,
    // so text still moves on.
    if (info.width == 0 || info.height == 0) {
        info.width = info.height = 0;
        return info;
    }
    int x = 0, y = 0;
    if (!_atlas.Allocate(info.width + 2 * kPadding, info.height + 2 * kPadding, x, y)) {
        Log::Warning("glyph atlas of {} is full; starting it again", _path);
        _atlas.Reset();
        // The reset frees every rectangle for reuse, so cached positions would point at other
        // glyphs' pixels.
        _impl->glyphs.clear();
        // Failing on an empty atlas means the glyph cannot fit at all; it keeps its advance but
        // has no image.
        if (!_atlas.Allocate(info.width + 2 * kPadding, info.height + 2 * kPadding, x, y)) {
            info.width = info.height = 0;
            return info;
        }
    }
    info.atlasX = x + kPadding;
    info.atlasY = y + kPadding;
    Texture& tex = _atlas.GetTexture();
    for (int row = 0; row < info.height; ++row) {
        // Rows are stepped by pitch, not width, because a bitmap row may carry padding bytes.
        const unsigned char* src = bmp.buffer + static_cast<std::ptrdiff_t>(row) * bmp.pitch;
        for (int col = 0; col < info.width; ++col) {
            std::uint8_t a = 0;
            if (bmp.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One bit per pixel, leftmost in the high bit: column 10 is byte 1, mask 0x20.
                a = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            } else {
                a = src[col];
            }
            // White with the coverage in the low byte, so coverage 0x80 gives 0xFFFFFF80.
            tex.SetPixel(info.atlasX + col, info.atlasY + row, 0xFFFFFF00u | a);
        }
    }
    tex.MarkDirty();
    return info;
}

GlyphInfo Font::Glyph(char32_t codepoint, int pixelSize) {
    if (pixelSize < 1)
        pixelSize = 1;
    if (pixelSize > kMaxPixelSize)
        pixelSize = kMaxPixelSize;
    // The size fills the low 16 bits, so 'A' (0x41) at 32 pixels is 0x410020. kMaxPixelSize must
    // fit in those bits or keys would collide.
    std::uint64_t key =
        (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(pixelSize);
    auto it = _impl->glyphs.find(key);
    if (it != _impl->glyphs.end())
        return it->second;
    GlyphInfo info = Rasterise(codepoint, pixelSize);
    // Inserted only after Rasterise() returns, since that call may clear the map.
    return _impl->glyphs.emplace(key, info).first->second;
}

}  // namespace platform
