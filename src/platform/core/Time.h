#pragma once
// Frame time. One game runs per process, so time is process-wide like the frame loop itself.
// The loop calls Advance once per frame; headless runs use a fixed step.
#include <cstdint>

namespace platform {

namespace detail {
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frameCount = 0;
    float timeScale = 1.0f;
    bool paused = false;
    int targetFrameRate = 60;
    float fixedStep = 0.0f;
};
}  // namespace detail

class Time {
public:
    // Scaled seconds of the current frame (0 while paused or with timeScale 0).
    static float DeltaTime() { return s.deltaTime; }
    // Real seconds of the current frame, ignoring timeScale and pause.
    static float UnscaledDeltaTime() { return s.unscaledDeltaTime; }
    // Scaled seconds since the game started.
    static double TimeSinceStart() { return s.time; }
    static double UnscaledTimeSinceStart() { return s.unscaledTime; }
    // Seconds since the epoch, from the system clock; not affected by fixed-step mode.
    static double WallClock();
    static std::int64_t FrameCount() { return s.frameCount; }

    static float TimeScale() { return s.timeScale; }
    static void SetTimeScale(float scale) { s.timeScale = scale < 0.0f ? 0.0f : scale; }
    // Paused time still counts unscaled time (the window lost focus, for instance).
    static void SetPaused(bool paused) { s.paused = paused; }
    static bool Paused() { return s.paused; }

    static int TargetFrameRate() { return s.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s.targetFrameRate = fps; }
    // In fixed-step mode every frame lasts exactly `step` seconds, whatever the real time.
    static void SetFixedStep(float step) { s.fixedStep = step; }
    static float FixedStep() { return s.fixedStep; }

    // Starts a new frame that lasted `realSeconds` (ignored in fixed-step mode). Real frames
    // longer than MaxDeltaTime are cut to it so a stall does not teleport the game.
    static void Advance(float realSeconds);
    static void Reset();

    static constexpr float MaxDeltaTime = 0.1f;

private:
    static inline detail::TimeState s{};
};

}  // namespace platform
