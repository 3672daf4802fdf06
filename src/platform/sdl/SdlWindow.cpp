/*
 * Owns the SDL window and its GL context and translates SDL events for the engine. PumpEvents
 * drains SDL's queue through HandleEvent, which queues pointer and back input on Input, pauses
 * Time with focus, and records a quit request that PumpEvents then reports. RefreshSize keeps the
 * drawable size that pointer positions are scaled by, so it runs at construction and after each
 * size or fullscreen change. Touches pass through FingerSlot, which maps SDL's finger ids to small
 * engine ids.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace platform::sdl {
namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        Fail("cannot start SDL video");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    // The GL attributes must be set before the window is created, since SDL picks the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!_window) {
        // The destructor does not run when a constructor throws, so each failure path below undoes
        // by hand what has succeeded so far.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("cannot open the window");
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("cannot create a GLES 3.0 context");
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    // A refused swap interval is not fatal: the window still works, only without waiting for the
    // display.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info("vsync unavailable ({}); frames are paced by the loop", SDL_GetError());
    }
    RefreshSize();
}

SdlWindow::~SdlWindow() {
    // Teardown runs in reverse of construction: the context is released and deleted while its
    // window still exists, and the subsystems go last.
    SDL_GL_MakeCurrent(_window, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlWindow::DriverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
}

void SdlWindow::RefreshSize() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    // Falls back to the window size when SDL reports no drawable size, which makes the pointer
    // scale 1.
    if (_drawableWidth <= 0 || _drawableHeight <= 0)
        SDL_GetWindowSize(_window, &_drawableWidth, &_drawableHeight);
    // Input gets the same size that pointer positions are scaled to, so the two must change
    // together.
    Input::SetScreenSize(_drawableWidth, _drawableHeight);
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    // The desktop kind of fullscreen covers the screen at its current resolution instead of
    // switching the display mode; 0 returns to a window.
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("cannot change fullscreen mode: {}", SDL_GetError());
        return;
    }
    // Set only once SDL has accepted the change, so after a failure F11 tries the same switch
    // again.
    _fullscreen = fullscreen;
    RefreshSize();
}

// Returns the engine id for an SDL finger, which is its slot index plus 1 because id 0 is the
// mouse. An unknown finger gets a slot only with `create`, otherwise -1. If fingers A and B hold
// ids 1 and 2 and A lifts, the next new finger gets id 1 while B keeps 2.
int SdlWindow::FingerSlot(std::int64_t sdlFinger, bool create) {
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        if (_fingers[i] == sdlFinger)
            return static_cast<int>(i) + 1;
    }
    if (!create)
        return -1;
    // Reuse a freed slot so ids stay small.
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        if (_fingers[i] == -1) {
            _fingers[i] = sdlFinger;
            return static_cast<int>(i) + 1;
        }
    }
    _fingers.push_back(sdlFinger);
    return static_cast<int>(_fingers.size());
}

bool SdlWindow::PumpEvents() {
    SDL_Event e;
    // The whole queue is drained even after a quit event, so later input in the same batch is
    // still delivered.
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    return !_quit;
}

void SdlWindow::HandleEvent(const SDL_Event& e) {
    // Both start at 1 and are checked again below, so the scale never divides by zero. A 540-point
    // window with a 1080-pixel drawable scales by 2: a click at x = 100 becomes 200.
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    // Mouse coordinates are in window points; the game works in drawable pixels.
    const glm::vec2 toPixels(
        static_cast<float>(_drawableWidth) / static_cast<float>(windowW > 0 ? windowW : 1),
        static_cast<float>(_drawableHeight) / static_cast<float>(windowH > 0 ? windowH : 1));
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    RefreshSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    Time::SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    Time::SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    _quit = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Holding a key sends repeated key-downs; without this, holding F11 would flip
            // fullscreen back and forth and holding Esc would queue many backs.
            if (e.key.repeat)
                break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                Input::QueueBack();
            if (e.key.keysym.sym == SDLK_F11)
                SetFullscreen(!_fullscreen);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes up from touches are dropped, since the finger cases
            // below already report those touches.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            // Lets through only real changes of the button, so Input gets Down and Up in
            // alternation for id 0, without a second Down or an Up that had no Down.
            if ((e.type == SDL_MOUSEBUTTONDOWN) == _mouseDown)
                break;
            _mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            Input::Queue(PointerEvent{
                _mouseDown ? PointerPhase::Down : PointerPhase::Up,
                glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) *
                    toPixels,
                0});
            break;
        case SDL_MOUSEMOTION:
            // Moves count only during a press; hovering has no counterpart in a finger's events.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown)
                break;
            Input::Queue(PointerEvent{
                PointerPhase::Move,
                glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) *
                    toPixels,
                0});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            // Only a finger-down may claim a slot, so a motion or lift whose down was not seen
            // yields -1 and is ignored.
            int id = FingerSlot(static_cast<std::int64_t>(e.tfinger.fingerId), down);
            if (id < 0)
                break;
            // Touch coordinates are normalised to the window.
            glm::vec2 pos(e.tfinger.x * static_cast<float>(_drawableWidth),
                          e.tfinger.y * static_cast<float>(_drawableHeight));
            PointerPhase phase = down                     ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            Input::Queue(PointerEvent{phase, pos, id});
            // Freed after the Up is queued with its id; the next finger-down may then take the
            // slot.
            if (phase == PointerPhase::Up)
                _fingers[static_cast<std::size_t>(id - 1)] = -1;
            break;
        }
        default:
            break;
    }
}

}  // namespace platform::sdl
