#pragma once
// Whether a physics query sees trigger volumes.
namespace platform {

enum class QueryTriggerInteraction { Ignore, Collide };

}  // namespace platform
