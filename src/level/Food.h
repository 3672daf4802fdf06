#pragma once
// A food pickup (layer "Food", with a trigger volume). Eating it raises the snake's level by
// LevelToAdd, and the new body length arrives behind a bulge that runs down the body: the
// bigger the snake, the faster the bulge, between the authored speeds.
#include <memory>

#include "platform/core/Component.h"
#include "snake/body/NodesScaleEffect.h"

namespace game {

class Food : public platform::ComponentT<Food> {
public:
    static constexpr const char* kTypeName = "Food";

    int _minLevel = 1;
    int _maxLevel = 30;
    float _effectSpeedMin = 8.0f;   // world units per second, at _minLevel
    float _effectSpeedMax = 20.0f;  // world units per second, at _maxLevel
    float _maxEffectScale = 0.6f;   // extra thickness at the bulge's peak
    float _effectDistance = 0.25f;  // bulge width, in body lengths
    int _levelToAdd = 1;

    int LevelToAdd() const { return _levelToAdd; }

    // The bulge for a snake of this body length (world units) at this level (the level after
    // eating). Its speed is in body lengths per second, so it crosses the body in
    // snakeLength / speed seconds.
    std::shared_ptr<NodesScaleEffect> GetScaleEffect(float snakeLength, int snakeLevel) const;
    // The same bulge as a value, for a caller that keeps its own pooled effects.
    NodesScaleEffect ScaleEffect(float snakeLength, int snakeLevel) const;

    void Reflect(platform::FieldVisitor& v) override {
        v("_minLevel", _minLevel);
        v("_maxLevel", _maxLevel);
        v("_effectSpeedMin", _effectSpeedMin);
        v("_effectSpeedMax", _effectSpeedMax);
        v("_maxEffectScale", _maxEffectScale);
        v("_effectDistance", _effectDistance);
        v("_levelToAdd", _levelToAdd);
    }
};

}  // namespace game
