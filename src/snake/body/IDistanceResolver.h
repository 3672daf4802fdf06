#pragma once

namespace game {

// Re-places every node but the anchor so each keeps its link length, refreshes Direction and
// NodeLength, and returns the body length.
class IDistanceResolver {
public:
    virtual ~IDistanceResolver() = default;
    virtual float ResolveDistance() = 0;
};

}  // namespace game
