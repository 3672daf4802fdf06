#pragma once
#include <cstdint>

namespace game {

// The key that binds growth to a thickness effect. Effects with value equality share the key
// of their value hash; every other effect is keyed by its own identity.
struct NodesEffectKey {
    const void* identity = nullptr;  // null for a value key
    std::int32_t valueHash = 0;

    bool operator==(const NodesEffectKey&) const = default;
};

// A bulge travelling down the body. Positions are relative: 0 at the head, 1 at the tail.
class INodesScaleEffect {
public:
    virtual ~INodesScaleEffect() = default;

    virtual bool IsComplete() const = 0;
    virtual float MaxPosition() const = 0;
    // Body lengths per second.
    virtual float Speed() const = 0;
    // The centre, as last computed by GetEffectScale.
    virtual float Position() const = 0;
    virtual float MinPosition() const = 0;
    virtual void UpdateTime(float timeStep) = 0;
    // At least 1; 1 means no bulge. May update the effect's positions.
    virtual float GetEffectScale(float relativelyPosition) = 0;
    virtual void SetActive(bool isActive) = 0;

    virtual NodesEffectKey EffectKey() const { return NodesEffectKey{this, 0}; }
};

}  // namespace game
