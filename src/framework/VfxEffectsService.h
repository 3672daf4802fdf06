#pragma once
// Particle effects by key, from a pool that outlives level changes: a finished (inactive)
// instance of a key is reused before a new one is made.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "framework/IService.h"
#include "framework/configs/EffectsConfig.h"

namespace platform {
class Node;
}

namespace game {

class ResourcesService;
class Vfx;
class IVfx;

class VfxEffectsService : public IService {
public:
    static constexpr const char* EFFECTS_ROOT = "EffectsPoolRoot";
    // Bound on an effect's prewarm count: a typo in the table must not fill memory at start.
    static constexpr int MAX_PREWARM = 64;
    explicit VfxEffectsService(ResourcesService& resources) : _resources(resources) {}
    void Init() override;
    platform::Node* Root() const { return _root; }

    IVfx& SpawnEffectToPosition(const std::string& effectKey, const glm::vec3& position);
    IVfx& SpawnEffectToPosition(const std::string& effectKey, const glm::vec3& position,
                                const glm::quat& rotation);
    IVfx& SpawnEffectToPosition(const std::string& effectKey, const glm::vec3& position,
                                bool shouldUseRootRotation);
    // The instance to use for a key; throws KeyNotFoundError for a key the table lacks.
    Vfx& GetEffect(const std::string& effectKey);

    std::size_t PooledCount(const std::string& effectKey) const;
    // How many times the key has been spawned since the service started (0 for a key the
    // table lacks). The pools are made up front, so this, not their size, tells what was shown.
    std::size_t SpawnedCount(const std::string& effectKey) const;

private:
    // A new instance of the entry's template under the pool root, inactive, pooled if it asks.
    Vfx& Instantiate(const EffectsConfig::Effect& entry);
    void Prewarm(const EffectsConfig::Effect& entry);

    ResourcesService& _resources;
    EffectsConfig _effectsConfig;
    platform::Node* _root = nullptr;
    std::map<std::string, std::vector<Vfx*>, std::less<>> _effectsPool;
    // One entry per key of the table, made at Init, so counting a spawn inserts nothing.
    std::map<std::string, std::size_t, std::less<>> _spawned;
};

}  // namespace game
