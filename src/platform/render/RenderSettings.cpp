/*
 * Turns a view depth into linear fog strength; from 50 to 81, a depth of 65.5 gives 0.5.
 */
#include "platform/render/RenderSettings.h"

namespace platform {

float RenderSettings::FogAmount(float depth) const {
    if (!fog)
        return 0.0f;
    // An empty or reversed range becomes a hard step, which also avoids dividing by zero.
    if (fogEndDistance <= fogStartDistance)
        return depth >= fogEndDistance ? 1.0f : 0.0f;
    return glm::clamp((depth - fogStartDistance) / (fogEndDistance - fogStartDistance), 0.0f, 1.0f);
}

}  // namespace platform
