#pragma once
// Authors a scene's RenderSettings in a prefab: when enabled it writes its fields into the
// scene's RenderWorld (the last one enabled wins). The sky material and the background picture
// are resource paths, loaded through MaterialLibrary::Current().
#include "platform/assets/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace platform {

class RenderSettingsComponent : public ComponentT<RenderSettingsComponent> {
public:
    static constexpr const char* kTypeName = "RenderSettings";

    bool fog = false;
    glm::vec4 fogColor{1.0f};
    float fogStartDistance = 50.0f;
    float fogEndDistance = 81.0f;
    glm::vec4 ambientLight{0.4f, 0.4f, 0.4f, 1.0f};
    AssetRef<Material> skybox;
    AssetRef<Texture> backgroundSprite;
    glm::vec4 backgroundTint{1.0f};

    // Writes the fields into the scene's settings now.
    void Apply();

    void OnEnable() override { Apply(); }
    void Reflect(FieldVisitor& v) override;
};

}  // namespace platform
