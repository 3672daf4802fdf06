#pragma once
// The coins of the finish chest. When enabled it prepares ParticlesCount coin objects around
// the generation point (inactive) and shares GameConfig.ChestRewards out over them; Activate
// launches them one after another: each jumps, drops a little, then flies to where the coin
// counter is on screen (at the chest's depth) and, on landing, credits its share. The last
// coin also credits the remainder of the division, so the player gets exactly ChestRewards,
// and raises OnComplete. A second Activate pays nothing more.
//
// ParticlesCount below 1 is refused when the asset is read (file, node and field).
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ease.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace platform {
class Node;
}

namespace game {

class MoneyParticles : public platform::ComponentT<MoneyParticles> {
public:
    static constexpr const char* kTypeName = "MoneyParticles";

    struct Settings {
        int ParticlesCount = 10;
        platform::Node* GenerationPoint = nullptr;
        float LaunchDelay = 0.05f;
        float PhasesDelay = 0.05f;
        float JumpHeight = 2.0f;
        float MinJumpHeightCoeff = 0.6f;
        float JumpDuration = 0.35f;
        platform::Ease JumpEase = platform::Ease::OutQuad;
        glm::vec3 JumpRotation{0.0f, 270.0f, 90.0f};
        float FallOffset = 0.5f;
        float FallDuration = 0.2f;
        platform::Ease FallEase = platform::Ease::InQuad;
        glm::vec3 FallRotation{45.0f, 0.0f, 90.0f};
        float ToCounterDuration = 0.5f;
        platform::Ease ToCounterEase = platform::Ease::InCubic;
        glm::vec3 ToCounterRotation{45.0f, 450.0f, 90.0f};
        glm::vec3 ToCounterScale{0.7f, 0.7f, 0.7f};

        void Reflect(platform::FieldVisitor& v);
    };

    // An inactive coin inside the finish asset, copied for every coin object.
    platform::Node* _moneyTemplate = nullptr;
    Settings _settings;

    // The last coin has landed; the whole reward is credited.
    platform::Event<> OnComplete;

    MoneyParticles() = default;
    // Authored fields only; prepared coins and the reward's state are the copy's own.
    MoneyParticles(const MoneyParticles& other)
        : ComponentT(other), _moneyTemplate(other._moneyTemplate), _settings(other._settings) {}

    void Activate();
    bool IsActivated() const { return _isActivated; }
    int ObjectCost() const { return _objectCost; }
    int UnusedCost() const { return _unusedCost; }
    int CompletedCount() const { return _completedCount; }
    const std::vector<platform::Node*>& PreparedMoneyObjects() const {
        return _preparedMoneyObjects;
    }
    glm::vec3 TargetPoint() const { return _targetPoint; }
    // Seconds a coin jumping to `height` takes (the full height takes JumpDuration).
    float JumpTime(float height) const;

    // The reward to share out instead of GameConfig.ChestRewards (tools and tests without the
    // game's configuration); takes effect at the next enable.
    void OverrideReward(int reward) { _rewardOverride = reward; }

    void Reflect(platform::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // GenerationPoint plus a uniformly random point of the horizontal unit disc.
    glm::vec3 GenerationPosition();
    glm::vec3 CounterPoint() const;
    void Push(platform::Node& coin);
    void CoinCompleted(platform::Node& coin);
    platform::Routine Launch();

    std::vector<platform::Node*> _preparedMoneyObjects;
    glm::vec3 _targetPoint{0.0f};
    int _completedCount = 0;
    int _objectCost = 0;
    int _unusedCost = 0;
    int _rewardOverride = -1;
    bool _isActivated = false;
    // Fixed seed: scripted runs repeat exactly.
    std::minstd_rand _random{20261226u};
};

}  // namespace game
