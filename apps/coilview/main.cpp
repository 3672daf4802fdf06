// coilview: shows one prefab, in a window with an orbiting camera or offscreen into a PNG.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "ViewerOptions.h"
#include "ViewerScene.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using namespace platform;

// Runs the scene for a set number of equal steps, then draws it once, so the picture doesn't
// depend on how fast the machine is.
int Screenshot(const coilview::ViewerOptions& options) {
    coilview::ViewerScene viewer(options);
    Time::Reset();
    // With this step the default 30 frames cover half a second, and the zero passed to Advance
    // below doesn't matter.
    Time::SetFixedStep(1.0f / 60.0f);
    Input::Attach(viewer.GetScene());
    for (int i = 0; i < options.frames; ++i) {
        Time::Advance(0.0f);
        viewer.GetAssets().Update();
        viewer.GetScene().Frame();
    }
    if (!gl::RenderToPng(viewer.GetScene(), options.width, options.height, options.screenshot))
        return 1;
    Log::Info("wrote {} ({}x{})", options.screenshot, options.width, options.height);
    return 0;
}

int Window(const coilview::ViewerOptions& options) {
    sdl::WindowOptions w;
    w.title = "coilview " + options.prefab;
    w.width = options.width;
    w.height = options.height;
    // The order of these locals matters: they are destroyed in reverse, so the viewer and then the
    // renderer go while the window still exists.
    sdl::SdlWindow window(w);
    gl::GlRenderer renderer;
    coilview::ViewerScene viewer(options);
    viewer.EnableOrbit();
    Scene& scene = viewer.GetScene();
    Input::Attach(scene);
    bool quit = false;
    EventToken back = Input::OnBack().Subscribe([&] { quit = true; });
    // Drawn in the render stage, before end-of-frame routines and deferred destroys; the UI
    // and the particles bring their lists up to date as the renderer starts.
    EventToken draw = scene.OnRenderStage.Subscribe([&] {
        renderer.Render(scene, RenderTarget{window.DrawableWidth(), window.DrawableHeight()});
    });
    // The clock starts after the prefab has loaded, so the first frame's step doesn't include the
    // loading time.
    Time::Reset();
    auto last = std::chrono::steady_clock::now();
    // A back press that arrives while events are pumped still lets that frame run; the loop ends
    // at the next test.
    while (!quit && window.PumpEvents()) {
        auto now = std::chrono::steady_clock::now();
        Time::Advance(std::chrono::duration<float>(now - last).count());
        last = now;
        viewer.GetAssets().Update();
        scene.Frame();
        // The picture was drawn inside Frame, by the render stage handler, so it is ready to show
        // here.
        window.SwapBuffers();
    }
    // Both handlers refer to locals of this function, so they are removed before it returns.
    scene.OnRenderStage.Unsubscribe(draw);
    Input::OnBack().Unsubscribe(back);
    return 0;
}

}  // namespace

// Exits with 2 for a bad command line, 1 when the run itself fails and 0 otherwise, help included.
int main(int argc, char** argv) {
    coilview::ViewerOptions options;
    try {
        options = coilview::ViewerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilview: %s\n%s", e.what(),
                     coilview::ViewerOptions::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(coilview::ViewerOptions::Usage().c_str(), stdout);
        return 0;
    }
    try {
        // A viewer or window that was already built is destroyed before the handler below prints
        // the reason.
        return options.screenshot.empty() ? Window(options) : Screenshot(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilview: %s\n", e.what());
        return 1;
    }
}
