#pragma once
// Shrinks objects away (a gate once it is passed): each object's local scale is tweened to a
// target over scaleDuration with the authored curve, all at once, and the object is
// deactivated when its tween ends. An axis with ShouldScale goes to AxisValue; any other axis
// goes to the object's world scale on that axis as it stands when the scaling starts.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Sequence.h"

namespace platform {
class Node;
}

namespace game {

struct AxisScaleSettings {
    bool ShouldScale = false;
    float AxisValue = 0.0f;
    void Reflect(platform::FieldVisitor& v) {
        v("ShouldScale", ShouldScale);
        v("AxisValue", AxisValue);
    }
};

class DisableWithScale : public platform::ComponentT<DisableWithScale> {
public:
    static constexpr const char* kTypeName = "DisableWithScale";

    DisableWithScale() = default;
    // A copy has the authored fields and no sequence of its own yet.
    DisableWithScale(const DisableWithScale& other);

    std::vector<platform::Node*> _objectsToScale;
    platform::Curve _animationCurve;
    float scaleDuration = 0.3f;
    AxisScaleSettings _xScale;
    AxisScaleSettings _yScale;
    AxisScaleSettings _zScale;

    void StartScale();
    bool IsScaling() const { return _scaleSequence.IsActive(); }

    void Reflect(platform::FieldVisitor& v) override;
    // The sequence is discarded with the component.
    void OnDisable() override;

private:
    platform::Sequence _scaleSequence;
};

}  // namespace game
