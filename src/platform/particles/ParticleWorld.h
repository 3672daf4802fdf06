#pragma once
// The scene's live particle systems. Their meshes are rebuilt in the render stage, after
// the camera brain has placed the camera, so billboards face the camera of this frame; the
// renderer must draw after this module's render-stage handler (it is subscribed when the
// first system wakes).
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace platform {

class ParticleSystem;
class RenderWorld;

class ParticleWorld : public SceneModule {
public:
    explicit ParticleWorld(Scene& scene);
    ~ParticleWorld() override;

    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);
    const std::vector<ParticleSystem*>& Systems() const { return _systems; }

    // Rebuilds every live system's mesh for the main camera.
    void BuildMeshes();

private:
    Scene& _scene;
    EventToken _renderToken = 0;
    std::vector<ParticleSystem*> _systems;
};

}  // namespace platform
