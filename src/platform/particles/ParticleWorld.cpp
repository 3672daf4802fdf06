#include "platform/particles/ParticleWorld.h"

#include <algorithm>

#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderWorld.h"

namespace platform {

ParticleWorld::ParticleWorld(Scene& scene) : _scene(scene) {
    _renderToken = scene.OnRenderStage.Subscribe([this] { BuildMeshes(); });
}

ParticleWorld::~ParticleWorld() {
    _scene.OnRenderStage.Unsubscribe(&_renderToken);
}

void ParticleWorld::Add(ParticleSystem* system) {
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end())
        _systems.push_back(system);
}

void ParticleWorld::Remove(ParticleSystem* system) {
    auto it = std::find(_systems.begin(), _systems.end(), system);
    if (it != _systems.end())
        _systems.erase(it);
}

void ParticleWorld::BuildMeshes() {
    const Camera* camera = _scene.Module<RenderWorld>().MainCamera();
    for (ParticleSystem* system : _systems) {
        if (!system->IsDestroyed())
            system->BuildMesh(camera);
    }
}

}  // namespace platform
