#pragma once
// The scene's directional light: it shines along its node's forward axis. The renderer uses
// the first enabled one; ambient light comes from the scene's RenderSettings.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class Light : public ComponentT<Light> {
public:
    static constexpr const char* kTypeName = "Light";

    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;

    // Unit direction the light travels in (world space).
    glm::vec3 Direction() const;
    // Colour times intensity (alpha dropped).
    glm::vec3 Radiance() const { return glm::vec3(color) * intensity; }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override {
        v("color", color);
        v("intensity", intensity);
    }
};

}  // namespace platform
