// coilweb: the game in a web page. The browser's counterpart of coilrun: it builds the game
// through the same composition root and hands its frames to the browser's animation-frame
// callback (the page owns the loop). The page passes the command line through its address
// ("index.html?args=--events --level 2"); saves live in IndexedDB, mounted before the game
// opens its store.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/gl/GlRenderer.h"
#include "platform/openal/AudioOutput.h"
#include "platform/ui/UISystem.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebStorage.h"

namespace {

constexpr const char* kSaveFolder = "/save";
constexpr const char* kAssets = "/assets";

struct Page {
    game::CommandLine options;
    std::unique_ptr<platform::web::WebCanvas> canvas;
    std::unique_ptr<platform::gl::GlRenderer> renderer;
    std::unique_ptr<game::GameApp> app;
    double last = 0.0;
    bool firstFrame = true;
};

Page* g_page = nullptr;

// clang-format off
// Moments of the page's start, in milliseconds since navigation (Module.coilrunMarks).
EM_JS(void, coilrun_page_mark, (const char* name), {
    (Module.coilrunMarks || (Module.coilrunMarks = {}))[UTF8ToString(name)] = performance.now();
});

EM_JS(void, coilrun_page_frame, (double startMs, double workMs, int first), {
    const stats = Module.coilrunFrames || (Module.coilrunFrames = { count: 0, workMs: 0, maxWorkMs: 0 });
    if (first) {
        Module.coilrunFirstFrameMs = startMs + workMs;
        const status = document.getElementById("status");
        if (status)
            status.remove();
    }
    stats.count++;
    stats.workMs += workMs;
    if (workMs > stats.maxWorkMs)
        stats.maxWorkMs = workMs;
});

EM_JS(void, coilrun_page_failed, (const char* message), {
    const text = UTF8ToString(message);
    Module.coilrunFailure = text;
    console.error("coilrun: " + text);
});
// clang-format on

void Fail(const std::string& message) {
    coilrun_page_failed(message.c_str());
    emscripten_cancel_main_loop();
}

void Frame() {
    Page& page = *g_page;
    const double start = emscripten_get_now();
    // A hidden tab gets no frames; the first one back would otherwise count the whole absence.
    const double seconds = page.canvas->Hidden() ? 0.0 : (start - page.last) / 1000.0;
    page.last = start;
    try {
        page.canvas->RefreshSize();
        page.app->Frame(static_cast<float>(seconds));
        if (platform::Scene* scene = page.app->ActiveScene()) {
            page.renderer->Render(*scene, platform::RenderTarget{page.canvas->DrawableWidth(),
                                                                 page.canvas->DrawableHeight()});
        }
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    coilrun_page_frame(start, emscripten_get_now() - start, page.firstFrame ? 1 : 0);
    page.firstFrame = false;
    if (page.app->ShouldStop()) {
        const std::string failure = page.app->Failure();
        if (!failure.empty())
            Fail(failure);
        else
            emscripten_cancel_main_loop();
    }
}

void Start(bool) {
    Page& page = *g_page;
    coilrun_page_mark("storage");
    try {
        page.canvas = std::make_unique<platform::web::WebCanvas>();
        page.renderer = std::make_unique<platform::gl::GlRenderer>();
        page.options.width = page.canvas->DrawableWidth();
        page.options.height = page.canvas->DrawableHeight();
        page.app = std::make_unique<game::GameApp>(
            page.options, page.options.events ? stdout : nullptr, platform::OpenAudioOutput());
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    coilrun_page_mark("game");
    page.last = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

// The centre of the active UI element of that name in CSS pixels of the canvas, for the page's
// tests (the browser's counterpart of an input script's `tap NAME`). Returns 0 when there is
// none.
extern "C" EMSCRIPTEN_KEEPALIVE int coilrun_tap_point(const char* name, float* xy) {
    if (!g_page || !g_page->app)
        return 0;
    platform::Scene* scene = g_page->app->ActiveScene();
    if (!scene)
        return 0;
    const auto at = scene->Module<platform::UISystem>().TapPoint(name);
    if (!at)
        return 0;
    const platform::web::WebCanvas& canvas = *g_page->canvas;
    xy[0] =
        at->x * static_cast<float>(canvas.CssWidth()) / static_cast<float>(canvas.DrawableWidth());
    xy[1] = at->y * static_cast<float>(canvas.CssHeight()) /
            static_cast<float>(canvas.DrawableHeight());
    return 1;
}

// Whether game time is paused (a hidden page), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE int coilrun_paused() {
    return platform::Time::Paused() ? 1 : 0;
}

int main(int argc, char** argv) {
    static Page page;
    g_page = &page;
    coilrun_page_mark("main");
    try {
        page.options = game::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        Fail(std::string("bad page arguments: ") + e.what());
        return 2;
    }
    if (page.options.headless || !page.options.screenshot.empty() ||
        !page.options.inputFile.empty()) {
        Fail("the page takes no --headless, --screenshot or --input: it is played by touch");
        return 2;
    }
    page.options.dataDir = kSaveFolder;
    page.options.assetsDir = kAssets;
    platform::web::WebStorage::Mount(kSaveFolder, Start);
    return 0;
}
