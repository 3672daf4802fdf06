#pragma once
// The root of every level: the game service's handle on it. It says where the player's snake
// is spawned and which virtual camera follows it, holds the finish section, styles the level
// when it is created, and reports the two ways a level ends: the player's snake fell into the
// death volume under the track (drowned), or the finish sequence completed (won).
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {
class Collider;
class Node;
class VirtualCamera;
}  // namespace platform

namespace game {

class CollisionHandler;
class ILevelFinish;
class VibrationService;
class SoundService;
struct StyleConfig;

class LevelController : public platform::ComponentT<LevelController> {
public:
    static constexpr const char* kTypeName = "LevelController";

    LevelController() = default;
    // Copies the authored fields; subscriptions and the resolved service are the copy's own.
    LevelController(const LevelController& other);

    // The player's snake entered the death volume (at most once per level instance).
    platform::Event<> OnPlayerDied;
    // The level was won.
    platform::Event<> OnPlayerWon;

    CollisionHandler* deathTrigger = nullptr;
    ILevelFinish* finishController = nullptr;
    platform::VirtualCamera* levelCamera = nullptr;
    platform::Node* _playerRoot = nullptr;
    bool _isTutorialLevel = false;

    platform::Node* PlayerRoot() const { return _playerRoot; }
    platform::VirtualCamera* LevelCamera() const { return levelCamera; }
    ILevelFinish* FinishController() const { return finishController; }
    bool IsTutorialLevel() const { return _isTutorialLevel; }
    // The finish-line volume's node; null for a level without a finish.
    platform::Node* FinishTrigger() const;
    // The finish multiplier reached; 0 for a level without a finish.
    int Multiplier() const;
    // What the level camera follows.
    platform::Node* PlayerTarget() const { return _playerTarget; }

    // The level camera follows `player` from now on.
    void SetCameraToPlayer(platform::Node* player);
    // Sky and fog of the scene from the style, then the style to every customizable element
    // of the level (inactive ones included).
    void ApplyStyle(const StyleConfig& styleConfig);
    // Wins the level at once (developer tools).
    void TriggerLevelFinished();

    void Reflect(platform::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    // Resolves the vibration service: the level may hear of a drowning in its first frame,
    // before it would start.
    void Awake() override;

private:
    void OnDeathTrigger_Handler(platform::Collider& other);
    void OnPlayerFinished_Handler();

    VibrationService* _vibrationService = nullptr;
    SoundService* _soundService = nullptr;
    platform::Node* _playerTarget = nullptr;
    bool _isPlayerDrowned = false;
    platform::EventToken _deathToken = 0;
    platform::EventToken _finishToken = 0;
};

}  // namespace game
