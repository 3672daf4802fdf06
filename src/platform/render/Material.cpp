/*
 * Picks a material's render queue: a non-negative renderQueue overrides the shader's default.
 */
#include "platform/render/Material.h"

namespace platform {

int Material::Queue() const {
    if (renderQueue >= 0)
        return renderQueue;
    return shader == ShaderName::Transparent ? RenderQueue::Transparent : RenderQueue::Geometry;
}

}  // namespace platform
