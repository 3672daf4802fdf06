#pragma once
// Per-scene look: fog, ambient light, sky, flat background. Held by the scene's RenderWorld;
// the level's style writes it when a level is created.
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace platform {

// Fog grows linearly with the view depth (distance along the camera's forward axis) from
// fogStartDistance (no fog) to fogEndDistance (only fog colour).
enum class FogMode { Linear };

template <>
struct EnumNames<FogMode> {
    static constexpr const char* names[] = {"Linear"};
};

struct RenderSettings {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    glm::vec4 fogColor{1.0f};
    float fogStartDistance = 50.0f;
    float fogEndDistance = 81.0f;
    // Added to the directional light on lit surfaces (alpha ignored).
    glm::vec4 ambientLight{0.4f, 0.4f, 0.4f, 1.0f};
    // Drawn behind everything for cameras that clear to the sky; null: the camera's
    // background colour.
    std::shared_ptr<Material> skybox;
    // A flat picture behind the scene, covering the screen (cropped to keep its aspect), in
    // place of the sky while set.
    std::shared_ptr<Texture> backgroundSprite;
    glm::vec4 backgroundTint{1.0f};

    // Fog factor for a view depth: 0 = no fog, 1 = fog colour only.
    float FogAmount(float depth) const;
};

}  // namespace platform
