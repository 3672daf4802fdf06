#pragma once
// The panel after a won level. It pays the level's coin reward, the base reward of the
// income level times the finish multiplier, in one of two ways: the skip text (shown only
// after the ads configuration's delay) takes it as it is; the multiply button plays a
// rewarded video and pays it times the multiplier under the pointer at the moment of the
// press. Either press locks both, the balance is written at once, coins fly to the counter,
// and then the next level loads. The level sequence has already advanced when the panel
// shows, so its index is the 1-based number of the level just won.
//
// The gift block counts the win towards the next gift skin; once the gift is complete the
// prize panel opens after the coins have flown instead of the next level.
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/TweenHandle.h"
#include "ui/UIPanel.h"

namespace platform {
class Node;
class RectTransform;
class UIButton;
class UIText;
}  // namespace platform

namespace game {

class AdsService;
class LevelsMangerService;
class MultiplyMiniGame;
class ResourcesService;
class UIGiftProgressView;
class UIPrizeUnlockPanel;
struct UpgradesConfig;

class UICompleteLevelPanel : public platform::ComponentT<UICompleteLevelPanel, UIPanel> {
public:
    static constexpr const char* kTypeName = "UICompleteLevelPanel";
    static constexpr const char* MULTIPLY_PLACEMENT = "multiply_reward";
    static constexpr float COIN_FLIGHT_SECONDS = 0.55f;
    static constexpr float COIN_STAGGER_SECONDS = 0.06f;

    platform::RectTransform* BaseRewardIcon = nullptr;
    platform::Node* PrizeView = nullptr;
    platform::UIText* _levelInfo = nullptr;
    platform::UIText* _rewardEarned = nullptr;
    platform::UIText* GiftPercents = nullptr;
    platform::Node* SkipButton = nullptr;
    platform::UIButton* _multiplyButton = nullptr;
    MultiplyMiniGame* _miniGame = nullptr;
    // The coin display: its icon is where the coins land, its text the balance.
    platform::RectTransform* CoinTarget = nullptr;
    platform::UIText* CoinCounter = nullptr;
    // The coins that fly (authored, hidden while they rest), and the layer they fly in.
    platform::RectTransform* CoinsLayer = nullptr;
    std::vector<platform::RectTransform*> FlyingCoins;
    // The gift block (on PrizeView) and the prize panel it leads to; either may be absent.
    UIGiftProgressView* PrizeProgress = nullptr;
    UIPrizeUnlockPanel* PrizePanel = nullptr;

    UICompleteLevelPanel() = default;
    // Authored fields only; services, subscriptions and the showing's state are the live one's.
    UICompleteLevelPanel(const UICompleteLevelPanel& other);

    void OnShow() override;
    void OnHide() override;

    void EnableSkip();
    void G_Multiply();
    void G_NoThanks();
    void MultiplyAction();
    void StartNextLevel();
    // After the coins: the prize panel when the gift is ready, else the next level.
    void ShowTakePrizePanelOrNextLevel();
    // Flies the coins from `worldPosition` to the coin display; onComplete when all landed.
    void SpawnCoins(const glm::vec3& worldPosition, std::function<void()> onComplete);

    int CurrentReward() const { return _currentReward; }
    float SkipButtonDelay() const;
    // The upgrades tables; the resources service's unless overridden (tests, tools).
    const UpgradesConfig& Config() const;
    void OverrideConfig(const UpgradesConfig* config) { _configOverride = config; }

    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowSkipButton();
    void SetSkipInteractable(bool interactable);
    void SetMultiplyInteractable(bool interactable);
    void LockButtonsAndPay(int coins, const glm::vec3& coinsFrom);
    void RefreshCoinCounter();
    void ResolveServices();

    ResourcesService* _resourcesService = nullptr;
    LevelsMangerService* _levelService = nullptr;
    AdsService* _adsService = nullptr;
    const UpgradesConfig* _configOverride = nullptr;
    int _currentReward = 0;
    bool _waitingForVideo = false;
    bool _paid = false;
    bool _videoRequested = false;
    platform::TweenHandle _skipCall;
};

}  // namespace game
