/*
 * Copies a prefab's look into the RenderSettings of the scene's RenderWorld, loading the sky and
 * background by path on the way. Apply runs on enable, and can be called again after fields
 * change, since the settings hold copies and do not follow the component.
 */
#include "platform/render/RenderSettingsComponent.h"

#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void RenderSettingsComponent::Apply() {
    Scene* scene = GetScene();
    if (!scene)
        return;
    RenderSettings& s = scene->Module<RenderWorld>().Settings();
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogStartDistance = fogStartDistance;
    s.fogEndDistance = fogEndDistance;
    s.ambientLight = ambientLight;
    s.backgroundTint = backgroundTint;
    MaterialLibrary* library = MaterialLibrary::Current();
    // The library is required only when a path is set, so a scene with just fog and colours works
    // without one.
    if ((!skybox.empty() || !backgroundSprite.empty()) && !library) {
        throw InvalidOperationError(
            "RenderSettings: sky or background named by path but no material library is set");
    }
    // An empty path writes null, clearing a sky that an earlier component had set.
    s.skybox = skybox.empty() ? nullptr : library->LoadMaterial(skybox.path);
    s.backgroundSprite =
        backgroundSprite.empty() ? nullptr : library->LoadTexture(backgroundSprite.path);
}

void RenderSettingsComponent::Reflect(FieldVisitor& v) {
    v("fog", fog);
    v("fogColor", fogColor);
    v("fogStartDistance", fogStartDistance);
    v("fogEndDistance", fogEndDistance);
    v("ambientLight", ambientLight);
    v("skybox", skybox);
    v("backgroundSprite", backgroundSprite);
    v("backgroundTint", backgroundTint);
}

}  // namespace platform
