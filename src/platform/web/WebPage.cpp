/*
 * Links the C++ game and the page's JavaScript both ways. Calls going out pass through EM_JS
 * functions that write plain fields on Module; calls coming in are exported C functions that read
 * g_tapPoint and the pause state of Time. The frame loop is emscripten's main loop, started by
 * RunFrames and cancelled by StopFrames or Fail.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include "platform/core/Time.h"

namespace platform::web {
namespace {

WebPage::TapPointQuery g_tapPoint = nullptr;

}  // namespace
}  // namespace platform::web

// clang-format off
EM_JS(void, coilrun_page_mark, (const char* name), {
    (Module.coilrunMarks || (Module.coilrunMarks = {}))[UTF8ToString(name)] = performance.now();
});

EM_JS(void, coilrun_page_frame, (double startMs, double gameMs, double workMs, int first), {
    const stats = Module.coilrunFrames ||
                  (Module.coilrunFrames = { count: 0, gameMs: 0, workMs: 0, maxWorkMs: 0 });
    if (first) {
        // The end of the first callback, not its start: a start of 1200 with 30 of work gives
        // 1230.
        Module.coilrunFirstFrameMs = startMs + workMs;
        // The loading notice of the page's shell goes with the first frame.
        const status = document.getElementById("status");
        if (status)
            status.remove();
    }
    stats.count++;
    stats.gameMs += gameMs;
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

extern "C" EMSCRIPTEN_KEEPALIVE int coilrun_tap_point(const char* name, float* xy) {
    // Until a query is set the answer is 0 and xy is left untouched; xy must have room for two
    // floats.
    return platform::web::g_tapPoint && platform::web::g_tapPoint(name, &xy[0], &xy[1]) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int coilrun_paused() {
    return platform::Time::Paused() ? 1 : 0;
}

namespace platform::web {

void WebPage::RunFrames(FrameCallback frame) {
    // The first 0 paces the loop by the browser's animation frames; the second lets the call
    // return instead of unwinding the caller's stack.
    emscripten_set_main_loop(frame, 0, 0);
}

void WebPage::StopFrames() {
    emscripten_cancel_main_loop();
}

double WebPage::NowMs() {
    return emscripten_get_now();
}

void WebPage::Mark(const char* name) {
    coilrun_page_mark(name);
}

void WebPage::FrameDone(double startMs, double gameMs, double workMs, bool first) {
    coilrun_page_frame(startMs, gameMs, workMs, first ? 1 : 0);
}

void WebPage::Fail(const std::string& message) {
    coilrun_page_failed(message.c_str());
    emscripten_cancel_main_loop();
}

void WebPage::SetTapPointQuery(TapPointQuery query) {
    g_tapPoint = query;
}

}  // namespace platform::web
