#pragma once
// Makes its node follow the pose of one or more source nodes: each source's world pose with
// that source's offsets applied (translation in the source's axes, rotation after the
// source's), averaged by source weight. The overall Weight blends from the node's rest pose
// (local TranslationAtRest / RotationAtRest) to the constrained one. Scale is left alone.
// Evaluated in LateUpdate while ConstraintActive and at least one source has weight.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

struct ConstraintSource {
    Node* Source = nullptr;
    float Weight = 1.0f;
    glm::vec3 TranslationOffset{0.0f};
    glm::vec3 RotationOffset{0.0f};  // Euler degrees

    void Reflect(FieldVisitor& v) {
        v("Source", Source);
        v("Weight", Weight);
        v("TranslationOffset", TranslationOffset);
        v("RotationOffset", RotationOffset);
    }
};

class ParentConstraint : public ComponentT<ParentConstraint> {
public:
    static constexpr const char* kTypeName = "ParentConstraint";

    bool ConstraintActive = false;
    float Weight = 1.0f;
    glm::vec3 TranslationAtRest{0.0f};
    glm::vec3 RotationAtRest{0.0f};  // Euler degrees

    int SourceCount() const { return static_cast<int>(_sources.size()); }
    const ConstraintSource& GetSource(int index) const {
        return _sources.at(static_cast<std::size_t>(index));
    }
    void SetSource(int index, const ConstraintSource& source) {
        _sources.at(static_cast<std::size_t>(index)) = source;
    }
    // Returns the new source's index.
    int AddSource(const ConstraintSource& source);
    void RemoveSource(int index);
    void ClearSources() { _sources.clear(); }

    // Applies the constraint now (LateUpdate does every frame).
    void Evaluate();

    void LateUpdate() override { Evaluate(); }
    void Reflect(FieldVisitor& v) override;

private:
    std::vector<ConstraintSource> _sources;
};

}  // namespace platform
