/*
 * Renders small scenes and reads pixels back to check what lies on top and which way up pictures
 * are. Two-texel textures, red first and blue second, make orientation visible in an overlay and
 * in a background. The last test stacks two cameras by depth, culling mask and clear flags.
 */
#include <gtest/gtest.h>

#include "GlTestScene.h"
#include "platform/render/ProceduralTexture.h"

namespace platform::gl {
namespace {

// For the sizes 1x2 and 2x1 used here the two writes cover the whole texture. Nearest filtering
// keeps the colours from blending where they meet.
std::shared_ptr<Texture> TwoTexels(int w, int h) {
    // Red first (left or top), blue second.
    auto t = std::make_shared<Texture>(w, h);
    t->SetPixel(0, 0, 0xFF0000FFu);
    t->SetPixel(w - 1, h - 1, 0x0000FFFFu);
    t->filter = TextureFilter::Nearest;
    t->wrap = TextureWrap::Clamp;
    return t;
}

TEST_F(GlScene, OverlayUvsStartAtTheTextureTopRow) {
    DrawList2D overlay;
    const glm::vec4 white(1);
    const float s = static_cast<float>(kSize);
    overlay.vertices = {{{0, 0}, {0, 0}, white},
                        {{s, 0}, {1, 0}, white},
                        {{s, s}, {1, 1}, white},
                        {{0, s}, {0, 1}, white}};
    overlay.indices = {0, 1, 2, 0, 2, 3};
    auto tex = TwoTexels(1, 2);
    // The batch holds a bare pointer, so tex has to live until Render() is done.
    overlay.batches = {Batch2D{tex.get(), 0, 6}};
    scene.Module<RenderWorld>().AddOverlay(&overlay);
    Render();
    EXPECT_TRUE(Near(At(32, 8), {255, 0, 0}));
    EXPECT_TRUE(Near(At(32, kSize - 8), {0, 0, 255}));
    // The render world was given the address of a local, so it is taken out before overlay goes
    // out of scope.
    scene.Module<RenderWorld>().RemoveOverlay(&overlay);
}

struct CoverCase {
    const char* name;
    glm::ivec2 texels;
    glm::ivec2 redPixel, bluePixel;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class GlBackground : public GlScene, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(GlBackground, PictureCoversTheTargetKeepingItsAspect) {
    const CoverCase& c = GetParam();
    // A wide picture is cropped at its sides: on a square target its middle half shows, so
    // the first texel fills the left half and the second the right half.
    auto picture = TwoTexels(c.texels.x, c.texels.y);
    scene.Module<RenderWorld>().Settings().backgroundSprite = picture;
    camera->clearFlags = CameraClearFlags::Skybox;
    Render();
    EXPECT_TRUE(Near(At(c.redPixel.x, c.redPixel.y), {255, 0, 0})) << c.name;
    EXPECT_TRUE(Near(At(c.bluePixel.x, c.bluePixel.y), {0, 0, 255})) << c.name;
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, GlBackground,
                         ::testing::Values(CoverCase{"wide", {2, 1}, {4, 32}, {kSize - 4, 32}},
                                           CoverCase{"tall", {1, 2}, {32, 4}, {32, kSize - 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlScene, LaterCameraDrawsItsLayersOverTheFirst) {
    Quad("world", 10, Mat("unlit", {1, 0, 0, 1}));
    MeshRenderer* badge = Quad("badge", 10, Mat("unlit", {0, 1, 0, 1}), {2, 2});
    badge->GetNode().SetLayer(5);
    // Clears only bit 5, so the first camera draws every layer but the badge's.
    camera->cullingMask = ~(1 << 5);
    Camera* top = scene.CreateNode("TopCamera")->AddComponent<Camera>();
    top->depth = 1;
    top->clearFlags = CameraClearFlags::DepthOnly;
    top->cullingMask = 1 << 5;
    // Even behind the red quad's depth the badge shows: the second camera cleared depth.
    badge->GetNode().SetPosition({0, 0, 12});
    Render();
    EXPECT_TRUE(Near(Centre(), {0, 255, 0}));
    // The corner lies outside the badge and is still red, so the second camera cleared depth but
    // kept the colour already drawn.
    EXPECT_TRUE(Near(At(2, 2), {255, 0, 0}));
    EXPECT_EQ(SharedTarget().Renderer().LastFrame().cameras, 2);
}

}  // namespace
}  // namespace platform::gl
