/*
 * Maps each haptic pattern to a constant pulse list and to its printable name. PulsesOf returns a
 * pointer and count into the static arrays below, so callers can keep the result and free nothing.
 * Playing the pulses is left to the caller.
 */
#include "platform/input/IHaptics.h"

#include <iterator>

namespace platform {
namespace {

// Phone-like presets: impacts are one short pulse of rising strength; notifications a few.
constexpr HapticPulse kSelection[] = {{0.0f, 0.35f, 15, 0}};
// Runs 130 ms in all: 30 on, 60 still, 40 on. The last pulse has no pause after it.
constexpr HapticPulse kSuccess[] = {{0.3f, 0.6f, 30, 60}, {0.5f, 1.0f, 40, 0}};
constexpr HapticPulse kWarning[] = {{0.6f, 0.6f, 40, 80}, {0.4f, 0.4f, 40, 0}};
constexpr HapticPulse kFailure[] = {
    {0.8f, 0.5f, 40, 50}, {0.8f, 0.5f, 40, 50}, {1.0f, 0.7f, 60, 0}};
constexpr HapticPulse kLight[] = {{0.2f, 0.4f, 20, 0}};
constexpr HapticPulse kMedium[] = {{0.5f, 0.6f, 30, 0}};
constexpr HapticPulse kHeavy[] = {{1.0f, 0.8f, 45, 0}};
constexpr HapticPulse kRigid[] = {{0.3f, 1.0f, 15, 0}};
constexpr HapticPulse kSoft[] = {{0.6f, 0.1f, 50, 0}};

// N is deduced from the array, so adding a pulse to a preset updates its count.
template <std::size_t N>
constexpr HapticPulses Of(const HapticPulse (&p)[N]) {
    return HapticPulses{p, N};
}

}  // namespace

HapticPulses PulsesOf(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return Of(kSelection);
        case HapticPattern::Success:
            return Of(kSuccess);
        case HapticPattern::Warning:
            return Of(kWarning);
        case HapticPattern::Failure:
            return Of(kFailure);
        case HapticPattern::LightImpact:
            return Of(kLight);
        case HapticPattern::MediumImpact:
            return Of(kMedium);
        case HapticPattern::HeavyImpact:
            return Of(kHeavy);
        case HapticPattern::RigidImpact:
            return Of(kRigid);
        case HapticPattern::SoftImpact:
            return Of(kSoft);
    }
    // Reached only by a value outside the enumerators, which plays as a light impact.
    return Of(kLight);
}

std::string_view HapticPatternName(HapticPattern pattern) {
    // A negative value becomes huge as size_t, so the one bound check covers both ends. Names are
    // indexed by enumerator value and must keep the enum's order.
    auto i = static_cast<std::size_t>(pattern);
    return i < std::size(EnumNames<HapticPattern>::names) ? EnumNames<HapticPattern>::names[i]
                                                          : "?";
}

}  // namespace platform
