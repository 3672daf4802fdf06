/*
 * Turns each real frame length into the scaled and unscaled clocks that the whole process reads
 * from one shared state.
 */
#include "platform/core/Time.h"

#include <chrono>

namespace platform {

double Time::WallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Time::Advance(float realSeconds) {
    float dt = s.fixedStep > 0.0f ? s.fixedStep : realSeconds;
    if (dt < 0.0f)
        dt = 0.0f;
    if (dt > MaxDeltaTime)
        dt = MaxDeltaTime;
    s.unscaledDeltaTime = dt;
    s.deltaTime = s.paused ? 0.0f : dt * s.timeScale;
    s.unscaledTime += dt;
    s.time += s.deltaTime;
    ++s.frameCount;
}

// The fixed step survives a reset, while time scale, pause and target frame rate return to their
// defaults.
void Time::Reset() {
    float fixed = s.fixedStep;
    s = detail::TimeState{};
    s.fixedStep = fixed;
}

}  // namespace platform
