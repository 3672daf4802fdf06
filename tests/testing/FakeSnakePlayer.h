#pragma once
// A stand-in for the player snake's root component: it records what the level and the
// services ask of it, and reports a size level from Init like the real snake does.
#include "level/ISnakePlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"

namespace testing_support {

class FakeSnakePlayer : public platform::ComponentT<FakeSnakePlayer>, public game::ISnakePlayer {
public:
    static constexpr const char* kTypeName = "FakeSnakePlayer";

    int startLevel = 1;
    int initCalls = 0;
    bool plateActive = true;
    int hatsMounted = 0;
    const platform::Node* lastHat = nullptr;
    bool lastHatActive = false;

    void Init() override {
        ++initCalls;
        if (OnLevelChanged.HasSubscribers())
            OnLevelChanged.Invoke(startLevel);
    }
    void SetLevelPlaneActive(bool isActive) override { plateActive = isActive; }
    platform::Node* Head() const override { return node(); }
    void MountToHead(const platform::Node& hat) override {
        ++hatsMounted;
        lastHat = &hat;
    }
    void MountMadeToHead(platform::Node& hat, bool active) override {
        ++hatsMounted;
        lastHat = &hat;
        lastHatActive = active;
    }
    void Die() {
        if (OnPlayerDied.HasSubscribers())
            OnPlayerDied.Invoke();
    }
    void ChangeLevel(int level) {
        if (OnLevelChanged.HasSubscribers())
            OnLevelChanged.Invoke(level);
    }

    void Reflect(platform::FieldVisitor& v) override { v("startLevel", startLevel); }
};

}  // namespace testing_support
