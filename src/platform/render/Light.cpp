/*
 * Registers a directional light with the scene's RenderWorld while enabled, and derives its unit
 * direction from the node's forward axis.
 */
#include "platform/render/Light.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace platform {

glm::vec3 Light::Direction() const {
    return glm::normalize(GetNode().Forward());
}

void Light::OnEnable() {
    GetScene()->Module<RenderWorld>().Register(this);
}

void Light::OnDisable() {
    if (auto* world = GetScene()->FindModule<RenderWorld>())
        world->Unregister(this);
}

}  // namespace platform
