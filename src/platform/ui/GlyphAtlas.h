#pragma once
// A texture that glyph bitmaps are packed into, row by row (shelves). It grows by doubling
// (existing glyphs keep their pixel places; only their texture fractions change, which
// Generation() reports) up to a maximum size; when even that is full the caller resets it
// and rasterises again what it needs.
#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

class GlyphAtlas {
public:
    explicit GlyphAtlas(int initialSize = 512, int maxSize = 2048);

    // Reserves a width×height block; false when the atlas cannot hold it even grown.
    bool Allocate(int width, int height, int& x, int& y);
    // Forgets every block (pixels cleared).
    void Reset();

    Texture& GetTexture() { return _texture; }
    const Texture& GetTexture() const { return _texture; }
    // Changes whenever blocks handed out earlier moved in texture fractions or vanished.
    std::uint64_t Generation() const { return _generation; }
    // Bumped with the generation of any atlas: a draw list built while it changed has stale
    // texture fractions and is built again.
    static std::uint64_t AnyGeneration() { return s_anyGeneration; }

private:
    struct Shelf {
        int y;
        int height;
        int used;
    };
    bool TryPlace(int width, int height, int& x, int& y);
    bool Grow();

    Texture _texture;
    int _initialSize;
    int _maxSize;
    std::vector<Shelf> _shelves;
    int _nextShelfY = 0;
    std::uint64_t _generation = 1;
    static inline std::uint64_t s_anyGeneration = 1;
};

}  // namespace platform
