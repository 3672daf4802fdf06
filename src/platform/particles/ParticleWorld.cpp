/*
 * Keeps raw pointers to the systems that joined through Add and rebuilds their meshes whenever the
 * render world raises OnBeforeRender, from construction until the destructor unsubscribes.
 */
#include "platform/particles/ParticleWorld.h"

#include <algorithm>

#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderWorld.h"

namespace platform {

// The render world is made first, so it outlives this module (a scene destroys its modules
// newest first).
ParticleWorld::ParticleWorld(Scene& scene) : _render(scene.Module<RenderWorld>()) {
    _renderToken = _render.OnBeforeRender.Subscribe([this] { BuildMeshes(); });
}

ParticleWorld::~ParticleWorld() {
    // The callback captures this, so it must be gone before the object is.
    _render.OnBeforeRender.Unsubscribe(&_renderToken);
}

void ParticleWorld::ReserveHeadroom() {
    // With 10 systems this reserves 10 + 64 = 74 slots, with 100 it reserves 200.
    _systems.reserve(_systems.size() + std::max(_systems.size(), HEADROOM));
}

void ParticleWorld::Add(ParticleSystem* system) {
    // A system listed twice would have its mesh built twice per draw.
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end())
        _systems.push_back(system);
}

void ParticleWorld::Remove(ParticleSystem* system) {
    auto it = std::find(_systems.begin(), _systems.end(), system);
    if (it != _systems.end())
        _systems.erase(it);
}

void ParticleWorld::BuildMeshes() {
    const Camera* camera = _render.MainCamera();
    for (ParticleSystem* system : _systems) {
        if (!system->IsDestroyed())
            system->BuildMesh(camera);
    }
}

}  // namespace platform
