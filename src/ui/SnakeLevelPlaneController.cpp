/*
 * Animates the plate that shows a snake's level. A level change sets the text or shrinks the
 * plate, while width changes move and scale it through two tween handles, each replaced when a new
 * request comes. The level and scale paths share _isShrunk, which makes a shrunk plate ignore new
 * scales until a positive level arrives.
 */
#include "ui/SnakeLevelPlaneController.h"

#include <algorithm>
#include <string>

#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace game {

SnakeLevelPlaneController::SnakeLevelPlaneController(const SnakeLevelPlaneController& other)
    : ComponentT(other),
      _levelText(other._levelText),
      _background(other._background),
      _minY(other._minY),
      _maxY(other._maxY),
      _minMultiplier(other._minMultiplier),
      _maxMultiplier(other._maxMultiplier),
      _moveDuration(other._moveDuration),
      _defaultScale(other._defaultScale) {}

void SnakeLevelPlaneController::RefreshSnakeLevel(bool /*shouldAnimate*/, int snakeLevel) {
    if (snakeLevel <= 0) {
        _isShrunk = true;
        ScaleTo(glm::vec3(0.0f), SHRINK_DURATION);
        return;
    }
    // A positive level only lifts the block on scaling; the size itself comes from the next
    // RefreshSnakePlaneScale call.
    _isShrunk = false;
    if (_levelText)
        _levelText->SetText(std::to_string(snakeLevel));
}

void SnakeLevelPlaneController::RefreshSnakePlaneOffset(float multiplier) {
    platform::Node& node = GetNode();
    const float y =
        platform::MathHelper::Remap(_minMultiplier, _maxMultiplier, _minY, _maxY, multiplier);
    // The earlier move is stopped first, or two tweens would write the height in the same frames.
    _moveTween.Kill();
    _moveTween = {};
    platform::Scene* scene = GetScene();
    if (!scene || _moveDuration <= 0.0f) {
        glm::vec3 p = node.LocalPosition();
        node.SetLocalPosition({p.x, y, p.z});
        return;
    }
    platform::Node* n = &node;
    _moveTween = scene->Tweens()
                     .To<float>([n] { return n->LocalPosition().y; },
                                [n](float v) {
                                    // The position is read again on each step, so changes made to
                                    // x and z during the move are kept.
                                    glm::vec3 p = n->LocalPosition();
                                    n->SetLocalPosition({p.x, v, p.z});
                                },
                                y, _moveDuration)
                     .SetTarget(this);
}

void SnakeLevelPlaneController::RefreshSnakePlaneScale(float multiplier) {
    // A zero scale means none is recorded yet. Recording it on every call would take an already
    // enlarged scale as the base and grow the plate each time.
    if (_defaultScale == glm::vec3(0.0f))
        _defaultScale = GetNode().LocalScale();
    // The snake's last level change may come with a width: the plate of a dead snake stays
    // gone.
    if (_isShrunk)
        return;
    const float span = _maxMultiplier - _minMultiplier;
    // With the limits 1 and 4, a multiplier of 2.5 gives u = 1.5 / 3 = 0.5 and a scale of 1.5
    // times the base; 7 is clamped to u = 1, twice the base. An empty range gives u = 0 instead of
    // a division by zero.
    const float u =
        span != 0.0f ? std::clamp((multiplier - _minMultiplier) / span, 0.0f, 1.0f) : 0.0f;
    ScaleTo((1.0f + u) * _defaultScale, _moveDuration);
}

void SnakeLevelPlaneController::ScaleTo(const glm::vec3& scale, float duration) {
    // Growing and shrinking share this handle, so a shrink cancels a growth still running.
    _scaleTween.Kill();
    _scaleTween = {};
    platform::Node* n = &GetNode();
    platform::Scene* scene = GetScene();
    if (!scene || duration <= 0.0f) {
        n->SetLocalScale(scale);
        return;
    }
    _scaleTween = scene->Tweens()
                      .To<glm::vec3>([n] { return n->LocalScale(); },
                                     [n](glm::vec3 s) { n->SetLocalScale(s); }, scale, duration)
                      .SetTarget(this);
}

void SnakeLevelPlaneController::SetBackgroundColor(const glm::vec4& color) {
    if (_background)
        _background->Color = color;
}

void SnakeLevelPlaneController::OnDestroy() {
    // The tweens hold a raw pointer to the node, so they must not run on after it is gone.
    // SetTarget(this) is what lets them be found here.
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

void SnakeLevelPlaneController::Reflect(platform::FieldVisitor& v) {
    v("_levelText", _levelText);
    v("_background", _background);
    v("_minY", _minY);
    v("_maxY", _maxY);
    v("_minMultiplier", _minMultiplier);
    v("_maxMultiplier", _maxMultiplier);
    v("_moveDuration", _moveDuration);
    v("_defaultScale", _defaultScale);
}

}  // namespace game
