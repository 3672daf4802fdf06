/*
 * Packs blocks into a texture in horizontal shelves. Allocate asks TryPlace for room and calls
 * Grow until the block fits or both sides are at the maximum. Grow and Reset raise both this
 * atlas's generation and the shared one, since fractions computed from the old contents no longer
 * hold.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace platform {

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : _initialSize(initialSize), _maxSize(maxSize) {
    _texture.name = "GlyphAtlas";
    _texture.wrap = TextureWrap::Clamp;
    _texture.filter = TextureFilter::Linear;
    _texture.Resize(initialSize, initialSize);
}

// A new shelf takes exactly the height of the block that opens it. With shelves 20 and 32 high, a
// block 18 high goes on the first while it has width left.
bool GlyphAtlas::TryPlace(int width, int height, int& x, int& y) {
    // Best fit among the shelves tall enough, so short glyphs do not waste tall rows.
    Shelf* best = nullptr;
    for (Shelf& s : _shelves) {
        if (s.height >= height && s.used + width <= _texture.Width() &&
            (!best || s.height < best->height)) {
            best = &s;
        }
    }
    if (!best && _nextShelfY + height <= _texture.Height() && width <= _texture.Width()) {
        _shelves.push_back(Shelf{_nextShelfY, height, 0});
        _nextShelfY += height;
        best = &_shelves.back();
    }
    if (!best)
        return false;
    x = best->used;
    y = best->y;
    best->used += width;
    return true;
}

bool GlyphAtlas::Grow() {
    int w = _texture.Width();
    int h = _texture.Height();
    if (w >= _maxSize && h >= _maxSize)
        return false;
    int nw = std::min(w * 2, _maxSize);
    int nh = std::min(h * 2, _maxSize);
    std::vector<std::uint8_t> old(_texture.Pixels(),
                                  _texture.Pixels() + static_cast<std::size_t>(w) * h * 4u);
    _texture.Resize(nw, nh);
    // The wider texture has a longer stride, so rows are copied one by one; a single copy would
    // shear the image.
    for (int row = 0; row < h; ++row) {
        std::memcpy(_texture.Pixels() + static_cast<std::size_t>(row) * nw * 4u,
                    old.data() + static_cast<std::size_t>(row) * w * 4u,
                    static_cast<std::size_t>(w) * 4u);
    }
    ++_generation;
    ++s_anyGeneration;
    return true;
}

bool GlyphAtlas::Allocate(int width, int height, int& x, int& y) {
    // Refused up front, so an impossible block does not first grow the atlas to its maximum.
    if (width > _maxSize || height > _maxSize)
        return false;
    while (!TryPlace(width, height, x, y)) {
        if (!Grow())
            return false;
    }
    return true;
}

void GlyphAtlas::Reset() {
    _shelves.clear();
    _nextShelfY = 0;
    _texture.Resize(_initialSize, _initialSize);
    ++_generation;
    ++s_anyGeneration;
}

}  // namespace platform
