#pragma once
// A texture's pixels on the CPU side (RGBA, 8 bits a channel, rows top to bottom). The
// renderer uploads it when Version() differs from what it uploaded last; writers call
// MarkDirty after changing pixels. Versions are unique across all textures of the process
// (see Mesh.h for why).
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    Texture() = default;
    Texture(int width, int height) { Resize(width, height); }

    int Width() const { return _width; }
    int Height() const { return _height; }
    void Resize(int width, int height) {
        _width = width;
        _height = height;
        _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
        MarkDirty();
    }
    std::uint8_t* Pixels() { return _pixels.data(); }
    const std::uint8_t* Pixels() const { return _pixels.data(); }
    void SetPixel(int x, int y, std::uint32_t rgba) {
        std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                                    static_cast<std::size_t>(x)) *
                                   4u];
        p[0] = static_cast<std::uint8_t>(rgba >> 24);
        p[1] = static_cast<std::uint8_t>(rgba >> 16);
        p[2] = static_cast<std::uint8_t>(rgba >> 8);
        p[3] = static_cast<std::uint8_t>(rgba);
    }
    void MarkDirty() { _version = NextVersion(); }
    std::uint64_t Version() const { return _version; }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    // Mip levels for surfaces seen at a distance (roads, skins); off for textures rewritten
    // often (glyph atlases), which would pay for the chain on every change.
    bool mipmaps = false;
    std::string name;

private:
    static std::uint64_t NextVersion() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = NextVersion();
};

}  // namespace platform
