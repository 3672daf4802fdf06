#pragma once
// The visible ramp of a helix element: a flat band under the route, built once from the
// ScrewPathElement on the same node into that node's MeshFilter. The band lies `_drop` below
// the route (the snake's body rides on it) and is `_width` wide and `_thickness` thick.
#include "platform/core/Component.h"

namespace game {

class ScrewRampMesh : public platform::ComponentT<ScrewRampMesh> {
public:
    static constexpr const char* kTypeName = "ScrewRampMesh";

    float _width = 1.4f;
    float _thickness = 0.25f;
    float _drop = 0.45f;
    int _segmentsPerTurn = 40;

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override;
};

}  // namespace game
