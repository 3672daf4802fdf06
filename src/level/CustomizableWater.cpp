/*
 * Loads the style's water material onto the mesh renderer of this component's own node; without a
 * renderer nothing is loaded.
 */
#include "level/CustomizableWater.h"

#include "framework/configs/StyleConfig.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void CustomizableWater::SetStyle(const StyleConfig& config) {
    if (config.WaterMaterial.empty())
        return;
    if (auto* renderer = GetNode().GetComponent<platform::MeshRenderer>())
        renderer->SetSharedMaterial(LoadMaterial(config.WaterMaterial));
}

}  // namespace game
