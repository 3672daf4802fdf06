#pragma once
// Loads the configuration assets once at start-up and hands them out. A configuration
// missing at its path is reported and replaced by its defaults, so readers can always treat
// it as present (and the player sees a game, not a crash, if one file is lost).
#include <memory>

#include "economy/ShopConfig.h"
#include "framework/IService.h"
#include "framework/configs/AssetReference.h"
#include "framework/configs/EffectsConfig.h"
#include "framework/configs/GameConfig.h"
#include "framework/configs/MiscConfigs.h"

namespace platform {
class Node;
}

namespace game {

class ResourcesService : public IService {
public:
    static constexpr const char* GAME_CONFIG_PATH = "Configs/GameConfig";
    static constexpr const char* UPGRADES_CONFIG_PATH = "Configs/UpgradesConfig";
    static constexpr const char* SCREENS_CONFIG_PATH = "Configs/ScreensConfig";
    static constexpr const char* EFFECTS_CONFIG_PATH = "Configs/EffectsConfig";
    static constexpr const char* COUNTER_CONFIG_PATH = "Configs/CounterNProgressBarConfig";
    static constexpr const char* SHOP_CONFIG_PATH = "Configs/ShopConfig";
    static constexpr const char* PLAYER_PREFAB_PATH = "Prefabs/Game/Snake";

    void Init() override;

    const game::GameConfig& GameConfig() const { return *_gameConfig; }
    const game::UpgradesConfig& UpgradesConfig() const { return *_upgradesConfig; }
    const game::ScreensConfig& ScreensConfig() const { return *_screensConfig; }
    const game::EffectsConfig& EffectsConfig() const { return *_effectsConfig; }
    const game::CounterNProgressBarConfig& CounterNProgressBarConfig() const {
        return *_counterConfig;
    }
    // Read on first use: only a game with a shop needs it.
    const game::ShopConfig& ShopConfig() const;

    // The debug level in debug mode, else the level sequence's entry; null when none.
    const AssetReference* LoadLevelPrefab(int levelIndex) const;
    // The player's snake template.
    const platform::Node& LoadPlayerPrefab() const;

    // When set, every level index maps to this one level asset (level authors' and tests'
    // --play-level); progress is neither read nor written then.
    static inline std::string s_playLevel;

private:
    template <class T>
    static std::shared_ptr<const T> LoadConfig(const char* path);

    std::shared_ptr<const game::GameConfig> _gameConfig;
    std::shared_ptr<const game::UpgradesConfig> _upgradesConfig;
    std::shared_ptr<const game::ScreensConfig> _screensConfig;
    std::shared_ptr<const game::EffectsConfig> _effectsConfig;
    std::shared_ptr<const game::CounterNProgressBarConfig> _counterConfig;
    mutable std::shared_ptr<const game::ShopConfig> _shopConfig;
    mutable AssetReference _playLevel;
};

}  // namespace game
