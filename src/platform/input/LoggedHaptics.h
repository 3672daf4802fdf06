#pragma once
// Haptics with no device: each request becomes a log line "[HAPTIC] <pattern>" and is
// counted, so headless runs and tests can see what would have been felt.
#include <cstddef>
#include <vector>

#include "platform/input/IHaptics.h"

namespace platform {

class LoggedHaptics : public IHaptics {
public:
    void Play(HapticPattern pattern) override;
    bool IsSupported() const override { return false; }

    static constexpr std::size_t MAX_KEPT = 256;
    LoggedHaptics() { _played.reserve(MAX_KEPT); }
    // The latest requests, oldest first: at most MAX_KEPT, so a long session's record stays
    // the size it was given at start.
    const std::vector<HapticPattern>& Played() const { return _played; }

private:
    std::vector<HapticPattern> _played;
};

}  // namespace platform
