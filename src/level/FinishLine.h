#pragma once
// The simplest finish a level can have: a line across the track that wins the level as soon
// as the player's snake crosses it, at multiplier 1. Shipped levels end in the full finish
// section (LevelFinishController); this one serves levels built by hand for checks of the
// level root, where the climb would only be in the way.
#include "level/ILevelFinish.h"

namespace platform {
class Collider;
}

namespace game {

class CollisionHandler;

class FinishLine : public platform::ComponentT<FinishLine, ILevelFinish> {
public:
    static constexpr const char* kTypeName = "FinishLine";

    FinishLine() = default;
    FinishLine(const FinishLine& other);

    // The line's relay; its own node's when not authored.
    CollisionHandler* _collisionHandler = nullptr;

    platform::Node* FinishTrigger() const override;
    int Multiplier() const override { return _isCrossed ? 1 : 0; }
    bool IsCrossed() const { return _isCrossed; }

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEnter_Handler(platform::Collider& other);

    bool _isCrossed = false;
    platform::EventToken _enterToken = 0;
};

}  // namespace game
