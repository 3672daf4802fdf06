/*
 * Checks generated patterns and PNG reading and writing by looking at single pixels. Pattern()
 * describes a texture in two fixed colours, At() reads a pixel back, and a parameterised suite
 * runs one generate-and-compare body over a table of cases. Noise has no pixel values written
 * down, so it is judged by comparing whole textures and neighbouring columns. The PNG tests encode
 * small handwritten pictures and load them again, from memory or through a temporary file, which
 * exercises writer and reader together.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/Errors.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/TextureIO.h"

namespace platform {
namespace {

// Reads 4 bytes per pixel from rows stored top first: on a texture 2 wide, (1, 2) starts at byte
// (2 * 2 + 1) * 4 = 20. There is no bounds check, so callers must stay inside the texture. The
// result is widened to int, so channels can be subtracted without wrapping.
glm::ivec4 At(const Texture& t, int x, int y) {
    const std::uint8_t* p =
        t.Pixels() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.Width()) +
                      static_cast<std::size_t>(x)) *
                         4u;
    return {p[0], p[1], p[2], p[3]};
}

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 0.5f};
const glm::ivec4 kRedPx{255, 0, 0, 255};
// An alpha of 0.5 is 127.5 out of 255 and rounds up to 128.
const glm::ivec4 kBluePx{0, 0, 255, 128};

// Sets only what the cases vary; the remaining fields, such as seed and scale, keep their
// defaults. The angle is in degrees.
ProceduralTextureDesc Pattern(TexturePattern p, int w, int h, int count, float angle = 0.0f) {
    ProceduralTextureDesc d;
    d.pattern = p;
    d.width = w;
    d.height = h;
    d.colorA = kRed;
    d.colorB = kBlue;
    d.count = count;
    d.angle = angle;
    return d;
}

struct PixelCase {
    // Also becomes the last part of the test's name, so it must be unique and use only characters
    // that GoogleTest allows there.
    const char* name;
    ProceduralTextureDesc desc;
    glm::ivec2 pixel;
    glm::ivec4 expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PixelCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << c.name;
}

class PatternPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PatternPixels, HasTheColourOfItsCell) {
    const PixelCase& c = GetParam();
    Texture t;
    ProceduralTexture::Generate(c.desc, t);
    // The size is asserted first because At() would read outside the buffer of a smaller texture.
    ASSERT_EQ(t.Width(), c.desc.width);
    ASSERT_EQ(t.Height(), c.desc.height);
    EXPECT_EQ(At(t, c.pixel.x, c.pixel.y), c.expected) << c.name;
}

// A checker pixel's colour follows from its cell: (5, 1) is in cell (1, 0), whose odd sum gives
// colour B, and (5, 5) is in cell (1, 1), which gives A. The gradient is 9 rows high so that row 4
// is exactly halfway, 4 / 8: red and blue become 127.5, rounded to 128, and alpha 0.75 * 255 =
// 191.25 becomes 191.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternPixels,
    ::testing::Values(
        // 4x4 cells of 4 pixels on a 16x16 texture.
        PixelCase{"CheckerTopLeft", Pattern(TexturePattern::Checker, 16, 16, 4), {1, 1}, kRedPx},
        PixelCase{
            "CheckerRightNeighbour", Pattern(TexturePattern::Checker, 16, 16, 4), {5, 1}, kBluePx},
        PixelCase{"CheckerBelow", Pattern(TexturePattern::Checker, 16, 16, 4), {1, 5}, kBluePx},
        PixelCase{"CheckerDiagonal", Pattern(TexturePattern::Checker, 16, 16, 4), {5, 5}, kRedPx},
        // 4 vertical bands of 4 pixels: A B A B along x, constant along y.
        PixelCase{"StripesFirst", Pattern(TexturePattern::Stripes, 16, 8, 4), {0, 7}, kRedPx},
        PixelCase{"StripesSecond", Pattern(TexturePattern::Stripes, 16, 8, 4), {4, 0}, kBluePx},
        PixelCase{"StripesThird", Pattern(TexturePattern::Stripes, 16, 8, 4), {11, 3}, kRedPx},
        // At 90 degrees the bands run across: they change along y.
        PixelCase{"StripesTurned", Pattern(TexturePattern::Stripes, 8, 16, 4, 90), {0, 5}, kBluePx},
        PixelCase{"GradientTop", Pattern(TexturePattern::Gradient, 4, 9, 1), {2, 0}, kRedPx},
        PixelCase{"GradientBottom", Pattern(TexturePattern::Gradient, 4, 9, 1), {2, 8}, kBluePx},
        PixelCase{"GradientMiddle",
                  Pattern(TexturePattern::Gradient, 4, 9, 1),
                  {0, 4},
                  glm::ivec4(128, 0, 128, 191)},
        PixelCase{
            "GradientSideways", Pattern(TexturePattern::Gradient, 9, 4, 1, 90), {8, 0}, kBluePx},
        PixelCase{"Solid", Pattern(TexturePattern::Solid, 3, 3, 1), {2, 2}, kRedPx}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProceduralTexture, NoiseIsSeededAndTilesAcrossTheEdge) {
    ProceduralTextureDesc d = Pattern(TexturePattern::Noise, 64, 64, 1);
    d.scale = 4;
    d.colorB = glm::vec4(0, 0, 1, 1);
    Texture a, b, other;
    ProceduralTexture::Generate(d, a);
    ProceduralTexture::Generate(d, b);
    d.seed = 99;
    ProceduralTexture::Generate(d, other);
    // Blue is 0 in colour A and 255 in colour B, so the z channel stands for the noise value when
    // steps are measured.
    int differences = 0, wrapStep = 0, innerStep = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(At(a, x, y), At(b, x, y));
            differences += At(a, x, y) != At(other, x, y);
        }
        // Across the wrap the step is no bigger than between ordinary neighbours.
        wrapStep = std::max(wrapStep, std::abs(At(a, 63, y).z - At(a, 0, y).z));
        innerStep = std::max(innerStep, std::abs(At(a, 31, y).z - At(a, 32, y).z));
    }
    EXPECT_GT(differences, 64 * 64 / 2);
    EXPECT_LE(wrapStep, innerStep + 8);
    // An absolute limit as well, since the comparison above would also pass if both steps were
    // large.
    EXPECT_LT(wrapStep, 40);
}

TEST(ProceduralTexture, RejectsImpossibleSizes) {
    // Each triple is width, height and cell count, with one value out of range: no width, too
    // great a height, no cells.
    for (glm::ivec3 wc : {glm::ivec3(0, 4, 1), glm::ivec3(4, 5000, 1), glm::ivec3(4, 4, 0)}) {
        ProceduralTextureDesc d = Pattern(TexturePattern::Checker, wc.x, wc.y, wc.z);
        EXPECT_THROW(ProceduralTexture::Create(d), std::invalid_argument);
    }
}

TEST(TextureIO, PngRoundTripKeepsPixelsAndFlipsBottomUpRows) {
    // 2x3 RGBA picture given bottom row first, as glReadPixels returns it.
    const std::uint8_t bottomUp[3][2][4] = {
        {{1, 2, 3, 255}, {4, 5, 6, 255}},
        {{7, 8, 9, 128}, {10, 11, 12, 0}},
        {{200, 0, 0, 255}, {0, 200, 0, 255}},
    };
    // The stride of 0 means tightly packed rows, here 2 * 4 = 8 bytes, and the last argument asks
    // for the rows to be flipped.
    std::vector<std::uint8_t> png = TextureIO::EncodePng(2, 3, 4, &bottomUp[0][0][0], 0, true);
    ASSERT_FALSE(png.empty());
    auto t = TextureIO::LoadPngFromMemory(png.data(), png.size(), "memory");
    ASSERT_EQ(t->Width(), 2);
    ASSERT_EQ(t->Height(), 3);
    EXPECT_EQ(At(*t, 0, 0), glm::ivec4(200, 0, 0, 255));  // top row = last row given
    // A fully transparent pixel must keep its colour, so nothing may multiply it by alpha on the
    // way.
    EXPECT_EQ(At(*t, 1, 1), glm::ivec4(10, 11, 12, 0));
    EXPECT_EQ(At(*t, 1, 2), glm::ivec4(4, 5, 6, 255));
}

TEST(TextureIO, RgbFileWithStrideLoadsOpaque) {
    // Rows 8 bytes apart, 6 used.
    const std::uint8_t rows[2][8] = {{10, 20, 30, 40, 50, 60, 99, 99},
                                     {70, 80, 90, 100, 110, 120, 99, 99}};
    auto path = (std::filesystem::temp_directory_path() / "coilrun_texture_io_test.png").string();
    // The 99s are padding that shows up if the stride is ignored: with rows 6 bytes apart, the
    // second would begin 99, 99, 70.
    ASSERT_TRUE(TextureIO::WritePng(path, 2, 2, 3, &rows[0][0], 8));
    auto t = TextureIO::LoadPng(path);
    std::remove(path.c_str());
    EXPECT_EQ(At(*t, 1, 0), glm::ivec4(40, 50, 60, 255));
    EXPECT_EQ(At(*t, 0, 1), glm::ivec4(70, 80, 90, 255));
}

TEST(TextureIO, UnreadableFilesNameThemselvesInTheError) {
    try {
        TextureIO::LoadPng("/nonexistent/dir/skin.png");
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/skin.png"), std::string::npos);
    }
    // Five bytes are too few even for the 8-byte PNG signature.
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_THROW(TextureIO::LoadPngFromMemory(junk, sizeof junk, "junk"), DataError);
}

}  // namespace
}  // namespace platform
