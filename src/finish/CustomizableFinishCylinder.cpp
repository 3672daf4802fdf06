/*
 * Takes the column's lit and unlit materials from the level style and shows the one matching its
 * state.
 */
#include "finish/CustomizableFinishCylinder.h"

#include "framework/configs/StyleConfig.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void CustomizableFinishCylinder::SetStyle(const StyleConfig& config) {
    // With 3 circle materials, indexes 0 to 2 can be used; 3 or -1 gives null, as an empty entry
    // does.
    const auto& circles = config.FinisBlockhMaterial.CircleMaterials;
    _activeMaterial =
        _index >= 0 && _index < static_cast<int>(circles.size()) && !circles[_index].empty()
            ? LoadMaterial(circles[_index])
            : nullptr;
    const auto& inactive = config.FinisBlockhMaterial.InactiveMaterial;
    _inactiveMaterial = inactive.empty() ? nullptr : LoadMaterial(inactive);
    // A new style also puts a lit column out.
    SetState(false);
}

void CustomizableFinishCylinder::SetState(bool state) {
    _isLit = state;
    Show(state ? _activeMaterial : _inactiveMaterial);
}

void CustomizableFinishCylinder::Reflect(platform::FieldVisitor& v) {
    CustomizableFinish::Reflect(v);
    v("_index", _index);
}

}  // namespace game
