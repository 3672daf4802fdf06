#pragma once
// Coin flights in the UI: a burst of coin images scatters around a point, then flies to a
// target (the coin counter's icon), with a money vibration while they fly. Each coin that
// arrives runs the caller's `OnCurrencyReachedTarget` (the counter counts on from it), the
// end of the whole flight `OnComplete` once. The balance was written before the flight: the
// coins are only its picture. One instance, reachable through Instance() while it exists.
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {
class Node;
class RectTransform;
}  // namespace platform

namespace game {

class UIFxController : public platform::ComponentT<UIFxController> {
public:
    static constexpr const char* kTypeName = "UIFxController";
    static constexpr int COINS_COUNT = 20;
    static constexpr float SCATTER_RADIUS = 100.0f;
    static constexpr float MIN_MOVE_SECONDS = 0.1f;
    static constexpr float MAX_MOVE_SECONDS = 0.85f;

    platform::Node* CoinTemplate = nullptr;
    platform::Node* OpenShopFX = nullptr;
    platform::RectTransform* TotalCoinsPoint = nullptr;
    platform::RectTransform* CoinsContainer = nullptr;

    UIFxController() = default;
    UIFxController(const UIFxController& other)
        : ComponentT(other),
          CoinTemplate(other.CoinTemplate),
          OpenShopFX(other.OpenShopFX),
          TotalCoinsPoint(other.TotalCoinsPoint),
          CoinsContainer(other.CoinsContainer) {}
    ~UIFxController() override;

    static UIFxController* Instance() { return _instance; }

    // Positions in the UI's world space; the two durations are accepted and not used.
    void TransferCurrency(const glm::vec3& startPosition, const glm::vec3& targetPosition,
                          float minDuration, float maxDuration,
                          std::function<void()> OnCurrencyReachedTarget,
                          std::function<void()> OnComplete);
    // Flights still in the air.
    int FlightsRunning() const { return _flights; }

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Flight;
    void Fly(const std::shared_ptr<Flight>& flight);
    float RandomSeconds();

    static UIFxController* _instance;
    std::minstd_rand _random{20261226u};
    int _flights = 0;
    bool _vibrating = false;
};

}  // namespace game
