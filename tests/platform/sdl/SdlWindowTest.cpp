#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Scene.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

// Mesa's EGL keeps a buffer from the one-time device probe that SDL's offscreen driver runs
// (a realloc inside a pthread_once; the fast unwinder sees only the sanitizer runtime's frames,
// and their module is not always known by the time leaks are reported); once SDL unloads the
// driver at shutdown LeakSanitizer reports it. Not ours to free, and nothing of ours in this
// program calls realloc.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\nleak:__interceptor_realloc\n";
}

namespace platform::sdl {
namespace {

class OffscreenWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
};

TEST_F(OffscreenWindow, OpensAPortraitGlesWindowWithNoDisplay) {
    Input::Reset();
    WindowOptions options;
    options.width = 90;
    options.height = 160;
    SdlWindow window(options);
    EXPECT_EQ(window.DriverName(), "offscreen");
    EXPECT_EQ(window.DrawableWidth(), 90);
    EXPECT_EQ(window.DrawableHeight(), 160);
    EXPECT_EQ(Input::ScreenSize(), glm::vec2(90, 160));
    EXPECT_TRUE(window.PumpEvents());

    // The window's context draws: a camera clearing to green fills its framebuffer.
    Scene scene;
    auto* cam = scene.CreateNode("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = glm::vec4(0, 1, 0, 1);
    gl::GlRenderer renderer;
    renderer.Render(scene, RenderTarget{window.DrawableWidth(), window.DrawableHeight()});
    std::vector<std::uint8_t> pixels;
    gl::GlFramebuffer::ReadBound(90, 160, pixels);
    window.SwapBuffers();
    ASSERT_EQ(pixels.size(), 90u * 160u * 4u);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[(160 * 90 - 1) * 4 + 1], 255);
    EXPECT_EQ(cam->PixelHeight(), 160);
    Input::Reset();
}

}  // namespace
}  // namespace platform::sdl
