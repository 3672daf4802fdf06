/*
 * Builds one sequence of scale tweens, one for each object listed, and keeps its handle so that it
 * can be cancelled. StartScale replaces a sequence that is still running, and OnDisable drops it.
 * The component must be in a scene, because the scene owns the tween manager.
 */
#include "level/DisableWithScale.h"

#include <glm/glm.hpp>

#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"

namespace game {

DisableWithScale::DisableWithScale(const DisableWithScale& other)
    : ComponentT(other),
      _objectsToScale(other._objectsToScale),
      _animationCurve(other._animationCurve),
      scaleDuration(other.scaleDuration),
      _xScale(other._xScale),
      _yScale(other._yScale),
      _zScale(other._zScale) {}

void DisableWithScale::Reflect(platform::FieldVisitor& v) {
    v("_objectsToScale", _objectsToScale);
    v("_animationCurve", _animationCurve);
    v("scaleDuration", scaleDuration);
    v("_xScale", _xScale);
    v("_yScale", _yScale);
    v("_zScale", _zScale);
}

void DisableWithScale::StartScale() {
    platform::Scene* scene = GetScene();
    if (!scene)
        throw platform::InvalidOperationError("DisableWithScale: the object is not in a scene");
    platform::TweenManager& tweens = scene->Tweens();
    // A second call must end the earlier sequence first, or two sets of tweens would write the
    // same scales.
    _scaleSequence.Kill();
    _scaleSequence = tweens.CreateSequence();
    for (platform::Node* object : _objectsToScale) {
        if (!object)
            continue;
        const glm::vec3 world = object->LossyScale();
        // With only _yScale.ShouldScale set and its AxisValue 0, an object of world scale (2, 3,
        // 2) gets the target (2, 0, 2).
        const glm::vec3 target(_xScale.ShouldScale ? _xScale.AxisValue : world.x,
                               _yScale.ShouldScale ? _yScale.AxisValue : world.y,
                               _zScale.ShouldScale ? _zScale.AxisValue : world.z);
        platform::TweenHandle tween =
            tweens
                .To<glm::vec3>([object] { return object->LocalScale(); },
                               [object](glm::vec3 s) { object->SetLocalScale(s); }, target,
                               scaleDuration)
                .SetTarget(object)
                .OnComplete([object] { object->SetActive(false); });
        if (!_animationCurve.Empty())
            tween.SetEase(_animationCurve);
        // Each tween is inserted at time 0, so they run side by side, not one after another.
        _scaleSequence.Insert(0.0f, tween);
    }
}

void DisableWithScale::OnDisable() {
    _scaleSequence.Kill();
    _scaleSequence = {};
}

}  // namespace game
