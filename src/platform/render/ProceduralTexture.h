#pragma once
// Textures described as data, so skins and road styles need no image files. Patterns:
//   Solid     colorA everywhere
//   Stripes   `count` bands alternating colorA / colorB across the texture, tilted by
//             `angle` degrees (0: bands run vertically, changing along u)
//   Checker   count × count cells, colorA in the top-left one
//   Gradient  colorA in the top row to colorB in the bottom row, or along `angle` degrees
//             (0: top to bottom, 90: left to right)
//   Noise     value noise between colorA and colorB, `scale` cells across, `seed`ed, tiling
// "Top" is the texture's first row; on a mesh that is v = 1 (mesh UVs start at the bottom of
// the picture). `softness` (0..0.5) blurs the edges of stripes and checker cells as a fraction of a
// band.
#include <memory>

#include "platform/core/Reflect.h"
#include "platform/render/Texture.h"

namespace platform {

enum class TexturePattern { Solid, Stripes, Checker, Gradient, Noise };

template <>
struct EnumNames<TexturePattern> {
    static constexpr const char* names[] = {"Solid", "Stripes", "Checker", "Gradient", "Noise"};
};

struct ProceduralTextureDesc {
    TexturePattern pattern = TexturePattern::Solid;
    int width = 64;
    int height = 64;
    glm::vec4 colorA{1.0f};
    glm::vec4 colorB{0.0f, 0.0f, 0.0f, 1.0f};
    int count = 8;
    float angle = 0.0f;
    float softness = 0.0f;
    float scale = 8.0f;
    int seed = 1;
    bool nearest = false;  // point sampling (crisp pixels) instead of linear

    void Reflect(FieldVisitor& v);
};

namespace ProceduralTexture {
// Fills `out` (resized to the description). Throws std::invalid_argument for sizes below 1 or
// above 4096, or a count below 1.
void Generate(const ProceduralTextureDesc& desc, Texture& out);
std::shared_ptr<Texture> Create(const ProceduralTextureDesc& desc);
}  // namespace ProceduralTexture

}  // namespace platform
