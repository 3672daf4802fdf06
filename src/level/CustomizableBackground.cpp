/*
 * Switches the background node on or off by the style's flag, then sets or clears the picture in
 * the scene's render settings.
 */
#include "level/CustomizableBackground.h"

#include "framework/configs/StyleConfig.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace game {

void CustomizableBackground::SetStyle(const StyleConfig& config) {
    const bool used = config.IsSpriteBackgroundUsed;
    GetNode().SetActive(used);
    platform::Scene* scene = GetScene();
    if (!scene)
        return;
    auto& settings = scene->Module<platform::RenderWorld>().Settings();
    // A style that wants a picture but names none also clears it, without asking for a texture.
    settings.backgroundSprite =
        used && !config.BackgroundSprite.empty() ? LoadTexture(config.BackgroundSprite) : nullptr;
}

}  // namespace game
