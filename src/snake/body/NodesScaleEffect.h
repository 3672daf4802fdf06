#pragma once
#include "snake/body/INodesScaleEffect.h"

namespace game {

// The small tent-shaped bulge of a food pickup: 1 + maxScale at its centre, 1 at its edges,
// starting centred just ahead of the head and finishing when its centre reaches the tail.
class NodesScaleEffect final : public INodesScaleEffect {
public:
    // speed in body lengths per second, effectDistance (the bulge's width) in body lengths.
    NodesScaleEffect(float speed, float maxScale, float effectDistance);

    bool IsComplete() const override { return _isComplete; }
    float MaxPosition() const override { return _maxPosition; }
    float Speed() const override { return _speed; }
    float Position() const override { return _position; }
    float MinPosition() const override { return _minPosition; }
    void UpdateTime(float timeStep) override;
    float GetEffectScale(float relativelyPosition) override;
    void SetActive(bool isActive) override { _isActive = isActive; }

private:
    float _speed;
    float _maxScale;
    float _effectDistance;
    float _startPosition;
    bool _isActive = true;
    // Until the first GetEffectScale the positions are those of the start, so growth bound
    // to a new bulge waits for it to enter the body.
    float _maxPosition;
    float _workTime = 0.0f;
    float _position;
    float _minPosition;
    bool _isComplete = false;
};

}  // namespace game
