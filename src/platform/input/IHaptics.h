#pragma once
// Haptic feedback: play one of a fixed set of preset pulse patterns. The desktop build
// rumbles a game controller when one offers it (platform_sdl) and otherwise logs the request.
#include <cstddef>
#include <string_view>

#include "platform/core/Reflect.h"

namespace platform {

enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

template <>
struct EnumNames<HapticPattern> {
    static constexpr const char* names[] = {"Selection",   "Success",     "Warning",
                                            "Failure",     "LightImpact", "MediumImpact",
                                            "HeavyImpact", "RigidImpact", "SoftImpact"};
};

// One rumble step: motor strengths 0..1 for `milliseconds`, then `pauseMs` of stillness.
struct HapticPulse {
    float lowFrequency;
    float highFrequency;
    int milliseconds;
    int pauseMs;
};

struct HapticPulses {
    const HapticPulse* pulses;
    std::size_t count;
};

// The pulses that make up a pattern (static data).
HapticPulses PulsesOf(HapticPattern pattern);
std::string_view HapticPatternName(HapticPattern pattern);

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPattern pattern) = 0;
    // Whether a device will actually move.
    virtual bool IsSupported() const = 0;
};

}  // namespace platform
