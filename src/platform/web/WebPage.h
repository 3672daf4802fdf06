#pragma once
// The page around the game: its frame loop (the browser's animation-frame callback, which the
// page owns), the clock, and what the page reports to its JavaScript for tests and tools:
// Module.coilrunMarks (moments of the start, in milliseconds since navigation),
// Module.coilrunFirstFrameMs, Module.coilrunFrames ({count, gameMs, workMs, maxWorkMs}: the
// time the game's step and the whole frame callback, drawing included, took) and
// Module.coilrunFailure (why the game stopped, also a console error). It also answers the page's
// tests: coilrun_tap_point(name, xy) and coilrun_paused().
#include <string>

namespace platform::web {

class WebPage {
public:
    using FrameCallback = void (*)();
    // Centre of the active UI element of that name in CSS pixels, or false.
    using TapPointQuery = bool (*)(const char* name, float* x, float* y);

    // Calls `frame` at every animation frame until StopFrames. Returns at once.
    static void RunFrames(FrameCallback frame);
    static void StopFrames();
    // Milliseconds since the page was opened (performance.now()).
    static double NowMs();

    static void Mark(const char* name);
    // One frame's callback ran from `startMs` for `workMs`, `gameMs` of it in the game's step.
    static void FrameDone(double startMs, double gameMs, double workMs, bool first);
    // Logs `message` as a console error, records it and stops the frames.
    static void Fail(const std::string& message);

    static void SetTapPointQuery(TapPointQuery query);
};

}  // namespace platform::web
