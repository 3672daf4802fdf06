/*
 * Finds the block's renderer and puts a given material on it for the derived finish blocks.
 */
#include "finish/CustomizableFinish.h"

#include "framework/configs/StyleConfig.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void CustomizableFinish::Reflect(platform::FieldVisitor& v) {
    v("_meshRenderer", _meshRenderer);
}

void CustomizableFinish::Awake() {
    if (!_meshRenderer)
        _meshRenderer = GetNode().GetComponent<platform::MeshRenderer>();
}

void CustomizableFinish::Show(const std::shared_ptr<platform::Material>& material) {
    // Repeats Awake's lookup, so a call that comes before Awake still finds the renderer.
    if (!_meshRenderer)
        _meshRenderer = GetNode().GetComponent<platform::MeshRenderer>();
    // A null material leaves the present one showing.
    if (_meshRenderer && material)
        _meshRenderer->SetSharedMaterial(material);
}

}  // namespace game
