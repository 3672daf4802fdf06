/*
 * Connects the page's canvas to the platform: it creates the WebGL2 context, keeps the drawing
 * size in step with the page, and turns browser touch and mouse events into queued PointerEvents.
 * The browser calls the free callbacks, which pass each event to the WebCanvas registered with
 * them. RefreshSize records both the CSS size and the pixel size, and the pointer handlers use
 * their ratio to convert positions. Page visibility pauses and resumes game time.
 */
#include "platform/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace platform::web {
namespace {

constexpr const char* kCanvas = "#canvas";

// self is the pointer given at registration, so the WebCanvas must keep its address while the
// listeners are installed.
EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* self) {
    return static_cast<WebCanvas*>(self)->OnTouch(type, e);
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* self) {
    return static_cast<WebCanvas*>(self)->OnMouse(type, e);
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebCanvas*>(self)->OnVisibility(e->hidden);
    return EM_FALSE;
}

EM_BOOL ResizeCallback(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebCanvas*>(self)->RefreshSize();
    return EM_FALSE;
}

}  // namespace

WebCanvas::WebCanvas() {
    // -1 marks a free slot; this has to be set before a touch can arrive.
    _fingers.fill(-1);
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attrs);
    // Throwing here leaves nothing to undo, as no listener has been registered yet.
    if (context <= 0) {
        throw std::runtime_error("cannot create a WebGL2 context on the page's canvas (error " +
                                 std::to_string(context) + ")");
    }
    _context = context;
    emscripten_webgl_make_context_current(context);

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, MouseCallback);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, MouseCallback);
    emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, MouseCallback);
    // The canvas fills the page, so a drag leaves it only at the page's edge; there it ends.
    emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, MouseCallback);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, VisibilityCallback);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, ResizeCallback);
    // A page opened in a background tab gets no change event for its initial state, so it is asked
    // for once here.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        OnVisibility(visibility.hidden);
    RefreshSize();
}

WebCanvas::~WebCanvas() {
    // Listeners go first, since they hold this object's pointer. The call removes every listener
    // registered through Emscripten's HTML5 API, not just those of this canvas.
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context));
}

// Sizes the drawing buffer as CSS size times device pixel ratio, capped at kMaxPixelRatio: 400×800
// at an uncapped ratio of 2 gives 800×1600. Input is told the same size, so pointer positions and
// screen size share one unit.
void WebCanvas::RefreshSize() {
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    if (cssW < 1.0 || cssH < 1.0)
        return;  // not laid out (yet): keep the last size
    double ratio = emscripten_get_device_pixel_ratio();
    // Written as a negation so that NaN also falls back to 1.
    if (!(ratio > 0.0))
        ratio = 1.0;
    if (ratio > kMaxPixelRatio)
        ratio = kMaxPixelRatio;
    const int w = static_cast<int>(std::lround(cssW * ratio));
    const int h = static_cast<int>(std::lround(cssH * ratio));
    // Stored before the early return because the CSS size can change while the pixel size doesn't:
    // 400 at ratio 2 and 800 at ratio 1 both give 800, yet pointers then need a different factor.
    _cssWidth = cssW;
    _cssHeight = cssH;
    // Setting a canvas's size clears it even when the numbers are the same, so an unchanged size
    // is skipped.
    if (w == _width && h == _height)
        return;
    _width = w;
    _height = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    Input::SetScreenSize(w, h);
}

// Maps a browser touch identifier to a small pointer id, the slot index plus one; 0 is left to the
// mouse. If touches 7 and 9 hold ids 1 and 2 and 7 lifts, the next new touch gets id 1. Known
// identifiers are looked up first so that one finger can't hold two slots.
int WebCanvas::FingerSlot(long identifier, bool create) {
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        if (_fingers[i] == identifier)
            return static_cast<int>(i) + 1;
    }
    if (!create)
        return -1;
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        if (_fingers[i] == -1) {
            _fingers[i] = identifier;
            return static_cast<int>(i) + 1;
        }
    }
    return -1;  // more fingers than a phone tracks: the extra one is ignored
}

bool WebCanvas::OnTouch(int type, const void* event) {
    const auto* e = static_cast<const EmscriptenTouchEvent*>(event);
    // Canvas pixels per CSS pixel: 800 over 400 gives 2, so a touch at 150 lands at 300.
    const double sx = static_cast<double>(_width) / _cssWidth;
    const double sy = static_cast<double>(_height) / _cssHeight;
    const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that are resting unchanged; queueing those would repeat
        // their state.
        if (!t.isChanged)
            continue;
        // Only a touch start may claim a slot, so later events of a finger that got none are
        // dropped here.
        const int id = FingerSlot(t.identifier, down);
        if (id < 0)
            continue;
        const PointerPhase phase = down ? PointerPhase::Down
                                   : up ? PointerPhase::Up
                                        : PointerPhase::Move;
        Input::Queue(PointerEvent{
            phase,
            glm::vec2(static_cast<float>(t.targetX * sx), static_cast<float>(t.targetY * sy)), id});
        // The slot is freed once its Up is queued; a cancelled touch ends the same way, or its
        // slot would stay taken.
        if (up)
            _fingers[static_cast<std::size_t>(id - 1)] = -1;
    }
    // Handled: the page neither scrolls, zooms nor makes mouse events of the touch.
    return true;
}

// Reports the left button as pointer 0. _mouseDown keeps the events paired: one Down, its Moves,
// then one Up. Returning false leaves the event to the browser.
bool WebCanvas::OnMouse(int type, const void* event) {
    const auto* e = static_cast<const EmscriptenMouseEvent*>(event);
    const double sx = static_cast<double>(_width) / _cssWidth;
    const double sy = static_cast<double>(_height) / _cssHeight;
    const glm::vec2 at(static_cast<float>(static_cast<double>(e->targetX) * sx),
                       static_cast<float>(static_cast<double>(e->targetY) * sy));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0 || _mouseDown)
                return false;
            _mouseDown = true;
            Input::Queue(PointerEvent{PointerPhase::Down, at, 0});
            return true;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            // Hovering without a press isn't reported.
            if (!_mouseDown)
                return false;
            Input::Queue(PointerEvent{PointerPhase::Move, at, 0});
            return true;
        case EMSCRIPTEN_EVENT_MOUSEUP:
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // The button is checked for a release alone; leaving the canvas ends the press
            // whatever the button field says.
            if ((type == EMSCRIPTEN_EVENT_MOUSEUP && e->button != 0) || !_mouseDown)
                return false;
            _mouseDown = false;
            Input::Queue(PointerEvent{PointerPhase::Up, at, 0});
            return true;
        default:
            return false;
    }
}

// Repeated reports of the same state are ignored, so time is paused or resumed once per change.
void WebCanvas::OnVisibility(bool hidden) {
    if (hidden == _hidden)
        return;
    _hidden = hidden;
    Time::SetPaused(hidden);
    Log::Info("page {}: game time {}", hidden ? "hidden" : "shown", hidden ? "paused" : "resumed");
}

}  // namespace platform::web
