// coilweb: the game in a web page. The browser's counterpart of coilrun: it builds the game
// through the same composition root and hands its frames to the page's animation-frame loop
// (the page owns the loop). The page passes the command line through its address
// ("index.html?args=--events --level 2"); saves live in IndexedDB, mounted before the game
// opens its store.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/core/Scene.h"
#include "platform/gl/GlRenderer.h"
#include "platform/openal/AudioOutput.h"
#include "platform/ui/UISystem.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebStorage.h"

namespace {

using platform::web::WebPage;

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

void Frame() {
    Page& page = *g_page;
    const double start = WebPage::NowMs();
    // A hidden tab gets no frames; the first one back would otherwise count the whole absence.
    const double seconds = page.canvas->Hidden() ? 0.0 : (start - page.last) / 1000.0;
    page.last = start;
    double gameMs = 0.0;
    try {
        page.canvas->RefreshSize();
        page.app->Frame(static_cast<float>(seconds));
        gameMs = WebPage::NowMs() - start;
        if (platform::Scene* scene = page.app->ActiveScene()) {
            page.renderer->Render(*scene, platform::RenderTarget{page.canvas->DrawableWidth(),
                                                                 page.canvas->DrawableHeight()});
        }
    } catch (const std::exception& e) {
        WebPage::Fail(e.what());
        return;
    }
    WebPage::FrameDone(start, gameMs, WebPage::NowMs() - start, page.firstFrame);
    page.firstFrame = false;
    if (page.app->ShouldStop()) {
        const std::string failure = page.app->Failure();
        if (!failure.empty())
            WebPage::Fail(failure);
        else
            WebPage::StopFrames();
    }
}

// The browser's counterpart of an input script's `tap NAME`, for the page's tests.
bool TapPoint(const char* name, float* x, float* y) {
    if (!g_page || !g_page->app)
        return false;
    platform::Scene* scene = g_page->app->ActiveScene();
    if (!scene)
        return false;
    const auto at = scene->Module<platform::UISystem>().TapPoint(name);
    if (!at)
        return false;
    const platform::web::WebCanvas& canvas = *g_page->canvas;
    *x = at->x * static_cast<float>(canvas.CssWidth()) / static_cast<float>(canvas.DrawableWidth());
    *y = at->y * static_cast<float>(canvas.CssHeight()) /
         static_cast<float>(canvas.DrawableHeight());
    return true;
}

void Start(bool) {
    Page& page = *g_page;
    WebPage::Mark("storage");
    try {
        page.canvas = std::make_unique<platform::web::WebCanvas>();
        page.renderer = std::make_unique<platform::gl::GlRenderer>();
        WebPage::Mark("renderer");
        page.options.width = page.canvas->DrawableWidth();
        page.options.height = page.canvas->DrawableHeight();
        page.app = std::make_unique<game::GameApp>(
            page.options, page.options.events ? stdout : nullptr, platform::OpenAudioOutput());
    } catch (const std::exception& e) {
        WebPage::Fail(e.what());
        return;
    }
    WebPage::Mark("game");
    WebPage::SetTapPointQuery(&TapPoint);
    page.last = WebPage::NowMs();
    WebPage::RunFrames(&Frame);
}

}  // namespace

int main(int argc, char** argv) {
    static Page page;
    g_page = &page;
    WebPage::Mark("main");
    try {
        page.options = game::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        WebPage::Fail(std::string("bad page arguments: ") + e.what());
        return 2;
    }
    if (page.options.headless || !page.options.screenshot.empty() ||
        !page.options.inputFile.empty()) {
        WebPage::Fail(
            "the page takes no --headless, --screenshot or --input: it is played by touch");
        return 2;
    }
    page.options.dataDir = kSaveFolder;
    page.options.assetsDir = kAssets;
    platform::web::WebStorage::Mount(kSaveFolder, &Start);
    return 0;
}
