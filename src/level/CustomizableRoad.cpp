/*
 * Turns the style's list of road material references into loaded materials, in the same order, and
 * hands them to the mesh renderer in one call.
 */
#include "level/CustomizableRoad.h"

#include "framework/configs/StyleConfig.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void CustomizableRoad::SetStyle(const StyleConfig& config) {
    if (config.RoadBlockMaterial.empty())
        return;
    // With no renderer found, the method returns before any material is loaded.
    auto* renderer = GetNode().GetComponentInChildren<platform::MeshRenderer>(true);
    if (!renderer)
        return;
    std::vector<std::shared_ptr<platform::Material>> materials;
    materials.reserve(config.RoadBlockMaterial.size());
    for (const auto& ref : config.RoadBlockMaterial)
        materials.push_back(LoadMaterial(ref));
    renderer->SetSharedMaterials(std::move(materials));
}

}  // namespace game
