// coilrun: the game. Parses the command line, builds the game through its composition root
// and drives its frames: in a window (the mouse is the finger), or headless at a fixed step,
// optionally rendering the last frame offscreen to a PNG.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "framework/GameHost.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/input/Input.h"
#include "platform/openal/AudioOutput.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlWindow.h"

namespace {

// A screenshot run with no limit of its own shows the game after this much time.
constexpr double kDefaultScreenshotSeconds = 3.0;

// Exit code 1 with the reason when the run failed (see GameApp::Failure), else `code`.
int Verdict(const game::GameApp& app, int code) {
    const std::string failure = app.Failure();
    if (failure.empty())
        return code;
    std::fprintf(stderr, "coilrun: %s\n", failure.c_str());
    return 1;
}

int RunHeadless(game::GameApp& app, const game::CommandLine& options) {
    while (!app.ShouldStop())
        app.Frame(0.0f);
    if (!options.screenshot.empty()) {
        platform::Scene* scene = app.ActiveScene();
        if (!scene ||
            !platform::gl::RenderToPng(*scene, options.width, options.height, options.screenshot)) {
            std::fprintf(stderr, "coilrun: could not write the screenshot %s\n",
                         options.screenshot.c_str());
            return 1;
        }
    }
    return 0;
}

int RunWindow(game::GameApp& app, const game::CommandLine& options) {
    platform::sdl::WindowOptions w;
    w.title = "Coil Run";
    w.width = options.width;
    w.height = options.height;
    platform::sdl::SdlWindow window(w);
    platform::gl::GlRenderer renderer;
    // A controller's rumble where there is one, logged pulses otherwise.
    platform::sdl::SdlHaptics haptics;
    game::GameHost::BindHaptics(&haptics);
    bool quit = false;
    auto back = platform::Input::OnBack().Subscribe([&] { quit = true; });
    auto last = std::chrono::steady_clock::now();
    while (!quit && window.PumpEvents() && !app.ShouldStop()) {
        auto now = std::chrono::steady_clock::now();
        app.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
        // Drawn after the frame: every list the scene builds during it (UI, particles) is
        // current, and what was destroyed this frame is gone.
        if (platform::Scene* scene = app.ActiveScene()) {
            renderer.Render(
                *scene, platform::RenderTarget{window.DrawableWidth(), window.DrawableHeight()});
        }
        window.SwapBuffers();
        // Vsync usually paces the loop; where the driver ignores it, hold the target rate.
        int fps = platform::Time::TargetFrameRate();
        if (fps > 0) {
            auto frameEnd = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    platform::Input::OnBack().Unsubscribe(back);
    game::GameHost::BindHaptics(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    game::CommandLine options;
    try {
        options = game::CommandLine::Parse(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilrun: %s\n%s", e.what(), game::CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(game::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("coilrun %s\n", COILRUN_VERSION);
        return 0;
    }
    // A screenshot renders offscreen: no display is needed, so it runs like a headless run.
    if (!options.screenshot.empty()) {
        options.headless = true;
        if (options.seconds < 0 && options.frames < 0)
            options.seconds = kDefaultScreenshotSeconds;
    }
    try {
        // Headless runs and screenshots play silent; a window plays through the sound device.
        game::GameApp app(options, options.events ? stdout : nullptr,
                          options.headless ? nullptr : platform::OpenAudioOutput());
        const int code = options.headless ? RunHeadless(app, options) : RunWindow(app, options);
        return Verdict(app, code);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilrun: %s\n", e.what());
        return 1;
    }
}
