/*
 * Fills a texture's RGBA pixels from a description. For each pixel, Generate works out a blend
 * factor t from the chosen pattern, mixes colorA and colorB by it and stores the result as four
 * bytes. Stripes and checkers get t from Band, noise gets it from ValueNoise over a hashed
 * lattice. Nothing is kept between calls, so equal descriptions give equal pixels.
 */
#include "platform/render/ProceduralTexture.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <stdexcept>

namespace platform {

void ProceduralTextureDesc::Reflect(FieldVisitor& v) {
    v("pattern", pattern);
    v("width", width);
    v("height", height);
    v("colorA", colorA);
    v("colorB", colorB);
    v("count", count);
    v("angle", angle);
    v("softness", softness);
    v("scale", scale);
    v("seed", seed);
    v("nearest", nearest);
}

namespace ProceduralTexture {
namespace {

// The casts to unsigned make the multiplications wrap in a defined way, also for a negative seed.
std::uint32_t Hash(int x, int y, int seed) {
    auto h = static_cast<std::uint32_t>(x) * 374761393u +
             static_cast<std::uint32_t>(y) * 668265263u +
             static_cast<std::uint32_t>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Wraps coordinates into 0..period-1, which is what makes the noise tile: with period 8, x = 8
// reads the same value as 0, and -1 becomes 7. The result lies in 0..1, both ends included.
float Lattice(int x, int y, int period, int seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return static_cast<float>(Hash(x, y, seed) & 0xffffu) / 65535.0f;
}

// Tiling value noise over a period of `cells` lattice cells, u, v in [0, 1).
float ValueNoise(float u, float v, int cells, int seed) {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Eases the fraction so the slope is zero at each lattice point; plain linear blending would
    // show creases along the cell borders.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    float a = Lattice(x0, y0, cells, seed), b = Lattice(x0 + 1, y0, cells, seed);
    float c = Lattice(x0, y0 + 1, cells, seed), d = Lattice(x0 + 1, y0 + 1, cells, seed);
    return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

// 0 on colorA's side of a band edge, 1 on colorB's; `t` counts pairs of bands, `s` is the
// half-width of the smoothed edge in the same units (at most a quarter pair).
float Band(float t, float s) {
    // Edges lie at f = 0, 0.5 and 1, where 0 and 1 are the same edge seen from two sides. With s =
    // 0.1, f = 0 and f = 0.5 both give 0.5, while f = 0.95 gives about 0.84. Keeping s at 0.25 or
    // less stops neighbouring ramps from overlapping.
    float f = t - std::floor(t);
    if (s <= 0.0f)
        return f < 0.5f ? 0.0f : 1.0f;
    if (f < 0.25f)
        return 1.0f - glm::smoothstep(-s, s, f);
    if (f < 0.75f)
        return glm::smoothstep(0.5f - s, 0.5f + s, f);
    return 1.0f - glm::smoothstep(1.0f - s, 1.0f + s, f);
}

// Adding 0.5 before the cast rounds to nearest, so 0.5 becomes 128; the clamp keeps the value
// within a byte.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

void Generate(const ProceduralTextureDesc& d, Texture& out) {
    // Both checks come before Resize, so a rejected description leaves `out` untouched.
    if (d.width < 1 || d.height < 1 || d.width > 4096 || d.height > 4096) {
        throw std::invalid_argument("procedural texture: size must be 1 to 4096 pixels a side");
    }
    if (d.count < 1)
        throw std::invalid_argument("procedural texture: count must be at least 1");
    out.Resize(d.width, d.height);
    out.filter = d.nearest ? TextureFilter::Nearest : TextureFilter::Linear;
    out.wrap = TextureWrap::Repeat;
    out.mipmaps = true;
    float rad = glm::radians(d.angle);
    glm::vec2 dir(std::cos(rad), std::sin(rad));
    // Softness is a fraction of one band, but Band measures in pairs, hence the halving: the
    // maximum of 0.5 becomes 0.25.
    float soft = glm::clamp(d.softness, 0.0f, 0.5f) * 0.5f;
    std::uint8_t* px = out.Pixels();
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            // Pixel centres, so a 2-pixel checker is exact and gradients reach their ends.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(d.width);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(d.height);
            float t = 0.0f;
            switch (d.pattern) {
                case TexturePattern::Solid:
                    t = 0.0f;
                    break;
                case TexturePattern::Stripes:
                    // Half of count, because one unit of Band's input covers two bands: a count of
                    // 8 spans 4 units.
                    t = Band((u * dir.x + v * dir.y) * static_cast<float>(d.count) * 0.5f, soft);
                    break;
                case TexturePattern::Checker: {
                    float n = static_cast<float>(d.count) * 0.5f;
                    float a = Band(u * n, soft), b = Band(v * n, soft);
                    // With a = b = 1 this gives 0, with only one of them 1 it gives 1, and a = 0.5
                    // gives 0.5 whatever b is.
                    t = a + b - 2.0f * a * b;  // exclusive or, smooth at the edges
                    break;
                }
                case TexturePattern::Gradient: {
                    // angle 0 runs down the rows, 90 across the columns.
                    glm::vec2 g(std::sin(rad), std::cos(rad));
                    // The smallest and largest projection of the unit square's corners on g, used
                    // to stretch t over exactly 0..1. At 135 degrees g is about (0.707, -0.707),
                    // so lo is -0.707 and hi 0.707; the bottom-left corner gets 0 and the
                    // top-right 1.
                    float lo = glm::min(0.0f, g.x) + glm::min(0.0f, g.y);
                    float hi = glm::max(0.0f, g.x) + glm::max(0.0f, g.y);
                    // Divides by width - 1 so the first and last columns land on exactly 0 and 1;
                    // the lower limit of 1 avoids dividing by zero for a single column.
                    float fu = static_cast<float>(x) / static_cast<float>(glm::max(d.width - 1, 1));
                    float fv =
                        static_cast<float>(y) / static_cast<float>(glm::max(d.height - 1, 1));
                    t = (fu * g.x + fv * g.y - lo) / glm::max(hi - lo, 1e-6f);
                    break;
                }
                case TexturePattern::Noise: {
                    int cells = glm::max(1, static_cast<int>(std::lround(d.scale)));
                    // The weights add up to 1, so t stays within 0..1. The finer layer has twice
                    // the cells and still tiles, and its shifted seed gives it a lattice of its
                    // own.
                    t = 0.65f * ValueNoise(u, v, cells, d.seed) +
                        0.35f * ValueNoise(u, v, cells * 2, d.seed + 17);
                    break;
                }
            }
            glm::vec4 c = glm::mix(d.colorA, d.colorB, t);
            std::uint8_t* p =
                px + (static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width) +
                      static_cast<std::size_t>(x)) *
                         4u;
            p[0] = Byte(c.x);
            p[1] = Byte(c.y);
            p[2] = Byte(c.z);
            p[3] = Byte(c.w);
        }
    }
    out.MarkDirty();
}

std::shared_ptr<Texture> Create(const ProceduralTextureDesc& desc) {
    auto t = std::make_shared<Texture>();
    Generate(desc, *t);
    return t;
}

}  // namespace ProceduralTexture
}  // namespace platform
