#pragma once
// Haptics through SDL's controller rumble, on the first connected game controller that can
// rumble; with none, requests are logged like LoggedHaptics. Patterns with several pulses are
// played by Update, which the loop calls once a frame.
#include <cstdint>

#include "platform/input/IHaptics.h"
#include "platform/input/LoggedHaptics.h"

struct _SDL_GameController;

namespace platform::sdl {

class SdlHaptics : public IHaptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(HapticPattern pattern) override;
    bool IsSupported() const override { return _controller != nullptr; }
    // Starts the next pulse of the playing pattern when its time has come.
    void Update();

private:
    void Open();
    void StartPulse();

    _SDL_GameController* _controller = nullptr;
    LoggedHaptics _fallback;
    HapticPulses _playing{nullptr, 0};
    std::size_t _next = 0;
    std::uint64_t _nextAtMs = 0;
};

}  // namespace platform::sdl
