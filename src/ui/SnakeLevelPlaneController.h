#pragma once
// The plate floating over a snake with its size level. The snake's level drives it: the
// number changes at once, the plate rises and grows with the body's width (over
// _moveDuration), and a level of 0 or below shrinks it away.
//   height = Remap(_minMultiplier, _maxMultiplier, _minY, _maxY, width multiplier)
//   scale  = (1 + u) × the plate's first scale, u = the multiplier's place between
//            _minMultiplier and _maxMultiplier, clamped to 0..1
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TweenHandle.h"
#include "snake/body/ISnakeLevelPlane.h"

namespace platform {
class UIImage;
class UIText;
}  // namespace platform

namespace game {

class SnakeLevelPlaneController : public platform::ComponentT<SnakeLevelPlaneController>,
                                  public ISnakeLevelPlane {
public:
    static constexpr const char* kTypeName = "SnakeLevelPlaneController";
    static constexpr float SHRINK_DURATION = 0.3f;

    platform::UIText* _levelText = nullptr;
    // Tinted with the skin's counter colour; optional.
    platform::UIImage* _background = nullptr;
    float _minY = 0.65f;
    float _maxY = 1.8f;
    float _minMultiplier = 1.0f;
    float _maxMultiplier = 4.0f;
    float _moveDuration = 0.3f;

    SnakeLevelPlaneController() = default;
    // A copy records its own first scale and runs its own animations.
    SnakeLevelPlaneController(const SnakeLevelPlaneController& other);

    void RefreshSnakeLevel(bool shouldAnimate, int snakeLevel) override;
    void RefreshSnakePlaneOffset(float multiplier) override;
    void RefreshSnakePlaneScale(float multiplier) override;
    platform::Node& PlaneNode() override { return GetNode(); }
    void SetBackgroundColor(const glm::vec4& color) override;

    // Zero until the first scale request records it.
    const glm::vec3& DefaultScale() const { return _defaultScale; }
    bool IsShrunk() const { return _isShrunk; }

    void OnDestroy() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void ScaleTo(const glm::vec3& scale, float duration);

    glm::vec3 _defaultScale{0.0f};
    bool _isShrunk = false;
    platform::TweenHandle _moveTween;
    platform::TweenHandle _scaleTween;
};

}  // namespace game
