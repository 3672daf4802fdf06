/*
 * Animates coin bursts in two tween stages. TransferCurrency clones the template and scatters the
 * copies around the start; when the last scatter tween ends, Fly sends them all to the target, and
 * the last arrival closes the flight. A shared Flight record, kept alive by the tween callbacks,
 * carries the counts and the caller's functions between the stages. Update reads the number of
 * open flights to decide when the vibration stops.
 */
#include "ui/UIFxController.h"

#include "framework/ServicesHub.h"
#include "framework/VibrationService.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/ui/RectTransform.h"

namespace game {

UIFxController* UIFxController::_instance = nullptr;

// Both counters run up to coins.size(), which may be below COINS_COUNT, so the list must keep its
// size from the first tween until the last arrival.
struct UIFxController::Flight {
    std::vector<platform::RectTransform*> coins;
    glm::vec2 target{0.0f};
    int scattered = 0;
    int arrived = 0;
    std::function<void()> onReached;
    std::function<void()> onComplete;
};

UIFxController::~UIFxController() {
    // Clears the pointer only if it is still this object's, so destroying an older controller does
    // not hide a newer one that has since woken.
    if (_instance == this)
        _instance = nullptr;
}

void UIFxController::Awake() {
    _instance = this;
    if (CoinTemplate)
        CoinTemplate->SetActive(false);
}

void UIFxController::OnDestroy() {
    // The tween callbacks hold this controller and raw coin pointers, so they have to be stopped
    // before it goes away. SetTarget(this) on each tween is what lets one call find them.
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

float UIFxController::RandomSeconds() {
    // The engine starts from a fixed seed, so the draws repeat in the same order for each new
    // controller.
    return std::uniform_real_distribution<float>(MIN_MOVE_SECONDS, MAX_MOVE_SECONDS)(_random);
}

void UIFxController::TransferCurrency(const glm::vec3& startPosition,
                                      const glm::vec3& targetPosition, float, float,
                                      std::function<void()> OnCurrencyReachedTarget,
                                      std::function<void()> OnComplete) {
    platform::Scene* scene = GetScene();
    if (!scene || !CoinTemplate || !CoinsContainer) {
        // Nothing to draw with: the coins "arrive" at once, so every caller's count and
        // continuation still run.
        for (int i = 0; i < COINS_COUNT; ++i) {
            if (OnCurrencyReachedTarget)
                OnCurrencyReachedTarget();
        }
        if (OnComplete)
            OnComplete();
        return;
    }
    const platform::Node& container = CoinsContainer->GetNode();
    // Both ends are converted into the container's local space, because the coins are its children
    // and are moved by anchored position.
    const glm::vec2 from = glm::vec2(container.InverseTransformPoint(startPosition));
    auto flight = std::make_shared<Flight>();
    flight->target = glm::vec2(container.InverseTransformPoint(targetPosition));
    flight->onReached = std::move(OnCurrencyReachedTarget);
    flight->onComplete = std::move(OnComplete);
    ++_flights;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < COINS_COUNT; ++i) {
        platform::Node* node = scene->Instantiate(*CoinTemplate, &CoinsContainer->GetNode());
        auto* coin = node->GetComponent<platform::RectTransform>();
        if (!coin) {
            scene->Destroy(node);
            continue;
        }
        node->SetActive(true);
        coin->SetAnchoredPosition(from);
        flight->coins.push_back(coin);
    }
    // With no coins there would be no tween to finish the flight, so the count is taken back and
    // the completion runs here.
    if (flight->coins.empty()) {
        --_flights;
        if (flight->onComplete)
            flight->onComplete();
        return;
    }
    for (platform::RectTransform* coin : flight->coins) {
        glm::vec2 p;
        // Draws again until the point lies in the unit circle, which spreads the coins evenly over
        // a disc instead of a square. (0.9, 0.8) has a squared length of 1.45 and is rejected;
        // (0.6, 0.5) gives 0.61 and lands 60 and 50 units from the start.
        do {
            p = {unit(_random), unit(_random)};
        } while (glm::dot(p, p) > 1.0f);
        scene->Tweens()
            .To<glm::vec2>([coin] { return coin->AnchoredPosition(); },
                           [coin](glm::vec2 v) { coin->SetAnchoredPosition(v); },
                           from + SCATTER_RADIUS * p, RandomSeconds())
            .SetTarget(this)
            .OnComplete([this, flight] {
                // Durations differ per coin, so the slowest one decides when the whole burst
                // leaves for the target.
                if (++flight->scattered == static_cast<int>(flight->coins.size()))
                    Fly(flight);
            });
    }
}

void UIFxController::Fly(const std::shared_ptr<Flight>& flight) {
    platform::Scene* scene = GetScene();
    if (!scene)
        return;
    for (platform::RectTransform* coin : flight->coins) {
        scene->Tweens()
            .To<glm::vec2>([coin] { return coin->AnchoredPosition(); },
                           [coin](glm::vec2 v) { coin->SetAnchoredPosition(v); }, flight->target,
                           RandomSeconds())
            .SetEase(platform::Ease::InQuad)
            .SetTarget(this)
            .OnComplete([this, flight, coin] {
                if (platform::Scene* s = GetScene())
                    s->Destroy(&coin->GetNode());
                if (flight->onReached)
                    flight->onReached();
                if (++flight->arrived == static_cast<int>(flight->coins.size())) {
                    // The flight is closed before onComplete runs, so a callback that asks
                    // FlightsRunning or starts another transfer no longer counts this one.
                    --_flights;
                    flight->coins.clear();
                    if (flight->onComplete)
                        flight->onComplete();
                }
            });
    }
    _vibrating = true;
}

void UIFxController::Update() {
    // The money vibration runs while any flight is between its scatter and its last coin;
    // the vibration service limits how often each place actually pulses.
    if (!_vibrating)
        return;
    // Flights count from the start of their scatter, so when two overlap, the vibration begun by
    // the first carries on until the second has landed too.
    if (_flights == 0) {
        _vibrating = false;
        return;
    }
    if (ServicesHub::Container) {
        if (auto* vibration = ServicesHub::Container->TryResolve<VibrationService>())
            vibration->Vibrate(VibrationPlaceType::UIMoney);
    }
}

void UIFxController::Reflect(platform::FieldVisitor& v) {
    v("CoinTemplate", CoinTemplate);
    v("OpenShopFX", OpenShopFX);
    v("TotalCoinsPoint", TotalCoinsPoint);
    v("CoinsContainer", CoinsContainer);
}

}  // namespace game
