#pragma once
#include "finish/CustomizableFinish.h"

namespace game {

// A multiplier column: the style's circle material of its index once reached, the style's
// inactive finish material before.
class CustomizableFinishCylinder
    : public platform::ComponentT<CustomizableFinishCylinder, CustomizableFinish> {
public:
    static constexpr const char* kTypeName = "CustomizableFinishCylinder";

    int _index = 0;

    CustomizableFinishCylinder() = default;
    CustomizableFinishCylinder(const CustomizableFinishCylinder& other)
        : ComponentT(other), _index(other._index) {}

    // A style with no circle material for this index keeps the column's own look when lit.
    void SetStyle(const StyleConfig& config) override;
    void SetState(bool state) override;
    bool IsLit() const { return _isLit; }

    void Reflect(platform::FieldVisitor& v) override;

private:
    bool _isLit = false;
};

}  // namespace game
