#pragma once
// The desktop window: SDL2 with a GLES 3.0 context (vsync), portrait 540×960 by default and
// resizable. PumpEvents turns SDL's events into the engine's: mouse (one finger, id 0, while
// the left button is held) and touch fingers become pointer events in drawable pixels (y
// down) queued on Input; Esc queues "back"; F11 toggles fullscreen; losing focus pauses game
// time and regaining it resumes. With SDL_VIDEODRIVER=offscreen it runs with no display.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace platform::sdl {

struct WindowOptions {
    std::string title = "Coil Run";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
};

class SdlWindow {
public:
    // Throws std::runtime_error with SDL's reason when no window or context can be made.
    explicit SdlWindow(const WindowOptions& options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles every pending event; returns false once the window was asked to close.
    bool PumpEvents();
    void SwapBuffers();
    void MakeCurrent();

    // Render target size in pixels (may differ from the window size on high-density screens).
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    bool IsFullscreen() const { return _fullscreen; }
    void SetFullscreen(bool fullscreen);
    bool HasFocus() const { return _focused; }
    bool QuitRequested() const { return _quit; }
    // The SDL video driver in use ("x11", "wayland", "offscreen"...).
    std::string DriverName() const;

    // Handles one event as PumpEvents would (for tests and for callers that poll SDL
    // themselves).
    void HandleEvent(const SDL_Event& event);

private:
    void RefreshSize();
    int FingerSlot(std::int64_t sdlFinger, bool create);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    bool _fullscreen = false;
    bool _focused = true;
    bool _quit = false;
    bool _mouseDown = false;
    // SDL finger ids of the touches down, by engine finger id - 1 (the mouse is finger 0).
    std::vector<std::int64_t> _fingers;
};

}  // namespace platform::sdl
