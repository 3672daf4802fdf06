/*
 * Averages the world poses of the sources by weight and writes the outcome to the node. Evaluate
 * gathers the sources that count, divides out their total weight, mixes in the rest pose when
 * Weight is below 1, and sets position and rotation together. If no source counts, the node keeps
 * its pose.
 */
#include "platform/anim/ParentConstraint.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"

namespace platform {

int ParentConstraint::AddSource(const ConstraintSource& source) {
    _sources.push_back(source);
    return static_cast<int>(_sources.size()) - 1;
}

// An index out of range is ignored. Removing a source shifts the later ones down, so their indices
// from AddSource change.
void ParentConstraint::RemoveSource(int index) {
    if (index < 0 || index >= SourceCount())
        return;
    _sources.erase(_sources.begin() + index);
}

void ParentConstraint::Evaluate() {
    if (!ConstraintActive || !node())
        return;
    float total = 0.0f;
    glm::vec3 position(0.0f);
    glm::quat sum(0.0f, 0.0f, 0.0f, 0.0f);
    glm::quat first(1.0f, 0.0f, 0.0f, 0.0f);
    bool haveFirst = false;
    for (const ConstraintSource& s : _sources) {
        if (!s.Source || s.Weight <= 0.0f || s.Source->IsDestroyed())
            continue;
        glm::quat r = s.Source->Rotation();
        position += (s.Source->Position() + r * s.TranslationOffset) * s.Weight;
        glm::quat q = r * EulerDegrees(s.RotationOffset);
        if (!haveFirst) {
            first = q;
            haveFirst = true;
        }
        // Keep every rotation on the same hemisphere so the weighted sum averages them.
        if (glm::dot(q, first) < 0.0f)
            q = -q;
        sum += q * s.Weight;
        total += s.Weight;
    }
    if (total <= 0.0f)
        return;
    // Weights 1 and 3 total 4, putting the position three quarters of the way to the second
    // source. The rotation needs only normalizing.
    position /= total;
    glm::quat rotation = glm::normalize(sum);

    Node& n = GetNode();
    float w = Clamp01(Weight);
    if (w < 1.0f) {
        // The rest pose is local, so the parent takes it to world space, where the constrained
        // pose already is.
        Node* parent = n.Parent();
        glm::vec3 restPosition =
            parent ? parent->TransformPoint(TranslationAtRest) : TranslationAtRest;
        glm::quat restRotation =
            (parent ? parent->Rotation() : glm::quat(1, 0, 0, 0)) * EulerDegrees(RotationAtRest);
        position = restPosition + (position - restPosition) * w;
        rotation = glm::slerp(restRotation, rotation, w);
    }
    n.SetPositionAndRotation(position, rotation);
}

void ParentConstraint::Reflect(FieldVisitor& v) {
    v("ConstraintActive", ConstraintActive);
    v("Weight", Weight);
    v("TranslationAtRest", TranslationAtRest);
    v("RotationAtRest", RotationAtRest);
    v("Sources", _sources);
}

}  // namespace platform
