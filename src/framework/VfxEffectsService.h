#pragma once
// Particle effects by key, from a pool that outlives level changes. The pooled effect
// object arrives with the level props.
#include "framework/IService.h"
#include "framework/configs/EffectsConfig.h"

namespace platform {
class Node;
}

namespace game {

class ResourcesService;

class VfxEffectsService : public IService {
public:
    static constexpr const char* EFFECTS_ROOT = "EffectsPoolRoot";
    explicit VfxEffectsService(ResourcesService& resources) : _resources(resources) {}
    void Init() override;
    platform::Node* Root() const { return _root; }

private:
    ResourcesService& _resources;
    EffectsConfig _effectsConfig;
    platform::Node* _root = nullptr;
};

}  // namespace game
