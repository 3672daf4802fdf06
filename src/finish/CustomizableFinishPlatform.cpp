/*
 * Puts the style's inactive finish material on the block when a style is set, keeping no copy for
 * later.
 */
#include "finish/CustomizableFinishPlatform.h"

#include "framework/configs/StyleConfig.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void CustomizableFinishPlatform::SetStyle(const StyleConfig& config) {
    const auto& inactive = config.FinisBlockhMaterial.InactiveMaterial;
    if (!inactive.empty())
        Show(LoadMaterial(inactive));
}

}  // namespace game
