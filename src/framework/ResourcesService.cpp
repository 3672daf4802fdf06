/*
 * Fetches configurations through one loader that turns a data error into a default-constructed
 * object, so the getters in the header can dereference without a check once Init has run. The shop
 * table waits for its first reader, while level and player templates are looked up on each call.
 */
#include "framework/ResourcesService.h"

#include "framework/GameHost.h"
#include "platform/assets/Assets.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace game {

template <class T>
std::shared_ptr<const T> ResourcesService::LoadConfig(const char* path) {
    try {
        return GameHost::Assets().Load<T>(path);
    } catch (const platform::DataError& e) {
        // Readers treat every configuration as present: fall back to its defaults, loudly.
        platform::Log::Error("configuration {} not loaded, using defaults: {}", path, e.what());
        return std::make_shared<const T>();
    }
}

void ResourcesService::Init() {
    _upgradesConfig = LoadConfig<game::UpgradesConfig>(UPGRADES_CONFIG_PATH);
    _gameConfig = LoadConfig<game::GameConfig>(GAME_CONFIG_PATH);
    _screensConfig = LoadConfig<game::ScreensConfig>(SCREENS_CONFIG_PATH);
    _effectsConfig = LoadConfig<game::EffectsConfig>(EFFECTS_CONFIG_PATH);
    _counterConfig = LoadConfig<game::CounterNProgressBarConfig>(COUNTER_CONFIG_PATH);
}

const game::ShopConfig& ResourcesService::ShopConfig() const {
    // A failed load stores the defaults as well, so the file is tried only once.
    if (!_shopConfig)
        _shopConfig = LoadConfig<game::ShopConfig>(SHOP_CONFIG_PATH);
    return *_shopConfig;
}

const AssetReference* ResourcesService::LoadLevelPrefab(int levelIndex) const {
    // The override is tested before debug mode and ignores the index. The result points at a
    // member that the next call rewrites.
    if (!s_playLevel.empty()) {
        _playLevel.path = s_playLevel;
        return &_playLevel;
    }
    if (_gameConfig->IsDebugMode())
        return &_gameConfig->GetDebugLevel();
    return _gameConfig->GetLevelByIndex(levelIndex);
}

const platform::Node& ResourcesService::LoadPlayerPrefab() const {
    return GameHost::Assets().LoadPrefab(PLAYER_PREFAB_PATH);
}

}  // namespace game
