#pragma once
// The game's main tuning asset, "Configs/GameConfig". Records owned by later subsystems
// (snake, movement, enemies, finish) grow their fields as those subsystems arrive.
#include <string>

#include "finish/FinishConfig.h"
#include "framework/configs/AssetReference.h"
#include "framework/configs/CamerasConfig.h"
#include "framework/configs/LevelsConfig.h"
#include "framework/configs/StylesCollection.h"
#include "framework/configs/VibrationConfig.h"
#include "snake/body/SnakeConfig.h"
#include "snake/control/EnemiesConfig.h"
#include "snake/movement/MovementConfig.h"

namespace game {

struct AdsConfig {
    int _noThanksDelay = 3;
    // The local stand-in video of builds without an ad network: "ok", "unavailable" or
    // "fail", and how long it plays, in game seconds (headless runs: the short length).
    std::string _localVideoMode = "ok";
    float _localVideoSeconds = 2.0f;
    float _headlessVideoSeconds = 0.25f;
    // How long the local store-review panel stays unless tapped away.
    float _localReviewSeconds = 4.0f;
    float _headlessReviewSeconds = 0.25f;
    int NoThanksDelay() const { return _noThanksDelay; }
    void Reflect(platform::FieldVisitor& v) {
        v("_noThanksDelay", _noThanksDelay);
        v("_localVideoMode", _localVideoMode);
        v("_localVideoSeconds", _localVideoSeconds);
        v("_headlessVideoSeconds", _headlessVideoSeconds);
        v("_localReviewSeconds", _localReviewSeconds);
        v("_headlessReviewSeconds", _headlessReviewSeconds);
    }
};

struct GameConfig {
    LevelsConfig BaseLevels;
    LevelsConfig LoopLevels;
    bool isDebugMode = false;
    AssetReference DebugLevel;
    game::CamerasConfig _camerasConfig;
    game::AdsConfig AdsConfig;
    game::VibrationConfig _vibrationConfig;
    game::SnakeConfig _snakeConfig;
    game::MovementConfig _movementConfig;
    game::EnemiesConfig _globalEnemiesConfig;
    game::FinishConfig _finishConfig;
    StylesCollection StyleConfig;
    int ChestRewards = 250;
    // The publisher analytics library's key: a setting, never written in code or to the log.
    std::string PublisherApiKey;

    bool IsDebugMode() const { return isDebugMode; }
    const AssetReference& GetDebugLevel() const { return DebugLevel; }
    const game::CamerasConfig& CamerasConfig() const { return _camerasConfig; }
    const game::VibrationConfig& VibrationConfig() const { return _vibrationConfig; }
    const game::SnakeConfig& SnakeConfig() const { return _snakeConfig; }
    const game::MovementConfig& MovementConfig() const { return _movementConfig; }
    const game::EnemiesConfig& GlobalEnemiesConfig() const { return _globalEnemiesConfig; }
    const game::FinishConfig& FinishConfig() const { return _finishConfig; }

    // Base levels in order, then the loop list indexed by the absolute index modulo its
    // length (so it starts at entry B mod L). Null past the base list with no loop levels.
    const AssetReference* GetLevelByIndex(int i) const {
        if (i < BaseLevels.Length())
            return BaseLevels.Item(i);
        if (LoopLevels.Length() == 0)
            return nullptr;
        return LoopLevels.Item(i % LoopLevels.Length());
    }

    void Reflect(platform::FieldVisitor& v) {
        v("BaseLevels", BaseLevels);
        v("LoopLevels", LoopLevels);
        v("isDebugMode", isDebugMode);
        v("DebugLevel", DebugLevel);
        v("_camerasConfig", _camerasConfig);
        v("AdsConfig", AdsConfig);
        v("_vibrationConfig", _vibrationConfig);
        v("_snakeConfig", _snakeConfig);
        v("_movementConfig", _movementConfig);
        v("_globalEnemiesConfig", _globalEnemiesConfig);
        v("_finishConfig", _finishConfig);
        v("StyleConfig", StyleConfig);
        v("ChestRewards", ChestRewards);
        v("PublisherApiKey", PublisherApiKey);
        _globalEnemiesConfig.CheckLengths(v, "_globalEnemiesConfig", _snakeConfig.NodesDistance());
    }
};

}  // namespace game
