/*
 * Drops the oldest request before adding one to a full record, so the reserved vector never grows.
 */
#include "platform/input/LoggedHaptics.h"

#include "platform/core/Log.h"

namespace platform {

void LoggedHaptics::Play(HapticPattern pattern) {
    if (_played.size() == MAX_KEPT)
        _played.erase(_played.begin());
    _played.push_back(pattern);
    Log::Info("[HAPTIC] {}", HapticPatternName(pattern));
}

}  // namespace platform
