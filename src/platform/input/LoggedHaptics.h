#pragma once
// Haptics with no device: each request becomes a log line "[HAPTIC] <pattern>" and is
// counted, so headless runs and tests can see what would have been felt.
#include <vector>

#include "platform/input/IHaptics.h"

namespace platform {

class LoggedHaptics : public IHaptics {
public:
    void Play(HapticPattern pattern) override;
    bool IsSupported() const override { return false; }

    const std::vector<HapticPattern>& Played() const { return _played; }

private:
    std::vector<HapticPattern> _played;
};

}  // namespace platform
