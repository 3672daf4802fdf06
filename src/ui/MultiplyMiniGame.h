#pragma once
// The reward multiplier: a pointer swinging over a row of multiplier slots. While started it
// swings by sin(t * Speed) * 40 degrees (t the game time since start-up, in radians) and shows
// the reward a video would pay; the slot nearest the pointer's tip writes its value into
// CurrentMultiplierValue (the slots do that every frame, stopped or not, so a stopped game
// keeps the value under the frozen pointer).
#include "platform/core/Component.h"

namespace platform {
class RectTransform;
class UIText;
}  // namespace platform

namespace game {

class MultiplyMiniGame : public platform::ComponentT<MultiplyMiniGame> {
public:
    static constexpr const char* kTypeName = "MultiplyMiniGame";
    static constexpr float SWING_DEGREES = 40.0f;

    platform::UIText* CurrentRewardValue = nullptr;
    platform::UIText* MultiplyerIndicator = nullptr;  // may be absent
    platform::RectTransform* PointerPivot = nullptr;
    platform::RectTransform* Selector = nullptr;
    int CurrentMultiplierValue = 1;
    float Dir = 1.0f;
    float Speed = 25.0f;
    // Canvas units, measured in this game's own rectangle (independent of the screen size).
    float SlotSelectedDistance = 1.0f;

    MultiplyMiniGame() = default;
    MultiplyMiniGame(const MultiplyMiniGame& other)
        : ComponentT(other),
          CurrentRewardValue(other.CurrentRewardValue),
          MultiplyerIndicator(other.MultiplyerIndicator),
          PointerPivot(other.PointerPivot),
          Selector(other.Selector),
          CurrentMultiplierValue(other.CurrentMultiplierValue),
          Dir(other.Dir),
          Speed(other.Speed),
          SlotSelectedDistance(other.SlotSelectedDistance) {}

    void StartGame(int currentBaseReward);
    void StopGame() { _isStarted = false; }
    bool IsStarted() const { return _isStarted; }
    int BaseReward() const { return _baseReward; }

    // Distance from a point (world space) to the selector, in this game's canvas units.
    float DistanceToSelector(const glm::vec3& worldPoint) const;

    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void RefreshTexts();

    bool _isStarted = false;
    int _baseReward = 0;
    int _shownReward = -1;
    int _shownMultiplier = -1;
};

}  // namespace game
