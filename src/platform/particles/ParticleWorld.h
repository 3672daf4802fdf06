#pragma once
// The scene's live particle systems. Their meshes are rebuilt when a renderer starts drawing
// (RenderWorld::OnBeforeRender), after the camera brain has placed the camera, so billboards
// face the camera being drawn and hold this frame's particles whether the renderer runs in
// the render stage or after the frame.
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
    // Room for as many systems again as there are now (at least HEADROOM more), so effects
    // switched on in play do not grow the list mid-frame.
    static constexpr std::size_t HEADROOM = 64;
    void ReserveHeadroom();

    // Rebuilds every live system's mesh for the main camera.
    void BuildMeshes();

private:
    RenderWorld& _render;
    EventToken _renderToken = 0;
    std::vector<ParticleSystem*> _systems;
};

}  // namespace platform
