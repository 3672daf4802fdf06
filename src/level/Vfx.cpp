/*
 * Plays a particle effect and ends it by a timer. Play starts the particles and calls Dispose,
 * which does not end anything itself but schedules Finish after _secondsToDestroy. Finish lets go
 * of the parent and then deactivates or destroys the node. The effect is the target of its own
 * delayed call, which is how Dispose and OnDestroy find and cancel a pending end.
 */
#include "level/Vfx.h"

#include "platform/anim/ParentConstraint.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

void Vfx::Reflect(platform::FieldVisitor& v) {
    v("_secondsToDestroy", _secondsToDestroy);
    v("_shouldUsePool", _shouldUsePool);
    v("_particleSystem", _particleSystem);
    v("_constraint", _constraint);
    v("_playOnEnable", _playOnEnable);
}

void Vfx::Awake() {
    if (!_particleSystem)
        _particleSystem = GetNode().GetComponentInChildren<platform::ParticleSystem>(true);
    _startSize = GetNode().LossyScale();
    if (!_constraint)
        _constraint = GetNode().GetComponent<platform::ParentConstraint>();
}

void Vfx::OnEnable() {
    if (_playOnEnable)
        Play();
}

void Vfx::OnDestroy() {
    // The delayed end must not outlive the effect.
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

void Vfx::Play() {
    if (_particleSystem)
        _particleSystem->Play();
    Dispose();
}

void Vfx::Dispose() {
    platform::Scene* scene = GetScene();
    if (!scene)
        return;
    // One end per showing: an end left over from an earlier showing of a reused instance
    // must not hide this one early.
    scene->Tweens().KillAll(this);
    scene->Tweens().DelayedCall(_secondsToDestroy, [this] { Finish(); }).SetTarget(this);
}

void Vfx::Finish() {
    // A pooled instance is shown again, so a source left here would still pull it towards its
    // former parent.
    if (_constraint) {
        _constraint->ClearSources();
        _constraint->ConstraintActive = false;
    }
    if (_shouldUsePool) {
        GetNode().SetActive(false);
    } else if (platform::Scene* scene = GetScene()) {
        scene->Destroy(&GetNode());
    }
}

Vfx& Vfx::SetParentConstraint(platform::Node* parent) {
    if (_constraint) {
        platform::ConstraintSource source;
        source.Source = parent;
        source.Weight = 1.0f;
        // Sources are added, not replaced; Finish is what clears them. Without a constraint the
        // call changes nothing.
        _constraint->AddSource(source);
        _constraint->ConstraintActive = true;
    }
    return *this;
}

// Multiplying starts from the size taken at Awake, not the current one, so calls do not compound:
// 2 and then 3 gives three times the start size, not six.
Vfx& Vfx::SetSize(float multiplier, bool shouldMultiplyInsteadReplace) {
    GetNode().SetLocalScale(shouldMultiplyInsteadReplace ? _startSize * multiplier
                                                         : glm::vec3(multiplier));
    return *this;
}

}  // namespace game
