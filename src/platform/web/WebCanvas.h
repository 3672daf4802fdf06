#pragma once
// The page's window: the one <canvas> (selector "#canvas") with a WebGL2 context, over
// emscripten's html5.h. It is the browser's counterpart of sdl::SdlWindow and feeds the engine
// the same way: touches (one finger each, ids from 1) and the mouse (finger 0, while the left
// button is held) become pointer events in drawable pixels (y down) queued on Input; a hidden
// tab pauses game time and a shown one resumes it. The canvas fills the page: its drawable size
// follows its CSS size times the device pixel ratio (held to at most kMaxPixelRatio, so a
// dense phone screen does not draw three times the pixels it can show), and Input's screen
// size follows it.
#include <array>
#include <cstdint>

namespace platform::web {

class WebCanvas {
public:
    static constexpr double kMaxPixelRatio = 2.0;

    // Throws std::runtime_error when the page gives no WebGL2 context.
    WebCanvas();
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    int DrawableWidth() const { return _width; }
    int DrawableHeight() const { return _height; }
    // The canvas's size in CSS pixels, the unit of the page's own events.
    double CssWidth() const { return _cssWidth; }
    double CssHeight() const { return _cssHeight; }
    bool Hidden() const { return _hidden; }
    // Matches the drawable size to the canvas's CSS size; called on every resize and by the
    // frame loop (a phone's address bar changes the size without a resize event in some
    // browsers).
    void RefreshSize();

    // Handlers for html5.h's callbacks; public so the callbacks (plain functions) reach them.
    bool OnTouch(int eventType, const void* touchEvent);
    bool OnMouse(int eventType, const void* mouseEvent);
    void OnVisibility(bool hidden);

private:
    int FingerSlot(long identifier, bool create);

    std::intptr_t _context = 0;
    int _width = 0;
    int _height = 0;
    double _cssWidth = 1.0;
    double _cssHeight = 1.0;
    bool _hidden = false;
    bool _mouseDown = false;
    // Browser touch identifiers of the fingers down, by engine finger id - 1; -1 is free.
    // A phone tracks at most ten touches, so there is never an allocation on input.
    std::array<long, 10> _fingers{};
};

}  // namespace platform::web
