/*
 * Hands out particle effect instances, placed and switched on in the scene. Each spawn goes
 * through GetEffect, which counts it, looks for an inactive instance in the key's pool and
 * otherwise makes a new one. Nothing here returns an instance to its pool: becoming inactive is
 * what frees it, so the active flag is the only record of use. Init must run first, since it
 * copies the table and creates the root that new instances hang from.
 */
#include "framework/VfxEffectsService.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "framework/GameHost.h"
#include "framework/GameSceneReferences.h"
#include "framework/ResourcesService.h"
#include "level/Vfx.h"
#include "platform/assets/Assets.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

void VfxEffectsService::Init() {
    _effectsConfig = _resources.EffectsConfig();
    platform::Node* gameRoot = GameSceneReferences::GameRoot();
    if (!gameRoot)
        throw platform::NullReferenceError("VfxEffectsService: the game root is not set");
    // Under the game root, not a level, so pooled effects survive level changes.
    _root = gameRoot->AddChild(EFFECTS_ROOT);
    // The templates are read now, not on the first spawn of each, so no frame of play reads
    // and parses a file. A template that fails here is left to fail where it is first used.
    for (const EffectsConfig::Effect& entry : _effectsConfig.VFXs) {
        // Added before the template is checked or loaded, so a key whose template fails still has
        // a counter. A repeated key keeps its first one.
        _spawned.emplace(entry.key, 0);
        if (!entry.effect.RuntimeKeyIsValid())
            continue;
        try {
            GameHost::Assets().LoadPrefab(entry.effect.path);
        } catch (const std::exception& e) {
            platform::Log::Warning("effect \"{}\" could not be preloaded: {}", entry.key, e.what());
            continue;
        }
        Prewarm(entry);
    }
}

void VfxEffectsService::Prewarm(const EffectsConfig::Effect& entry) {
    // The count is forced into range, not refused: -5 becomes 0 and 200 becomes 64, each with a
    // warning.
    const int count = std::clamp(entry.prewarm, 0, MAX_PREWARM);
    if (count != entry.prewarm) {
        platform::Log::Warning("{}: effect \"{}\": prewarm {} is outside 0..{}; using {}",
                               _effectsConfig.name, entry.key, entry.prewarm, MAX_PREWARM, count);
    }
    // Starts from what the pool already holds, so a key listed twice is topped up: with 3 pooled
    // and a count of 5, two more are made.
    for (int i = static_cast<int>(PooledCount(entry.key)); i < count; ++i) {
        try {
            if (!Instantiate(entry).ShouldUsePool())
                return;  // never reused: making more ahead would only leave them idle
        } catch (const std::exception& e) {
            platform::Log::Warning("effect \"{}\" could not be prewarmed: {}", entry.key, e.what());
            return;
        }
    }
}

Vfx& VfxEffectsService::GetEffect(const std::string& effectKey) {
    if (auto counted = _spawned.find(effectKey); counted != _spawned.end())
        ++counted->second;
    auto it = _effectsPool.find(effectKey);
    if (it != _effectsPool.end()) {
        // Searches from the newest instance back. The one found is still inactive when returned,
        // so a caller must activate it before asking for the key again, or the same instance comes
        // back.
        for (auto v = it->second.rbegin(); v != it->second.rend(); ++v) {
            if (!(*v)->GetNode().ActiveSelf())
                return **v;
        }
    }
    const EffectsConfig::Effect* entry = _effectsConfig.Item(effectKey);
    if (!entry || !entry->effect.RuntimeKeyIsValid()) {
        throw platform::KeyNotFoundError(fmt::format("Provided key: {} doesn't exist in the {}",
                                                     effectKey, _effectsConfig.name));
    }
    return Instantiate(*entry);
}

Vfx& VfxEffectsService::Instantiate(const EffectsConfig::Effect& entry) {
    const platform::Node& effectTemplate = GameHost::Assets().LoadPrefab(entry.effect.path);
    platform::Node* instance = _root->GetScene()->Instantiate(effectTemplate, _root);
    // Switched off at once, so the instance stays hidden until a spawn has placed it and the pool
    // search counts it as free.
    instance->SetActive(false);
    Vfx* vfx = instance->GetComponent<Vfx>();
    if (!vfx) {
        throw platform::DataError(fmt::format("{}.json: the effect \"{}\" has no Vfx component",
                                              entry.effect.path, entry.key));
    }
    // An instance that does not pool is recorded nowhere, so each request for its key makes a new
    // one.
    if (vfx->ShouldUsePool())
        _effectsPool[entry.key].push_back(vfx);
    return *vfx;
}

IVfx& VfxEffectsService::SpawnEffectToPosition(const std::string& effectKey,
                                               const glm::vec3& position) {
    // The quaternion takes w first, so this is the identity: no rotation.
    return SpawnEffectToPosition(effectKey, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

IVfx& VfxEffectsService::SpawnEffectToPosition(const std::string& effectKey,
                                               const glm::vec3& position,
                                               const glm::quat& rotation) {
    Vfx& vfx = GetEffect(effectKey);
    vfx.GetNode().SetPositionAndRotation(position, rotation);
    // Activated only after the move, because a reused instance still stands where it last played
    // and would show there first.
    vfx.GetNode().SetActive(true);
    return vfx;
}

IVfx& VfxEffectsService::SpawnEffectToPosition(const std::string& effectKey,
                                               const glm::vec3& position,
                                               bool shouldUseRootRotation) {
    if (!shouldUseRootRotation)
        return SpawnEffectToPosition(effectKey, position);
    Vfx& vfx = GetEffect(effectKey);
    // Only the position is set, so the instance keeps the rotation it already has, whereas the
    // branch above resets it to the identity.
    vfx.GetNode().SetPosition(position);
    vfx.GetNode().SetActive(true);
    return vfx;
}

std::size_t VfxEffectsService::SpawnedCount(const std::string& effectKey) const {
    auto it = _spawned.find(effectKey);
    return it == _spawned.end() ? 0 : it->second;
}

std::size_t VfxEffectsService::PooledCount(const std::string& effectKey) const {
    auto it = _effectsPool.find(effectKey);
    return it == _effectsPool.end() ? 0 : it->second.size();
}

}  // namespace game
