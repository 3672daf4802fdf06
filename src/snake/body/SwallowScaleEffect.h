#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "snake/body/INodesScaleEffect.h"

namespace game {

// The long flat bulge of a swallowed snake: a plateau of 1 + scale, softened over 0.07 of the
// body at each edge. It has value equality, and its value hash is its key for bound growth.
class SwallowScaleEffect final : public INodesScaleEffect {
public:
    static constexpr float SCALE_SMOOTH_PERCENT = 0.07f;

    // snakeLength: the swallowed snake's length relative to the eater's.
    SwallowScaleEffect(float speed, float scale, float snakeLength);

    bool IsComplete() const override { return _isComplete; }
    float MaxPosition() const override { return _maxPosition; }
    float Speed() const override { return _speed; }
    float Position() const override { return _position; }
    float MinPosition() const override { return _minPosition; }
    void UpdateTime(float timeStep) override;
    float GetEffectScale(float relativelyPosition) override;
    void SetActive(bool isActive) override { _isActive = isActive; }
    NodesEffectKey EffectKey() const override { return NodesEffectKey{nullptr, GetHashCode()}; }

    // NaN equals NaN, so a value always equals itself.
    bool operator==(const SwallowScaleEffect& other) const;
    std::int32_t GetHashCode() const;

private:
    float _workTime = 0.0f;
    float _speed;
    float _scale;
    float _effectLength;
    float _startPosition;
    bool _isActive = true;
    float _maxPosition;
    float _position;
    float _minPosition;
    bool _isComplete = false;
};

}  // namespace game

template <>
struct std::hash<game::SwallowScaleEffect> {
    std::size_t operator()(const game::SwallowScaleEffect& e) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(e.GetHashCode()));
    }
};
